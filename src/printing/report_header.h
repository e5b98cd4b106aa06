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

}  // namespace veltrane
