/*
 * Holds a fixed list of hidden system file-name patterns and tests one name against them all. The
 * test uses a single anchored regular expression, compiled on the first call and reused by every
 * later call.
 */
#include "SystemHiddenNames.h"

#include <QRegularExpression>

const QStringList &systemHiddenNames()
{
    static const QStringList names = {
        QStringLiteral(".DS_Store"),
        QStringLiteral(".localized"),
        QStringLiteral("._*"),
        QStringLiteral(".FBC*"),
        QStringLiteral(".Spotlight-V100"),
        QStringLiteral(".Trash"),
        QStringLiteral(".Trashes"),
        QStringLiteral(".background"),
        QStringLiteral(".TemporaryItems"),
        QStringLiteral(".fseventsd"),
        QStringLiteral(".com.apple.timemachine.*"),
        QStringLiteral(".VolumeIcon.icns"),
    };
    return names;
}

bool isSystemHiddenName(const QString &name)
{
    static const QRegularExpression matcher = [] {
        QStringList alternatives;
        for (const QString &pattern : systemHiddenNames()) {
            // Each pattern is split on '*' and its literal pieces are escaped, so '*' is the only
            // wildcard. For example "._*" becomes an escaped "._" followed by ".*".
            QStringList parts = pattern.split(QLatin1Char('*'));
            for (QString &part : parts)
                part = QRegularExpression::escape(part);
            alternatives << parts.join(QStringLiteral(".*"));
        }
        // \A and \z anchor the whole name, so "x.DS_Store" does not match.
        // DotMatchesEverythingOption lets ".*" also run across newline characters in a name.
        return QRegularExpression(QStringLiteral("\\A(?:") + alternatives.join(QLatin1Char('|')) +
                                      QStringLiteral(")\\z"),
                                  QRegularExpression::DotMatchesEverythingOption);
    }();
    return matcher.match(name).hasMatch();
}
