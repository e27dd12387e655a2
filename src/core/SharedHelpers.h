#pragma once

#include <QIcon>
#include <QString>
#include <QVariantMap>

// Small helpers used across the application. None keeps state.

// Runs the fixed command text with /bin/sh -c and returns its standard output,
// trimmed. Empty when it printed nothing; a null QString when the output is not
// valid UTF-8. Never pass outside text (names, passwords) in the command: start
// the program with an argument list instead.
QString runShellCommand(const QString &command);

// The path itself when nothing exists there, else "base N.ext" (N = 2, 3, ...)
// or "base N" without an extension, the first that is free.
QString uniqueFilePath(const QString &path);

// True when the text holds a character of U+4E00..U+9FA5.
bool containsChineseCharacters(const QString &text);

// Byte count as "1.5 MB", "999 bytes", "Zero bytes" (decimal units).
QString formattedFileSize(double bytes);

// Megabytes as {"DisplaySize": "1.50", "Unit": "GB"}.
QVariantMap sizeDisplayDictionary(float megabytes);

// Seconds as "1 hours 2 minutes 3 seconds " (with the trailing blank).
QString remainingTimeText(qint32 seconds);

// The number of "/" in the text.
int slashCount(const QString &text);

// Deletes whatever is at the path (a folder with its contents); a failure is
// written to the system log only.
void removeItemIfExists(const QString &path);

// The icon of the home folder or one of the user's standard folders, else the
// file manager's icon for that path.
QIcon iconForFolder(const QString &path);

// The icon of the first installed application whose name is a prefix of the
// text, else the application's own icon.
QIcon iconForApplicationNamed(const QString &name);

// The path's extension conforms to the type identifier (public.image, ...).
bool fileConformsToType(const QString &path, const QString &typeIdentifier);

// The process may write to the path (access(2) with W_OK).
bool isWritablePath(const QString &path);

// The path belongs to the login user, or its group or others permissions hold
// a write bit. False when its attributes cannot be read.
bool ownerOrWritable(const QString &path);

// The login user's account name.
QString loginName();
