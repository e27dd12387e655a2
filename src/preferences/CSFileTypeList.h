#pragma once

#include <QLabel>
#include <QPointer>
#include <QTableView>

class CSFileTypeListSource;

// The table of the application's document types in the preferences. The
// standard select-all command claims every type that is not an alternate
// one, deselect-all gives every type back.
class CSFileTypeList : public QTableView
{
    Q_OBJECT
public:
    // Made from the interface file: builds a source on the standard settings
    // and the user's own default-applications configuration.
    explicit CSFileTypeList(QWidget *parent = nullptr);
    // Takes ownership of the source.
    explicit CSFileTypeList(CSFileTypeListSource *source, QWidget *parent = nullptr);

    CSFileTypeListSource *datasource() const { return m_datasource; }
    // Replaces the source (the list takes ownership); used where the window
    // is given its own settings and configuration folders.
    void setDatasource(CSFileTypeListSource *source);

    static void setDisabledInSandbox(bool disabled);
    static bool disabledInSandbox();
    // Covers the list with the sandbox notice when the class-wide switch is
    // on and the process runs in an application sandbox.
    void disableOnAppStore();
    QLabel *blockerview() const { return m_blockerview; }

public slots:
    void selectAll() override;
    void deselectAll();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUp();
    void placeBlocker();

    CSFileTypeListSource *m_datasource = nullptr;
    QPointer<QLabel> m_blockerview;
};
