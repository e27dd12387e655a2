#pragma once

#include "FinderMenuItem.h"
#include "channel/CommandChannel.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QSocketNotifier;
class Settings;
class DistributedNotificationCenter;

// The extension's principal object: builds the file-manager menu for a
// selection from the rules in the shared settings domain and turns a picked
// item into a command for the application. It never opens an archive.
class FinderSync : public QObject
{
    Q_OBJECT
public:
    enum class MenuKind { contextualMenuForItems, contextualMenuForContainer, toolbarItemMenu };

    // Root paths of the mounted volumes a user can pick as items.
    using VolumeLister = std::function<QStringList()>;
    static QStringList mountedVolumeRoots();

    // extensionBundleId gives the application's identifier; fallbackProgram
    // is the application's executable used when D-Bus activation fails.
    FinderSync(const QString &extensionBundleId, Settings &shared,
               DistributedNotificationCenter &center, VolumeLister volumes = mountedVolumeRoots,
               const QString &fallbackProgram = QString(), QObject *parent = nullptr);
    ~FinderSync() override;

    QString containingAppBundleIdentifier() const { return m_containingAppBundleIdentifier; }
    QSet<QUrl> directories() const { return m_directories; }

    FinderMenu menuForMenuKind(MenuKind kind, const QList<QUrl> &selectedItemURLs);

    // The seven actions; each takes the selection as it is when it runs.
    void copyCompressToZip(const QList<QUrl> &selectedItemURLs);
    void directCompressToZip(const QList<QUrl> &selectedItemURLs);
    void customCompress(const QList<QUrl> &selectedItemURLs);
    void decompressToCurrentFolder(const QList<QUrl> &selectedItemURLs);
    void decompressToSeparateFolder(const QList<QUrl> &selectedItemURLs);
    void decompress(const QList<QUrl> &selectedItemURLs);
    void previewSelectedFile(const QList<QUrl> &selectedItemURLs);
    // Runs the action named by its method name; false for any other name.
    bool performAction(const QString &action, const QList<QUrl> &selectedItemURLs);
    static QStringList actionMethods();

    static bool isCompressionFile(const QUrl &url);
    // typeIdentifier: "public.archive" or "public.zip-archive".
    static bool validateFileType(const QUrl &url, const QString &typeIdentifier);
    static QString getNewNameIfExisted(const QString &path);

    // Theme icon of the menu items: the application's own icon.
    static QString iconName();

    CommandChannel &channel() { return m_channel; }

signals:
    void directoriesChanged();

private:
    void volumeEvent();
    bool isServed(const QString &path) const;
    FinderMenuItem makeItem(const QString &actionName, const QString &shownName, bool icon,
                            bool mainMenu) const;

    Settings &m_shared;
    QString m_containingAppBundleIdentifier;
    CommandChannel m_channel;
    VolumeLister m_volumes;
    QSet<QUrl> m_directories;
    QStringList m_knownVolumes;
    std::unique_ptr<QSocketNotifier> m_mountWatch;
    int m_mountFd = -1;
};
