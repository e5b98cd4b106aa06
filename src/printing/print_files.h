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

// The file of a picture that the page at `pagePath` names with `reference`
// (an <img> source): an absolute path or file URL as it stands, a relative
// name beside the page or else in the templates folder, where the pictures
// of the shipped templates lie. Empty when there is no such file.
QString FindPagePicture(const QString& pagePath, const QString& reference);

// The page with every picture it names from a file put into it as a data
// URI, so that the page shows them wherever it is opened (a mail
// attachment). Pictures already inside or on the web stay as they are; one
// whose file is missing stays named.
QString EmbedPagePictures(const QString& html, const QString& pagePath);

// Writes the page file `pagePath` as a page of its own, named `fileName`,
// with its pictures inside it (EmbedPagePictures), into the printout pages'
// "mail" folder. The written path, or empty with `error` set.
QString WriteSelfContainedPage(const QString& pagePath, const QString& fileName, QString& error);

// The file name of an item's page sent by mail: the item number (characters
// that a file name cannot hold become "_") and ".htm"; "Report.htm" for a
// page of no item.
QString MailPageName(const QString& itemNumber);

}  // namespace veltrane
