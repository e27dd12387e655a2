/*
 * Builds the fallback window: a centred column with the application icon, a title, a hint and an
 * Open button. Each file chosen in the dialog or dropped onto the window is passed to the open
 * handler, one call per path.
 */
#include "MainWindow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

MainWindow::MainWindow(OpenHandler openHandler, QWidget *parent)
    : QWidget(parent, Qt::Window), m_openHandler(std::move(openHandler))
{
    setWindowTitle(tr("Vexna"));
    setAcceptDrops(true);
    setMinimumSize(420, 240);

    auto *icon = new QLabel(this);
    // The widget sets no icon of its own, so windowIcon() returns the application-wide window
    // icon.
    icon->setPixmap(windowIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);

    auto *title = new QLabel(tr("Vexna"), this);
    QFont big = title->font();
    // The title is 1.6 times the default font; for example, 10 pt becomes 16 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    auto *text = new QLabel(tr("Drop an archive here, or open one, to extract it or browse its "
                               "contents."),
                            this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);

    auto *open = new QPushButton(tr("Open..."), this);
    connect(open, &QPushButton::clicked, this, &MainWindow::chooseFiles);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(open);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->addStretch();
}

void MainWindow::chooseFiles()
{
    // Cancelling the dialog returns an empty list, so the handler is not called.
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Open"));
    for (const QString &file : files)
        m_openHandler(file);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is accepted, remote ones included; dropEvent later keeps only local
    // files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            m_openHandler(url.toLocalFile());
    // The drop is accepted even when none of its URLs was local.
    event->acceptProposedAction();
}
