#pragma once

#include <QString>
#include <functional>

class QWidget;
class Settings;

// Asks the user for access to a folder and runs a block while it is held.
// Outside a sandbox (APP_SANDBOX_CONTAINER_ID not set, the normal case on
// Linux) access is granted at once. Inside one, a folder panel asks; the
// grant is stored under "cachedBookmarks" like the URL cache stores its own.
class SandboxAccess
{
public:
    explicit SandboxAccess(Settings &settings);

    static bool inSandbox();

    // block runs when access is held; denied when the user refused.
    void accessFolder(QWidget *parent, const QString &folder, const QString &message, bool persist,
                      std::function<void()> block, std::function<void()> denied);

private:
    Settings &m_settings;
};
