/*
 * Collects stateless helpers. They cover a blocking shell runner, size and time formatting,
 * removal of items and permission checks, and icon lookups that try theme or desktop-entry icons
 * before a fallback.
 */
#include "SharedHelpers.h"

#include "VexnaConfig.h"
#include "platform/TypeRegistry.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

#include <cstdio>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString tr(const char *text)
{
    return QCoreApplication::translate("SharedHelpers", text);
}

// C printf rounding (half to even on exact halves), which Qt's own formatter does not follow.
QString cFormat(const char *format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

} // namespace

QString runShellCommand(const QString &command)
{
    QProcess process;
    // Standard error and standard input are shared with this process, so only standard output is
    // captured, and a command that reads input reads this process's input.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    // A program that never starts yields the empty, non-null text. Both waits have no time limit,
    // so a hanging command blocks the caller.
    if (!process.waitForStarted(-1))
        return QStringLiteral("");
    process.waitForFinished(-1);
    const QByteArray output = process.readAllStandardOutput();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(output);
    if (decoder.hasError())
        return QString();
    // Non-null even when empty: "printed nothing" differs from "not UTF-8".
    return QStringLiteral("") + text.trimmed();
}

QString uniqueFilePath(const QString &path)
{
    if (!Workspace::itemExists(path))
        return path;
    QString trimmed = path;
    // Trailing slashes are dropped, so a folder path "/a/dir/" yields "/a/dir 2".
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const int slash = trimmed.lastIndexOf(QLatin1Char('/'));
    const int dot = trimmed.lastIndexOf(QLatin1Char('.'));
    // A leading dot (".profile") starts a name, not an extension.
    const bool hasExtension = dot > slash + 1 && dot < trimmed.size() - 1;
    const QString base = hasExtension ? trimmed.left(dot) : trimmed;
    const QString ext = hasExtension ? trimmed.mid(dot + 1) : QString();
    // Ends only on a free name, checking one candidate per number.
    for (int n = 2;; ++n) {
        QString candidate = base + QLatin1Char(' ') + QString::number(n);
        if (!ext.isEmpty())
            candidate += QLatin1Char('.') + ext;
        if (!Workspace::itemExists(candidate))
            return candidate;
    }
}

bool containsChineseCharacters(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fa5}]"));
    return text.contains(han);
}

QString formattedFileSize(double x)
{
    // Thresholds are strict, so exactly 1000 prints "1000 bytes" and 1500000 prints "1.5 MB"; zero
    // and negative counts give "Zero bytes".
    if (x > 1000000000.0)
        return cFormat("%.1f GB", x / 1e9);
    if (x > 1000000.0)
        return cFormat("%.1f MB", x / 1e6);
    if (x > 1000.0)
        return cFormat("%.1f KB", x / 1000.0);
    if (x > 0)
        return cFormat("%.f ", x) + tr("bytes");
    return tr("Zero bytes");
}

QVariantMap sizeDisplayDictionary(float x)
{
    QString display;
    QString unit;
    // The input is in megabytes: 500 gives "500.0" MB, 1500 gives "1.50" GB and 2500000 gives
    // "2.50" TB.
    if (x > 1000.0f) {
        float y = x / 1000.0f;
        if (y > 1000.0f) {
            y = y / 1000.0f;
            unit = QStringLiteral("TB");
        } else {
            unit = QStringLiteral("GB");
        }
        display = cFormat("%.2f", double(y));
    } else {
        display = cFormat("%.1f", double(x));
        unit = QStringLiteral("MB");
    }
    return {{QStringLiteral("DisplaySize"), display}, {QStringLiteral("Unit"), unit}};
}

QString remainingTimeText(qint32 s)
{
    // 3723 splits into 1 hour, 2 minutes and 3 seconds. The hours branch prints minutes and
    // seconds even when they are zero, while 125 prints "2 minutes 5 seconds " and 59 only "59
    // seconds ".
    const qint32 seconds = s % 60;
    const qint32 minutes = (s / 60) % 60;
    const qint32 hours = s / 3600;
    if (s >= 3600)
        return QString::number(hours) + tr(" hours ") + QString::number(minutes) + tr(" minutes ") +
               QString::number(seconds) + tr(" seconds ");
    if (minutes >= 1)
        return QString::number(minutes) + tr(" minutes ") + QString::number(seconds) +
               tr(" seconds ");
    return QString::number(seconds) + tr(" seconds ");
}

int slashCount(const QString &text)
{
    return int(text.count(QLatin1Char('/')));
}

void removeItemIfExists(const QString &path)
{
    if (!Workspace::itemExists(path))
        return;
    const QFileInfo info(path);
    QString failure;
    // A symbolic link to a folder takes the file branch, so the link is removed and its target is
    // left alone.
    if (info.isDir() && !info.isSymLink()) {
        if (!QDir(path).removeRecursively())
            failure = QStringLiteral("Could not remove \"%1\" completely.").arg(path);
    } else {
        QFile file(path);
        if (!file.remove())
            failure = QStringLiteral("Could not remove \"%1\": %2").arg(path, file.errorString());
    }
    if (!failure.isEmpty())
        qWarning().noquote() << failure;
}

QString loginName()
{
    // Uses the effective user's account entry, and the USER variable only when no entry exists.
    if (const passwd *pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QIcon iconForFolder(const QString &path)
{
    const QString home = QDir::homePath();
    struct Row {
        QString folder;
        const char *icon;
    };
    auto location = [](QStandardPaths::StandardLocation l) {
        return QStandardPaths::writableLocation(l);
    };
    const Row rows[] = {
        {location(QStandardPaths::DesktopLocation), "user-desktop"},
        {location(QStandardPaths::DocumentsLocation), "folder-documents"},
        {home + QStringLiteral("/Public"), "folder-publicshare"},
        {location(QStandardPaths::PicturesLocation), "folder-pictures"},
        {location(QStandardPaths::DownloadLocation), "folder-download"},
        {location(QStandardPaths::MoviesLocation), "folder-videos"},
        {location(QStandardPaths::MusicLocation), "folder-music"},
        {home + QStringLiteral("/Sites"), "folder-remote"},
    };
    const char *iconName = nullptr;
    // The home folder matches only when written without a trailing "/":
    // a "/" is appended before comparing.
    if (path + QLatin1Char('/') == home + QLatin1Char('/')) {
        iconName = "user-home";
    } else {
        // The first matching row wins; a theme that lacks the named icon falls through to the file
        // manager's icon.
        for (const Row &row : rows) {
            // An XDG folder unset by the user falls back to the home folder itself.
            if (!row.folder.isEmpty() && row.folder != home && path == row.folder) {
                iconName = row.icon;
                break;
            }
        }
    }
    if (iconName) {
        const QIcon icon = QIcon::fromTheme(QLatin1String(iconName));
        if (!icon.isNull())
            return icon;
    }
    return Workspace::iconForFile(path);
}

namespace
{

QIcon applicationOwnIcon()
{
    QIcon icon = QApplication::windowIcon();
    // Prefers the window icon set on the application, then a theme icon named after the bundle
    // identifier.
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral(VEXNA_BUNDLE_ID));
    return icon;
}

} // namespace

QIcon iconForApplicationNamed(const QString &name)
{
    // The installed applications are the .desktop files of the XDG data folders.
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // Folders are searched in the order QStandardPaths gives them and entries in name order. The
    // first entry whose file base name or Name value is a prefix of the text decides, even when
    // its icon cannot be loaded.
    for (const QString &folder : folders) {
        QDir dir(folder);
        const QStringList entries = dir.entryList({QStringLiteral("*.desktop")},
                                                  QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &entry : entries) {
            const QString baseName = QFileInfo(entry).completeBaseName();
            QSettings desktop(dir.filePath(entry), QSettings::IniFormat);
            desktop.beginGroup(QStringLiteral("Desktop Entry"));
            const QString displayName = desktop.value(QStringLiteral("Name")).toString();
            const bool matches = (!baseName.isEmpty() && name.startsWith(baseName)) ||
                                 (!displayName.isEmpty() && name.startsWith(displayName));
            if (!matches)
                continue;
            const QString iconName = desktop.value(QStringLiteral("Icon")).toString();
            QIcon icon;
            // An absolute Icon value is a file path; any other non-empty value is a theme name.
            if (QFileInfo(iconName).isAbsolute())
                icon = QIcon(iconName);
            else if (!iconName.isEmpty())
                icon = QIcon::fromTheme(iconName);
            return icon.isNull() ? applicationOwnIcon() : icon;
        }
    }
    return applicationOwnIcon();
}

bool fileConformsToType(const QString &path, const QString &typeIdentifier)
{
    return TypeRegistry::fileConformsToType(path, typeIdentifier);
}

bool isWritablePath(const QString &path)
{
    // access(2) checks against the real user and group ids, not the effective ones.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

bool ownerOrWritable(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // getpwuid() answers in a static buffer: copy the name before the next call.
    const passwd *owner = getpwuid(st.st_uid);
    const QString ownerName = owner ? QString::fromLocal8Bit(owner->pw_name) : QString();
    // An owner with no account entry never counts as the login user.
    if (!ownerName.isEmpty() && ownerName == loginName())
        return true;
    // Indexed by the group and others permission bits: mode 0755 gives "r-xr-x" and false, 0775
    // gives "rwxr-x" and true. The owner's own bits are never looked at.
    static const char *const letters[] = {"---", "--x", "-w-", "-wx", "r--", "r-x", "rw-", "rwx"};
    const QString text =
        QLatin1String(letters[(st.st_mode >> 3) & 7]) + QLatin1String(letters[st.st_mode & 7]);
    return text.contains(QLatin1Char('w'));
}
