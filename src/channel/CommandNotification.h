#pragma once

#include <QString>
#include <QStringList>

// The four names posted on the DistributedNotificationCenter to tell a
// running application that a command waits in the shared settings domain.
// They carry no data.
namespace CommandNotification
{

inline const QString compressSelectedFiles = QStringLiteral("compressSelectedFiles");
inline const QString decompressSelectedFiles = QStringLiteral("decompressSelectedFiles");
inline const QString previewSelectedFiles = QStringLiteral("previewSelectedFiles");
inline const QString extractAllFromPreview = QStringLiteral("extractAllFromPreview");

inline QStringList all()
{
    return {compressSelectedFiles, decompressSelectedFiles, extractAllFromPreview,
            previewSelectedFiles};
}

} // namespace CommandNotification
