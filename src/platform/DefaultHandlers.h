#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// The freedesktop.org default-applications layer: which application opens a
// MIME type by default ([Default Applications] of the mimeapps.list files),
// which installed applications declare a type (the MimeType= lines of their
// .desktop files) and which can open a given file. Applications are named by
// desktop file id ("org.gnome.FileRoller.desktop").
//
// Only the user's own $XDG_CONFIG_HOME/mimeapps.list is ever written, and a
// rewrite keeps every line it does not change byte for byte.
class DefaultHandlers
{
public:
    struct Paths {
        QString configHome;     // $XDG_CONFIG_HOME
        QStringList configDirs; // $XDG_CONFIG_DIRS
        QString dataHome;       // $XDG_DATA_HOME
        QStringList dataDirs;   // $XDG_DATA_DIRS
        QStringList desktops;   // $XDG_CURRENT_DESKTOP, lower case
        static Paths fromEnvironment();
    };

    struct Application {
        QString desktopId;
        QString name;
        QStringList mimeTypes; // canonical names
    };

    explicit DefaultHandlers(Paths paths = Paths::fromEnvironment());
    ~DefaultHandlers();
    DefaultHandlers(const DefaultHandlers &other);
    DefaultHandlers &operator=(const DefaultHandlers &other);

    const Paths &paths() const { return m_paths; }
    // The file this class writes: $XDG_CONFIG_HOME/mimeapps.list.
    QString userMimeappsList() const;

    // The first installed application named for the type under
    // [Default Applications], in the precedence order of the mimeapps.list
    // files; empty when none is.
    QString defaultHandler(const QString &mimeType) const;
    // Puts the application first in the user's default list of the type; the
    // ids already listed after it stay as fall-backs, except those named in
    // dropping (compared without regard to case). False when the file could
    // not be read or written or an argument is not a valid name.
    bool setDefaultHandler(const QString &mimeType, const QString &desktopId,
                           const QStringList &dropping = {});
    // Takes the application out of the user's default list of the type, so
    // the next entry or the system's own default takes over.
    bool removeDefaultHandler(const QString &mimeType, const QString &desktopId);
    // The ids listed for the type in the user's own file, in order.
    QStringList userDefaultEntries(const QString &mimeType) const;

    // Installed applications for the type: added associations first, then
    // every .desktop file declaring it, less the removed associations.
    QStringList handlersForType(const QString &mimeType) const;
    // Applications that can open the file: the handlers of its MIME type and
    // of every type that type inherits from.
    QStringList applicationsForFile(const QString &filePath) const;

    bool isInstalled(const QString &desktopId) const;
    // The parsed .desktop file, or nothing when it is not installed or
    // cannot be read as an application.
    std::optional<Application> application(const QString &desktopId) const;

    static QString preferredExtension(const QString &mimeType);
    static bool isValidMimeType(const QString &mimeType);
    static bool isValidDesktopId(const QString &desktopId);

private:
    struct Scan;
    QStringList mimeappsFiles() const;
    QStringList applicationDirs() const;
    const Scan &scan() const;
    bool editUserEntry(const QString &mimeType,
                       const std::function<QStringList(const QStringList &)> &edit);

    Paths m_paths;
    mutable std::shared_ptr<Scan> m_scan;
};
