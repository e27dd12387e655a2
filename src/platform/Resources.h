#pragma once

#include <QString>

// The application's resources folder, found relative to the executable:
// <dir of executable>/../share/vexna, the same in the build tree and installed.
namespace Resources {
QString folder();
// The 7-Zip program inside the resources folder, started by the runners.
QString sevenZipProgram(const QString &resourcesFolder = folder());
} // namespace Resources
