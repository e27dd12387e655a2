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

} // namespace SevenZipOutputReader
