// The rules table of the preferences, the menus the extension builds from
// it, and the extension check with its alert.
#include "VexnaConfig.h"
#include "channel/FinderMenuRule.h"
#include "channel/SharedKeys.h"
#include "finder-extension/FinderSync.h"
#include "finder/FinderExtensionSupport.h"
#include "finder/FinderRulesModel.h"
#include "finder/FinderRulesView.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/Settings.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

// Unlike describe in the Nautilus test, a parent is recognised by an empty action, and submenu
// children carry their own inSubmenu flag.
QStringList titles(const FinderMenu &menu)
{
    QStringList out;
    for (const FinderMenuItem &item : menu)
        out << (item.inSubmenu ? "S:" : (item.action.isEmpty() ? "P:" : "T:")) + item.title;
    return out;
}

} // namespace

class tst_FinderRules : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void rowsAndLabels();
    void noRulesNoRows();
    void uncheckingEnableStoresZeroInThatRecordOnly_data();
    void uncheckingEnableStoresZeroInThatRecordOnly();
    void mainMenuMovesItemIntoSubmenuAndBack();
    void tableShowsWhatAnotherProcessWrote();
    void extensionEnabled();
    void applicationName_data();
    void applicationName();
    void alertOpensTheHelp();

private:
    FinderMenu menuFor(const QString &path);

    // Held by pointer so init() can replace them with a fresh directory and store before each test
    // function.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SharedSettings> m_shared;
};

void tst_FinderRules::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_shared = std::make_unique<SharedSettings>(m_dir->filePath("shared.conf"));
    // Each test function starts from the six default rules in a new file, so edits in one test
    // never reach another.
    QVERIFY(FinderMenuRule::seedDefaultRulesIfMissing(*m_shared));
    QVERIFY(QFile(m_dir->filePath("a.zip")).open(QIODevice::WriteOnly));
}

FinderMenu tst_FinderRules::menuFor(const QString &path)
{
    // The extension's own store on the same file, as in its process.
    SharedSettings extensionStore(m_shared->fileName());
    DistributedNotificationCenter center;
    FinderSync finderSync(VEXNA_EXTENSION_ID, extensionStore, center, [] { return QStringList(); });
    // The context menu for a single selected file.
    return finderSync.menuForMenuKind(FinderSync::MenuKind::contextualMenuForItems,
                                      {QUrl::fromLocalFile(path)});
}

void tst_FinderRules::rowsAndLabels()
{
    FinderRulesModel model(*m_shared);
    // Checks the model's structural rules while the test uses it and reports failures through
    // QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 6);
    QCOMPARE(model.columnCount(), 3);
    const QStringList labels = {"Decompress to the current folder",
                                "Decompress to a separate folder",
                                "Preview",
                                "Fast archive to ...",
                                "Compressed to ...",
                                "Custom Compression"};
    for (int row = 0; row < 6; ++row) {
        QCOMPARE(model.index(row, FinderRulesModel::ActionNameColumn).data().toString(),
                 labels.at(row));
        QCOMPARE(model.index(row, FinderRulesModel::EnableColumn).data(Qt::CheckStateRole),
                 QVariant(Qt::Checked));
        QCOMPARE(model.index(row, FinderRulesModel::MainMenuColumn).data(Qt::CheckStateRole),
                 QVariant(Qt::Checked));
        // Column 0 (Enable) carries a checkbox and column 1 (ActionName) does not; the identifier
        // checks below map 0, 1 and 2 to Enable, ActionName and MainMenu.
        QVERIFY(!(model.flags(model.index(row, 1)) & Qt::ItemIsUserCheckable));
        QVERIFY(model.flags(model.index(row, 0)) & Qt::ItemIsUserCheckable);
    }
    QCOMPARE(FinderRulesModel::identifier(0), QStringLiteral("Enable"));
    QCOMPARE(FinderRulesModel::identifier(1), QStringLiteral("ActionName"));
    QCOMPARE(FinderRulesModel::identifier(2), QStringLiteral("MainMenu"));

    FinderRulesView view(*m_shared);
    view.show();
    QCOMPARE(view.rulesOfFinderSyncTableView()->rowHeight(3), 25);
}

void tst_FinderRules::noRulesNoRows()
{
    // A file that was never seeded, so the model has no rows.
    SharedSettings empty(m_dir->filePath("empty.conf"));
    FinderRulesModel model(empty);
    QCOMPARE(model.rowCount(), 0);
    // With no rows the index is invalid and setData must fail without writing; the key must not be
    // created by a failed edit.
    QVERIFY(!model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!empty.hasStoredValue(SharedKeys::rulesOfFinderSync));
}

void tst_FinderRules::uncheckingEnableStoresZeroInThatRecordOnly_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("Enable of Preview") << 2 << int(FinderRulesModel::EnableColumn);
    QTest::newRow("MainMenu of Custom Compression") << 5 << int(FinderRulesModel::MainMenuColumn);
}

void tst_FinderRules::uncheckingEnableStoresZeroInThatRecordOnly()
{
    QFETCH(int, row);
    QFETCH(int, column);
    FinderRulesModel model(*m_shared);
    // Snapshot taken so the comparison below can prove that only one field of one record changed.
    const QVariantList before = m_shared->arrayForKey(SharedKeys::rulesOfFinderSync);
    QVERIFY(model.setData(model.index(row, column), Qt::Unchecked, Qt::CheckStateRole));

    // Read through a fresh store on the same file, so the check sees what reached disk, not the
    // model's cache.
    SharedSettings other(m_shared->fileName());
    const QVariantList after = other.arrayForKey(SharedKeys::rulesOfFinderSync);
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        QVariantMap expected = before.at(i).toMap();
        if (i == row)
            expected.insert(FinderRulesModel::identifier(column), 0);
        QCOMPARE(after.at(i).toMap(), expected);
    }
    // Stored as an integer, not as false.
    QCOMPARE(after.at(row).toMap().value(FinderRulesModel::identifier(column)).typeId(),
             QMetaType::Int);
    QCOMPARE(model.index(row, column).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));

    // Only the Preview row has a menu effect on a zip worth checking here.
    if (row == 2) {
        // The next menu for a zip has no Preview.
        QCOMPARE(titles(menuFor(m_dir->filePath("a.zip"))),
                 (QStringList{"T:Decompress to the current folder",
                              "T:Decompress to a separate folder"}));
    }
}

void tst_FinderRules::mainMenuMovesItemIntoSubmenuAndBack()
{
    FinderRulesModel model(*m_shared);
    const QModelIndex previewMainMenu = model.index(2, FinderRulesModel::MainMenuColumn);
    QVERIFY(model.setData(previewMainMenu, Qt::Unchecked, Qt::CheckStateRole));
    // With MainMenu off, Preview moves under the "Vexna" parent at the end of the menu; checking
    // it again returns it to the top level.
    QCOMPARE(titles(menuFor(m_dir->filePath("a.zip"))),
             (QStringList{"T:Decompress to the current folder", "T:Decompress to a separate folder",
                          "P:Vexna", "S:Preview \"a.zip\""}));
    QVERIFY(model.setData(previewMainMenu, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(titles(menuFor(m_dir->filePath("a.zip"))),
             (QStringList{"T:Decompress to the current folder", "T:Decompress to a separate folder",
                          "T:Preview \"a.zip\""}));
}

void tst_FinderRules::tableShowsWhatAnotherProcessWrote()
{
    FinderRulesView view(*m_shared);
    view.show();
    {
        // A second store on the same file plays another process; it lives only in this block.
        SharedSettings other(m_shared->fileName());
        QVERIFY(FinderMenuRule::setFlag(other, 4, "Enable", false));
    }
    // The view reads the store again, so the unchecked Enable of row 4 shows up.
    view.reloadData();
    QCOMPARE(view.model()->index(4, 0).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
}

void tst_FinderRules::extensionEnabled()
{
    QTemporaryDir a, b;
    QVERIFY(!FinderExtensionSupport::isExtensionEnabled({a.path(), b.path()}));
    // A directory carrying the module's name does not count as an installed extension.
    QVERIFY(QDir().mkdir(b.filePath(FinderExtensionSupport::moduleFileName())));
    QVERIFY(!FinderExtensionSupport::isExtensionEnabled({a.path(), b.path()}));
    // A regular file with the module's name in any of the listed directories is enough.
    QVERIFY(QFile(a.filePath(FinderExtensionSupport::moduleFileName())).open(QIODevice::WriteOnly));
    QVERIFY(FinderExtensionSupport::isExtensionEnabled({a.path(), b.path()}));
    // The default search list must not be empty.
    QVERIFY(!FinderExtensionSupport::nautilusExtensionDirectories().isEmpty());
}

void tst_FinderRules::applicationName_data()
{
    QTest::addColumn<QString>("bundleId");
    QTest::addColumn<QString>("name");
    QTest::newRow("product alone") << "org.vexna.Vexna"
                                   << "Vexna";
    // The last dot-separated part of the bundle id is used, with "VexnaPro" shown as "Vexna Pro".
    QTest::newRow("more letters") << "org.vexna.VexnaPro"
                                  << "Vexna Pro";
    QTest::newRow("other name") << "org.example.Archiver"
                                << "Archiver";
}

void tst_FinderRules::applicationName()
{
    QFETCH(QString, bundleId);
    QFETCH(QString, name);
    QCOMPARE(FinderExtensionSupport::applicationNameForAlert(bundleId), name);
    // The alert's explanation begins with the application name followed by a space.
    QVERIFY(FinderExtensionSupport::alertInformativeText(bundleId).startsWith(name + " "));
}

void tst_FinderRules::alertOpensTheHelp()
{
    QString text, informative;
    int buttons = -1;
    // The alert blocks in its own modal loop, so the check runs from a zero-delay timer that fires
    // inside that loop.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        informative = box->informativeText();
        buttons = int(box->buttons().size());
        // Clicking the alert's only button closes it and opens the help window looked for below.
        box->buttons().first()->click();
    });
    FinderExtensionSupport::showFinderExtensionAlert();
    QCOMPARE(text, QStringLiteral("Check Finder extension"));
    QVERIFY(informative.startsWith("Vexna "));
    QCOMPARE(buttons, 1);
    QWidget *help = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "FinderExtensionHelp" && w->isVisible())
            help = w;
    }
    QVERIFY(help);
    // Closed so the help window does not remain open after the test.
    help->close();
}

QTEST_MAIN(tst_FinderRules)
#include "tst_FinderRules.moc"
