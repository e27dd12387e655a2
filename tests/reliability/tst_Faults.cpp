// Faults from the system: a full disk, the process killed in the middle of
// an extraction or a compression, an archive that cannot be read or is gone,
// the 7-Zip program missing or killed. Each ends with a clear message, no
// hang, and nothing half-written where the user looks; what a killed process
// left is cleaned at the next start by the application's own clean-up.
//
// The runs that must die or hit a resource limit happen in a child: this
// program started again with VEXNA_FAULT_CHILD set.
#include "app/AppDelegate.h"
#include "compression/Compression.h"
#include "compression/CompressionWorkflow.h"
#include "extraction/ArchiveController.h"
#include "platform/Settings.h"
#include "support/JobFixtures.h"
#include "support/Reliability.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Reliability;

namespace
{

// ---------------------------------------------------------------------------
// The child: one extraction or compression, with what it was told printed
// on standard output as "ERROR: ..." lines.

int childExtract()
{
    // Reads the job from FAULT_* variables that child() and the test set; the folder mode defaults
    // to "1" when FAULT_FOLDER_MODE is absent.
    const QString archive = qEnvironmentVariable("FAULT_ARCHIVE");
    const QString dest = qEnvironmentVariable("FAULT_DEST");
    // Uses the parent's settings file, so nextStart and the checks in the parent later read what
    // this run recorded there.
    Settings settings(qEnvironmentVariable("FAULT_SETTINGS"));
    settings.registerDefaults({{"createFolder", qEnvironmentVariable("FAULT_FOLDER_MODE", "1")},
                               {"autoDetectionThreshold", "80"}});
    Settings shared(qEnvironmentVariable("FAULT_SETTINGS") + ".shared");
    RecordingWorkspace workspace;
    const ExtractionEnvironment environment =
        jobEnvironment(settings, shared, workspace,
                       qEnvironmentVariable("FAULT_SEVENZIP", ArchiveMaker::sevenZip()));
    ScriptedRow row; // every error answers "stop"
    if (qEnvironmentVariableIsSet("FAULT_PASSWORD"))
        row.passwordAnswers = {qEnvironmentVariable("FAULT_PASSWORD")};
    bool announced = false;
    // Prints RUNNING at the first progress report only, flushed because stdout is a pipe that
    // would otherwise hold the line back; the parent starts its kill delay once it reads it.
    row.onProgress = [&](double) {
        if (!announced) {
            announced = true;
            std::printf("RUNNING\n");
            std::fflush(stdout);
        }
    };
    ArchiveController job(archive, environment);
    job.setTaskView(&row);
    job.setDestination(dest);
    // With the archive set to go to the Trash after success, the TRASHED count shows whether a
    // failed run still moved it.
    job.setDeleteArchive(1);
    job.prepare();
    bool finished = false;
    job.runWithFinishAction([&](ArchiveController *) { finished = true; });
    // Exit code 3 means the job did not end within 120 seconds; the parent expects 0.
    if (!QTest::qWaitFor([&] { return finished; }, 120000))
        return 3;
    // Every error and open-error text the row received becomes an "ERROR: " line, which child()
    // collects.
    for (const QString &message : row.errors + row.openErrors)
        std::printf("ERROR: %s\n", qPrintable(message));
    std::printf("TRASHED: %d\n", int(workspace.trashed.size()));
    return 0;
}

// Runs one compression from FAULT_* variables on a single thread; the data rows pair format "0"
// with zip and "1" with 7z.
int childCompress()
{
    Settings standard(qEnvironmentVariable("FAULT_SETTINGS"));
    Settings shared(qEnvironmentVariable("FAULT_SETTINGS") + ".shared");
    standard.setValue("countThreadOfCPUWhenCompressing", "1");
    standard.setValue("compressionFormat", qEnvironmentVariable("FAULT_FORMAT", "0"));
    Compression compression(qEnvironmentVariable("FAULT_SEVENZIP", ArchiveMaker::sevenZip()),
                            standard, shared);
    CompressionWorkflow::Services services;
    QStringList alerts;
    // The services are stubbed: no password, and revealing or opening a folder does nothing;
    // alerts are gathered as the messages to report.
    services.readPassword = [] { return std::optional<QString>(QString()); };
    services.writePassword = [](const QString &) { return QString(); };
    services.reveal = [](const QString &) {};
    services.openFolder = [](const QString &) {};
    services.alert = [&](const QString &text, const QString &informative) {
        alerts << text + QStringLiteral(" ") + informative;
    };
    services.desktopFolder = QDir::tempPath() + QStringLiteral("/no-desktop");
    CompressionWorkflow workflow(compression, standard, services);
    // The spy exists before readyToCompression, so a compressionEnded emitted during that call is
    // counted; the check below looks at the count before waiting for that reason.
    QSignalSpy ended(&workflow, &CompressionWorkflow::compressionEnded);
    CompressionRequest &request = workflow.request();
    // Several sources are separated by '|' in one variable.
    request.sources = qEnvironmentVariable("FAULT_SOURCES").split(QLatin1Char('|'));
    request.isDirect = false;
    request.target = qEnvironmentVariable("FAULT_TARGET");
    request.temporaryPath = CompressionRequest::temporaryPathFor(request.target);
    workflow.readyToCompression();
    // Here RUNNING comes right after the start rather than at the first progress, so a kill delay
    // counts from the moment compression begins.
    std::printf("RUNNING\n");
    std::fflush(stdout);
    if (!(ended.count() > 0 || ended.wait(120000)))
        return 3;
    for (const QString &alert : alerts)
        std::printf("ERROR: %s\n", qPrintable(alert));
    return 0;
}

int runChild(int argc, char **argv)
{
    const QByteArray mode = qgetenv("VEXNA_FAULT_CHILD");
    if (qEnvironmentVariableIsSet("FAULT_FSIZE")) {
        // A full disk: writes past the limit fail with EFBIG instead of
        // killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        // Soft and hard limits are both FAULT_FSIZE bytes, so the child cannot raise them; the
        // disk-full test uses 1 MiB against a 3 MiB entry.
        limit.rlim_cur = limit.rlim_max = rlim_t(qEnvironmentVariableIntValue("FAULT_FSIZE"));
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is set before QApplication exists, so it covers every file the run writes.
    QApplication app(argc, argv);
    // Any mode other than "extract" runs a compression.
    return mode == "extract" ? childExtract() : childCompress();
}

// Stays finished false and exitCode -1 when the child never starts or is killed; errors are filled
// only when it ended by itself.
struct ChildResult {
    bool finished = false; // ended by itself (not killed, not timed out)
    int exitCode = -1;
    QStringList errors;
    QString output;
};

} // namespace

// Every test row gets its own temporary folder and settings file through init.
class FaultsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_settingsFile;

    QString path(const QString &relative) const { return m_dir->filePath(relative); }

    // Starts the child; when killAfterMs >= 0 it is killed that long after
    // it reported that it runs.
    ChildResult child(const QString &mode, QProcessEnvironment env, int killAfterMs = -1)
    {
        // The child is this same executable; VEXNA_FAULT_CHILD makes main hand over to runChild,
        // and the offscreen platform lets it run without a display. env is a copy, so the inserts
        // never reach the caller.
        QProcess process;
        env.insert("VEXNA_FAULT_CHILD", mode);
        env.insert("FAULT_SETTINGS", m_settingsFile);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QCoreApplication::applicationFilePath(), QStringList{});
        ChildResult result;
        if (!process.waitForStarted(20000))
            return result;
        if (killAfterMs >= 0) {
            QByteArray seen;
            // Killed either way: a child that never says it runs is killed late.
            (void)QTest::qWaitFor(
                [&] {
                    seen += process.readAllStandardOutput();
                    return seen.contains("RUNNING") || process.state() == QProcess::NotRunning;
                },
                60000);
            // The delay runs from RUNNING or, failing that, from the end of the 60-second wait.
            QTest::qWait(killAfterMs);
            // SIGKILL, and only to a child still running (a pid of 0 would
            // be this whole process group).
            if (process.state() == QProcess::Running)
                process.kill();
            process.waitForFinished(20000);
            // Output read while waiting for RUNNING is kept in seen, so it is joined with what
            // remains; errors are not parsed on this path.
            result.output = QString::fromLocal8Bit(seen + process.readAllStandardOutput());
            return result;
        }
        // The 180-second wait is longer than the child's own 120-second limit, so a stuck job
        // normally shows up as exit code 3 first.
        result.finished =
            process.waitForFinished(180000) && process.exitStatus() == QProcess::NormalExit;
        result.exitCode = process.exitCode();
        result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
        // Only lines starting with "ERROR: " count, with that 7-character prefix removed.
        for (const QString &line : result.output.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("ERROR: ")))
                result.errors << line.mid(7);
        // A child still running after the wait is killed, so it does not outlive the test.
        if (!result.finished)
            process.kill();
        return result;
    }

    // The next start: the application's own clean-up of what a killed run
    // left, with the settings the killed process used.
    void nextStart()
    {
        // The same two settings files the child used, so the clean-up sees the temporary folders a
        // killed run recorded.
        Settings settings(m_settingsFile);
        Settings shared(m_settingsFile + ".shared");
        AppDelegate::Dependencies dependencies;
        dependencies.settings = &settings;
        dependencies.sharedSettings = &shared;
        AppDelegate delegate(dependencies);
        delegate.cleanupOrphanedTempDirectories();
    }

    QString makeArchive(const QString &name, const QList<QPair<QString, QByteArray>> &files,
                        const QStringList &switches = {})
    {
        return ArchiveMaker::makeFrom(m_dir->path(), name, files, switches);
    }

    // Processes (other than this one) whose command line mentions text.
    static QStringList programsMentioning(const QString &text)
    {
        // Reads every /proc entry's cmdline; entries that cannot be opened and this process's own
        // pid are skipped, and NUL separators become spaces for a readable message.
        QStringList found;
        const QByteArray needle = QFile::encodeName(text);
        const QString self = QString::number(QCoreApplication::applicationPid());
        for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
            QFile cmdline("/proc/" + pid + "/cmdline");
            if (pid == self || !cmdline.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = cmdline.readAll();
            if (line.contains(needle))
                found << pid + ": " + QString::fromLocal8Bit(line).replace(QChar(0), ' ');
        }
        return found;
    }

    // tree is recursive, so a marker name is found at any depth below folder.
    static QStringList temporaries(const QString &folder)
    {
        QStringList found;
        for (const QString &entry : tree(folder))
            if (entry.contains(QLatin1String("VexnaTemp")) ||
                entry.contains(QLatin1String(".vexna-")))
                found << entry;
        return found;
    }

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous QTemporaryDir, which removes the previous
        // row's folder.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_settingsFile = path("vexna.conf");
    }

    void diskFullDuringExtraction_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("switches");
        // -mx1 keeps the compression fast; every row holds a small text file and a 3 MiB one, so
        // only the large one crosses the 1 MiB file-size limit.
        QTest::newRow("zip") << "full.zip" << QStringList{"-mx1"};
        QTest::newRow("7z") << "full.7z" << QStringList{"-mx1"};
        QTest::newRow("tar.gz (streamed)") << "full.tgz" << QStringList{"-tgzip", "-mx1"};
        // -mhe=on also encrypts the headers, so this row needs the password.
        QTest::newRow("encrypted 7z (7-Zip program)")
            << "full-enc.7z" << QStringList{"-psecret", "-mhe=on", "-mx1"};
    }

    void diskFullDuringExtraction()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, switches);
        QString archive;
        // A .tgz is made in two steps, a tar and then a gzip of it; the tar is removed so that
        // only the .tgz remains in the archives folder.
        if (name.endsWith(".tgz")) {
            const QString tar =
                makeArchive("full.tar", {{"small.txt", "small\n"}, {"big.bin", noise(3 << 20, 1)}});
            QVERIFY(!tar.isEmpty());
            QVERIFY(ArchiveMaker::make(path("archives/full.tgz"), path("archives"), {"full.tar"},
                                       switches));
            QFile::remove(tar);
            archive = path("archives/full.tgz");
        } else {
            archive = makeArchive(name, {{"small.txt", "small\n"}, {"big.bin", noise(3 << 20, 1)}},
                                  switches);
        }
        QVERIFY(!archive.isEmpty());
        // The hash taken before the run shows later that the archive was neither changed nor
        // removed.
        const QByteArray hash = fileHash(archive);
        const QString dest = path("dest");
        QVERIFY(QDir().mkpath(dest));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FAULT_ARCHIVE", archive);
        env.insert("FAULT_DEST", dest);
        env.insert("FAULT_FSIZE", QString::number(1 << 20));
        // Set for every row; only the encrypted row asks for it.
        env.insert("FAULT_PASSWORD", "secret");
        const ChildResult result = child("extract", env);
        QVERIFY2(result.finished, qPrintable(result.output));
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(!result.errors.isEmpty(), qPrintable(result.output));
        // A job that failed must not have moved the archive to the Trash.
        QVERIFY2(result.output.contains("TRASHED: 0"), qPrintable(result.output));
        // Nothing half-written where the user looks.
        QVERIFY2(!QFileInfo::exists(dest + "/full/big.bin") &&
                     !QFileInfo::exists(dest + "/big.bin"),
                 qPrintable(tree(dest).join('\n')));
        // The child ended by itself, so it must have removed its temporary folders and left no
        // orphaned record in the settings.
        QCOMPARE(temporaries(dest), QStringList{});
        QCOMPARE(fileHash(archive), hash);
        QVERIFY(Settings(m_settingsFile).stringArrayForKey("orphanedTempDirectories").isEmpty());
    }

    void killedDuringExtraction_data()
    {
        QTest::addColumn<int>("delay");
        // 1: an enclosing folder made in a temporary folder; 3: straight
        // into the destination.
        QTest::addColumn<QString>("folderMode");
        // Random delays vary where the kill lands between runs; the seed is written to the log.
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        qInfo("kill delays from seed %u", seed);
        // Two folder modes, each with one immediate kill and two random delays in [1, 1200) ms,
        // make six rows.
        for (const QString mode : {"1", "3"}) {
            QTest::addRow("folder mode %s, at once", qPrintable(mode)) << 0 << mode;
            for (int i = 0; i < 2; ++i) {
                const int delay = random.bounded(1, 1200);
                QTest::addRow("folder mode %s, after %d ms", qPrintable(mode), delay)
                    << delay << mode;
            }
        }
    }

    void killedDuringExtraction()
    {
        QFETCH(int, delay);
        QFETCH(QString, folderMode);
        QList<QPair<QString, QByteArray>> files;
        // Twelve stored (-mx0) entries of 2 MiB each make about 24 MiB to write.
        for (int i = 0; i < 12; ++i)
            files.append({QStringLiteral("f%1.bin").arg(i), noise(2 << 20, quint32(i + 1))});
        const QString archive = makeArchive("killed.zip", files, {"-mx0"});
        QVERIFY(!archive.isEmpty());
        const QByteArray hash = fileHash(archive);
        const QString dest = path("dest");
        QVERIFY(QDir().mkpath(dest));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FAULT_ARCHIVE", archive);
        env.insert("FAULT_DEST", dest);
        env.insert("FAULT_FOLDER_MODE", folderMode);
        const ChildResult killed = child("extract", env, delay);
        // The settings file is read before nextStart changes it, so a failure message shows what
        // the killed child had recorded.
        const QString settingsText = [&] {
            QFile f(m_settingsFile);
            f.open(QIODevice::ReadOnly);
            return QString::fromUtf8(f.readAll());
        }();
        // Runs the application's own clean-up as the next start would.
        nextStart();

        QVERIFY2(temporaries(dest).isEmpty(),
                 qPrintable(temporaries(dest).join('\n') + "\nsettings:\n" + settingsText +
                            "\nchild:\n" + killed.output));
        QCOMPARE(fileHash(archive), hash);
        // Either nothing, or the whole result (the kill came after the end).
        const QStringList left = tree(dest);
        if (!left.isEmpty()) {
            const QString folder = folderMode == "3" ? dest : dest + "/killed";
            // Mode 3 writes the 12 files straight into dest; mode 1 adds the "killed" folder, for
            // 13 entries.
            QCOMPARE(left.size(), folderMode == "3" ? 12 : 13);
            for (int i = 0; i < 12; ++i)
                QCOMPARE(fileHash(folder + QStringLiteral("/f%1.bin").arg(i)),
                         fileHash(path(QStringLiteral("src-killed.zip/f%1.bin").arg(i))));
        }
    }

    void killedDuringCompression_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("delay");
        // A program that outlives the kill for sure (the real one may be done).
        QTest::addColumn<bool>("slowProgram");
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        qInfo("kill delays from seed %u", seed);
        for (int i = 0; i < 2; ++i) {
            // Each delay in [0, 1500) ms is used for both zip and 7z, giving four rows, plus the
            // slow-program row.
            const int delay = random.bounded(0, 1500);
            QTest::addRow("zip after %d ms", delay) << "0"
                                                    << "zip" << delay << false;
            QTest::addRow("7z after %d ms", delay) << "1"
                                                   << "7z" << delay << false;
        }
        // The fake program sleeps 20 seconds, so it is surely still running 200 ms after RUNNING
        // when the child is killed.
        QTest::newRow("7-Zip still working") << "1"
                                             << "7z" << 200 << true;
    }

    void killedDuringCompression()
    {
        QFETCH(QString, format);
        QFETCH(QString, extension);
        QFETCH(int, delay);
        QFETCH(bool, slowProgram);
        const QString work = path("work");
        QList<QPair<QString, QByteArray>> files;
        for (int i = 0; i < 8; ++i)
            files.append({QStringLiteral("f%1.bin").arg(i), noise(3 << 20, quint32(i + 7))});
        ArchiveMaker::writeFiles(work + "/folder", files);
        const QString target = work + "/folder." + extension;

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FAULT_SOURCES", work + "/folder");
        env.insert("FAULT_TARGET", target);
        env.insert("FAULT_FORMAT", format);
        if (slowProgram) {
            const QString slow = path("bin/7zz-slow");
            QDir().mkpath(path("bin"));
            QFile script(slow);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script ignores its arguments and writes nothing.
            script.write("#!/bin/sh\nsleep 20\n");
            script.close();
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            env.insert("FAULT_SEVENZIP", slow);
        }
        // The result is not used: only what is left running and on disk is checked.
        child("compress", env, delay);
        // A 7-Zip program that outlived the application would go on writing
        // beside the next start's clean-up: it ends with the application.
        QTRY_COMPARE_WITH_TIMEOUT(programsMentioning(work), QStringList{}, 3000);
        nextStart();

        QCOMPARE(temporaries(work), QStringList{});
        // No partial archive: none at all, or one that tests complete.
        if (QFileInfo::exists(target)) {
            QProcess test;
            // "7z t" tests the archive; exit code 0 means it is complete.
            test.start(ArchiveMaker::sevenZip(), {"t", "-bd", target});
            QVERIFY(test.waitForFinished(60000));
            QCOMPARE(test.exitCode(), 0);
        }
        // Only the source folder and the target itself may remain at the top of the work folder.
        QStringList top =
            QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        top.removeAll("folder");
        top.removeAll(QFileInfo(target).fileName());
        QCOMPARE(top, QStringList{});
    }

    // Archives that cannot be read or are gone by the time their job runs.
    void unreadableOrVanished_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("vanished") << "vanished";
        QTest::newRow("folder named like an archive") << "folder";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("no read permission") << "mode000";
        QTest::newRow("truncated zip") << "truncated";
    }

    // Runs in this process, since none of these cases needs a kill or a resource limit.
    void unreadableOrVanished()
    {
        QFETCH(QString, what);
        if (what == "mode000" && ::geteuid() == 0)
            QSKIP("root reads files whatever their permissions");
        const QString archive = path("archives/a.zip");
        QDir().mkpath(path("archives"));
        if (what == "folder") {
            QVERIFY(QDir().mkpath(archive));
        } else if (what == "empty") {
            QFile file(archive);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (what == "fifo") {
            // mkfifo gives 0 on success; the pipe takes the archive's name.
            QCOMPARE(::mkfifo(QFile::encodeName(archive).constData(), 0600), 0);
        } else {
            QVERIFY(!makeArchive("a.zip", {{"a.txt", noise(200000, 3)}}).isEmpty());
            if (what == "mode000")
                QFile::setPermissions(archive, {});
            if (what == "truncated")
                QVERIFY(QFile::resize(archive, QFileInfo(archive).size() / 2));
        }
        const QString dest = path("dest");
        QVERIFY(QDir().mkpath(dest));

        Settings settings(m_settingsFile);
        settings.registerDefaults({{"createFolder", "1"}, {"autoDetectionThreshold", "80"}});
        Settings shared(m_settingsFile + ".shared");
        RecordingWorkspace workspace;
        ScriptedRow row;
        ArchiveController job(archive, jobEnvironment(settings, shared, workspace));
        job.setTaskView(&row);
        job.setDestination(dest);
        job.setDeleteArchive(1);
        job.prepare();
        // Removed after prepare but before the run, so the file disappears between preparing the
        // job and extracting.
        if (what == "vanished")
            QVERIFY(QFile::remove(archive));
        bool finished = false;
        job.runWithFinishAction([&](ArchiveController *) { finished = true; });
        QVERIFY2(QTest::qWaitFor([&] { return finished; }, 60000), "the job ends");
        // An empty file reads as an empty archive (as with bsdtar): nothing
        // to tell, and an empty folder as for any empty archive.
        if (what != "empty") {
            QVERIFY2(!(row.errors + row.openErrors).isEmpty(), "the user is told");
            QCOMPARE(tree(dest), QStringList{});
        } else {
            // An empty archive gives nothing, or an empty folder "a" named after a.zip.
            QVERIFY(tree(dest) == QStringList{} || tree(dest) == QStringList{"a"});
            QVERIFY(QDir(dest + "/a").isEmpty());
        }
        // An archive that failed is never moved to the Trash (the empty one
        // extracted, so the setting applies to it).
        if (what != "empty")
            QCOMPARE(workspace.trashed, QStringList{});
        QVERIFY(settings.stringArrayForKey("orphanedTempDirectories").isEmpty());
    }

    // The 7-Zip program absent, or killed while it works.
    void sevenZipMissingOrKilled_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("missing") << "missing";
        QTest::newRow("killed while it works") << "killed";
    }

    void sevenZipMissingOrKilled()
    {
        QFETCH(QString, program);
        // This path is never created, so starting the program fails.
        QString fake = path("bin/7zz-missing");
        if (program == "killed") {
            fake = path("bin/7zz-killed");
            QDir().mkpath(path("bin"));
            QFile script(fake);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script starts the real 7-Zip in the background with the same arguments, lets it
            // work for 0.3 s, then sends SIGKILL to it and to the script itself.
            script.write("#!/bin/sh\n\"" + QFile::encodeName(ArchiveMaker::sevenZip()) +
                         "\" \"$@\" &\nsleep 0.3\nkill -9 $!\nkill -9 $$\n");
            script.close();
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // Extraction of an archive only the 7-Zip program reads.
        QList<QPair<QString, QByteArray>> files;
        for (int i = 0; i < 6; ++i)
            files.append({QStringLiteral("f%1.bin").arg(i), noise(2 << 20, quint32(i + 40))});
        // -mhe=on encrypts the headers as well.
        const QString archive = makeArchive("enc.7z", files, {"-psecret", "-mhe=on", "-mx1"});
        QVERIFY(!archive.isEmpty());
        const QByteArray hash = fileHash(archive);
        const QString dest = path("dest");
        QVERIFY(QDir().mkpath(dest));
        {
            // Inside braces, so the settings objects, row and job are destroyed before the
            // compression child uses the same settings file.
            Settings settings(m_settingsFile);
            settings.registerDefaults({{"createFolder", "1"}, {"autoDetectionThreshold", "80"}});
            Settings shared(m_settingsFile + ".shared");
            RecordingWorkspace workspace;
            ScriptedRow row;
            row.passwordAnswers = {QString("secret"), QString("secret")};
            ArchiveController job(archive, jobEnvironment(settings, shared, workspace, fake));
            job.setTaskView(&row);
            job.setDestination(dest);
            job.setDeleteArchive(1);
            job.prepare();
            bool finished = false;
            job.runWithFinishAction([&](ArchiveController *) { finished = true; });
            QVERIFY2(QTest::qWaitFor([&] { return finished; }, 60000), "the job ends");
            QVERIFY2(!(row.errors + row.openErrors).isEmpty(), "the user is told");
            QCOMPARE(tree(dest), QStringList{});
            QCOMPARE(workspace.trashed, QStringList{});
            // A failed run must leave the archive untouched.
            QCOMPARE(fileHash(archive), hash);
        }

        // Compression.
        const QString work = path("work");
        ArchiveMaker::writeFiles(work + "/folder", files);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FAULT_SOURCES", work + "/folder");
        env.insert("FAULT_TARGET", work + "/folder.7z");
        env.insert("FAULT_FORMAT", "1");
        env.insert("FAULT_SEVENZIP", fake);
        // Compression runs in a child with the same fake program; it must end by itself with an
        // alert and leave only the source folder.
        const ChildResult result = child("compress", env);
        QVERIFY2(result.finished, qPrintable(result.output));
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(!result.errors.isEmpty(), qPrintable(result.output));
        QStringList top =
            QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(top, QStringList{"folder"});
    }
};

int main(int argc, char **argv)
{
    // The variable decides whether this run is a test or a child; runChild builds its own
    // QApplication after setting its limits.
    if (qEnvironmentVariableIsSet("VEXNA_FAULT_CHILD"))
        return runChild(argc, argv);
    QApplication app(argc, argv);
    FaultsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Faults.moc"
