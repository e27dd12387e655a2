/*
 * A function-local static gives one notifier, built on first use.
 */
#include "compression/CommandLineNotifier.h"

CommandLineNotifier &CommandLineNotifier::instance()
{
    static CommandLineNotifier notifier;
    return notifier;
}
