#pragma once

#include <QString>
#include <QVariantMap>

class Settings;

// What the process does before its user interface exists.
class Launch
{
public:
    // Every registered default of the standard domain, all as texts.
    static QVariantMap registeredDefaults(const QString &defaultDestination,
                                          const QString &threadCount);

    // Steps, in order: the default destination (the user's Desktop folder),
    // the thread count from `nproc`, the registered defaults, the first-launch
    // seeding of the file-manager menu rules in the shared domain, and the
    // open-files limit raised to its hard limit.
    static void prepare(Settings &standard, Settings &shared);

    // Registers the defaults in the store (the thread count read from `nproc`).
    static void registerDefaults(Settings &standard, const QString &defaultDestination);

    // When the shared domain has no rules list yet, writes the six default
    // rules and the icon flag and flushes. Returns whether it wrote.
    static bool seedFinderMenuRules(Settings &shared);

    // Sets the soft limit of open files to the hard limit; failures are ignored.
    // Returns whether the limit was raised (or already at the hard limit).
    static bool raiseOpenFilesLimit();
};
