#pragma once

#include "VexnaConfig.h"

#include <QString>
#include <QStringList>

namespace QKeychain
{
class Job;
}

// The secure credential store (Secret Service through QtKeychain: GNOME Keyring,
// KWallet). Items belong to one service name, the application's bundle id.
//
// The calls are synchronous: each runs a local QEventLoop until the keyring
// answers, so the caller's thread must be the one that owns the
// QCoreApplication (the main thread). Events of other objects are delivered
// while it waits; callers must not rely on nothing happening in between.
//
// A keyring that is absent, locked against us or failing yields Status::Failed
// with the keyring's own message. There is deliberately no plain-text fallback:
// a secret is never written to a file of ours.
class CredentialStore
{
public:
    enum class Status { Ok, NotFound, Failed };
    struct Reply {
        Status status = Status::Failed;
        QString value; // the secret read (Ok only)
        QString error; // the keyring's message (Failed only)
        bool ok() const { return status != Status::Failed; }
    };

    explicit CredentialStore(const QString &service = QStringLiteral(VEXNA_BUNDLE_ID));
    virtual ~CredentialStore() = default;

    // The application's own store (service = VEXNA_BUNDLE_ID).
    static CredentialStore &standard();

    QString service() const { return m_service; }

    // Virtual so that tests can stand in a keyring that fails.
    virtual Reply read(const QString &name) const;
    virtual Reply write(const QString &name, const QString &secret);
    // Removing an item that does not exist is Ok.
    virtual Reply remove(const QString &name);

    // The password book: one item holding every entry, in order (a JSON array).
    static QString passwordBookItemName() { return QStringLiteral("passwordBook"); }
    // The compression password (the compression options' `passwordOfCompression`).
    static QString compressionPasswordItemName() { return QStringLiteral("passwordOfCompression"); }

    // The book's entries; a missing item is an empty book (Ok).
    Reply readPasswordBook(QStringList &entries) const;
    Reply writePasswordBook(const QStringList &entries);

    Reply readCompressionPassword() const { return read(compressionPasswordItemName()); }
    Reply writeCompressionPassword(const QString &password)
    {
        return write(compressionPasswordItemName(), password);
    }

private:
    static Reply run(QKeychain::Job &job);

    QString m_service;
};
