/*
 * Asks for an archive's password with a message box that has a masked line edit added to its grid
 * layout, and waits for OK or Cancel. With no parent, browserWindow supplies a visible top-level
 * widget named PreviewWindow, else the active window. The box is window modal when a parent is
 * found and application modal otherwise.
 */
#include "compression/ArchivePasswordPrompt.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

QWidget *ArchivePasswordPrompt::browserWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("PreviewWindow") && widget->isVisible())
            return widget;
    }
    return QApplication::activeWindow();
}

ArchivePasswordPrompt::Answer ArchivePasswordPrompt::ask(const QString &fileName, QWidget *parent)
{
    if (!parent)
        parent = browserWindow();
    QMessageBox alert(parent);
    alert.setObjectName(QStringLiteral("ArchivePasswordPrompt"));
    alert.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    alert.setText(QCoreApplication::translate("ArchivePasswordPrompt",
                                              "Please enter the archive \"%1\" password:")
                      .arg(fileName));
    QPushButton *ok = alert.addButton(QCoreApplication::translate("ArchivePasswordPrompt", "OK"),
                                      QMessageBox::AcceptRole);
    QPushButton *cancel = alert.addButton(
        QCoreApplication::translate("ArchivePasswordPrompt", "Cancel"), QMessageBox::RejectRole);
    alert.setDefaultButton(ok);
    alert.setEscapeButton(cancel);

    auto *field = new QLineEdit(&alert);
    field->setObjectName(QStringLiteral("passwordField"));
    field->setEchoMode(QLineEdit::Password);
    field->setFixedSize(220, 20);
    // The accessory sits under the message, like the alert's own text.
    if (auto *grid = qobject_cast<QGridLayout *>(alert.layout()))
        grid->addWidget(field, 1, 1, 1, grid->columnCount() - 1, Qt::AlignLeft);
    // Deferred with a zero timer so it runs after exec has shown the box, leaving focus in the
    // field rather than on a button.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });

    alert.exec();
    Answer answer;
    // Any other outcome leaves an empty password with cancelled false.
    if (alert.clickedButton() == ok)
        answer.password = field->text();
    else if (alert.clickedButton() == cancel)
        answer.cancelled = true;
    return answer;
}
