#pragma once

#include <QString>

// Keys of the shared settings domain (SharedSettings::shared()), the only
// place where data passes between the application and the file-manager
// extension. Booleans are stored as the integers 1 and 0 and read with
// Settings::boolForKey (missing reads false).
namespace SharedKeys
{

// List of FinderMenuRule records (QVariantList of QVariantMap). Seeded by the
// application at start when missing; edited in place by the rules table.
inline const QString rulesOfFinderSync = QStringLiteral("rulesOfFinderSync");
// Integer 1/0: whether the menu items carry the application's icon.
inline const QString enableIconForFinderSync = QStringLiteral("enableIconForFinderSync");
// String, an item list (ItemList): what to compress. Removed by the sender
// 0.5 s after sending and by the application when it reads it at launch.
inline const QString zip = QStringLiteral("zip");
// Integer 1/0: store without compression ("Fast archive to ").
inline const QString copyCompression = QStringLiteral("copyCompression");
// String, an absolute path (not a URL): the archive a direct compression
// creates. Missing means "ask for the options".
inline const QString directCompressionFile = QStringLiteral("directCompressionFile");
// String, an item list: the archives to extract.
inline const QString unzip = QStringLiteral("unzip");
// Integer 1/0: extract into a separate folder.
inline const QString decompressToSeparateFolder = QStringLiteral("decompressToSeparateFolder");
// String: one item as a file URL text or an absolute path (ItemList::previewPath).
inline const QString preview = QStringLiteral("preview");
// String, an absolute path: the archive the browser asks to extract whole.
inline const QString zipFileNameFromPreview = QStringLiteral("zipFileNameFromPreview");

} // namespace SharedKeys
