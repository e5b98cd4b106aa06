#pragma once
// Where printouts come from and go: the HTML templates ship in the
// "templates" folder beside the program; the pages filled from them are
// written to a folder of the user's own, since the program's folder is not
// writable for users.

#include <QString>

namespace veltrane {

// ProgramPath + "/templates".
QString TemplateFolder();
QString TemplatePath(const QString& fileName);

// The user's folder for printout pages (made when missing), under the
// user's cache folder.
QString PrintPageFolder();
QString PrintPagePath(const QString& fileName);

}  // namespace veltrane
