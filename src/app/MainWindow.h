#pragma once

#include <QWidget>
#include <functional>

class QLabel;

// The plain window shown when the preferences window is not part of the
// build: it says what Vexna does and takes archives and files by drop or
// through "Open...", handing them to the application as opened documents.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    using OpenHandler = std::function<void(const QString &path)>;
    explicit MainWindow(OpenHandler openHandler, QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void chooseFiles();

    OpenHandler m_openHandler;
};
