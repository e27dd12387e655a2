#include "compression/Compression.h"
#include "compression/CompressionWorkflow.h"
#include "platform/Settings.h"
#include "support/FakeSevenZip.h"
#include "support/RunnerTestTools.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <sys/stat.h>

namespace
{

struct Fixture {
    QTemporaryDir dir;
    Settings standard{dir.filePath("standard.conf")};
    Settings shared{dir.filePath("shared.conf")};
    QString desktop = dir.filePath("Desktop");
    // What readPassword returns and writePassword replaces; it starts as an empty but present
    // string.
    std::optional<QString> storedPassword = QString();
    // Seconds reported by the now service; tests move it by hand to fix elapsed time, as
    // progressAndRemainingTime does from 100 to 110.
    double clock = 1000;
    // Paths and texts that the stubbed services were asked to reveal, open or show, in call order.
    QStringList revealed;
    QStringList opened;
    QStringList alerts;
    std::unique_ptr<Compression> compression;
    std::unique_ptr<CompressionWorkflow> workflow;

    // The program defaults to the real 7-Zip, and the thread count fixes the runner's thread
    // switch to -mmt2.
    explicit Fixture(const QString &program = realSevenZip())
    {
        QDir().mkpath(desktop);
        standard.setValue("countThreadOfCPUWhenCompressing", "2");
        compression = std::make_unique<Compression>(program, standard, shared);
        CompressionWorkflow::Services services;
        services.readPassword = [this] { return storedPassword; };
        services.writePassword = [this](const QString &password) {
            storedPassword = password;
            return QString();
        };
        // A clock of 0 is the real one.
        services.now = [this] {
            return clock > 0 ? clock : QDateTime::currentMSecsSinceEpoch() / 1000.0;
        };
        services.reveal = [this](const QString &path) { revealed << path; };
        services.openFolder = [this](const QString &path) { opened << path; };
        services.alert = [this](const QString &text, const QString &) { alerts << text; };
        services.desktopFolder = desktop;
        workflow = std::make_unique<CompressionWorkflow>(*compression, standard, services);
        // The spy is made once the workflow exists, since it watches that object.
        ended =
            std::make_unique<QSignalSpy>(workflow.get(), &CompressionWorkflow::compressionEnded);
    }
    std::unique_ptr<QSignalSpy> ended;
    void request(const QStringList &sources, const QString &target, bool direct)
    {
        // Fills the workflow's own request; the temporary path is derived from the target only
        // when one is given and is left empty otherwise.
        CompressionRequest &request = workflow->request();
        request.sources = sources;
        request.isDirect = direct;
        request.target = target;
        request.temporaryPath =
            target.isEmpty() ? QString() : CompressionRequest::temporaryPathFor(target);
    }
    // The count is checked first because wait only sees an emission made after it is called, and
    // the end may already have been signalled.
    bool waitForEnd() { return ended->count() > 0 || ended->wait(60000); }
};

QStringList entriesOf(const QString &folder)
{
    // Hidden entries are included so that a leftover .VexnaTemp folder is seen; the list is sorted
    // for comparison.
    QStringList all =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    all.sort();
    return all;
}

QByteArray noise(qsizetype size, quint32 seed)
{
    QByteArray data(size, '\0');
    quint32 x = seed;
    for (qsizetype i = 0; i < size; ++i) {
        // This is a linear congruential step, and the top byte of each state is kept, so the same
        // seed always gives the same bytes.
        x = x * 1664525u + 1013904223u;
        data[i] = char(x >> 24);
    }
    return data;
}

void saveScreenshot(QWidget *window, const QString &name)
{
    // Screenshots are saved only when VEXNA_SCREENSHOT_DIR is set, and the short wait lets the
    // window paint first.
    const QString folder = qEnvironmentVariable("VEXNA_SCREENSHOT_DIR");
    if (folder.isEmpty() || !window)
        return;
    QTest::qWait(200);
    window->grab().save(QDir(folder).filePath(name));
}

} // namespace

class TestCompressionWorkflow : public QObject
{
    Q_OBJECT
private slots:
    void proposedName_data();
    void proposedName();
    void formatRules();
    void compressFilesAction();
    void compressFilesDialogAcceptedWithReturn();
    void zipPasswordRule_data();
    void zipPasswordRule();
    void headlineFitting_data();
    void headlineFitting();
    void headlineInTheSystemFont();
    void progressAndRemainingTime();
    void realSingleArchive();
    void realVolumes();
    void volumesNeverOverwrite();
    void cancelInTheMiddle();
    void permissionDeniedPath();
    void notWritableTargetGoesToDesktop();
};

void TestCompressionWorkflow::proposedName_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("proposed");
    // Format 0 is zip and 1 is 7z. A taken name gets " 2" before the extension, a file loses its
    // extension while a folder keeps its whole name, and several sources give Archive.
    QTest::newRow("report.pdf beside report.zip")
        << QStringList{"report.pdf"} << QStringList{"report.zip"} << 0 << "report 2.zip";
    QTest::newRow("7z") << QStringList{"report.pdf"} << QStringList{"report.zip"} << 1
                        << "report.7z";
    QTest::newRow("several sources")
        << QStringList{"a.txt", "b.txt"} << QStringList{} << 0 << "Archive.zip";
    QTest::newRow("folder keeps its dots")
        << QStringList{"my.photos/"} << QStringList{} << 0 << "my.photos.zip";
}

void TestCompressionWorkflow::proposedName()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, existing);
    QFETCH(int, format);
    QFETCH(QString, proposed);
    QTemporaryDir dir;
    QStringList paths;
    for (const QString &source : sources) {
        // Entries ending in a slash are made as folders, and cleanPath drops the slash from the
        // path handed to proposedArchivePath.
        if (source.endsWith('/'))
            QDir().mkpath(dir.filePath(source));
        else
            QVERIFY(writeFile(dir.filePath(source), "x"));
        paths << QDir::cleanPath(dir.filePath(source));
    }
    for (const QString &name : existing)
        QVERIFY(writeFile(dir.filePath(name), "x"));
    // The proposed archive sits beside the sources.
    QCOMPARE(CompressionWorkflow::proposedArchivePath(paths, format), dir.filePath(proposed));
}

void TestCompressionWorkflow::formatRules()
{
    Fixture fixture;
    QVERIFY(writeFile(fixture.dir.filePath("src/report.pdf"), "x"));
    fixture.standard.setValue("compressionFormat", "0");
    fixture.request({fixture.dir.filePath("src/report.pdf")}, {}, false);
    // The request is not direct, so this opens the save panel instead of starting a run.
    fixture.workflow->chooseCompressionParameters();
    QDialog *panel = fixture.workflow->savePanel();
    QVERIFY(panel);
    QCOMPARE(panel->windowTitle(), QString(" Vexna "));
    auto *format = panel->findChild<QComboBox *>("CompressionFormat");
    auto *solid = panel->findChild<QCheckBox *>("SolidArchiveCheckButton");
    auto *encryption = panel->findChild<QCheckBox *>("EncryptionArchiveCheckButton");
    auto *names = panel->findChild<QCheckBox *>("EncryptedFileNameCheckButton");
    auto *name = panel->findChild<QLineEdit *>("nameField");
    QVERIFY(format && solid && encryption && names && name);
    QCOMPARE(format->itemText(0), QString("*.zip"));
    QCOMPARE(name->text(), QString("report.zip"));
    // Zip disables both the solid switch and encrypted names.
    QVERIFY(!solid->isEnabled());
    QVERIFY(!names->isEnabled());
    QCOMPARE(panel->findChild<QLineEdit *>("VolumeSize")->placeholderText(),
             QString("Volume size,Only enter digit"));
    QVERIFY(panel->findChild<QLineEdit *>("InputPassword")->isHidden());

    // Switching to 7z updates the allowed type and renames report.zip to report.7z in the name
    // field.
    format->setCurrentIndex(1);
    QCOMPARE(fixture.workflow->allowedFileTypes(), QStringList{"7z"});
    QCOMPARE(name->text(), QString("report.7z"));
    QVERIFY(solid->isEnabled());
    QVERIFY(!names->isEnabled());
    encryption->setChecked(true);
    // For 7z, encrypted names follow the encryption box, and going back to zip disables them
    // again.
    QVERIFY(names->isEnabled());
    saveScreenshot(panel, "compression-options-7z.png");
    format->setCurrentIndex(0);
    QVERIFY(!solid->isEnabled());
    QVERIFY(!names->isEnabled());
    saveScreenshot(panel, "compression-options-zip.png");

    // The eye shows the plain field with the same text.
    panel->findChild<QLineEdit *>("InputPasswordOfSecure")->setText("abc");
    // The typed key appends to the text already set, giving abcd.
    QTest::keyClick(panel->findChild<QLineEdit *>("InputPasswordOfSecure"), Qt::Key_D);
    panel->findChild<QAbstractButton *>("EyeButton")->click();
    QVERIFY(!panel->findChild<QLineEdit *>("InputPassword")->isHidden());
    QVERIFY(panel->findChild<QLineEdit *>("InputPasswordOfSecure")->isHidden());
    QCOMPARE(panel->findChild<QLineEdit *>("InputPassword")->text(), QString("abcd"));
    panel->close();
}

// The menu action runs a request with options, like one from the file
// manager without a chosen archive path.
void TestCompressionWorkflow::compressFilesAction()
{
    Fixture fixture;
    QVERIFY(writeFile(fixture.dir.filePath("src/a.txt"), "a"));
    QVERIFY(writeFile(fixture.dir.filePath("src/b/c.txt"), "c"));
    // Two sources, one of them a folder, give the generic Archive.zip in the folder that holds
    // them, with entries relative to that folder.
    QAction *action = fixture.workflow->compressFilesAction();
    QCOMPARE(action->text(), QString("Compress Files..."));
    fixture.workflow->compressFiles(
        {fixture.dir.filePath("src/a.txt"), fixture.dir.filePath("src/b")});
    QDialog *panel = fixture.workflow->savePanel();
    QVERIFY(panel);
    QVERIFY(!fixture.workflow->request().isDirect);
    QCOMPARE(panel->findChild<QLineEdit *>("nameField")->text(), QString("Archive.zip"));
    // Saving the panel starts the run, and the finished archive is revealed.
    panel->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
    QVERIFY(fixture.waitForEnd());
    QCOMPARE(realEntries(fixture.dir.filePath("src/Archive.zip")),
             (QStringList{"a.txt", "b", "b/c.txt"}));
    QCOMPARE(fixture.revealed, QStringList{fixture.dir.filePath("src/Archive.zip")});
}

// Return in the name field accepts the file dialog without its button; the
// typed file must still reach the save panel.
void TestCompressionWorkflow::compressFilesDialogAcceptedWithReturn()
{
    Fixture fixture;
    const QString file = fixture.dir.filePath("src/a.txt");
    QVERIFY(writeFile(file, "a"));
    fixture.workflow->compressFilesAction()->trigger();
    QFileDialog *dialog = nullptr;
    // The dialog opened by trigger is found as the visible QFileDialog among the top-level
    // widgets.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<QFileDialog *>(widget);
            candidate && candidate->isVisible())
            dialog = candidate;
    QVERIFY(dialog);
    dialog->selectFile(file);
    QTest::keyClick(dialog->findChild<QLineEdit *>("fileNameEdit"), Qt::Key_Return);
    // The panel opens only after the event loop has handled the accepted dialog, so this polls.
    QTRY_VERIFY(fixture.workflow->savePanel() && fixture.workflow->savePanel()->isVisible());
    QCOMPARE(fixture.workflow->savePanel()->findChild<QLineEdit *>("nameField")->text(),
             QString("a.zip"));
    // Rejecting the panel ends the test without a run.
    fixture.workflow->savePanel()->reject();
}

void TestCompressionWorkflow::zipPasswordRule_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("direct");
    QTest::addColumn<bool>("refused");
    // Zip refuses a password with CJK characters but takes accented Latin ones, and 7z takes
    // either. A direct request never types a password, so the rule does not arise there.
    QTest::newRow("zip, CJK password") << 0 << "密码abc" << false << true;
    QTest::newRow("zip, accented Latin") << 0 << "Crème brûlée" << false << false;
    QTest::newRow("7z, CJK password") << 1 << "密码" << false << false;
    QTest::newRow("direct request") << 0 << "密码" << true << false;
}

void TestCompressionWorkflow::zipPasswordRule()
{
    QFETCH(int, format);
    QFETCH(QString, password);
    QFETCH(bool, direct);
    QFETCH(bool, refused);
    FakeSevenZip fake;
    Fixture fixture(fake.program());
    QVERIFY(writeFile(fixture.dir.filePath("src/a.txt"), "x"));
    const QString source = fixture.dir.filePath("src/a.txt");
    if (direct) {
        // A direct request already has its target and starts without the panel, so the password
        // column goes unused.
        fixture.request({source}, fixture.dir.filePath("src/a.zip"), true);
        fixture.workflow->chooseCompressionParameters();
    } else {
        fixture.request({source}, {}, false);
        fixture.workflow->chooseCompressionParameters();
        QDialog *panel = fixture.workflow->savePanel();
        QVERIFY(panel);
        panel->findChild<QComboBox *>("CompressionFormat")->setCurrentIndex(format);
        panel->findChild<QCheckBox *>("EncryptionArchiveCheckButton")->setChecked(true);
        auto *field = panel->findChild<QLineEdit *>("InputPasswordOfSecure");
        // Typed through the input method, as CJK text is.
        QInputMethodEvent typing;
        // The commit string sets the text the way an input method would, without key events.
        typing.setCommitString(password);
        QCoreApplication::sendEvent(field, &typing);
        QCOMPARE(field->text(), password);
        panel->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
    }
    // On a refused password, the warning is open right after Save.
    QCOMPARE(fixture.workflow->request().passwordWarningOpen, refused);
    // After a short wait the warning is closed again in every row.
    QTest::qWait(50);
    if (!refused)
        QVERIFY2(fixture.waitForEnd(), qPrintable(fixture.alerts.join(",")));
    QCOMPARE(fixture.alerts.contains("Password error!"), refused);
    QVERIFY(!fixture.workflow->request().passwordWarningOpen);
    if (refused) {
        QCOMPARE(fake.runCount(), 0);
        // A refused password starts nothing and leaves the request idle.
        QVERIFY(!fixture.workflow->request().inProgress);
    } else {
        QCOMPARE(fake.runCount(), 1);
        // The password reached the program on its input only (direct: none).
        QCOMPARE(fake.standardInput(1),
                 direct ? QByteArray() : (password + "\n" + password + "\n").toUtf8());
    }
}

void TestCompressionWorkflow::headlineFitting_data()
{
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("fitted");
    // One unit per character: 300 characters fit.
    const QString shortTarget = "t.zip";
    const QString longTarget = QString(400, 'x') + ".zip";
    QTest::newRow("fits") << "Compressing \"a\" to \"t.zip\"" << shortTarget
                          << "Compressing \"a\" to \"t.zip\"";
    // The 300-character source makes the full headline overflow, so the target-only form is used.
    QTest::newRow("falls back to the target")
        << "Compressing \"" + QString(300, 'a') + "\" to \"t.zip\"" << shortTarget
        << "Compressing \"t.zip\"";
    const QString fallback = "Compressing \"" + longTarget + "\"";
    // The target-only form is 418 units here (13 + 404 + 1), so it keeps its first and last 145
    // characters with ... between them.
    QTest::newRow("cut in the middle")
        << "Compressing \"a\" to \"" + longTarget + "\"" << longTarget
        << fallback.left(145) + "..." + fallback.right(145);
}

void TestCompressionWorkflow::headlineFitting()
{
    QFETCH(QString, headline);
    QFETCH(QString, target);
    QFETCH(QString, fitted);
    // Width is counted in characters so the limits in the data rows can be checked exactly.
    const auto width = [](const QString &text) { return qreal(text.size()); };
    QCOMPARE(CompressionWorkflow::fitHeadline(headline, target, width), fitted);
}

void TestCompressionWorkflow::headlineInTheSystemFont()
{
    const QString target = QString(120, 'W') + ".zip";
    const QString fitted = CompressionWorkflow::fitHeadline(
        CompressionWorkflow::headlineFor({"/a/b.txt", "/a/c.txt"}, target), target,
        &CompressionWorkflow::headlineWidth);
    QVERIFY(fitted.contains("..."));
    // In the real font, the kept text without the ellipsis stays within 290 units.
    QVERIFY(CompressionWorkflow::headlineWidth(QString(fitted).remove("...")) <= 290);
    // The two-source headline is too wide for this target, so the target-only form is cut in the
    // middle and keeps both of its ends.
    QVERIFY(fitted.startsWith("Compressing \"W"));
    QVERIFY(fitted.endsWith("W.zip\""));
    // A single source is named without its extension, while three sources are counted.
    QCOMPARE(CompressionWorkflow::headlineFor({"/a/report.pdf"}, "r.zip"),
             QString("Compressing \"report\" to \"r.zip\""));
    QCOMPARE(CompressionWorkflow::headlineFor({"/a/b", "/a/c", "/a/d"}, "r.zip"),
             QString("Compressing 3 items to \"r.zip\""));
}

void TestCompressionWorkflow::progressAndRemainingTime()
{
    Fixture fixture;
    // Half of 2,000,000,000 bytes after 10 seconds: the first label shows 1000.0 MB done, and the
    // second shows the total and a remaining time.
    fixture.clock = 100;
    fixture.workflow->archiveFileSize(2000000000.0f);
    QTest::qWait(10);
    fixture.clock = 110;
    fixture.workflow->refreshZipCompressionProgress(50);
    QCOMPARE(fixture.workflow->compressingProgress1()->text(), QString("1000.0"));
    QCOMPARE(fixture.workflow->compressingProgress2()->text(),
             QString(" MB/2.00 GB - About 11 seconds "));
    QCOMPARE(fixture.workflow->compressingProgress2()->pos(), QPoint(7 * 6 + 53, 2));
    QCOMPARE(fixture.workflow->compressionProgressindicator()->value(), 50);
    // A lower percentage than the one shown is ignored, so the bar and the first label keep their
    // values.
    fixture.workflow->refreshZipCompressionProgress(40);
    QCOMPARE(fixture.workflow->compressionProgressindicator()->value(), 50);
    QCOMPARE(fixture.workflow->compressingProgress1()->text(), QString("1000.0"));
}

void TestCompressionWorkflow::realSingleArchive()
{
    Fixture fixture;
    const QString source = fixture.dir.filePath("work/photos");
    QVERIFY(writeFile(source + "/a.jpg", noise(5000, 1)));
    QVERIFY(writeFile(source + "/.DS_Store", "junk"));
    // Hidden system files such as .DS_Store are left out, so the archive holds only a.jpg under
    // photos.
    fixture.standard.setValue("enableExcludeSystemHiddenFiles", "1");
    // Left on from an earlier 7z: a zip must still be made (7-Zip refuses
    // any solid switch for zip).
    fixture.standard.setValue("enableSolidArchive", "1");
    const QString target = fixture.dir.filePath("work/photos.zip");
    fixture.request({source}, target, true);
    // A direct request with a target starts at once, with no save panel.
    fixture.workflow->chooseCompressionParameters();
    QVERIFY(fixture.workflow->request().inProgress);
    QVERIFY(fixture.waitForEnd());
    // Only the source and the archive remain, so the temporary folder is gone.
    QCOMPARE(entriesOf(fixture.dir.filePath("work")), (QStringList{"photos", "photos.zip"}));
    QCOMPARE(realEntries(target), (QStringList{"photos", "photos/a.jpg"}));
    QCOMPARE(fixture.revealed, QStringList{target});
    // After the end the request is cleared and idle, and no alert was raised.
    QVERIFY(fixture.workflow->request().sources.isEmpty());
    QVERIFY(!fixture.workflow->request().inProgress);
    QVERIFY(fixture.alerts.isEmpty());
}

void TestCompressionWorkflow::realVolumes()
{
    Fixture fixture;
    const QString source = fixture.dir.filePath("work/big.bin");
    QVERIFY(writeFile(source, noise(250000, 7)));
    fixture.standard.setValue("enableSplitToVolumes", "1");
    // With 250000 bytes of noise, this volume size yields three volumes, .001 to .003, named after
    // the target.
    fixture.standard.setValue("sizeOfVolume", "0.1");
    const QString target = fixture.desktop + "/big.zip";
    fixture.request({source}, target, false);
    // readyToCompression starts the request directly and skips the choice of parameters.
    fixture.workflow->readyToCompression();
    QVERIFY(fixture.waitForEnd());
    QCOMPARE(entriesOf(fixture.desktop),
             (QStringList{"big.zip.001", "big.zip.002", "big.zip.003"}));
    // On the Desktop: nothing is revealed.
    QCOMPARE(fixture.revealed, QStringList{});
    // Listing the first volume lists the whole archive.
    QCOMPARE(realEntries(target + ".001"), QStringList{"big.bin"});
}

void TestCompressionWorkflow::volumesNeverOverwrite()
{
    Fixture fixture;
    const QString source = fixture.dir.filePath("work/big.bin");
    QVERIFY(writeFile(source, noise(250000, 9)));
    // A file that already holds a volume's name must not be replaced.
    QVERIFY(writeFile(fixture.dir.filePath("work/big.zip.002"), "mine"));
    fixture.standard.setValue("enableSplitToVolumes", "1");
    fixture.standard.setValue("sizeOfVolume", "0.1");
    fixture.request({source}, fixture.dir.filePath("work/big.zip"), false);
    fixture.workflow->readyToCompression();
    QVERIFY(fixture.waitForEnd());
    // Instead, the volumes are kept in a visible VexnaTemp folder beside the target, that folder
    // is opened, and the hidden .VexnaTemp is removed.
    QCOMPARE(fixture.alerts, QStringList{"File(s) with the same name exists."});
    QCOMPARE(readFileBytes(fixture.dir.filePath("work/big.zip.002")), QByteArray("mine"));
    QCOMPARE(fixture.opened, QStringList{fixture.dir.filePath("work/VexnaTemp")});
    QCOMPARE(entriesOf(fixture.dir.filePath("work/VexnaTemp")),
             (QStringList{"big.zip.001", "big.zip.002", "big.zip.003"}));
    QVERIFY(!QFileInfo::exists(fixture.dir.filePath("work/.VexnaTemp")));
}

void TestCompressionWorkflow::cancelInTheMiddle()
{
    Fixture fixture;
    // 40 MiB of noise compressed as 7z, timed by the real clock, gives a run long enough to cancel
    // while it is still going.
    QVERIFY(writeFile(fixture.dir.filePath("work/src/big.bin"), noise(40 * 1024 * 1024, 3)));
    fixture.standard.setValue("modeOfCompression", "2");
    fixture.standard.setValue("compressionFormat", "1");
    const QString target = fixture.dir.filePath("work/src.7z");
    fixture.request({fixture.dir.filePath("work/src")}, target, false);
    fixture.clock = 0;
    // Far enough for a telling picture when one is taken.
    const int percent = qEnvironmentVariableIsSet("VEXNA_SCREENSHOT_DIR") ? 30 : 2;
    fixture.workflow->readyToCompression();
    QVERIFY(QTest::qWaitFor(
        [&] { return fixture.workflow->compressionProgressindicator()->value() >= percent; },
        60000));
    saveScreenshot(fixture.workflow->compressProgressWindow(), "compression-progress.png");
    QVERIFY(fixture.workflow->compressProgressWindow()->isVisible());
    // The progress window has no close button.
    QVERIFY(
        !(fixture.workflow->compressProgressWindow()->windowFlags() & Qt::WindowCloseButtonHint));
    // The hidden temporary folder exists while the run is going.
    QVERIFY(QFileInfo(fixture.dir.filePath("work/.VexnaTemp")).isDir());
    fixture.workflow->cancelCompression();
    // Cancelling hides the window at once, and the process ends soon after.
    QVERIFY(!fixture.workflow->compressProgressWindow()->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return !fixture.compression->isRunning(); }, 10000));
    // The cleanup gets time after the exit; afterwards only src may remain, and nothing is
    // revealed.
    QTest::qWait(200);
    QCOMPARE(entriesOf(fixture.dir.filePath("work")), QStringList{"src"});
    QVERIFY(fixture.revealed.isEmpty());
}

void TestCompressionWorkflow::permissionDeniedPath()
{
    QTemporaryDir tools;
    const QString program = unprivilegedSevenZip(tools);
    if (program.isEmpty())
        QSKIP("no way to run 7-Zip without privileges");
    Fixture fixture(program);
    // The folders are opened to everyone so the unprivileged user can read src and write the
    // archive; no.txt then gets no permission bits at all.
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                      QFile::WriteOther | QFile::ExeOther;
    QFile::setPermissions(fixture.dir.path(), open);
    QVERIFY(writeFile(fixture.dir.filePath("work/src/ok.txt"), "ok"));
    QVERIFY(writeFile(fixture.dir.filePath("work/src/no.txt"), "no"));
    QFile::setPermissions(fixture.dir.filePath("work"), open);
    QFile::setPermissions(fixture.dir.filePath("work/src"), open);
    QFile::setPermissions(fixture.dir.filePath("work/src/ok.txt"),
                          QFile::ReadOwner | QFile::ReadOther);
    QFile::setPermissions(fixture.dir.filePath("work/src/no.txt"), QFileDevice::Permissions());
    fixture.request({fixture.dir.filePath("work/src")}, fixture.dir.filePath("work/src.zip"), true);
    // The mask is cleared only while the direct request starts, so the temporary folder it makes
    // is writable by that user.
    const mode_t oldMask = umask(0);
    fixture.workflow->chooseCompressionParameters();
    umask(oldMask);
    QVERIFY(fixture.waitForEnd());
    // The request ends with the permission-denied window shown, and no archive or temporary folder
    // is left.
    QVERIFY(fixture.workflow->permissionDeniedWindow()->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return !fixture.compression->isRunning(); }, 10000));
    QTest::qWait(200);
    QCOMPARE(entriesOf(fixture.dir.filePath("work")), QStringList{"src"});
    QVERIFY(fixture.workflow->request().sources.isEmpty());
    // Confirming the window hides it.
    fixture.workflow->okOfPermissionDeniedWindow();
    QVERIFY(!fixture.workflow->permissionDeniedWindow()->isVisible());
}

void TestCompressionWorkflow::notWritableTargetGoesToDesktop()
{
    Fixture fixture;
    QVERIFY(writeFile(fixture.dir.filePath("src/a.txt"), "a"));
    // A file with the target's name already on the desktop makes the desktop copy gone 2.zip.
    QVERIFY(writeFile(fixture.desktop + "/gone.zip", "taken"));
    // A folder that cannot be written (it does not even exist).
    fixture.request({fixture.dir.filePath("src/a.txt")}, fixture.dir.filePath("nowhere/gone.zip"),
                    true);
    fixture.workflow->chooseCompressionParameters();
    // A direct request to a folder that cannot be written shows this window instead of starting.
    QWidget *window = fixture.workflow->compressNotWritableWindow();
    QVERIFY(window->isVisible());
    QVERIFY(fixture.workflow->compressToDesktopButton()->isEnabled());
    saveScreenshot(window, "compression-not-writable.png");
    fixture.workflow->compressToDesktopButton()->click();
    QVERIFY(!window->isVisible());
    QVERIFY(fixture.waitForEnd());
    // The archive lands on the desktop under the next free name, and nothing is revealed there.
    QCOMPARE(entriesOf(fixture.desktop), (QStringList{"gone 2.zip", "gone.zip"}));
    QCOMPARE(realEntries(fixture.desktop + "/gone 2.zip"), QStringList{"a.txt"});
    QCOMPARE(fixture.revealed, QStringList{});
}

QTEST_MAIN(TestCompressionWorkflow)
#include "tst_compressionworkflow.moc"
