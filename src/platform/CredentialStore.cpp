/*
 * Synchronous wrapper around QtKeychain jobs for a single service name. read, write and remove
 * each build a job on the stack and hand it to run. run first checks the session bus for a keyring
 * service, then starts the job, waits in a local event loop and maps the job's error to a Status.
 * The password book is one item whose value is a compact JSON array of strings; readPasswordBook
 * parses it and writePasswordBook serializes it. standard returns one function-static instance
 * that uses the default service.
 */
#include "CredentialStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <qt6keychain/keychain.h>

CredentialStore::CredentialStore(const QString &service) : m_service(service) {}

CredentialStore &CredentialStore::standard()
{
    // Built on the first call and reused afterwards; the language makes its initialization run
    // once, even across threads.
    static CredentialStore store;
    return store;
}

namespace
{

// Without a keyring service on the session bus the keyring library only gives
// up after the bus timeout (25 s per call); tell the caller at once instead.
QString missingKeyringError()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A missing bus or bus interface ends the check before any service is queried.
    if (!bus.isConnected() || !bus.interface())
        return QCoreApplication::translate(
            "CredentialStore", "The keyring cannot be reached: there is no session bus.");
    static const QStringList services = {QStringLiteral("org.freedesktop.secrets"),
                                         QStringLiteral("org.kde.kwalletd6"),
                                         QStringLiteral("org.kde.kwalletd5")};
    // Activatable services count as present because the bus starts them on demand. The names are
    // fetched once per call, not once per service.
    const QStringList activatable = bus.interface()->activatableServiceNames().value();
    for (const QString &service : services)
        if (bus.interface()->isServiceRegistered(service).value() || activatable.contains(service))
            return QString();
    return QCoreApplication::translate("CredentialStore",
                                       "No keyring is running (GNOME Keyring, KWallet or another "
                                       "Secret Service).");
}

} // namespace

CredentialStore::Reply CredentialStore::run(QKeychain::Job &job)
{
    Reply reply;
    reply.error = missingKeyringError();
    if (!reply.error.isEmpty())
        return reply;
    // A QEventLoop needs an application instance, so without one the call fails instead of
    // waiting.
    if (!QCoreApplication::instance()) {
        reply.error = QCoreApplication::translate("CredentialStore",
                                                  "The keyring cannot be reached before the "
                                                  "application has started.");
        return reply;
    }
    // The caller's stack owns the job and reads its result after it finishes, so the job must not
    // delete itself when done.
    job.setAutoDelete(false);
    // Never let QtKeychain write secrets into a plain file when the keyring is missing.
    job.setInsecureFallback(false);

    // done covers a job that finishes inside start(): its quit would land before exec and the loop
    // would then never end.
    bool done = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    switch (job.error()) {
    case QKeychain::NoError:
        reply.status = Status::Ok;
        break;
    case QKeychain::EntryNotFound:
        reply.status = Status::NotFound;
        break;
    default:
        reply.status = Status::Failed;
        // On failure the job's own message is kept; a generic text stands in only when that
        // message is empty.
        reply.error = job.errorString();
        if (reply.error.isEmpty())
            reply.error = QCoreApplication::translate("CredentialStore", "The keyring failed.");
        break;
    }
    return reply;
}

CredentialStore::Reply CredentialStore::read(const QString &name) const
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(name);
    Reply reply = run(job);
    // value is filled only on success; NotFound and Failed return it empty.
    if (reply.status == Status::Ok)
        reply.value = job.textData();
    return reply;
}

CredentialStore::Reply CredentialStore::write(const QString &name, const QString &secret)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(name);
    job.setTextData(secret);
    return run(job);
}

CredentialStore::Reply CredentialStore::remove(const QString &name)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(name);
    Reply reply = run(job);
    // Deleting an item that does not exist counts as success, so repeated removals do not report
    // errors.
    if (reply.status == Status::NotFound)
        reply.status = Status::Ok;
    return reply;
}

CredentialStore::Reply CredentialStore::readPasswordBook(QStringList &entries) const
{
    entries.clear();
    // A missing book is returned as an empty list with status Ok, since entries was cleared above.
    Reply reply = read(passwordBookItemName());
    if (reply.status == Status::NotFound) {
        reply.status = Status::Ok;
        return reply;
    }
    if (reply.status != Status::Ok)
        return reply;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.value.toUtf8(), &parseError);
    // The raw JSON of the secrets is dropped from the reply; the parsed strings reach the caller
    // only through entries.
    reply.value.clear();
    // Invalid JSON, or a JSON object or scalar, all end here as Failed.
    if (!doc.isArray()) {
        // Never treat a damaged item as an empty book: a later write would erase it.
        reply.status = Status::Failed;
        reply.error = QCoreApplication::translate("CredentialStore",
                                                  "The password book in the keyring is damaged.");
        return reply;
    }
    for (const QJsonValue &v : doc.array())
        entries << v.toString();
    return reply;
}

CredentialStore::Reply CredentialStore::writePasswordBook(const QStringList &entries)
{
    // The book is stored as compact JSON; for example the entries "a" and "b" are stored as
    // ["a","b"].
    return write(
        passwordBookItemName(),
        QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(entries)).toJson(QJsonDocument::Compact)));
}
