/*
 * Makes a QProcess child receive SIGKILL when the thread that started it ends, and then runs an
 * optional hook in the child before exec.
 */
#include "archive/ChildProcess.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

void ChildProcess::endsWithParent(QProcess &process, std::function<void()> then)
{
    // Read in the parent before fork, so the child can compare it with getppid() and notice that
    // it was re-parented.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent, then = std::move(then)] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died between fork and prctl.
        if (::getppid() != parent)
            ::_exit(127);
        if (then)
            then();
    });
}
