// Soak: COUNT archives (default 1000) queued at once, extracted one after
// another through the real scheduler and jobs, offscreen. Prints the
// resident memory of the process every ten finished archives and the
// growth after the first ten.
//   soak-bench [COUNT] [FOLDER]
#include "extraction/ArchiveTaskView.h"
#include "extraction/DockTileView.h"
#include "extraction/ExtractionScheduler.h"
#include "extraction/ExtractionWorkspace.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace
{
// The second field of /proc/self/statm is the number of resident pages. It is multiplied by the
// page size and divided by 1024; for example, 5000 pages of 4096 bytes give 20000 KiB. Returns -1
// when the file cannot be read.
qint64 residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE) / 1024;
}

// Workspace actions do nothing here. Trash requests report failure, and the desktop folder is a
// path that does not exist.
class QuietWorkspace : public ExtractionWorkspace
{
public:
    void revealInFileViewer(const QString &, const QString &) override {}
    void openFile(const QString &) override {}
    bool moveToTrash(const QString &) override { return false; }
    QString desktopFolder() const override { return QStringLiteral("/nonexistent"); }
};
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = app.arguments().value(1, "1000").toInt();
    QTemporaryDir temporary;
    // The folder is taken from the second argument if given, otherwise a temporary one. The
    // archives folder is cleared at every start so result folders left from an earlier run are not
    // counted as done.
    const QString root = app.arguments().size() > 2 ? app.arguments()[2] : temporary.path();
    const QString archives = root + "/archives";
    QDir(archives).removeRecursively();
    QDir().mkpath(root + "/src/sub");
    QDir().mkpath(archives);
    {
        // Source files: a small text file and a 60000-byte file in a subfolder.
        QFile a(root + "/src/a.txt");
        a.open(QIODevice::WriteOnly);
        a.write("alpha\n");
        QFile b(root + "/src/sub/b.txt");
        b.open(QIODevice::WriteOnly);
        b.write(QByteArray(60000, 'b'));
    }
    QProcess make;
    make.setWorkingDirectory(root + "/src");
    // Only the first archive is made with 7-Zip; every other archive is a copy of it.
    make.start(Resources::sevenZipProgram(), {"a", "-bd", archives + "/soak0000.zip", "a.txt", "sub"});
    make.waitForFinished();
    QStringList paths{archives + "/soak0000.zip"};
    for (int i = 1; i < count; ++i) {
        // Names are padded to four digits, so i = 7 gives soak0007.zip. Larger counts make longer
        // names that still match "soak*".
        paths << archives + QStringLiteral("/soak%1.zip").arg(i, 4, 10, QChar('0'));
        QFile::copy(paths.first(), paths.last());
    }

    Settings settings(root + "/vexna.conf");
    settings.registerDefaults({{"createFolder", "1"}, {"extractionDestination", "1"},
                               {"autoDetectionThreshold", "80"}});
    Settings shared(root + "/shared.conf");
    QuietWorkspace workspace;
    ExtractionSchedulerServices services;
    services.settings = &settings;
    services.jobs.settings = &settings;
    services.jobs.sharedSettings = &shared;
    services.jobs.workspace = &workspace;
    services.jobs.sevenZipProgram = Resources::sevenZipProgram();
    services.useDefaultURLCache = false;
    // No keyboard modifiers are ever reported. Task views are created without a parent.
    services.modifiers = [] { return Qt::NoModifier; };
    services.makeTaskView = [] { return new ArchiveTaskView(nullptr, {}, [](const QString &) {}); };
    ExtractionScheduler scheduler(services);
    DockTileView dock;
    dock.setUpdatesWindowIcon(false);
    scheduler.setDockTile(&dock);

    QElapsedTimer timer;
    timer.start();
    std::printf("before: %lld KiB\n", residentKiB());
    // All paths are queued in one call.
    scheduler.addArchiveControllersForFiles(paths, 1);
    int reported = 0;
    qint64 afterTen = -1, peak = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const int left = int(scheduler.archiveControllers().size());
        // Finished archives: their result folders (the job list fills
        // only after the request has been set up).
        const int done = int(QDir(archives).entryList({"soak*"}, QDir::Dirs).size());
        peak = qMax(peak, residentKiB());
        // Catches up when several tens finish between two polls. For example, with done = 27 and
        // reported = 0, lines for 10 and 20 are printed.
        while (reported + 10 <= done) {
            reported += 10;
            const qint64 now = residentKiB();
            // The reading at ten finished archives is the base for the growth figure. It stays -1
            // if fewer than ten finish.
            if (reported == 10)
                afterTen = now;
            std::printf("%5d done  %8lld KiB  %6.1f s\n", reported, now, timer.elapsed() / 1000.0);
            std::fflush(stdout);
        }
        // Quits only once both queues are empty and no archive controller is left.
        if (scheduler.addQueue().isEmpty() && scheduler.extractQueue().isEmpty() && left == 0)
            app.quit();
    });
    // Memory and progress are sampled every 20 ms, which also keeps the peak figure current.
    poll.start(20);
    app.exec();
    const qint64 end = residentKiB();
    std::printf("after 10: %lld KiB, after %d: %lld KiB, growth %lld KiB, peak %lld KiB, %.1f s\n",
                afterTen, count, end, end - afterTen, peak, timer.elapsed() / 1000.0);
    return 0;
}
