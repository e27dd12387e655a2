#pragma once

#include <functional>

class QProcess;

namespace ChildProcess
{
// Makes the program started by process end with the thread that starts it:
// an application killed while 7-Zip writes would otherwise leave it writing
// an archive nobody waits for, beside the clean-up of the next start. Call
// before start(); the thread must wait for the program (all callers do).
// then runs in the child afterwards and may only make async-signal-safe calls.
void endsWithParent(QProcess &process, std::function<void()> then = {});
} // namespace ChildProcess
