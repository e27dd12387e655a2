/*
 * Outside a sandbox it runs the block at once. Inside one it first asks the user to pick a folder
 * that covers the requested one. Only after a covering choice does it optionally store a
 * FolderBookmark under "cachedBookmarks" in Settings, and then it runs the block; otherwise it
 * runs denied.
 */
#include "SandboxAccess.h"

#include "FolderBookmark.h"
#include "Settings.h"

#include <QFileDialog>
#include <QVariantMap>

SandboxAccess::SandboxAccess(Settings &settings) : m_settings(settings) {}

// Sandboxing is judged only by whether APP_SANDBOX_CONTAINER_ID is set.
bool SandboxAccess::inSandbox()
{
    return qEnvironmentVariableIsSet("APP_SANDBOX_CONTAINER_ID");
}

void SandboxAccess::accessFolder(QWidget *parent, const QString &folder, const QString &message,
                                 bool persist, std::function<void()> block,
                                 std::function<void()> denied)
{
    if (!inSandbox()) {
        if (block)
            block();
        return;
    }
    QFileDialog dialog(parent, message, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QObject::tr("Authorization"));
    const bool granted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    const QString chosen = granted ? dialog.selectedFiles().constFirst() : QString();
    // The choice covers the request when it is the same folder, an ancestor, or the root. For
    // example, for /home/u/a/b, choosing /home/u/a covers it, while /home/u/ab does not, because a
    // '/' must follow the prefix.
    const bool covers =
        granted && (folder == chosen || folder.startsWith(chosen + QLatin1Char('/')) ||
                    chosen == QLatin1String("/"));
    if (!covers) {
        if (denied)
            denied();
        return;
    }
    if (persist) {
        if (const auto bookmark = FolderBookmark::create(chosen)) {
            // Bookmarks for the chosen folder or anything below it are removed before the new one
            // is inserted under its path.
            QVariantMap stored = m_settings.dictionaryForKey(QStringLiteral("cachedBookmarks"));
            for (const QString &key : stored.keys())
                if (key == chosen || key.startsWith(chosen + QLatin1Char('/')) ||
                    chosen == QLatin1String("/"))
                    stored.remove(key);
            stored.insert(chosen, *bookmark);
            m_settings.setValue(QStringLiteral("cachedBookmarks"), stored);
            // Flushed at once so the bookmark persists even if the process ends before Settings
            // saves on its own.
            m_settings.synchronize();
        }
    }
    if (block)
        block();
}
