#pragma once

#include <QString>

// The text shown whenever the user is asked for access to a folder, localised
// once. It holds "%@" where the access panel puts the application's name.
const QString &authorizationMessage();

// The message with the application's display name in place of "%@".
QString authorizationMessageFor(const QString &displayName);
