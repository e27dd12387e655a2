#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class Settings;

// What a compress command of the file-manager extension asks for, read from
// the shared domain: the sources in selection order and, for a direct
// compression, the archive to create and the hidden temporary path it is
// first written to ("<target folder>/.VexnaTemp/<target name>").
struct CompressionCommand {
    QStringList sources;
    bool isDirectCompression = false;
    QUrl target;
    QString temporaryPath;

    // Decodes the item list and reads `directCompressionFile` (nothing is removed).
    static CompressionCommand read(const QString &itemList, const Settings &shared);
};
