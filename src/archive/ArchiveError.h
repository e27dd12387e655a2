#pragma once

#include <QString>

// Result codes of the archive-reading library. 0 is success and 13 is the
// break code (the delegate's should-stop answer ended the work); every other
// value is an error with a description from description().
namespace ArchiveError
{
enum Code : int {
    NoError = 0,
    UnknownError = 1,
    OpenError = 2,     // the file cannot be read at all
    ReadError = 3,     // reading the archive failed part-way
    WriteError = 4,    // a file or folder could not be written
    UnknownFormat = 5, // no back end recognises the content
    OutOfMemory = 6,
    DamagedData = 7,          // corrupt or truncated archive data
    ChecksumError = 8,        // data does not match its checksum
    Unsupported = 9,          // a feature of the format we cannot read
    PasswordMissing = 10,     // an encrypted entry and no password given
    WrongPassword = 11,       // the password given does not fit
    EncryptedHeaders = 12,    // names are encrypted and no password fits
    Break = 13,               // stopped by the delegate
    UnsafePath = 14,          // absolute path or ".." component
    UnsafeLink = 15,          // a link that leaves the destination
    WriteThroughLink = 16,    // the path goes through a symbolic link
    SpecialFile = 17,         // device node, FIFO or socket
    NameEncodingRefused = 18, // no encoding was given for an undecodable name
    ToolFailed = 19,          // the 7-Zip program could not be run or failed
    DestinationError = 20,    // the destination folder cannot be created or used
};

// English description of a code, translated through the "ArchiveError" context.
QString description(int code);
} // namespace ArchiveError
