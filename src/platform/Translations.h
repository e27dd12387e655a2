#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

// The application's string tables: <resources folder>/translations/vexna_<language>.qm.
// English is always installed underneath the user's language, so a text the
// language lacks still shows with its corrected English spelling.
namespace Translations {
QString folder(const QString &resourcesFolder);
// Loads the table for `locale` (its UI languages in order, e.g. de_AT, de) from `folder`,
// falling back to vexna_en.qm. False when not even the English table exists.
bool load(QTranslator &translator, const QLocale &locale, const QString &folder);
// Installs into `app` the English table, the one for `locale` on top of it, and Qt's
// own table for that locale when the system has it. Returns the number installed.
int install(QCoreApplication &app, const QLocale &locale = QLocale(),
            const QString &folder = QString());
} // namespace Translations
