/*
 * Maps each ArchiveError code to a sentence for the user, translated when it is asked for.
 */
#include "archive/ArchiveError.h"

#include <QCoreApplication>

// Any int is accepted: codes outside the enum, and UnknownError, which has no case of its own, get
// the default text.
QString ArchiveError::description(int code)
{
    // QT_TRANSLATE_NOOP only marks each literal for the translation extractor and yields the
    // English text; the single lookup happens after the switch.
    const char *text = nullptr;
    switch (code) {
    case NoError:
        text = QT_TRANSLATE_NOOP("ArchiveError", "No error.");
        break;
    case OpenError:
        text = QT_TRANSLATE_NOOP("ArchiveError", "The archive file could not be opened.");
        break;
    case ReadError:
        text = QT_TRANSLATE_NOOP("ArchiveError", "The archive could not be read.");
        break;
    case WriteError:
        text = QT_TRANSLATE_NOOP("ArchiveError", "A file could not be written.");
        break;
    case UnknownFormat:
        text = QT_TRANSLATE_NOOP("ArchiveError", "The file is not an archive of a known format.");
        break;
    case OutOfMemory:
        text = QT_TRANSLATE_NOOP("ArchiveError", "There is not enough memory.");
        break;
    case DamagedData:
        text = QT_TRANSLATE_NOOP("ArchiveError", "The archive is damaged or incomplete.");
        break;
    case ChecksumError:
        text = QT_TRANSLATE_NOOP("ArchiveError", "The data does not match its checksum.");
        break;
    case Unsupported:
        text =
            QT_TRANSLATE_NOOP("ArchiveError", "The archive uses a feature that is not supported.");
        break;
    case PasswordMissing:
        text =
            QT_TRANSLATE_NOOP("ArchiveError", "The file is encrypted and no password was given.");
        break;
    case WrongPassword:
        text = QT_TRANSLATE_NOOP("ArchiveError", "The password is incorrect.");
        break;
    case EncryptedHeaders:
        text = QT_TRANSLATE_NOOP(
            "ArchiveError",
            "The archive's file names are encrypted and the password is missing or incorrect.");
        break;
    // Break is not a failure, yet it gets a sentence so callers can show it like any other result.
    case Break:
        text = QT_TRANSLATE_NOOP("ArchiveError", "The operation was stopped.");
        break;
    // The codes from here to SpecialFile describe entries that are refused rather than I/O
    // failures; these reach the delegate's entryResult like any other entry outcome.
    case UnsafePath:
        text = QT_TRANSLATE_NOOP("ArchiveError",
                                 "The entry's path would place it outside the destination folder.");
        break;
    case UnsafeLink:
        text = QT_TRANSLATE_NOOP("ArchiveError",
                                 "The entry is a link that points outside the destination folder.");
        break;
    case WriteThroughLink:
        text = QT_TRANSLATE_NOOP("ArchiveError",
                                 "The entry would be written through a symbolic link.");
        break;
    case SpecialFile:
        text = QT_TRANSLATE_NOOP(
            "ArchiveError", "The entry is a device, pipe or socket, which is never extracted.");
        break;
    case NameEncodingRefused:
        text =
            QT_TRANSLATE_NOOP("ArchiveError", "No character encoding was chosen for a file name.");
        break;
    case ToolFailed:
        text = QT_TRANSLATE_NOOP("ArchiveError", "The 7-Zip program could not be run or failed.");
        break;
    case DestinationError:
        text = QT_TRANSLATE_NOOP("ArchiveError",
                                 "The destination folder cannot be created or written.");
        break;
    default:
        text = QT_TRANSLATE_NOOP("ArchiveError", "An unknown error occurred.");
        break;
    }
    // This context must match the one given to every QT_TRANSLATE_NOOP above, or no translation is
    // found and the English text comes back.
    return QCoreApplication::translate("ArchiveError", text);
}
