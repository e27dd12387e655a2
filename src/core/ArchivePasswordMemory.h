#pragma once

#include <QString>

// Passwords that opened archives in the browser, kept in memory only for the
// life of the process, one map per browser temporary folder. Safe to call
// from any thread.

// Stores the password for the archive (replacing an earlier one).
void rememberArchivePassword(const QString &password, const QString &archivePath,
                             const QString &browserTempFolder);
// The stored password, or an empty text.
QString rememberedArchivePassword(const QString &archivePath, const QString &browserTempFolder);

// The key an archive path is stored under: a trailing "_VexnaTempCompressFile"
// is dropped, and a path inside the browser temporary folder B (ending in "/")
// loses the folder component B adds (T/abc/x.zip with B = T/abc/ is T/x.zip).
QString normalisedArchivePath(const QString &archivePath, const QString &browserTempFolder);

// Forgets everything (tests).
void forgetArchivePasswords();
