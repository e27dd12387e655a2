/*
 * Checks whether the GNOME Files module is installed, and builds the alert and help dialog that
 * tell the user how to install it. nautilusExtensionDirectories lists the build-time folder first,
 * followed by the usual distribution folders with no repeats. isExtensionEnabled probes those
 * folders for a readable module file. showFinderExtensionAlert runs a modal message box whose text
 * comes from alertInformativeText and applicationNameForAlert; when its one button is clicked, it
 * opens the non-modal help dialog that openSystemPreferences builds from helpText. Every method is
 * static and none keeps state between calls.
 */
#include "FinderExtensionSupport.h"

#include "VexnaConfig.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#ifndef VEXNA_NAUTILUS_EXTENSION_DIR
// Used only when the build does not define the folder; it equals the first distribution folder
// below, which the duplicate check then skips.
#define VEXNA_NAUTILUS_EXTENSION_DIR "/usr/lib/x86_64-linux-gnu/nautilus/extensions-4"
#endif

QString FinderExtensionSupport::moduleFileName()
{
    return QStringLiteral("libvexna-nautilus.so");
}

QStringList FinderExtensionSupport::nautilusExtensionDirectories()
{
    // GNOME Files 43 reads modules from the one folder it was built with;
    // the others are where distributions put that folder.
    QStringList dirs{QStringLiteral(VEXNA_NAUTILUS_EXTENSION_DIR)};
    // The build folder stays first. With the default definition the list ends up with four
    // folders, because the first candidate is dropped as a duplicate.
    for (const QString &dir : {QStringLiteral("/usr/lib/x86_64-linux-gnu/nautilus/extensions-4"),
                               QStringLiteral("/usr/lib/aarch64-linux-gnu/nautilus/extensions-4"),
                               QStringLiteral("/usr/lib64/nautilus/extensions-4"),
                               QStringLiteral("/usr/lib/nautilus/extensions-4")}) {
        if (!dirs.contains(dir))
            dirs.append(dir);
    }
    return dirs;
}

bool FinderExtensionSupport::isExtensionEnabled(const QStringList &directories)
{
    // An empty list finds nothing and returns false.
    for (const QString &dir : directories) {
        const QFileInfo module(dir + QLatin1Char('/') + moduleFileName());
        // isFile rejects a directory that happens to carry the module's name, and isReadable
        // rejects a file the user cannot open.
        if (module.isFile() && module.isReadable())
            return true;
    }
    return false;
}

QString FinderExtensionSupport::applicationNameForAlert(const QString &bundleId)
{
    // section with -1 keeps the text after the last dot, and an id without dots is returned whole.
    // For example, "org.example.VexnaTools" gives "VexnaTools", which becomes "Vexna Tools".
    QString name = bundleId.section(QLatin1Char('.'), -1);
    const QString product = QStringLiteral("Vexna");
    // The size check leaves a name that is exactly "Vexna" unchanged, so no trailing space is
    // added. replace changes every occurrence of the word, not just the first.
    if (name.size() > product.size() && name.contains(product))
        name.replace(product, QStringLiteral("Vexna "));
    return name;
}

QString FinderExtensionSupport::alertInformativeText(const QString &bundleId)
{
    // The text is translated before arg fills %1, so translators see the placeholder rather than
    // the name.
    return QCoreApplication::translate(
               "FinderExtensionSupport",
               "%1 must be installed as an extension of GNOME Files, and GNOME Files must be "
               "started again once (quit it with \"nautilus -q\") before its commands appear.")
        .arg(applicationNameForAlert(bundleId));
}

QString FinderExtensionSupport::helpText()
{
    return QCoreApplication::translate(
               "FinderExtensionSupport",
               "<h3>Vexna in the file manager</h3>"
               "<p>To show Vexna's commands when you right-click files in GNOME Files:</p>"
               "<ol>"
               "<li>Install Vexna together with its GNOME Files module. Installed from a "
               "package this is done; from a source build run <tt>cmake --install build</tt> "
               "with administrator rights. The module is <tt>%1</tt>.</li>"
               "<li>Quit GNOME Files so that it loads the module when it starts again: run "
               "<tt>nautilus -q</tt> in a terminal, or log out and in again.</li>"
               "<li>Right-click files or folders: the commands appear as configured in these "
               "preferences.</li>"
               "</ol>"
               "<p>In Dolphin the same commands are offered under <i>Vexna</i> in the context "
               "menu once Vexna is installed; Dolphin shows all of them, and a command that is "
               "disabled here or does not fit the selection does nothing.</p>")
        .arg((QStringLiteral(VEXNA_NAUTILUS_EXTENSION_DIR) + QLatin1Char('/') + moduleFileName())
                 .toHtmlEscaped());
}

void FinderExtensionSupport::openSystemPreferences(QWidget *parent)
{
    // The dialog is a child of parent and WA_DeleteOnClose releases it when closed. show returns
    // at once, so this call does not wait for the user.
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("FinderExtensionHelp"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(
        QCoreApplication::translate("FinderExtensionSupport", "File manager integration"));
    auto *text = new QTextBrowser(dialog);
    text->setHtml(helpText());
    text->setOpenExternalLinks(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // The Close button has the reject role, so clicking it emits rejected and closes the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog->resize(520, 360);
    dialog->show();
}

void FinderExtensionSupport::showFinderExtensionAlert(QWidget *parent)
{
    // The message box lives on the stack; exec blocks until it is dismissed, and the object is
    // destroyed when this function returns.
    QMessageBox alert(parent);
    alert.setObjectName(QStringLiteral("FinderExtensionAlert"));
    alert.setIcon(QMessageBox::Information);
    alert.setText(QCoreApplication::translate("FinderExtensionSupport", "Check Finder extension"));
    alert.setInformativeText(alertInformativeText(QStringLiteral(VEXNA_BUNDLE_ID)));
    QPushButton *open = alert.addButton(
        QCoreApplication::translate("FinderExtensionSupport", "Open System Preferences"),
        QMessageBox::AcceptRole);
    alert.setDefaultButton(open);
    alert.setEscapeButton(static_cast<QAbstractButton *>(nullptr));
    alert.exec();
    // The help opens only when the added button was the one clicked; dismissing the box any other
    // way opens nothing.
    if (alert.clickedButton() == open)
        openSystemPreferences(parent);
}
