/*
 * Checks that NSPanels::openNSOpenPanelAtWindow shows a folder dialog as a child of the given
 * window and sets it up for one or several folders. The block must run exactly once with the
 * chosen URL on accept, and never on cancel. The test keeps no pointer to the dialog. It finds the
 * dialog among the window's children and detects the close by its disappearance.
 */
#include "core/NSPanels.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

class TestNSPanels : public QObject
{
    Q_OBJECT
private slots:
    void blockRunsOnlyWhenConfirmed_data();
    void blockRunsOnlyWhenConfirmed();

private:
};

void TestNSPanels::blockRunsOnlyWhenConfirmed_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("multiple");
    QTest::newRow("confirmed, one folder") << true << false;
    QTest::newRow("confirmed, several allowed") << true << true;
    QTest::newRow("cancelled") << false << false;
}

void TestNSPanels::blockRunsOnlyWhenConfirmed()
{
    QFETCH(bool, confirm);
    QFETCH(bool, multiple);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(folder));

    QWidget window;
    window.show();
    int calls = 0;
    QList<QUrl> chosen;
    // The call returns before any choice is made. The lambda captures calls and chosen by
    // reference so it can report later.
    NSPanels::openNSOpenPanelAtWindow(&window, QStringLiteral("Choose a folder"), multiple,
                                      [&](const QList<QUrl> &urls) {
                                          ++calls;
                                          chosen = urls;
                                      });
    QFileDialog *panel = nullptr;
    // Polls for up to 5000 ms, since the dialog may appear only after events are processed.
    QTRY_VERIFY_WITH_TIMEOUT((panel = window.findChild<QFileDialog *>()) && panel->isVisible(),
                             5000);
    // A sheet: modal to its window only, for folders, with the prompt "OK".
    QCOMPARE(panel->windowModality(), Qt::WindowModal);
    QCOMPARE(panel->fileMode(), QFileDialog::Directory);
    QCOMPARE(panel->labelText(QFileDialog::Accept), QStringLiteral("OK"));
    const auto views = panel->findChildren<QAbstractItemView *>();
    QVERIFY(!views.isEmpty());
    // Multiple selection shows up as ExtendedSelection on the dialog's first item view.
    QCOMPARE(views.first()->selectionMode() == QAbstractItemView::ExtendedSelection, multiple);

    panel->setDirectory(dir.path());
    panel->selectFile(folder);
    if (confirm)
        QMetaObject::invokeMethod(panel, "accept");
    else
        QMetaObject::invokeMethod(panel, "reject");
    QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<QFileDialog *>(), 5000); // deleted on close
    // A cancelled dialog must not call the block at all.
    QCOMPARE(calls, confirm ? 1 : 0);
    if (confirm)
        QCOMPARE(chosen, QList<QUrl>{QUrl::fromLocalFile(folder)});
}

// QTEST_MAIN creates a QApplication, which widgets and dialogs need.
QTEST_MAIN(TestNSPanels)
#include "tst_nspanels.moc"
