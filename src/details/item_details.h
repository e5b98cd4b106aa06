#pragma once
// What the item details window shows of one item: the workflow values of its
// header (who and when, upper-cased; dates in the user's format) and its lines
// with ordered and received quantities, the variance and the receipt history.
// The window fills its labels and grid from these; nothing here touches a
// widget.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/database.h"

namespace veltrane {

// The header values in the form the labels show them. Texts are trimmed and
// upper-cased; dates are the stored "MM/DD/YYYY" text in the preferred format
// (a stored text that is no date shows as stored). Missing values are empty.
struct DetailHeader {
  QString itemType, itemNumber, status, approvalStatus, orgReqNum, project;
  QString createdOn, createdBy, submittedOn, submittedBy, approvedOn, approvedBy;
  QString orderedOn, orderedBy, closedOn, closedBy, lastUpdatedOn, lastUpdatedBy;
};

// The Header row whose number equals the trimmed number (the project left
// empty); nullopt when no row has it. Throws DbError.
std::optional<DetailHeader> ReadDetailHeader(Database& db, const QString& shownNumber);

// The project of the item's first association, as the label shows it; empty
// when it has none. Throws DbError.
QString ReadDetailProject(Database& db, const QString& shownNumber);

// The re-opened note: an open item that still carries a closing date.
bool ShowsReopenedNote(const QString& statusShown, const QString& closedOnShown);

// One grid row of the details window.
struct DetailLine {
  QString lineNumber;  // in LineNumberFormat
  QString itemText;    // part numbers and inventory description
  QString uom;
  QString ordered, received, variance;  // "0.0##"; non-numbers unchanged
  QString detailId;
  QString receiptHistory;  // trimmed, lines separated by CR LF
};

// The lines of the item with that number (matched as given), in line order.
// Each line looks up its part's inventory description on its own connection.
// Throws DbError.
std::vector<DetailLine> ReadDetailLines(Database& db, const QString& shownNumber);

// The shading of a line's first six cells, decided by the variance text:
// fully received RGB(0, 200, 0), more than ordered RGB(0, 250, 0), still
// outstanding none. Colours as 0xRRGGBB.
std::optional<uint32_t> VarianceShade(const QString& varianceText);

// "Line #" ... "Rh" and the untitled history column.
const QStringList& DetailGridTitles();

// A line's cells under those titles: the mark column ("Rh") is empty, its
// picture is not text.
QStringList DetailLineCells(const DetailLine& line);

// The clipboard text of the details: 18 header lines, then one line per
// grid row, each ending in CR LF. `shown` holds the label texts as displayed
// (the "---" placeholder included).
QString DetailsClipboardText(const DetailHeader& shown, const std::vector<DetailLine>& lines);

}  // namespace veltrane
