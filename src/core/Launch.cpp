/*
 * Runs the start-up steps: registering the standard defaults, seeding the shared menu rules and
 * raising the open-files limit, which prepare() calls in that order.
 */
#include "Launch.h"

#include "SharedHelpers.h"
#include "channel/FinderMenuRule.h"
#include "platform/Settings.h"
#include "platform/Workspace.h"

#include <sys/resource.h>

QVariantMap Launch::registeredDefaults(const QString &defaultDestination,
                                       const QString &threadCount)
{
    return {
        {QStringLiteral("autoDetectionThreshold"), QStringLiteral("80")},
        {QStringLiteral("filenameEncoding"), QStringLiteral("0")},
        {QStringLiteral("deleteExtractedArchive"), QStringLiteral("0")},
        {QStringLiteral("openExtractedFolder"), QStringLiteral("0")},
        {QStringLiteral("extractionDestination"), QStringLiteral("1")},
        {QStringLiteral("createFolder"), QStringLiteral("1")},
        {QStringLiteral("folderModifiedDate"), QStringLiteral("1")},
        {QStringLiteral("autoSavePassword"), QStringLiteral("1")},
        {QStringLiteral("changeDateOfFiles"), QStringLiteral("0")},
        {QStringLiteral("modeOfCompression"), QStringLiteral("0")},
        // A thread count that could not be read registers the empty text (reads as 0).
        {QStringLiteral("countThreadOfCPUWhenCompressing"),
         threadCount.isNull() ? QStringLiteral("") : threadCount},
        {QStringLiteral("extractionDestinationPath"), defaultDestination},
    };
}

void Launch::registerDefaults(Settings &standard, const QString &defaultDestination)
{
    // runShellCommand gives a null text when the output is not UTF-8, which registeredDefaults
    // turns into the empty text; a command that cannot start already yields the empty text.
    const QString threads = runShellCommand(QStringLiteral("nproc"));
    standard.registerDefaults(registeredDefaults(defaultDestination, threads));
}

bool Launch::seedFinderMenuRules(Settings &shared)
{
    return FinderMenuRule::seedDefaultRulesIfMissing(shared);
}

bool Launch::raiseOpenFilesLimit()
{
    rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    // Nothing to do when the soft limit already equals the hard one, and that counts as success.
    if (limit.rlim_cur == limit.rlim_max)
        return true;
    // Only the soft limit moves; a process may raise it up to the hard limit without privileges.
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

void Launch::prepare(Settings &standard, Settings &shared)
{
    const QString defaultDestination = Workspace::desktopFolder();
    registerDefaults(standard, defaultDestination);
    seedFinderMenuRules(shared);
    // The results of seeding and raising are not checked here.
    raiseOpenFilesLimit();
}
