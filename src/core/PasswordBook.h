#pragma once

#include "platform/CredentialStore.h"

#include <QString>
#include <QStringList>

class Settings;

// The user's ordered list of passwords, kept as one item of the credential
// store. Every call reads or writes the keyring directly (no copy is cached),
// so the preferences window and the task views always see the same book.
class PasswordBook
{
public:
    explicit PasswordBook(CredentialStore &store = CredentialStore::standard());

    // The whole book, in order. False (and *error set) when the keyring fails.
    bool entries(QStringList &out, QString *error = nullptr) const;
    // Replaces the whole book.
    bool replaceEntries(const QStringList &entries, QString *error = nullptr);
    // Appends the password unless the book already holds exactly that text.
    bool addPassword(const QString &password, QString *error = nullptr);

    // The book as shown in the preferences: entries joined with "\n".
    bool text(QString &out, QString *error = nullptr) const;
    // The preferences' save action: the text split at every "\n" (empty lines
    // become empty entries) becomes the whole book.
    bool saveText(const QString &text, QString *error = nullptr);

    // Moves a `passwordBook` array of the settings into the book: entries that
    // are missing are appended in order, then the key is removed. When the
    // keyring fails the key is kept so that no password is lost.
    bool takeOverSettingsValue(Settings &settings, QString *error = nullptr);

private:
    CredentialStore &m_store;
};

// Adds the password to the application's book (the standard credential store).
bool addPasswordToBook(const QString &password, QString *error = nullptr);
