#pragma once

#include <QObject>
#include <functional>

// The application-wide monitor of left mouse-button presses: an event filter
// on the application that calls its handler for every press and passes the
// event on unchanged.
class LeftMouseDownMonitor : public QObject
{
    Q_OBJECT
public:
    explicit LeftMouseDownMonitor(std::function<void()> handler, QObject *parent = nullptr);
    ~LeftMouseDownMonitor() override;

    void install();
    void remove();
    bool isInstalled() const { return m_installed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_handler;
    bool m_installed = false;
};
