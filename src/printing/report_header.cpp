#include "printing/report_header.h"

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/settings_store.h"

namespace veltrane {
namespace {

// The one row of a setting; a missing row fails as reading past the end does.
QVariant SettingValue(Database& db, const QString& variable) {
  Recordset rs = db.Query("SELECT Value FROM eKeys WHERE Variable = ?", {variable});
  if (!rs.Next()) throw DbError(QStringLiteral("Veltrane"), 3021, QStringLiteral("No current record."));
  return rs.Value(0);
}

}  // namespace

void WriteReportHeaderOptions(bool ownHeader, const QString& imageFile) {
  Database db = Database::Open(QDir(State().ActivePath).filePath(kSettingsDb));
  Transaction unit(db);
  WriteSettingRows(db, {{QStringLiteral("rptHeader"), ownHeader ? QStringLiteral("1") : QStringLiteral("0")},
                        {QStringLiteral("rptFile"), ownHeader ? imageFile : QStringLiteral(" ")}});
  unit.Commit();
}

ReportHeaderOptions ReadReportHeaderOptions() {
  Database db = Database::Open(QDir(State().ActivePath).filePath(kSettingsDb));
  ReportHeaderOptions options;
  const QVariant header = SettingValue(db, QStringLiteral("rptHeader"));
  options.ownHeader = header.isValid() && Val(header.toString().toUpper()) == 1;
  const QVariant file = SettingValue(db, QStringLiteral("rptFile"));
  // The file's name keeps its letter case: file names are case-sensitive
  // here, and an upper-cased path would name no file.
  options.imageFile = file.isValid() ? file.toString().trimmed() : QString();
  return options;
}

}  // namespace veltrane
