#pragma once

#include "archive/ArchiveBackend.h"
#include "archive/ArchiveEncodings.h"

#include <QHash>
#include <QSet>
#include <memory>

struct archive;
struct archive_entry;

// Reads archives with libarchive. Internal to the library.
class LibarchiveBackend : public ArchiveBackend
{
public:
    // SevenZipFormat: a 7z archive libarchive cannot decrypt or decode.
    // TrySevenZip: libarchive does not know the format or found it damaged
    // (*error says which); 7-Zip may still read it.
    enum class Probe { Readable, SevenZipFormat, TrySevenZip, Unreadable };
    // Opens the archive once to see whether libarchive can read it.
    // preferSevenZipFor7z: the 7-Zip program is there, and its 7z decoder is
    // faster and knows more methods than libarchive's, so 7z goes to it.
    static std::unique_ptr<LibarchiveBackend> probe(ArchiveReader &reader, bool preferSevenZipFor7z,
                                                    Probe *outcome, int *error);
    ~LibarchiveBackend() override;

    QString formatName() const override { return m_formatName; }
    bool usesSevenZip() const override { return false; }
    bool caresAboutPasswordEncoding() const override;
    QString currentFilename() const override;
    bool listingIsCheap() const override { return !m_streamed; }
    int list(QList<ArchiveEntry> &entries) override;
    int extract(const QString &folder, const ExtractionSettings &settings) override;

private:
    explicit LibarchiveBackend(ArchiveReader &reader) : ArchiveBackend(reader) {}
    struct archive *openArchive(int *error);
    static const char *passphraseCallback(struct archive *, void *self);
    const char *nextPassphrase();
    // Fills entry from the header; decoded name included. 0, 13 or an error.
    int describe(struct archive_entry *header, int index, ArchiveEntry *entry, QString *unsafeName,
                 bool decode);
    int decodeUndecodable(const QByteArray &raw, QString *text);
    ArchiveEncodings::Guess guessEncoding(const QList<QByteArray> &samples) const;
    int ensureGuess();
    int errorCode(struct archive *a, int fallback) const;

    bool m_raw = false;
    bool m_streamed = false;
    int m_format = 0;
    QString m_formatName;
    qint64 m_totalSize = 0;

    bool m_guessDone = false;
    ArchiveEncodings::Guess m_guess;
    QHash<QByteArray, QString> m_decoded;

    QSet<QByteArray> m_triedForEntry;
    QByteArray m_passphrase;
    bool m_passwordGiven = false;
};
