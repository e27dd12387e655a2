#pragma once

#include <QString>

// The desktop operations that end an extraction: revealing, opening, the
// Trash. Tests replace it so that no file manager opens and nothing real
// goes to the Trash.
class ExtractionWorkspace
{
public:
    virtual ~ExtractionWorkspace() = default;

    // Shows the item selected in the file manager; with an empty path,
    // opens rootFolder.
    virtual void revealInFileViewer(const QString &path, const QString &rootFolder);
    virtual void openFile(const QString &path);
    virtual bool moveToTrash(const QString &path);
    virtual QString desktopFolder() const;
    // A folder the desktop treats as one document. Linux has no such
    // folders of its own, but archives made on a Mac carry application and
    // document bundles, known by their extensions.
    virtual bool isPackage(const QString &path) const;

    static ExtractionWorkspace &standard();
};
