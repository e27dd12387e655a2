#pragma once

#include "archive/ArchiveEntry.h"
#include "archive/UndecodableName.h"

#include <QString>

class ArchiveReader;

// Callbacks of the archive-reading library. All are called on the thread
// that runs parse(), unarchive() or an entry extraction, and may block it
// (for instance while the user answers a question). Every method has a
// harmless default so a delegate overrides only what it cares about.
class ArchiveDelegate
{
public:
    virtual ~ArchiveDelegate() = default;

    // Asked at every entry and every data block; true ends the work with
    // ArchiveError::Break (13), leaving no half-written file behind.
    virtual bool shouldStop() { return false; }

    // An entry name that is not plain text. Answer the ICU name of the
    // encoding to decode it with (see UndecodableName and
    // ArchiveEncodings::nameOfEncodingNumber). An empty answer stops the
    // work with ArchiveError::Break.
    virtual QString encodingNameForUndecodableName(const UndecodableName &name)
    {
        return name.guessedEncoding();
    }

    // The archive needs a password (first encrypted entry, or the previous
    // password did not fit). Call reader.setPassword() and, when wanted,
    // reader.setPasswordEncodingName(). Doing nothing, or setting the same
    // password that just failed, fails the encrypted entries with
    // PasswordMissing or WrongPassword and the rest goes on.
    virtual void passwordNeeded(ArchiveReader &reader) { Q_UNUSED(reader) }

    // Sent at least every 64 KiB or 50 ms while data is written, and once at
    // the end of every entry. Totals count bytes of the archive file(s) read
    // so far against their whole size, which is known up front for every
    // format (uncompressed totals are not, for a compressed tar).
    virtual void progress(const ArchiveEntry &entry, qint64 entryBytesDone, qint64 entrySize,
                          qint64 totalDone, qint64 totalSize)
    {
        Q_UNUSED(entry)
        Q_UNUSED(entryBytesDone)
        Q_UNUSED(entrySize)
        Q_UNUSED(totalDone)
        Q_UNUSED(totalSize)
    }

    // The outcome of one entry: error 0 when it was written to path, else an
    // ArchiveError code with the back end's detail text (may be empty).
    // Rejected unsafe entries come here too. Return false to stop the work
    // (it then ends with ArchiveError::Break).
    virtual bool entryResult(const ArchiveEntry &entry, const QString &path, int error,
                             const QString &detail)
    {
        Q_UNUSED(entry)
        Q_UNUSED(path)
        Q_UNUSED(error)
        Q_UNUSED(detail)
        return true;
    }
};
