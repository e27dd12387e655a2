/*
 * Reads and edits associations between MIME types and applications, following the freedesktop.org
 * MIME applications rules. Paths comes from the XDG environment variables, and mimeappsFiles and
 * applicationDirs derive the search order from it. scan walks the application folders for .desktop
 * files and caches the result against the folders' modification times; isInstalled, application
 * and handlersForType all use that cache. defaultHandler and handlersForType read the
 * mimeapps.list files in precedence order. setDefaultHandler and removeDefaultHandler change only
 * the user's file, through editUserEntry, which rewrites a single key in place and saves through
 * QSaveFile.
 */
#include "DefaultHandlers.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace
{

const QString kDefaultGroup = QStringLiteral("Default Applications");
const QString kAddedGroup = QStringLiteral("Added Associations");
const QString kRemovedGroup = QStringLiteral("Removed Associations");

// The value is split on ':' with empty parts skipped, so "/a::/b" gives /a and /b. An unset or
// empty variable gives the fallback.
QStringList splitPathList(const QByteArray &value, const QStringList &fallback)
{
    QStringList out;
    for (const QString &part :
         QString::fromLocal8Bit(value).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        out << part;
    return out.isEmpty() ? fallback : out;
}

// A desktop-entry style file read leniently: a line that is neither a group
// header nor "key=value" is skipped, so one damaged line costs only itself.
using Groups = QHash<QString, QList<QPair<QString, QString>>>;

// Keeps only the groups named in wantedGroups, with repeated keys kept in file order. A missing or
// unreadable file gives an empty result.
Groups readKeyFile(const QString &path, const QStringList &wantedGroups)
{
    Groups groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return groups;
    QString current;
    bool wanted = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // A malformed header stops collection until the next valid header, so its lines are
            // not credited to the previous group.
            if (!line.endsWith(QLatin1Char(']'))) {
                wanted = false;
                continue;
            }
            current = line.mid(1, line.size() - 2);
            wanted = wantedGroups.contains(current);
            continue;
        }
        if (!wanted)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' are skipped, and so are lines that start with '=' because their key
        // would be empty.
        if (eq <= 0)
            continue;
        // Only the first '=' splits the line, so "a=b=c" gives the key "a" and the value "b=c".
        groups[current].append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return groups;
}

QStringList splitList(const QString &value)
{
    QStringList out;
    // ";"-separated lists drop empty and blank parts, so "a.desktop;;b.desktop;" gives a.desktop
    // and b.desktop.
    for (const QString &part : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

QStringList valuesFor(const Groups &groups, const QString &group, const QString &key)
{
    QStringList out;
    // Every line with the key contributes its values, in file order.
    for (const auto &kv : groups.value(group))
        if (kv.first == key)
            out << splitList(kv.second);
    return out;
}

QString canonicalMimeName(const QString &name)
{
    // One database is shared by all calls. Aliases map to the canonical type name, and an unknown
    // name is returned unchanged.
    static QMimeDatabase db;
    const QMimeType type = db.mimeTypeForName(name);
    return type.isValid() ? type.name() : name;
}

} // namespace

// Snapshot of the installed applications, together with the folder times that decide whether it is
// still current.
struct DefaultHandlers::Scan {
    QHash<QString, QDateTime> stamps; // applications folder -> modification time
    QHash<QString, Application> apps; // installed, shown applications
    QStringList order;                // ids in precedence order
};

DefaultHandlers::Paths DefaultHandlers::Paths::fromEnvironment()
{
    Paths p;
    const QString home = QDir::homePath();
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    p.configHome = configHome.isEmpty() ? home + QStringLiteral("/.config")
                                        : QString::fromLocal8Bit(configHome);
    p.configDirs = splitPathList(qgetenv("XDG_CONFIG_DIRS"), {QStringLiteral("/etc/xdg")});
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    p.dataHome = dataHome.isEmpty() ? home + QStringLiteral("/.local/share")
                                    : QString::fromLocal8Bit(dataHome);
    p.dataDirs = splitPathList(qgetenv("XDG_DATA_DIRS"),
                               {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    // Desktop names are lowercased, so "GNOME:Unity" yields gnome and unity, which name files such
    // as gnome-mimeapps.list.
    for (const QString &d : QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP"))
                                .split(QLatin1Char(':'), Qt::SkipEmptyParts))
        p.desktops << d.toLower();
    return p;
}

DefaultHandlers::DefaultHandlers(Paths paths) : m_paths(std::move(paths)) {}
DefaultHandlers::~DefaultHandlers() = default;
DefaultHandlers::DefaultHandlers(const DefaultHandlers &other) = default;
DefaultHandlers &DefaultHandlers::operator=(const DefaultHandlers &other) = default;

QString DefaultHandlers::userMimeappsList() const
{
    // This is the only file that editUserEntry writes.
    return m_paths.configHome + QStringLiteral("/mimeapps.list");
}

// Precedence order of the freedesktop.org MIME applications standard (mime-apps): the
// desktop-specific file before the generic one in each folder, the user's
// configuration before the system's, data folders last.
QStringList DefaultHandlers::mimeappsFiles() const
{
    // With the defaults and the single desktop gnome, the order runs
    // ~/.config/gnome-mimeapps.list, ~/.config/mimeapps.list, /etc/xdg/gnome-mimeapps.list,
    // /etc/xdg/mimeapps.list, then the same pair in each applications folder.
    QStringList folders;
    folders << m_paths.configHome << m_paths.configDirs;
    folders << m_paths.dataHome + QStringLiteral("/applications");
    for (const QString &d : m_paths.dataDirs)
        folders << d + QStringLiteral("/applications");
    QStringList files;
    for (const QString &folder : folders) {
        // An empty folder entry is skipped rather than turned into a path at the file-system root.
        if (folder.isEmpty())
            continue;
        for (const QString &desktop : m_paths.desktops)
            files << folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        files << folder + QStringLiteral("/mimeapps.list");
    }
    return files;
}

QStringList DefaultHandlers::applicationDirs() const
{
    QStringList dirs;
    dirs << m_paths.dataHome + QStringLiteral("/applications");
    for (const QString &d : m_paths.dataDirs)
        dirs << d + QStringLiteral("/applications");
    return dirs;
}

const DefaultHandlers::Scan &DefaultHandlers::scan() const
{
    const QStringList dirs = applicationDirs();
    if (m_scan) {
        // The cache is kept only when there is one stamp per folder and every stamp equals the
        // folder's current modification time. A missing folder gives an invalid time on both
        // checks, so it still matches.
        bool fresh = m_scan->stamps.size() == dirs.size();
        for (const QString &dir : dirs) {
            if (!fresh)
                break;
            fresh = m_scan->stamps.value(dir) == QFileInfo(dir).lastModified();
        }
        if (fresh)
            return *m_scan;
    }
    auto s = std::make_shared<Scan>();
    QSet<QString> seen; // an id found in an earlier folder hides later ones
    for (const QString &dir : dirs) {
        s->stamps.insert(dir, QFileInfo(dir).lastModified());
        QStringList found;
        QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        QHash<QString, QString> pathOfId;
        while (it.hasNext()) {
            const QString path = it.next();
            // The id is the path relative to its folder with '/' replaced by '-', so
            // kde/foo.desktop becomes kde-foo.desktop.
            QString id = QDir(dir).relativeFilePath(path);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            // Within a folder the first path found for an id wins; across folders an id already
            // seen in an earlier folder is ignored.
            if (!seen.contains(id) && !pathOfId.contains(id)) {
                pathOfId.insert(id, path);
                found << id;
            }
        }
        // Sorting makes the precedence order within a folder independent of the order in which
        // files were listed.
        found.sort();
        for (const QString &id : found) {
            // The id is marked as seen even when the entry is skipped below, so a hidden or
            // non-application entry in an earlier folder still hides a same-named entry in a later
            // one.
            seen.insert(id);
            const Groups g = readKeyFile(pathOfId.value(id), {QStringLiteral("Desktop Entry")});
            const auto entry = g.value(QStringLiteral("Desktop Entry"));
            // A file with no Desktop Entry group, or an empty one, is skipped.
            if (entry.isEmpty())
                continue;
            Application app;
            app.desktopId = id;
            bool isApplication = false, hidden = false;
            for (const auto &kv : entry) {
                if (kv.first == QLatin1String("Type"))
                    isApplication = kv.second == QLatin1String("Application");
                else if (kv.first == QLatin1String("Hidden"))
                    hidden = kv.second == QLatin1String("true");
                else if (kv.first == QLatin1String("Name") && app.name.isEmpty())
                    app.name = kv.second;
                else if (kv.first == QLatin1String("MimeType"))
                    for (const QString &m : splitList(kv.second))
                        app.mimeTypes << canonicalMimeName(m);
            }
            // An entry without Type=Application, or with Hidden=true, is not listed.
            if (!isApplication || hidden)
                continue;
            s->apps.insert(id, app);
            s->order << id;
        }
    }
    // The new snapshot replaces the old one, so a reference returned earlier keeps pointing at
    // whatever scan m_scan holds.
    m_scan = s;
    return *m_scan;
}

bool DefaultHandlers::isInstalled(const QString &desktopId) const
{
    return scan().apps.contains(desktopId);
}

std::optional<DefaultHandlers::Application>
DefaultHandlers::application(const QString &desktopId) const
{
    const Scan &s = scan();
    const auto it = s.apps.constFind(desktopId);
    if (it == s.apps.constEnd())
        return std::nullopt;
    return *it;
}

QString DefaultHandlers::defaultHandler(const QString &mimeType) const
{
    const QString canonical = canonicalMimeName(mimeType);
    for (const QString &file : mimeappsFiles()) {
        const Groups g = readKeyFile(file, {kDefaultGroup});
        QStringList ids = valuesFor(g, kDefaultGroup, canonical);
        // A file may list the alias the caller gave instead of the canonical name, so both keys
        // are tried; canonical entries come first.
        if (canonical != mimeType)
            ids << valuesFor(g, kDefaultGroup, mimeType);
        // The first installed id in the file of highest precedence wins. Uninstalled ids are
        // skipped and the search moves on to later entries and files.
        for (const QString &id : ids)
            if (isInstalled(id))
                return id;
    }
    return {};
}

QStringList DefaultHandlers::userDefaultEntries(const QString &mimeType) const
{
    // Reads only the user's file and looks up the exact name given, with no canonicalizing and no
    // installed check.
    return valuesFor(readKeyFile(userMimeappsList(), {kDefaultGroup}), kDefaultGroup, mimeType);
}

QStringList DefaultHandlers::handlersForType(const QString &mimeType) const
{
    const QString canonical = canonicalMimeName(mimeType);
    QStringList added, removed;
    for (const QString &file : mimeappsFiles()) {
        const Groups g = readKeyFile(file, {kAddedGroup, kRemovedGroup});
        // A removal in a file of higher precedence hides additions below it.
        for (const QString &id : valuesFor(g, kAddedGroup, canonical))
            if (!removed.contains(id) && !added.contains(id))
                added << id;
        // A file's removals are collected after its own additions, so they hide only additions
        // made in files of lower precedence.
        removed << valuesFor(g, kRemovedGroup, canonical);
    }
    const Scan &s = scan();
    QStringList out;
    // Explicitly added applications come first, in precedence order, and any that are not
    // installed are dropped. Applications that declare the type follow in scan order, unless
    // removed.
    for (const QString &id : added)
        if (s.apps.contains(id))
            out << id;
    for (const QString &id : s.order)
        if (!out.contains(id) && !removed.contains(id) &&
            s.apps.value(id).mimeTypes.contains(canonical))
            out << id;
    return out;
}

QStringList DefaultHandlers::applicationsForFile(const QString &filePath) const
{
    QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(filePath);
    if (!type.isValid())
        return {};
    QStringList types{type.name()};
    // Handlers of parent types follow, so a file of a type derived from text/plain also lists the
    // text/plain handlers, after those of its own type.
    types << type.allAncestors();
    QStringList out;
    for (const QString &t : types)
        for (const QString &id : handlersForType(t))
            if (!out.contains(id))
                out << id;
    return out;
}

QString DefaultHandlers::preferredExtension(const QString &mimeType)
{
    QMimeDatabase db;
    // An unknown name gives an invalid type, whose preferred suffix is empty.
    return db.mimeTypeForName(mimeType).preferredSuffix();
}

bool DefaultHandlers::isValidMimeType(const QString &mimeType)
{
    // Allows exactly one '/', with a non-empty run of letters, digits or the listed punctuation on
    // each side.
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+$"));
    return re.match(mimeType).hasMatch();
}

bool DefaultHandlers::isValidDesktopId(const QString &desktopId)
{
    // Anything else could break the list syntax or start a new line or group.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.+-]+\\.desktop$"));
    return re.match(desktopId).hasMatch();
}

bool DefaultHandlers::setDefaultHandler(const QString &mimeType, const QString &desktopId,
                                        const QStringList &dropping)
{
    if (!isValidDesktopId(desktopId))
        return false;
    return editUserEntry(mimeType, [&](const QStringList &current) {
        // The chosen id goes first. Its other occurrence is removed by an exact match, and ids in
        // dropping are removed ignoring case: current b.desktop;a.desktop set to a.desktop,
        // dropping B.desktop, gives a.desktop alone.
        QStringList next{desktopId};
        for (const QString &id : current)
            if (id != desktopId && !dropping.contains(id, Qt::CaseInsensitive))
                next << id;
        return next;
    });
}

bool DefaultHandlers::removeDefaultHandler(const QString &mimeType, const QString &desktopId)
{
    return editUserEntry(mimeType, [&](const QStringList &current) {
        QStringList next = current;
        next.removeIf(
            [&](const QString &id) { return id.compare(desktopId, Qt::CaseInsensitive) == 0; });
        return next;
    });
}

// Rewrites one key of [Default Applications] in the user's file and nothing
// else: other groups, other keys, comments and lines this reader cannot make
// sense of are written back exactly as they were.
bool DefaultHandlers::editUserEntry(const QString &mimeType,
                                    const std::function<QStringList(const QStringList &)> &edit)
{
    // The MIME type becomes the key written into the file, so it is checked before anything is
    // read or written.
    if (!isValidMimeType(mimeType))
        return false;
    const QString path = userMimeappsList();
    QList<QByteArray> lines;
    QFile in(path);
    // When the file is absent, lines stays empty and the file is created below.
    if (in.exists()) {
        // An existing file we cannot read must not be replaced by one that
        // holds only our line.
        if (!in.open(QIODevice::ReadOnly))
            return false;
        const QByteArray all = in.readAll();
        in.close();
        // The final newline leaves an empty last element, which is removed so that writing back
        // with '\n' after each line reproduces the original bytes.
        lines = all.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }

    const QByteArray key = mimeType.toUtf8();
    qsizetype groupStart = -1, groupEnd = -1; // first [Default Applications]
    QList<qsizetype> keyLines;
    QStringList current;
    bool inGroup = false;
    // Lines of the key are gathered from every [Default Applications] group, while groupStart and
    // groupEnd mark only the first group.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray t = lines[i].trimmed();
        if (t.startsWith('[')) {
            // groupEnd is the first header that follows the first matching group.
            if (inGroup && groupEnd < 0)
                groupEnd = i;
            inGroup = t == "[" + kDefaultGroup.toUtf8() + "]";
            if (inGroup && groupStart < 0)
                groupStart = i;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = t.indexOf('=');
        if (eq > 0 && t.left(eq).trimmed() == key) {
            keyLines << i;
            current << splitList(QString::fromUtf8(t.mid(eq + 1)));
        }
    }
    // When nothing follows the first group, the group runs to the end of the file.
    if (groupStart >= 0 && groupEnd < 0)
        groupEnd = lines.size();

    const QStringList next = edit(current);
    // The file is left untouched when the values are unchanged and at most one line holds the key.
    // Duplicate lines force a rewrite even when the values are the same.
    if (next == current && keyLines.size() <= 1)
        return true;

    QByteArray newLine;
    // An empty result removes the key. Otherwise the line reads like
    // text/plain=a.desktop;b.desktop; with a trailing separator.
    if (!next.isEmpty())
        newLine = key + '=' + next.join(QLatin1Char(';')).toUtf8() + ';';

    if (!keyLines.isEmpty()) {
        // Duplicates are removed from the back so that the indices still to be used stay valid;
        // the first line then takes the new value or is removed.
        for (qsizetype k = keyLines.size() - 1; k >= 1; --k)
            lines.removeAt(keyLines[k]);
        if (newLine.isEmpty())
            lines.removeAt(keyLines.first());
        else
            lines[keyLines.first()] = newLine;
    } else if (!newLine.isEmpty()) {
        if (groupStart >= 0) {
            // After the group's last entry, before any blank lines that
            // separate it from the next group.
            qsizetype at = groupEnd;
            // For a group header at 0, entries at 1 and 2, a blank line at 3 and the next header
            // at 4, at moves from 4 to 3 and the new line follows entry 2.
            while (at > groupStart + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, newLine);
        } else {
            // A blank line is added before the new group unless the file is empty or already ends
            // with one.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QByteArray();
            lines << "[" + kDefaultGroup.toUtf8() + "]" << newLine;
        }
    }

    // A list kept elsewhere and linked into place (a dotfiles repository)
    // is updated where it lives; the link stays.
    const QFileInfo info(path);
    // An existing link is written through to its canonical target. A link whose target is missing
    // is written at path itself.
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile out(target);
    // When the file cannot be opened for writing, the call fails and the existing file stays as it
    // was.
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray &line : lines) {
        out.write(line);
        out.write("\n");
    }
    // commit replaces the file only when every write succeeded, and reports whether it did.
    return out.commit();
}
