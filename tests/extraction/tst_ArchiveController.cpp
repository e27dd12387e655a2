/*
 * Drives ArchiveController end to end against real archives in a fresh temporary folder per test.
 * Each test builds an archive, configures Settings and a ScriptedRow with answers, starts the job,
 * waits on the event loop for its single finish call, then checks the files written, the questions
 * asked, the recorded workspace actions and the settings left behind. Password, encoding and
 * option tests also call controller methods directly without running a job. The global password is
 * static controller state, so init clears it before each test.
 */
#include "archive/ArchiveEntry.h"
#include "archive/UndecodableName.h"
#include "extraction/ArchiveController.h"
#include "extraction/EncodingTable.h"
#include "platform/Settings.h"
#include "support/JobFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <future>
#include <memory>

using Files = QList<QPair<QString, QByteArray>>;

class ArchiveControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Per-test settings stores, recreated in init so one test's values never reach the next.
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Settings> m_shared;
    // Objects reused across tests, reset by hand in init because they are not recreated.
    RecordingWorkspace m_workspace;
    RecordingDockTile m_dock;

    QString path(const QString &relative) const { return m_dir->filePath(relative); }

    // Each job gets the row passed in, the shared dock and workspace, and an explicit destination;
    // the job keeps raw pointers to row and dock, so both must outlive it.
    std::unique_ptr<ArchiveController> newJob(const QString &archive, ScriptedRow &row,
                                              const QString &destination)
    {
        auto job = std::make_unique<ArchiveController>(
            archive, jobEnvironment(*m_settings, *m_shared, m_workspace));
        job->setTaskView(&row);
        job->setDockTileView(&m_dock);
        job->setDestination(destination);
        return job;
    }

    // Prepares and runs a job to its end; the number of finish calls.
    int run(ArchiveController &job)
    {
        job.prepare();
        int finished = 0;
        job.runWithFinishAction([&](ArchiveController *ended) {
            if (ended == &job)
                ++finished;
        });
        // A job that never finishes within 60 seconds returns 0, failing the caller's comparison
        // with 1.
        if (!QTest::qWaitFor([&] { return finished > 0; }, 60000))
            return 0;
        // Keeps the event loop running briefly so a duplicate finish call would be counted and
        // fail the comparison with 1.
        QTest::qWait(20); // a second report would arrive now
        return finished;
    }

    // Everything below folder, relative, sorted; hidden names included.
    static QStringList tree(const QString &folder)
    {
        QStringList list;
        // Hidden and System flags are needed so dot-named temporary folders such as ".VexnaTemp1"
        // show up in the listing.
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            list << QDir(folder).relativeFilePath(it.next());
        // Sorting gives a stable order to compare against the expected lists.
        list.sort();
        return list;
    }

    QString makeArchive(const QString &name, const Files &files, const QStringList &switches = {})
    {
        return ArchiveMaker::makeFrom(m_dir->path(), name, files, switches);
    }

    void checkNoTemporaryLeft(const QString &destination)
    {
        for (const QString &entry : tree(destination))
            QVERIFY2(!entry.contains(QLatin1String(".VexnaTemp")), qPrintable(entry));
        // Temporary folders the job registers must also be removed from this settings list once it
        // ends.
        QVERIFY(m_settings->stringArrayForKey("orphanedTempDirectories").isEmpty());
    }

private slots:
    void init()
    {
        // A new folder per test isolates archives, outputs and settings files.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_settings = std::make_unique<Settings>(path("vexna.conf"));
        // Defaults only apply where the store has no value, so tests override them with setValue.
        m_settings->registerDefaults({{"createFolder", "1"},
                                      {"folderModifiedDate", "1"},
                                      {"autoDetectionThreshold", "80"},
                                      {"filenameEncoding", "0"}});
        m_shared = std::make_unique<Settings>(path("shared.conf"));
        m_workspace = RecordingWorkspace();
        m_workspace.desktop = path("Desktop");
        m_dock.reports = 0;
        m_dock.hides = 0;
        // The global password lives across jobs, so a value left by one test would skip password
        // questions in the next.
        ArchiveController::clearGlobalPassword();
    }

    void placement_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("archiveName");
        QTest::addColumn<Files>("content");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("result");
        const Files one{{"a.txt", "A"}};
        const Files two{{"a.txt", "A"}, {"b.txt", "B"}};
        // From these rows, mode 1 wraps only several items in a folder, mode 2 always does, and
        // mode 3 never does and leaves the result path empty.
        QTest::newRow("single, mode 1")
            << 1 << "one.zip" << one << QStringList{} << QStringList{"a.txt"} << "a.txt";
        QTest::newRow("single, mode 2")
            << 2 << "one.zip" << one << QStringList{} << QStringList{"one", "one/a.txt"} << "one";
        QTest::newRow("single, mode 3")
            << 3 << "one.zip" << one << QStringList{} << QStringList{"a.txt"} << "";
        QTest::newRow("several, mode 1")
            << 1 << "many.7z" << two << QStringList{}
            << QStringList{"many", "many/a.txt", "many/b.txt"} << "many";
        QTest::newRow("several, name taken")
            << 1 << "many.7z" << two << QStringList{"many"}
            << QStringList{"many", "many 2", "many 2/a.txt", "many 2/b.txt"} << "many 2";
        // A taken file name gets the number before its extension: "a.txt" becomes "a 2.txt".
        QTest::newRow("single, name taken") << 1 << "one.zip" << one << QStringList{"a.txt"}
                                            << QStringList{"a 2.txt", "a.txt"} << "a 2.txt";
        QTest::newRow("several, mode 3")
            << 3 << "many.7z" << two << QStringList{} << QStringList{"a.txt", "b.txt"} << "";
        // Both extensions are dropped, so "Foo.app.zip" gives folder "Foo".
        QTest::newRow("package name loses extension")
            << 1 << "Foo.app.zip" << two << QStringList{}
            << QStringList{"Foo", "Foo/a.txt", "Foo/b.txt"} << "Foo";
    }
    void placement()
    {
        QFETCH(int, mode);
        QFETCH(QString, archiveName);
        QFETCH(Files, content);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, expected);
        QFETCH(QString, result);
        m_settings->setValue("createFolder", mode);
        const QString archive = makeArchive(archiveName, content);
        QVERIFY(!archive.isEmpty());
        const QString destination = path("out");
        QDir().mkpath(destination);
        for (const QString &name : existing)
            ArchiveMaker::writeFiles(destination,
                                     {{name.contains('.') ? name : name + "/", "old"}});
        ScriptedRow row;
        auto job = newJob(archive, row, destination);
        QCOMPARE(run(*job), 1);
        QCOMPARE(tree(destination), expected);
        QVERIFY(row.errors.isEmpty() && row.openErrors.isEmpty());
        // Mode 3 with its empty result expects a null result path, not the destination itself.
        QCOMPARE(job->resultPath(), result.isEmpty() ? QString() : destination + "/" + result);
        checkNoTemporaryLeft(destination);
        // Revealed in the file viewer rooted at the archive's folder.
        QCOMPARE(m_workspace.revealed, QStringList{result.isEmpty() ? "root:" + path("archives")
                                                                    : destination + "/" + result});
        QVERIFY(m_workspace.trashed.isEmpty());
        // The dock progress must be hidden at least once when the job ends.
        QVERIFY(m_dock.hides >= 1);
    }

    void separateFolder_data()
    {
        QTest::addColumn<QString>("archiveName");
        QTest::addColumn<Files>("content");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("result");
        QTest::newRow("single file")
            << "Photos.zip" << Files{{"a.jpg", "j"}} << QStringList{} << "Photos/a.jpg";
        // The trailing '/' creates "Photos" as a folder, pushing the result to "Photos 2".
        QTest::newRow("single file, folder taken")
            << "Photos.zip" << Files{{"a.jpg", "j"}} << QStringList{"Photos/"} << "Photos 2/a.jpg";
        // A single top-level folder matching the archive name is not wrapped again.
        QTest::newRow("folder named like the archive")
            << "Photos.zip" << Files{{"Photos/a.jpg", "j"}} << QStringList{} << "Photos";
        // A bundle named after the archive still gets a wrapper folder, unlike the plain folder
        // row above.
        QTest::newRow("application bundle")
            << "Photos.app.zip" << Files{{"Photos.app/Contents/x", "x"}} << QStringList{}
            << "Photos/Photos.app";
        QTest::newRow("other folder")
            << "X.zip" << Files{{"Y/a.txt", "y"}} << QStringList{} << "X/Y";
    }
    void separateFolder()
    {
        QFETCH(QString, archiveName);
        QFETCH(Files, content);
        QFETCH(QStringList, existing);
        QFETCH(QString, result);
        // This option lives in the shared store, not the per-job settings.
        m_shared->setValue("decompressToSeparateFolder", 1);
        const QString archive = makeArchive(archiveName, content);
        QVERIFY(!archive.isEmpty());
        // The destination is the archive's own folder, so existing names are created there.
        const QString folder = QFileInfo(archive).absolutePath();
        for (const QString &name : existing)
            ArchiveMaker::writeFiles(folder, {{name, "old"}});
        ScriptedRow row;
        auto job = newJob(archive, row, folder);
        QCOMPARE(run(*job), 1);
        QCOMPARE(job->resultPath(), folder + "/" + result);
        QVERIFY(QFileInfo::exists(folder + "/" + result));
        checkNoTemporaryLeft(folder);
    }

    void dates_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("folderModifiedDate");
        QTest::addColumn<bool>("changeDateOfFiles");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("expected"); // "archive", "now" or "entry"
        // From these rows, folderModifiedDate 2 takes the archive's date and 1 the current time;
        // changeDateOfFiles applies that choice to a single item, otherwise it keeps its entry
        // date.
        QTest::newRow("folder gets archive date") << 2 << 2 << false << "one"
                                                  << "archive";
        QTest::newRow("folder keeps its own date") << 2 << 1 << false << "one"
                                                   << "now";
        QTest::newRow("single item, archive date") << 1 << 2 << true << "a.txt"
                                                   << "archive";
        QTest::newRow("single item, current date") << 1 << 1 << true << "a.txt"
                                                   << "now";
        QTest::newRow("single item, entry date") << 1 << 1 << false << "a.txt"
                                                 << "entry";
    }
    void dates()
    {
        QFETCH(int, mode);
        QFETCH(int, folderModifiedDate);
        QFETCH(bool, changeDateOfFiles);
        QFETCH(QString, item);
        QFETCH(QString, expected);
        m_settings->setValue("createFolder", mode);
        m_settings->setValue("folderModifiedDate", folderModifiedDate);
        m_settings->setValue("changeDateOfFiles", changeDateOfFiles);
        const QString archive = makeArchive("one.zip", {{"a.txt", "A"}});
        // Entry and archive dates sit 400 and 800 days back, far enough apart that the 5-second
        // tolerance below tells all three expected dates apart.
        const QDateTime entryDate = QDateTime::currentDateTime().addDays(-400);
        const QDateTime archiveDate = QDateTime::currentDateTime().addDays(-800);
        {
            // Rebuild with a known entry date.
            const QString source = path("src-one.zip/a.txt");
            QFile f(source);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(entryDate, QFileDevice::FileModificationTime));
            f.close();
            // The archive is rebuilt so the stored entry carries the new modification time.
            QFile::remove(archive);
            QVERIFY(ArchiveMaker::make(archive, path("src-one.zip"), {"a.txt"}));
            QFile a(archive);
            QVERIFY(a.open(QIODevice::ReadWrite));
            QVERIFY(a.setFileTime(archiveDate, QFileDevice::FileModificationTime));
        }
        const QString destination = path("out");
        QDir().mkpath(destination);
        ScriptedRow row;
        auto job = newJob(archive, row, destination);
        QCOMPARE(run(*job), 1);
        const QDateTime got = QFileInfo(destination + "/" + item).lastModified();
        const QDateTime want = expected == "archive" ? archiveDate
                               : expected == "entry" ? entryDate
                                                     : QDateTime::currentDateTime();
        QVERIFY2(qAbs(got.secsTo(want)) < 5,
                 qPrintable(got.toString(Qt::ISODate) + " vs " + want.toString(Qt::ISODate)));
    }

    void splitVolumesGoToTheTrashOnlyAfterSuccess()
    {
        m_settings->setValue("deleteExtractedArchive", true);
        // 300 KiB of varied bytes stored without compression (-mx0) exceed the 200 KiB volume
        // size, giving volumes .001 and .002.
        QByteArray big(300 * 1024, Qt::Uninitialized);
        for (int i = 0; i < big.size(); ++i)
            big[i] = char((quint32(i) * 7919u) >> 3);
        const QString archive =
            makeArchive("a.7z", {{"big.bin", big}, {"c.txt", "C"}}, {"-v200k", "-mx0"});
        QVERIFY(QFileInfo::exists(archive + ".001") && QFileInfo::exists(archive + ".002"));
        ScriptedRow row;
        // The job is opened on the first volume and must find the second one itself.
        auto job = newJob(archive + ".001", row, path("out"));
        QCOMPARE(run(*job), 1);
        // Both volumes are expected in the trash, in order, once the extraction has succeeded.
        QCOMPARE(m_workspace.trashed, (QStringList{archive + ".001", archive + ".002"}));
        QVERIFY(QFileInfo::exists(path("out/a/big.bin")));
    }

    void acceptedEntryErrorKeepsTheArchive_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("continue") << true;
        QTest::newRow("stop") << false;
    }
    void acceptedEntryErrorKeepsTheArchive()
    {
        QFETCH(bool, goOn);
        m_settings->setValue("deleteExtractedArchive", true);
        // A hostile entry is refused: an entry error, nothing written outside.
        const QString archive = path("archives/bad.zip");
        QDir().mkpath(path("archives"));
        QVERIFY(QFile::copy(VEXNA_FIXTURES "/unsafe-path.zip", archive));
        ScriptedRow row;
        // One answer: true continues past the error, false stops the job.
        row.errorAnswers = {goOn};
        const QString destination = path("out");
        auto job = newJob(archive, row, destination);
        QCOMPARE(run(*job), 1);
        QVERIFY2(row.openErrors.isEmpty(), qPrintable(row.openErrors.join('|')));
        QCOMPARE(row.errors.size(), 1);
        QVERIFY2(row.errors.first().startsWith("Could not extract the file \"../evil.txt\" from "
                                               "the archive \"bad.zip\": "),
                 qPrintable(row.errors.first()));
        // The delete setting is on, but an entry error must keep the archive out of the trash
        // either way.
        QVERIFY(m_workspace.trashed.isEmpty());
        QVERIFY(QFileInfo::exists(archive));
        if (goOn) {
            QCOMPARE(tree(destination), QStringList{"good.txt"});
            QVERIFY(job->hadErrors());
            // The refused entry must not appear one level above the destination.
            QVERIFY(!QFileInfo::exists(path("evil.txt")));
        } else {
            // Stopping discards everything, including the entry already extracted.
            QCOMPARE(tree(destination), QStringList{});
            QVERIFY(row.openErrors.isEmpty());
        }
        checkNoTemporaryLeft(destination);
    }

    void temporaryFoldersAreNumberedInOrder()
    {
        const QString archive = makeArchive("one.zip", {{"a.txt", "A"}});
        ScriptedRow row1, row2;
        // Both jobs extract the same archive to different destinations, one after another.
        auto first = newJob(archive, row1, path("out1"));
        auto second = newJob(archive, row2, path("out2"));
        QCOMPARE(run(*first), 1);
        QCOMPARE(run(*second), 1);
        const QString name1 = QFileInfo(first->tmpdest()).fileName();
        const QString name2 = QFileInfo(second->tmpdest()).fileName();
        QVERIFY(name1.startsWith(".VexnaTemp"));
        // ".VexnaTemp" is 10 characters, so mid(10) is the number; ".VexnaTemp3" for the first job
        // expects ".VexnaTemp4" for the second.
        QCOMPARE(name2, QStringLiteral(".VexnaTemp%1").arg(name1.mid(10).toInt() + 1));
        // The temporary folder is made inside the destination itself.
        QCOMPARE(QFileInfo(first->tmpdest()).absolutePath(), path("out1"));
    }

    void passwordQuestion_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("extracted");
        QTest::newRow("right at once")
            << QList<std::optional<QString>>{QString("secret")} << 1 << true;
        // A wrong password triggers a second question rather than an error.
        QTest::newRow("wrong, then right")
            << QList<std::optional<QString>>{QString("nope"), QString("secret")} << 2 << true;
        // Stopping at the question counts as a cancel: no error is shown and nothing is left.
        QTest::newRow("stopped") << QList<std::optional<QString>>{std::nullopt} << 1 << false;
    }
    void passwordQuestion()
    {
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(int, questions);
        QFETCH(bool, extracted);
        const QString archive =
            makeArchive("locked.zip", {{"a.txt", "secret text"}, {"b.txt", "B"}}, {"-psecret"});
        ScriptedRow row;
        row.passwordAnswers = answers;
        const QString destination = path("out");
        auto job = newJob(archive, row, destination);
        QCOMPARE(run(*job), 1);
        QCOMPARE(row.passwordQuestions, questions);
        QVERIFY(row.openErrors.isEmpty());
        if (extracted) {
            QCOMPARE(tree(destination), (QStringList{"locked", "locked/a.txt", "locked/b.txt"}));
            QFile f(destination + "/locked/a.txt");
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("secret text"));
        } else {
            QVERIFY(row.errors.isEmpty());
            QCOMPARE(tree(destination), QStringList{});
        }
        checkNoTemporaryLeft(destination);
    }

    void globalPasswordServesLaterArchives()
    {
        const QString archive =
            makeArchive("locked.7z", {{"a.txt", "A"}, {"b.txt", "B"}}, {"-psecret"});
        ScriptedRow row1;
        row1.passwordAnswers = {QString("secret")};
        // Apply-to-all makes the answer the global password for later jobs.
        row1.applyToAllAnswer = true;
        auto first = newJob(archive, row1, path("out1"));
        QCOMPARE(run(*first), 1);
        QVERIFY(ArchiveController::hasGlobalPassword());

        ScriptedRow row2;
        auto second = newJob(archive, row2, path("out2"));
        QCOMPARE(run(*second), 1);
        // The second job uses the global password without asking.
        QCOMPARE(row2.passwordQuestions, 0);
        QVERIFY(QFileInfo::exists(path("out2/locked/a.txt")));

        ArchiveController::clearGlobalPassword();
        ScriptedRow row3;
        row3.passwordAnswers = {QString("secret")};
        auto third = newJob(archive, row3, path("out3"));
        QCOMPARE(run(*third), 1);
        QCOMPARE(row3.passwordQuestions, 1);
    }

    void chinesePasswordsAreGivenAsGB18030()
    {
        const QString archive = makeArchive("locked.zip", {{"a.txt", "A"}}, {"-psecret"});
        ScriptedRow row;
        // The first, non-ASCII answer is wrong and the second is right, with ISO Latin-1 chosen as
        // the encoding for both.
        row.passwordAnswers = {QString::fromUtf8("密码"), QString("secret")};
        row.passwordEncodingAnswer = EncodingTable::ISOLatin1;
        row.applyToAllAnswer = true;
        auto job = newJob(archive, row, path("out"));
        QCOMPARE(run(*job), 1);
        // The first answer became the global one, keyed in GB 18030 whatever was chosen.
        QVERIFY(ArchiveController::hasGlobalPassword());
        QCOMPARE(ArchiveController::globalPasswordEncoding(), quint32(EncodingTable::GB18030));

        ArchiveController::clearGlobalPassword();
        ScriptedRow latin;
        latin.passwordAnswers = {QString("secret")};
        latin.passwordEncodingAnswer = EncodingTable::ISOLatin1;
        latin.applyToAllAnswer = true;
        auto other = newJob(archive, latin, path("out2"));
        QCOMPARE(run(*other), 1);
        // An ASCII answer keeps the chosen encoding, unlike the non-ASCII answer above.
        QCOMPARE(ArchiveController::globalPasswordEncoding(), quint32(EncodingTable::ISOLatin1));
    }

    void encodingAnswer_data()
    {
        QTest::addColumn<int>("fixed");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("guess");
        QTest::addColumn<int>("confidence");
        QTest::addColumn<quint32>("userAnswer");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("questions");
        const QByteArray latin("\xe9t\xe9");
        const QByteArray gbk("\xd6\xd0\xce\xc4");
        // A non-zero filenameEncoding setting wins over any guess and asks nothing.
        QTest::newRow("fixed setting, even when it cannot decode")
            << int(EncodingTable::GBK) << latin << "ISO-8859-1" << 100 << 0u << "GBK" << 0;
        // Confidence 80 equals the default threshold and is accepted without a question.
        QTest::newRow("guess at the threshold")
            << 0 << latin << "ISO-8859-1" << 80 << 0u << "ISO-8859-1" << 0;
        QTest::newRow("guess below the threshold asks")
            << 0 << latin << "ISO-8859-1" << 79 << 5u << "ISO-8859-1" << 1;
        // A low-confidence windows-1252 guess on these bytes is replaced by GB2312 without asking.
        QTest::newRow("unsure guess, Chinese fallback")
            << 0 << gbk << "windows-1252" << 30 << 0u << "GB2312" << 0;
        QTest::newRow("UTF-8 Chinese before any legacy encoding")
            << 0 << QString::fromUtf8("中文").toUtf8() << "" << 0 << 0u << "UTF-8" << 0;
        // An encoding answer of 0 ends the job: an empty name and a cancelled job.
        QTest::newRow("stopped") << 0 << latin << "" << 0 << 0u << "" << 1;
    }
    void encodingAnswer()
    {
        QFETCH(int, fixed);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, guess);
        QFETCH(int, confidence);
        QFETCH(quint32, userAnswer);
        QFETCH(QString, answer);
        QFETCH(int, questions);
        m_settings->setValue("filenameEncoding", fixed);
        ScriptedRow row;
        row.encodingAnswers = {userAnswer};
        auto job = newJob(path("none.zip"), row, path("out"));
        // Options are loaded by hand because no job runs here; encodingNameForUndecodableName is
        // called directly.
        job->takeOptionsFromSettings();
        const QString got =
            job->encodingNameForUndecodableName(UndecodableName(bytes, guess, confidence));
        QCOMPARE(got, answer);
        QCOMPARE(row.encodingQuestions.size(), questions);
        // An empty name must come only with cancellation, and the reverse.
        QCOMPARE(job->isCancelled(), answer.isEmpty());
    }

    void oneEncodingQuestionPerJob()
    {
        ScriptedRow row;
        // Two answers are queued so a second question would be possible; only one may be taken.
        row.encodingAnswers = {EncodingTable::ISOLatin1, EncodingTable::ISOLatin1};
        auto job = newJob(path("none.zip"), row, path("out"));
        job->takeOptionsFromSettings();
        QCOMPARE(job->encodingNameForUndecodableName(UndecodableName("\xe9t\xe9", "", 0)),
                 QStringLiteral("ISO-8859-1"));
        QCOMPARE(job->encodingNameForUndecodableName(UndecodableName("na\xefve", "", 0)),
                 QStringLiteral("ISO-8859-1"));
        QCOMPARE(row.encodingQuestions.size(), 1);
        // The first answer is kept for the job and reused for the second name.
        QCOMPARE(job->selectedEncoding(), quint32(EncodingTable::ISOLatin1));
    }

    void legacyNamesAreDecoded()
    {
        ScriptedRow row;
        auto job = newJob(QStringLiteral(VEXNA_FIXTURES "/gbk-names.zip"), row, path("out"));
        QCOMPARE(run(*job), 1);
        QCOMPARE(tree(path("out")), (QStringList{QString::fromUtf8("中文目录"),
                                                 QString::fromUtf8("中文目录/第二个文件.txt"),
                                                 QString::fromUtf8("中文目录/说明文件.txt")}));
        // The fixture's legacy names must be decoded without asking the user.
        QVERIFY(row.encodingQuestions.isEmpty());
    }

    void stopDuringExtraction()
    {
        // Three 6 MiB files stored without compression make the extraction long enough for
        // progress reports to arrive before it ends.
        QByteArray big(6 * 1024 * 1024, Qt::Uninitialized);
        for (int i = 0; i < big.size(); ++i)
            big[i] = char((i * 2654435761u) >> 13);
        const QString archive =
            makeArchive("big.zip", {{"a.bin", big}, {"b.bin", big}, {"c.bin", big}}, {"-mx0"});
        ScriptedRow row;
        // The cancel action is called from the first progress report, on the extraction thread.
        row.onProgress = [&row](double) {
            if (row.cancelAction)
                row.cancelAction();
        };
        const QString destination = path("out");
        auto job = newJob(archive, row, destination);
        QCOMPARE(run(*job), 1);
        QVERIFY(job->isCancelled());
        QVERIFY(row.errors.isEmpty() && row.openErrors.isEmpty());
        QCOMPARE(tree(destination), QStringList{});
        checkNoTemporaryLeft(destination);
        // A cancelled job must not reveal anything in the file viewer.
        QVERIFY(m_workspace.revealed.isEmpty());
    }

    void unopenableArchive()
    {
        const QString archive = path("archives/broken.zip");
        // 5000 copies of one byte do not form any archive, so the job must fail to open it.
        ArchiveMaker::writeFiles(path("archives"), {{"broken.zip", QByteArray(5000, '\x17')}});
        ScriptedRow row;
        auto job = newJob(archive, row, path("out"));
        QCOMPARE(run(*job), 1);
        // Exactly one open error, with this wording, is expected.
        QCOMPARE(row.openErrors, QStringList{"The contents of the file \"broken.zip\" can not be "
                                             "extracted with this program."});
        // The destination may never be created, or must be left empty.
        QVERIFY(!QFileInfo::exists(path("out")) || tree(path("out")).isEmpty());
        QVERIFY(m_settings->stringArrayForKey("orphanedTempDirectories").isEmpty());
        QVERIFY(QFileInfo::exists(archive));
    }

    void temporaryFolderIsListedWhileExtracting()
    {
        const QString archive =
            makeArchive("locked.zip", {{"a.txt", "A"}, {"b.txt", "B"}}, {"-psecret"});
        // The password question comes while the files are written: hold it
        // until the listing has been seen, as a crash at that moment would leave it.
        std::promise<void> seen;
        std::shared_future<void> seenFuture = seen.get_future().share();
        // Blocks the password question on the extraction thread until the main thread has seen the
        // listing.
        class HoldingRow : public ScriptedRow
        {
        public:
            std::shared_future<void> gate;
            std::optional<QString> displayPasswordInputWithApplyToAllPointer(bool *a,
                                                                             quint32 *e) override
            {
                gate.wait();
                return ScriptedRow::displayPasswordInputWithApplyToAllPointer(a, e);
            }
        } row;
        row.gate = seenFuture;
        row.passwordAnswers = {QString("secret")};
        auto job = newJob(archive, row, path("out"));
        job->prepare();
        bool finished = false;
        job->runWithFinishAction([&](ArchiveController *) { finished = true; });
        // Polls the settings store while the worker is held at the password question.
        const bool listed = QTest::qWaitFor(
            [&] {
                return m_settings->stringArrayForKey("orphanedTempDirectories")
                    .contains(job->tmpdest());
            },
            20000);
        // Released before the check so a failed check does not leave the worker blocked forever.
        seen.set_value();
        QVERIFY(listed);
        QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
        // Once the job finishes, its temporary folder must be removed from the list again.
        QVERIFY(m_settings->stringArrayForKey("orphanedTempDirectories").isEmpty());
    }

    void zeroTotalReportsCompletion()
    {
        ScriptedRow row;
        auto job = newJob(path("none.zip"), row, path("out"));
        // Progress is fed through the delegate interface, without running a job.
        ArchiveDelegate &delegate = *job;
        delegate.progress(ArchiveEntry(), 0, 0, 0, 0);
        // The first call has a zero total and must report 1.0 rather than divide by zero; the
        // second gives 25 of 100, i.e. 0.25.
        delegate.progress(ArchiveEntry(), 5, 10, 25, 100);
        QCOMPARE(row.fractions, (QList<double>{1.0, 0.25}));
        // Each progress call also reaches the dock tile once.
        QCOMPARE(m_dock.reports.load(), 2);
    }

    void optionOverrides()
    {
        ScriptedRow row;
        auto job = newJob(path("none.zip"), row, path("out"));
        m_settings->setValue("createFolder", 7);
        // The out-of-range setting 7 falls back to mode 1.
        QCOMPARE(job->folderCreationMode(), 1);
        m_settings->setValue("createFolder", 3);
        QCOMPARE(job->folderCreationMode(), 3);
        job->setFolderCreationMode(2);
        QCOMPARE(job->folderCreationMode(), 2);
        // A negative override drops back to the setting, here 3.
        job->setFolderCreationMode(-1);
        QCOMPARE(job->folderCreationMode(), 3);
        m_settings->setValue("deleteExtractedArchive", "1");
        QVERIFY(job->deleteArchive());
        // An explicit override wins over the setting's "1".
        job->setDeleteArchive(0);
        QVERIFY(!job->deleteArchive());
    }

    void newDirNames()
    {
        const QString base = path("Photos");
        // A free name is returned unchanged.
        QCOMPARE(ArchiveController::getNewDirNameIfExisted(base), base);
        QDir().mkpath(base);
        QDir().mkpath(base + " 2");
        // With "Photos" and "Photos 2" taken, numbering continues at 3.
        QCOMPARE(ArchiveController::getNewDirNameIfExisted(base), base + " 3");
    }
};

// Creates the application and runs every private slot, with init before each; the event loop it
// provides lets qWaitFor deliver finish calls.
QTEST_MAIN(ArchiveControllerTest)
#include "tst_ArchiveController.moc"
