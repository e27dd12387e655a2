/*
 * Opens a non-blocking folder panel and reports the chosen URLs through a callback. The dialog
 * deletes itself when closed, and the callback runs only when the user accepts.
 */
#include "NSPanels.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QStandardPaths>

void NSPanels::openNSOpenPanelAtWindow(QWidget *window, const QString &message,
                                       bool allowsMultipleSelection,
                                       std::function<void(const QList<QUrl> &)> returnBlock)
{
    auto *panel = new QFileDialog(window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // Without a parent window there is nothing to be modal to, so the panel blocks the whole
    // application instead.
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    // The panel is for folders; files stay visible so the user sees where they are.
    panel->setOption(QFileDialog::DontUseNativeDialog, true);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly, false);
    if (allowsMultipleSelection) {
        // The widget dialog offers several folders only through its views' selection mode.
        for (QAbstractItemView *view : panel->findChildren<QAbstractItemView *>())
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    panel->setLabelText(QFileDialog::Accept, QCoreApplication::translate("NSPanels", "OK"));
    panel->setWindowTitle(message);
    if (!message.isEmpty())
        panel->setLabelText(QFileDialog::LookIn, message);
    panel->setDirectory(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    // The lambda's context is the panel itself, so the connection ends when the panel is deleted
    // on close.
    QObject::connect(panel, &QFileDialog::accepted, panel, [panel, returnBlock] {
        if (returnBlock)
            returnBlock(panel->selectedUrls());
    });
    panel->open();
}
