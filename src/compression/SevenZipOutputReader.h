#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reads the 7-Zip program's output one chunk at a time, as it arrives (not
// split into lines), and says what each chunk reports. Keeps no state.
namespace SevenZipOutputReader
{

struct OutputReport {
    std::optional<float> archiveFileSize; // bytes, from "..., 123 bytes (..."
    std::optional<float> progress;        // percent; 100 reads as 0
};

// A standard output chunk.
OutputReport readStandardOutput(const QByteArray &chunk);
// The program could not read a source file. 7-Zip prints
// "WARNING: errno=13 : Permission denied" and the path on the next line.
bool reportsPermissionDenied(const QByteArray &errorChunk);
// A wrong password while extracting ("ERROR: Wrong password : x" for zip,
// "ERROR: Data Error in encrypted file. Wrong password? : x" for 7z).
bool reportsWrongPassword(const QByteArray &errorChunk);

// The program writes a message in several pieces ("ERROR: Wrong password",
// " : ", "a.txt"), and a chunk can end anywhere in a line: the error stream
// is examined with the end of the previous chunks in front, until a message
// is recognised.
class ErrorLines
{
public:
    // The text to examine for this chunk.
    QByteArray add(const QByteArray &chunk);
    // Forget what was examined (a message was recognised).
    void clear() { m_tail.clear(); }

private:
    QByteArray m_tail;
};

} // namespace SevenZipOutputReader
