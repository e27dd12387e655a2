#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class Settings;

// One entry of the file-manager menu configuration. Stored in the shared
// settings domain as a dictionary with exactly the keys "ActionName",
// "Enable" and "MainMenu" (the flags as integers 1/0).
struct FinderMenuRule {
    // The six action names; each is also the English text of its menu item.
    // Compared exactly, the trailing spaces included.
    static inline const QString decompressToCurrentFolder =
        QStringLiteral("Decompress to the current folder");
    static inline const QString decompressToSeparateFolder =
        QStringLiteral("Decompress to a separate folder");
    static inline const QString preview = QStringLiteral("Preview");
    static inline const QString fastArchiveTo = QStringLiteral("Fast archive to ");
    static inline const QString compressedTo = QStringLiteral("Compressed to ");
    static inline const QString customCompression = QStringLiteral("Custom Compression");
    // In menu order.
    static QStringList actionNames();

    QString ActionName;
    bool Enable = false;   // a record without "Enable" is disabled
    bool MainMenu = false; // a record without "MainMenu" goes into the submenu

    bool operator==(const FinderMenuRule &) const = default;

    // Lenient: a record of another shape gives an empty, disabled rule.
    static FinderMenuRule fromRecord(const QVariant &record);
    QVariantMap toRecord() const;

    // The list stored under rulesOfFinderSync; empty when missing.
    static QList<FinderMenuRule> readRules(const Settings &shared);
    // Writes the list and synchronizes the store.
    static void writeRules(Settings &shared, const QList<FinderMenuRule> &rules);
    // The six actions in menu order, each enabled and in the main menu.
    static QList<FinderMenuRule> defaultRules();
    // First start: when rulesOfFinderSync is missing, writes the default
    // list and enableIconForFinderSync = 1, then synchronizes. A stored list,
    // even an empty one, is never rewritten. Returns whether it wrote.
    static bool seedDefaultRulesIfMissing(Settings &shared);
    // Sets "Enable" or "MainMenu" of the record at row in place and
    // synchronizes; false when the row or key does not exist.
    static bool setFlag(Settings &shared, int row, const QString &key, bool on);
};
