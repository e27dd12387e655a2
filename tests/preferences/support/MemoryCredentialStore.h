/*
 * Stands in for CredentialStore with a public QHash that tests can seed or inspect directly. The
 * failing flag lets a test check how callers handle errors.
 */
#pragma once

#include "platform/CredentialStore.h"

#include <QHash>

// A keyring in memory; `failing` makes every call fail as a locked keyring does.
class MemoryCredentialStore : public CredentialStore
{
public:
    Reply read(const QString &name) const override
    {
        if (failing)
            return {Status::Failed, {}, QStringLiteral("The keyring is locked.")};
        // An absent name is NotFound with an empty secret and no message, which keeps it apart
        // from Failed.
        if (!items.contains(name))
            return {Status::NotFound, {}, {}};
        return {Status::Ok, items.value(name), {}};
    }
    Reply write(const QString &name, const QString &secret) override
    {
        if (failing)
            return {Status::Failed, {}, QStringLiteral("The keyring is locked.")};
        // Writing an existing name overwrites its secret.
        items.insert(name, secret);
        return {Status::Ok, {}, {}};
    }
    Reply remove(const QString &name) override
    {
        if (failing)
            return {Status::Failed, {}, QStringLiteral("The keyring is locked.")};
        // Removing a name that is not stored still reports Ok.
        items.remove(name);
        return {Status::Ok, {}, {}};
    }

    QHash<QString, QString> items;
    bool failing = false;
};
