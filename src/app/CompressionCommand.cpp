/*
 * Builds a CompressionCommand from an encoded item list and the shared settings domain.
 */
#include "CompressionCommand.h"

#include "channel/ItemList.h"
#include "channel/SharedKeys.h"
#include "platform/Settings.h"

#include <QFileInfo>

CompressionCommand CompressionCommand::read(const QString &itemList, const Settings &shared)
{
    CompressionCommand command;
    command.sources = ItemList::decode(itemList);
    const QString direct = shared.stringForKey(SharedKeys::directCompressionFile);
    // An empty value means an ordinary compression, with target and temporaryPath left empty.
    // Example: /home/u/out.zip gives /home/u/.VexnaTemp/out.zip.
    if (!direct.isEmpty()) {
        command.isDirectCompression = true;
        command.target = QUrl::fromLocalFile(direct);
        const QFileInfo target(direct);
        command.temporaryPath =
            QStringLiteral("%1/.VexnaTemp/%2").arg(target.path(), target.fileName());
    }
    return command;
}
