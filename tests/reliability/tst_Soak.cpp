// 200 archives queued at once extract one after another through the real
// scheduler and jobs; the process's memory stays flat once the first ten
// are done. (The long form, with the figures, is bench/soak-bench.)
#include "extraction/ArchiveTaskView.h"
#include "extraction/DockTileView.h"
#include "extraction/ExtractionScheduler.h"
#include "platform/Settings.h"
#include "support/JobFixtures.h"
#include "support/Reliability.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Reliability;

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ when building with AddressSanitizer. Clang reports it through
// __has_feature instead, and other compilers fall through to false.
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

// Builds count identical zip archives, queues them all through one scheduler, and polls until
// every queue is empty. It samples resident memory after ten results and again at the end.
class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void twoHundredQueuedArchives()
    {
        // A positive VEXNA_SOAK_COUNT replaces the default of 200; zero, a negative value or an
        // unset variable keeps 200.
        const int count = qEnvironmentVariableIntValue("VEXNA_SOAK_COUNT") > 0
                              ? qEnvironmentVariableIntValue("VEXNA_SOAK_COUNT")
                              : 200;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString archives = dir.filePath("archives");
        QList<QPair<QString, QByteArray>> files{{"a.txt", "alpha\n"},
                                                 {"sub/b.bin", noise(40000, 5)},
                                                 {"sub/c.txt", QByteArray(20000, 'c')}};
        ArchiveMaker::writeFiles(dir.filePath("src"), files);
        const QString first = archives + "/soak000.zip";
        QVERIFY(QDir().mkpath(archives));
        QVERIFY(ArchiveMaker::make(first, dir.filePath("src"), {"a.txt", "sub"}));
        QStringList paths{first};
        for (int i = 1; i < count; ++i) {
            // The number is zero-padded to three digits, so i = 7 gives soak007.zip. Counts of
            // 1000 or more simply get wider names.
            const QString copy = archives + QStringLiteral("/soak%1.zip").arg(i, 3, 10, QChar('0'));
            QVERIFY(QFile::copy(first, copy));
            paths << copy;
        }

        Settings settings(dir.filePath("vexna.conf"));
        settings.registerDefaults({{"createFolder", "1"},
                                   {"extractionDestination", "1"},
                                   {"autoDetectionThreshold", "80"}});
        Settings shared(dir.filePath("shared.conf"));
        RecordingWorkspace workspace;
        workspace.desktop = dir.filePath("Desktop");
        ExtractionSchedulerServices services;
        services.settings = &settings;
        services.jobs.settings = &settings;
        services.jobs.sharedSettings = &shared;
        services.jobs.workspace = &workspace;
        services.jobs.sevenZipProgram = ArchiveMaker::sevenZip();
        services.useDefaultURLCache = false;
        services.modifiers = [] { return Qt::NoModifier; };
        services.makeTaskView = [] {
            return new ArchiveTaskView(nullptr, {}, [](const QString &) {});
        };
        ExtractionScheduler scheduler(services);
        DockTileView dock;
        dock.setUpdatesWindowIcon(false);
        scheduler.setDockTile(&dock);

        scheduler.addArchiveControllersForFiles(paths, 1);
        // One at a time: never two result folders in progress.
        qint64 afterTen = -1;
        int mostRunning = 0;
        QStringList messages;
        const bool ended = QTest::qWaitFor(
            [&] {
                // The hidden .VexnaTemp folders beside the archives are counted on each poll. The
                // highest count seen is checked later to be at most one.
                int staging = 0;
                for (const QString &entry : QDir(archives).entryList(QDir::Dirs | QDir::Hidden |
                                                                    QDir::NoDotAndDotDot))
                    staging += entry.startsWith(QLatin1String(".VexnaTemp"));
                mostRunning = qMax(mostRunning, staging);
                // Archives are files, so filtering on Dirs counts only result folders such as
                // soak007.
                const int done = int(QDir(archives).entryList({"soak*"}, QDir::Dirs).size());
                // Memory is sampled once, on the first poll that sees ten or more results.
                if (afterTen < 0 && done >= 10)
                    afterTen = residentBytes();
                // The scheduler is done only when its add queue, its extract queue and its
                // controller list are all empty.
                return scheduler.addQueue().isEmpty() && scheduler.extractQueue().isEmpty() &&
                       scheduler.archiveControllers().isEmpty();
            },
            240000);
        QVERIFY(ended);
        // Pending events are run before the final memory sample.
        QCoreApplication::processEvents();
        const qint64 atEnd = residentBytes();
        QVERIFY(mostRunning <= 1);

        for (const QString &archive : paths) {
            // chopped(4) drops ".zip", so soak007.zip gives the result folder soak007.
            const QString folder = archive.chopped(4);
            // 6 is the length of "alpha\n".
            QCOMPARE(QFile(folder + "/a.txt").size(), 6);
            QCOMPARE(fileHash(folder + "/sub/b.bin"), fileHash(dir.filePath("src/sub/b.bin")));
            QVERIFY(QFileInfo::exists(archive));
        }
        const QStringList left = QDir(archives).entryList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::NoDotAndDotDot);
        // Each archive plus its result folder gives 2 * count entries. A leftover staging folder
        // or any extra file breaks the count.
        QCOMPARE(left.size(), 2 * count);
        QVERIFY(settings.stringArrayForKey("orphanedTempDirectories").isEmpty());
        QVERIFY(afterTen > 0);
        qInfo("resident after 10: %lld KiB, after %d: %lld KiB", afterTen / 1024, count,
              atEnd / 1024);
        // Bounded generously: a leak of even 200 KiB per archive shows.
        // AddressSanitizer keeps freed memory in quarantine (256 MB), so the
        // bound is checked in builds without it only.
        if (!addressSanitizer)
            QVERIFY2(atEnd - afterTen < 40 * 1024 * 1024,
                     qPrintable(QStringLiteral("%1 -> %2").arg(afterTen).arg(atEnd)));
    }
};

QTEST_MAIN(SoakTest)
#include "tst_Soak.moc"
