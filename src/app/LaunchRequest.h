#pragma once

#include <QString>
#include <QStringList>

// What one start of the program asks for, from its command line: documents
// to open, or one of the Services requests of the desktop file's actions
// (--unarchive-to-current-folder, --unarchive-to-desktop, --unarchive-to)
// with the files they apply to. File URLs are taken as their paths and
// relative paths are made absolute against the starting folder, so that
// the request means the same in an instance that runs elsewhere.
struct LaunchRequest {
    enum class Kind { Open, UnarchiveToCurrentFolder, UnarchiveToDesktop, UnarchiveTo };

    Kind kind = Kind::Open;
    QStringList paths;

    // arguments without the program name.
    static LaunchRequest parse(const QStringList &arguments, const QString &workingFolder);
    bool isEmpty() const { return kind == Kind::Open && paths.isEmpty(); }
    // The name of the D-Bus method that carries this request.
    QString methodName() const;
};
