/*
 * Wraps the credential store's password-book item with list operations. Each method reads or
 * writes the whole list through the store and turns a failing reply into false plus an optional
 * error text.
 */
#include "PasswordBook.h"

#include "platform/Settings.h"

namespace
{

const QString settingsKey = QStringLiteral("passwordBook");

// A null error pointer simply drops the message.
bool check(const CredentialStore::Reply &reply, QString *error)
{
    if (reply.ok())
        return true;
    if (error)
        *error = reply.error;
    return false;
}

} // namespace

PasswordBook::PasswordBook(CredentialStore &store) : m_store(store) {}

bool PasswordBook::entries(QStringList &out, QString *error) const
{
    return check(m_store.readPasswordBook(out), error);
}

bool PasswordBook::replaceEntries(const QStringList &entries, QString *error)
{
    return check(m_store.writePasswordBook(entries), error);
}

bool PasswordBook::addPassword(const QString &password, QString *error)
{
    QStringList book;
    if (!entries(book, error))
        return false;
    // A duplicate counts as success without any write.
    if (book.contains(password))
        return true;
    book << password;
    return replaceEntries(book, error);
}

bool PasswordBook::text(QString &out, QString *error) const
{
    QStringList book;
    if (!entries(book, error))
        return false;
    out = book.join(QLatin1Char('\n'));
    return true;
}

bool PasswordBook::saveText(const QString &text, QString *error)
{
    // split keeps empty parts, so "a\n\nb" stores three entries, the middle one empty, and an
    // empty text stores one empty entry.
    return replaceEntries(text.split(QLatin1Char('\n')), error);
}

bool PasswordBook::takeOverSettingsValue(Settings &settings, QString *error)
{
    // Without a stored value the keyring is not touched at all.
    if (!settings.hasStoredValue(settingsKey))
        return true;
    QStringList book;
    if (!entries(book, error))
        return false;
    const QStringList old = settings.stringArrayForKey(settingsKey);
    bool changed = false;
    for (const QString &password : old) {
        if (!book.contains(password)) {
            book << password;
            changed = true;
        }
    }
    // When every old password is already in the book, nothing is written, yet the key is still
    // removed.
    if (changed && !replaceEntries(book, error))
        return false;
    settings.removeObjectForKey(settingsKey);
    settings.synchronize();
    return true;
}

bool addPasswordToBook(const QString &password, QString *error)
{
    PasswordBook book;
    return book.addPassword(password, error);
}
