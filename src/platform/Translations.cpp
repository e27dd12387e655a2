/*
 * Locates the application's string tables and installs them into the application in a fixed order.
 * load() fills a single translator with the locale's table, or with the English one. install()
 * makes three translators as children of the application: the English table, then the locale's
 * table, then Qt's qtbase table. Each one that fails to load or install is deleted at once, and
 * the return value counts those kept, from 0 to 3.
 */
#include "Translations.h"

#include "Resources.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
const QString tableName = QStringLiteral("vexna");
const QString englishTable = QStringLiteral("vexna_en");
} // namespace

QString Translations::folder(const QString &resourcesFolder)
{
    return resourcesFolder + QStringLiteral("/translations");
}

bool Translations::load(QTranslator &translator, const QLocale &locale, const QString &folder)
{
    // Tries the locale's UI languages in turn, e.g. vexna_de_AT.qm and then vexna_de.qm.
    if (translator.load(locale, tableName, QStringLiteral("_"), folder))
        return true;
    return translator.load(englishTable, folder);
}

int Translations::install(QCoreApplication &app, const QLocale &locale, const QString &folder)
{
    // An empty folder means the translations folder beside the application's resources.
    const QString dir = folder.isEmpty() ? Translations::folder(Resources::folder()) : folder;
    int installed = 0;
    const auto installLoaded = [&](QTranslator *translator, bool loaded) {
        if (loaded && QCoreApplication::installTranslator(translator)) {
            ++installed;
            return true;
        }
        // Deleting it also takes it out of the application's children.
        delete translator;
        return false;
    };

    // Translators added later are asked first; English answers what the language leaves out.
    auto *english = new QTranslator(&app);
    installLoaded(english, english->load(englishTable, dir));

    auto *own = new QTranslator(&app);
    // For an English locale the lookup resolves to vexna_en.qm itself, which is already installed
    // underneath, so it is not installed twice.
    const bool ownLoaded = own->load(locale, tableName, QStringLiteral("_"), dir) &&
                           !own->filePath().endsWith(englishTable + QStringLiteral(".qm"));
    installLoaded(own, ownLoaded);

    // Standard dialog buttons and the like; present when qt6-translations-l10n is installed.
    auto *qt = new QTranslator(&app);
    installLoaded(qt, qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    return installed;
}
