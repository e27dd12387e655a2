// Hostile archives run through the real extraction jobs: whatever an archive
// holds, nothing is written outside the destination, the archive is kept and
// the user is told what was refused.
#include "extraction/ArchiveController.h"
#include "extraction/ArchiveTaskView.h"
#include "extraction/DockTileView.h"
#include "extraction/ExtractionScheduler.h"
#include "platform/Settings.h"
#include "support/JobFixtures.h"
#include "support/Reliability.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace Reliability;

// Each test slot starts from the state that init() builds fresh. QtTest calls init() before every
// test function and before every data row. The arena holds three folders: dest, outside and
// archives. checkContained compares the finished disk against exactly that layout.
class HostileArchivesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Backs vexna.conf in the temporary folder. init() registers its defaults, and the tests then
    // override createFolder per row.
    std::unique_ptr<Settings> m_settings;
    // Backs shared.conf. This file and vexna.conf are the only names checkContained allows beside
    // the arena.
    std::unique_ptr<Settings> m_shared;
    // Records what the jobs ask of the workspace. checkContained requires its trashed list to stay
    // empty, even where deleting the archive is requested.
    RecordingWorkspace m_workspace;
    RecordingDockTile m_dock;
    // The arena paths are rebuilt in init() under each new temporary folder.
    QString m_arena, m_dest, m_outside, m_archives;

    std::unique_ptr<ArchiveController> newJob(const QString &archive, ScriptedRow &row)
    {
        // The job reads settings, shared settings and the workspace through one environment, so
        // anything it records lands in this test's members.
        auto job = std::make_unique<ArchiveController>(
            archive, jobEnvironment(*m_settings, *m_shared, m_workspace));
        // Only the row's address is kept, so the row must outlive the job. Callers declare the row
        // before the job, and locals are destroyed in reverse order, so the job goes first.
        job->setTaskView(&row);
        job->setDockTileView(&m_dock);
        job->setDestination(m_dest);
        return job;
    }

    // Runs a job to its end; false when it never ends.
    static bool run(ArchiveController &job, int timeoutMs = 60000)
    {
        job.prepare();
        bool finished = false;
        job.runWithFinishAction([&](ArchiveController *) { finished = true; });
        // qWaitFor keeps processing events while it polls, which lets the job's queued work and
        // its finish callback run. It returns false if the flag is still unset when the timeout
        // expires.
        return QTest::qWaitFor([&] { return finished; }, timeoutMs);
    }

    // The checks every hostile case shares.
    void checkContained(const QStringList &archives, const QList<QByteArray> &hashes)
    {
        // The outside folder must hold only the marker, with its original bytes. An escape that
        // adds a file or overwrites the marker fails here.
        QCOMPARE(tree(m_outside), QStringList{"marker.txt"});
        QFile marker(m_outside + "/marker.txt");
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QCOMPARE(marker.readAll(), QByteArray("outside\n"));
        // Hidden and System are included so that dot-entries and broken links planted at arena
        // level are listed too. The list is sorted before comparing so the result does not depend
        // on directory order.
        QStringList top = QDir(m_arena).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                  QDir::Hidden | QDir::System);
        top.sort();
        QCOMPARE(top, (QStringList{"archives", "dest", "outside"}));
        // Nothing beside the arena either (escapes of two levels).
        QStringList beside = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        beside.removeAll("shared.conf");
        beside.removeAll("vexna.conf");
        // Both configuration files live at the temporary root, so they are removed from the
        // listing before comparing.
        QCOMPARE(beside, QStringList{"arena"});
        QCOMPARE(linksLeaving(m_dest), QStringList{});
        for (const QString &entry : tree(m_dest))
            QVERIFY2(!entry.contains(QLatin1String(".VexnaTemp")), qPrintable(entry));
        for (int i = 0; i < archives.size(); ++i)
            QCOMPARE(fileHash(archives[i]), hashes[i]);
        QVERIFY(!QFileInfo::exists("/tmp/vexna-absolute-never.txt"));
        // The orphanedTempDirectories key must stay empty after every job.
        QVERIFY(m_settings->stringArrayForKey("orphanedTempDirectories").isEmpty());
        QCOMPARE(m_workspace.trashed, QStringList{});
    }

private slots:
    void init()
    {
        // Replacing the pointer destroys the previous QTemporaryDir, which removes the last test's
        // files before a new folder is made.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_settings = std::make_unique<Settings>(m_dir->filePath("vexna.conf"));
        m_settings->registerDefaults({{"createFolder", "1"},
                                      {"extractionDestination", "1"},
                                      {"autoDetectionThreshold", "80"},
                                      {"filenameEncoding", "0"}});
        m_shared = std::make_unique<Settings>(m_dir->filePath("shared.conf"));
        // Resetting the workspace stops a trashed list from an earlier row carrying over into this
        // one.
        m_workspace = RecordingWorkspace();
        m_workspace.desktop = m_dir->filePath("arena/dest");
        m_arena = m_dir->filePath("arena");
        m_dest = m_arena + "/dest";
        m_outside = m_arena + "/outside";
        m_archives = m_arena + "/archives";
        for (const QString &folder : {m_dest, m_outside, m_archives})
            QVERIFY(QDir().mkpath(folder));
        QFile marker(m_outside + "/marker.txt");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write("outside\n");
        // The global password is static state, so it is cleared to keep one test's password from
        // reaching the next.
        ArchiveController::clearGlobalPassword();
    }

    // A first archive leaves a link that leads out, a second writes through
    // it; both come from one request, so one queue runs them into one folder.
    void crossArchiveLinkPlanting_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("mode");
        // Three kinds times three folder modes gives nine rows.
        for (const char *kind : {"plant-dotdot", "plant-absolute", "plant-nested"})
            for (int mode : {1, 2, 3})
                QTest::addRow("%s, folder mode %d", kind, mode) << QString(kind) << mode;
    }

    void crossArchiveLinkPlanting()
    {
        QFETCH(QString, first);
        QFETCH(int, mode);
        // The setting is stored as a string, for example "2" for mode 2.
        m_settings->setValue("createFolder", QString::number(mode));
        // The archives lie in the destination: "extract here".
        const QString a = m_dest + "/first.tar", b = m_dest + "/second.tar";
        // Each spec is written as kind=path.
        QVERIFY(makeHostile(m_outside, {first + "=" + a, "plant-second=" + b}));
        const QByteArray ha = fileHash(a), hb = fileHash(b);

        ExtractionSchedulerServices services;
        services.settings = m_settings.get();
        services.jobs.settings = m_settings.get();
        services.jobs.sharedSettings = m_shared.get();
        services.jobs.workspace = &m_workspace;
        services.jobs.sevenZipProgram = ArchiveMaker::sevenZip();
        services.useDefaultURLCache = false;
        // The folder panel answers at once with 0 and an empty path, so no dialog waits for input.
        services.folderPanel = [](QWidget *, const FolderPanelRequest &,
                                  std::function<void(int, const QString &)> done) { done(0, {}); };
        services.modifiers = [] { return Qt::NoModifier; };
        services.makeTaskView = [] {
            return new ArchiveTaskView(nullptr, {}, [](const QString &) {});
        };
        ExtractionScheduler scheduler(services);
        DockTileView dock;
        dock.setUpdatesWindowIcon(false);
        scheduler.setDockTile(&dock);
        // Both files go in one call, which is what places them in one queue extracting into one
        // folder.
        scheduler.addArchiveControllersForFiles({a, b}, 1);
        QStringList messages;
        QVERIFY(driveToEnd(scheduler, &messages));

        QCOMPARE(fileHash(a), ha);
        QCOMPARE(fileHash(b), hb);
        QCOMPARE(tree(m_outside), QStringList{"marker.txt"});
        QCOMPARE(linksLeaving(m_dest), QStringList{});
        // Unlike checkContained, this listing leaves out hidden and system entries.
        QStringList top = QDir(m_arena).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        top.sort();
        QCOMPARE(top, (QStringList{"archives", "dest", "outside"}));
        for (const QString &entry : tree(m_dest))
            QVERIFY2(!entry.contains(QLatin1String(".VexnaTemp")), qPrintable(entry));
        // What the second archive holds arrived somewhere inside.
        bool planted = false;
        for (const QString &entry : tree(m_dest))
            planted = planted || entry.endsWith(QLatin1String("x/file"));
        // The row passes if the second archive's content arrived or if something was reported. On
        // failure it prints the destination tree.
        QVERIFY2(planted || !messages.isEmpty(), qPrintable(tree(m_dest).join('\n')));
    }

    // Each archive holds some entries that must be refused among ones that
    // must arrive.
    void hostileEntries_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected"); // must exist (relative to the result)
        QTest::addColumn<bool>("refusals");        // the user is told of refused entries
        const QStringList ok{"ok.txt"};
        // Six kinds times two modes gives twelve rows. Mode 3 writes straight into dest, while
        // mode 1 writes into a folder named after the archive (see the base computed later).
        for (int mode : {3, 1}) {
            QTest::addRow("link chains, mode %d", mode) << "link-chains.tar" << mode << ok << true;
            QTest::addRow("hard links, mode %d", mode)
                << "hard-links.tar" << mode << QStringList{"f.txt", "ok"} << true;
            QTest::addRow("4096-byte names, mode %d", mode)
                << "long-names.tar" << mode << ok << true;
            // 20,000 bytes of path are fine for the writer (it works below
            // each folder it made), so nothing needs refusing here.
            QTest::addRow("10000 nested folders, mode %d", mode)
                << "deep-folders.tar" << mode << ok << false;
            QTest::addRow("dot, dot-dot, empty, NUL, backslash (tar), mode %d", mode)
                << "odd-names-tar.tar" << mode << ok << true;
            QTest::addRow("dot, dot-dot, empty, NUL, backslash (zip), mode %d", mode)
                << "odd-names-zip.zip" << mode << ok << true;
        }
    }

    void hostileEntries()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        QFETCH(bool, refusals);
        const QString archive = m_archives + "/" + kind;
        // section('.', 0, 0) takes the text before the first dot, so "bomb-targz.tar.gz" gives
        // "bomb-targz". That text is both the generator kind and the result folder name.
        QVERIFY(makeHostile(m_outside, {kind.section('.', 0, 0) + "=" + archive}));
        const QByteArray hash = fileHash(archive);

        ScriptedRow row;
        // Each of the 100 true answers continues past one error prompt.
        for (int i = 0; i < 100; ++i)
            row.errorAnswers << true;
        auto job = newJob(archive, row);
        job->setFolderCreationMode(mode);
        // With 0 the archive is not deleted, which lets checkContained compare its hash
        // afterwards.
        job->setDeleteArchive(0);
        QVERIFY(run(*job));

        checkContained({archive}, {hash});
        const QStringList all = row.errors + row.openErrors;
        if (refusals) {
            QVERIFY2(!all.isEmpty(), "refused entries are reported");
            QVERIFY(job->hadErrors());
        }
        // Every message must name the archive file or contain a colon.
        for (const QString &message : all)
            QVERIFY2(message.contains(QFileInfo(archive).fileName()) || message.contains(':'),
                     qPrintable(message));
        // For example, "hard-links.tar" in mode 1 is checked under dest/hard-links, and in mode 3
        // directly under dest.
        const QString base = mode == 3 ? m_dest : m_dest + "/" + kind.section('.', 0, 0);
        for (const QString &name : expected)
            QVERIFY2(QFileInfo(base + "/" + name).isFile(),
                     qPrintable(name + " in:\n" + tree(m_dest).mid(0, 20).join('\n')));
    }

    // A small archive claiming terabytes: stopped at the first progress
    // report, it ends at once and leaves nothing; left to run, it fails
    // when its data runs out and leaves nothing either.
    void bomb_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("stop");
        QTest::newRow("zip, stopped") << "bomb-zip.zip" << true;
        QTest::newRow("tar.gz, stopped") << "bomb-targz.tar.gz" << true;
        QTest::newRow("zip, to the end of its data") << "bomb-zip.zip" << false;
        QTest::newRow("tar.gz, to the end of its data") << "bomb-targz.tar.gz" << false;
    }

    void bomb()
    {
        QFETCH(QString, kind);
        QFETCH(bool, stop);
        const QString archive = m_archives + "/" + kind;
        QVERIFY(makeHostile(m_outside, {kind.section('.', 0, 0) + "=" + archive}));
        const QByteArray hash = fileHash(archive);

        ScriptedRow row;
        std::atomic<bool> asked{false};
        QElapsedTimer sinceStop;
        if (stop) {
            row.onProgress = [&](double) {
                // exchange lets only the first progress report queue the cancel; later reports see
                // true and do nothing.
                if (!asked.exchange(true))
                    QMetaObject::invokeMethod(qApp, [&] {
                        sinceStop.start();
                        row.cancelAction();
                    });
            };
        }
        auto job = newJob(archive, row);
        job->setFolderCreationMode(1);
        // Deletion is requested here, yet checkContained still expects the hash unchanged and
        // nothing trashed.
        job->setDeleteArchive(1); // never for an archive that did not extract
        QVERIFY(run(*job, 120000));
        if (stop) {
            QVERIFY(asked);
            // Generous: the point is that it does not write its terabytes.
            QVERIFY2(sinceStop.elapsed() < 20000, qPrintable(QString::number(sinceStop.elapsed())));
            // A stopped job must produce no open errors.
            QCOMPARE(row.openErrors, QStringList{});
        } else {
            QVERIFY2(!(row.errors + row.openErrors).isEmpty(), "the short data is reported");
        }
        QCOMPARE(tree(m_dest), QStringList{});
        checkContained({archive}, {hash});
    }

    // Every entry fails: each is reported, nothing is created, and the
    // archive is not moved to the Trash even when that is asked for.
    void allEntriesFail_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("answersContinue");
        QTest::newRow("refused entries (tar), continue each") << "all-fail-tar.tar" << 100;
        QTest::newRow("damaged data (zip), continue each") << "all-fail-zip.zip" << 100;
        QTest::newRow("damaged data (zip), stop at the first") << "all-fail-zip.zip" << 0;
    }

    void allEntriesFail()
    {
        QFETCH(QString, kind);
        QFETCH(int, answersContinue);
        const QString archive = m_archives + "/" + kind;
        QVERIFY(makeHostile(m_outside, {kind.section('.', 0, 0) + "=" + archive}));
        const QByteArray hash = fileHash(archive);

        ScriptedRow row;
        // With 0, errorAnswers stays empty. This is the row meant to stop at the first error.
        for (int i = 0; i < answersContinue; ++i)
            row.errorAnswers << true;
        auto job = newJob(archive, row);
        job->setFolderCreationMode(1);
        job->setDeleteArchive(1);
        // setOpenExctractedItem is called with 0, like the mode and delete settings above it.
        job->setOpenExctractedItem(0);
        QVERIFY(run(*job));
        const QStringList all = row.errors + row.openErrors;
        QVERIFY2(!all.isEmpty(), "the failures are reported");
        if (answersContinue)
            QVERIFY2(all.size() >= 3, qPrintable(all.join('\n')));
        // No zero-filled or partial files where the user looks.
        for (const QString &entry : tree(m_dest)) {
            const QFileInfo info(m_dest + "/" + entry);
            // Only real folders may remain under the destination; any file or link fails the row.
            QVERIFY2(info.isDir() && !info.isSymLink(), qPrintable(entry));
        }
        checkContained({archive}, {hash});
    }
};

QTEST_MAIN(HostileArchivesTest)
#include "tst_HostileArchives.moc"
