#pragma once
// The report-header choice of the settings database: the standard header
// image on printouts, or the user's own image file in its place.

#include <QString>

namespace veltrane {

struct ReportHeaderOptions {
  bool ownHeader = false;  // rptHeader reads as the number 1
  QString imageFile;       // rptFile, trimmed, case kept ("" for Null)
};

// Reads rptHeader and rptFile from eKeys of the settings database in the
// data folder. Both rows ship with the database; a missing one is a DbError.
ReportHeaderOptions ReadReportHeaderOptions();

// Stores the choice in one unit: rptHeader "1" with the image's path as
// chosen (its letter case kept, since it names a file), or "0" with a single
// blank for the standard header. A row that is missing is added. Throws
// DbError; nothing is changed then.
void WriteReportHeaderOptions(bool ownHeader, const QString& imageFile);

}  // namespace veltrane
