/*
 * Registers the contacts add-in's class with the platform and shows a company's record in a
 * message box. Registration happens while the program's static objects are set up, and the
 * platform then builds an instance through the stored factory.
 */
#include "siblings/contacts_addin.h"

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/ui_service.h"

namespace veltrane {
namespace {

// The add-in's class is created for its id wherever the add-in is installed.
const bool kRegistered = [] {
  // The constant exists so that this call runs at static initialisation; its value is not read
  // here.
  platform::RegisterAutomationClass(platform::kContactsProgId, [](const platform::InstalledAddIn& installed) {
    return std::make_unique<ContactsAddIn>(installed);
  });
  return true;
}();

}  // namespace

int ContactsAddIn::CView(const QString& /*kind*/, const QString& name) {
  QString text;
  try {
    Database db = Database::Open(QDir(DLOC()).filePath(kContactsDb));
    Recordset rs = db.Query("SELECT * FROM Listing WHERE Company_Name = ? ORDER BY ListingID LIMIT 1", {name});
    if (!rs.Next()) return 0;
    // The first arg call fills %1 to %9, leaving %10 for the second.
    text = QStringLiteral(
               "Company: %1\r\nCategory: %2\r\nAddress: %3\r\n%4\r\nCity: %5\r\nState: %6\r\nZIP: %7\r\n"
               "Country: %8\r\nTelephone: %9\r\nFax: %10")
               .arg(rs.Field("Company_Name").trimmed(), rs.Field("Category").trimmed(), rs.Field("Address1").trimmed(),
                    rs.Field("Address2").trimmed(), rs.Field("City").trimmed(), rs.Field("State").trimmed(),
                    rs.Field("ZipCode").trimmed(), rs.Field("Country").trimmed(), rs.Field("Telephone").trimmed())
               .arg(rs.Field("Fax").trimmed());
  } catch (const DbError&) { return 0; }
  // Shown after the try block, so the database is already closed while the user reads the box.
  MsgBox(text, MsgIcon::Information, QStringLiteral("Company Details"));
  return 1;
}

}  // namespace veltrane
