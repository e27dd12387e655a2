/*
 * Builds the folder-access prompt once and puts the application name into it on each request.
 */
#include "AuthorizationMessage.h"

#include <QCoreApplication>

const QString &authorizationMessage()
{
    // Translated on the first call only; a later change of language leaves this text as it was.
    static const QString message = QCoreApplication::translate(
        "AuthorizationMessage",
        "\n1. %@ does not have permission to read and write this folder. please click "
        "\"Authorization\". \n2. It is recommended that the authority root directory, no "
        "authorization needed in the future.\n");
    return message;
}

QString authorizationMessageFor(const QString &displayName)
{
    QString text = authorizationMessage();
    return text.replace(QStringLiteral("%@"), displayName);
}
