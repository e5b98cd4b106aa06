/*
 * Prints the item listings from one table: a row gives a report number, its title line, its
 * condition on Header and its columns. BuildItemListing finds the row, writes the parameter and
 * title lines, runs the statement and hands each field to AppendColumn, which shapes, cuts and
 * pads it. The same column vector drives the SELECT list and the output, so a field's position in
 * the result is its index in the vector. A cache of written dates is shared by the lines of one
 * report.
 */
#include "reports/item_listings.h"

#include <QHash>
#include <stdexcept>
#include <vector>

#include "common/database.h"
#include "common/main_db.h"
#include "reports/report_text.h"

namespace veltrane {
namespace {

// How a stored text is made ready for its column.
enum class Shape {
  AsStored,      // as read, blanks and case kept
  Date,          // a stored date in the user's format
  Trimmed,       // blanks removed at both ends
  TrimmedUpper,  // trimmed and upper-cased
};

// One printed column. A padded one takes its width plus one blank, so a first column of 18 puts
// the next one at offset 19.
struct Column {
  // Spliced into the SELECT behind the alias h, so it has to be a column name of Header.
  const char* field;
  Shape shape;
  int cut;    // > 0: cut to this many characters before padding
  int width;  // padded width; 0 for the last column, which is not padded
};

// One report of the table. The condition holds one "?" exactly when valueLabel is set, because
// BuildItemListing binds a value only for a row with a label; a mismatch would leave the statement
// with too few or too many values.
struct Listing {
  int reportNumber;
  const char* heading;     // the column-title line
  const char* condition;   // on Header (alias h); "?" takes the prompt's value
  const char* valueLabel;  // the parameter line's label; nullptr without a prompt
  std::vector<Column> columns;
};

// The title lines are spaced by hand to the widths in the listings below: a title starts where the
// widths before it, plus one blank each, add up to. Here that is 0, then 18 + 1 = 19, then 19 + 24
// + 1 = 44. Changing a width means respacing the title line, and listings can share one, as
// reports 8 and 9 share kHeading04.
constexpr const char* kHeading01 =
    "Req/PO #           Created On               Created By                   Status              Approval Status";
constexpr const char* kHeading02 =
    "Req/PO #           Created On               Created By                   Status              Closed On";
constexpr const char* kHeading03 =
    "Req/PO #           Created On               Created By                   Cancelled On             Cancelled By";
constexpr const char* kHeading04 =
    "Req/PO #           Created On               Created By                   Closed On                Closed By";
constexpr const char* kHeading06 =
    "Req/PO #           Created On               Created By                   Submitted On             Submitted By";
constexpr const char* kHeading07 =
    "Req/PO #         Created On               Created By                     Status              Closed On";
constexpr const char* kHeading08 =
    "Req/PO #           Created On               Created By                   Status              Approval Status";
constexpr const char* kHeading09 =
    "Req/PO #           Created On               Created By                   Status              Closed On";
constexpr const char* kHeading10 =
    "Req/PO #           Created On               Status                          Approval Status          Closed On";
constexpr const char* kHeading11 =
    "Req/PO #         Created On           Created By           Status         Approval Status       Closed On";

// The closer and submitter: upper case, cut one shorter than the creator.
const Column kClosedByLast{"ClosedBy", Shape::TrimmedUpper, 27, 0};

// Built on the first call and kept for the life of the program, so the references that ListingOf
// hands out stay valid. Rows are found by report number, so their order has no effect.
const std::vector<Listing>& Listings() {
  static const std::vector<Listing> listings = {
      // By status.
      {5,
       kHeading01,
       "h.Status = 'OPEN'",
       nullptr,
       {{"ItemNumber", Shape::AsStored, 0, 18},
        {"CreatedOn", Shape::Date, 0, 24},
        {"CreatedBy", Shape::Trimmed, 28, 28},
        {"Status", Shape::AsStored, 0, 19},
        {"ApprovalStatus", Shape::AsStored, 0, 0}}},
      {6,
       kHeading02,
       "h.Status = 'CLOSED'",
       nullptr,
       {{"ItemNumber", Shape::AsStored, 0, 18},
        {"CreatedOn", Shape::Date, 0, 24},
        {"CreatedBy", Shape::AsStored, 0, 28},
        {"Status", Shape::AsStored, 0, 19},
        {"ClosedOn", Shape::Date, 0, 0}}},
      {7,
       kHeading03,
       "h.ApprovalStatus = 'CANCELLED'",
       nullptr,
       {{"ItemNumber", Shape::AsStored, 0, 18},
        {"CreatedOn", Shape::Date, 0, 24},
        {"CreatedBy", Shape::AsStored, 0, 28},
        {"ClosedOn", Shape::Date, 0, 24},
        kClosedByLast}},
      {8,
       kHeading04,
       "h.ApprovalStatus = 'COMPLETE'",
       nullptr,
       {{"ItemNumber", Shape::AsStored, 0, 18},
        {"CreatedOn", Shape::Date, 0, 24},
        {"CreatedBy", Shape::AsStored, 0, 28},
        {"ClosedOn", Shape::Date, 0, 24},
        kClosedByLast}},
      {9,
       kHeading04,
       "h.ApprovalStatus = 'INCOMPLETE'",
       nullptr,
       {{"ItemNumber", Shape::AsStored, 0, 18},
        {"CreatedOn", Shape::Date, 0, 24},
        {"CreatedBy", Shape::AsStored, 0, 28},
        {"ClosedOn", Shape::Date, 0, 24},
        kClosedByLast}},
      {10,
       kHeading06,
       "h.ApprovalStatus = 'SUBMITTED'",
       nullptr,
       {{"ItemNumber", Shape::AsStored, 0, 18},
        {"CreatedOn", Shape::Date, 24, 24},
        {"CreatedBy", Shape::Trimmed, 28, 28},
        {"SubmittedOn", Shape::Date, 0, 24},
        {"SubmittedBy", Shape::TrimmedUpper, 27, 0}}},
      // For a chosen value.
      {1,
       kHeading07,
       "h.Supplier = ?",
       "Supplier: ",
       {{"ItemNumber", Shape::AsStored, 0, 16},
        {"CreatedOn", Shape::Date, 0, 24},
        {"CreatedBy", Shape::AsStored, 0, 30},
        {"Status", Shape::AsStored, 0, 19},
        {"ClosedOn", Shape::Date, 0, 0}}},
      {2,
       kHeading08,
       "h.Supplier = ? AND h.Status = 'OPEN'",
       "Supplier: ",
       {{"ItemNumber", Shape::AsStored, 0, 18},
        {"CreatedOn", Shape::Date, 0, 24},
        {"CreatedBy", Shape::AsStored, 0, 28},
        {"Status", Shape::AsStored, 0, 19},
        {"ApprovalStatus", Shape::AsStored, 0, 0}}},
      {3,
       kHeading09,
       "h.Supplier = ? AND h.Status = 'CLOSED'",
       "Supplier: ",
       {{"ItemNumber", Shape::AsStored, 0, 18},
        {"CreatedOn", Shape::Date, 0, 24},
        {"CreatedBy", Shape::AsStored, 0, 28},
        {"Status", Shape::AsStored, 0, 19},
        {"ClosedOn", Shape::Date, 0, 0}}},
      {11,
       kHeading10,
       "h.CreatedBy = ?",
       "USER: ",
       {{"ItemNumber", Shape::AsStored, 0, 18},
        {"CreatedOn", Shape::Date, 0, 24},
        {"Status", Shape::AsStored, 0, 31},
        {"ApprovalStatus", Shape::AsStored, 0, 24},
        {"ClosedOn", Shape::Date, 0, 0}}},
      {12,
       kHeading11,
       "h.DeliverToName = ?",
       "DELIVER TO USER: ",
       {{"ItemNumber", Shape::AsStored, 0, 16},
        {"CreatedOn", Shape::Date, 0, 20},
        {"CreatedBy", Shape::AsStored, 0, 20},
        {"Status", Shape::AsStored, 0, 14},
        {"ApprovalStatus", Shape::AsStored, 0, 21},
        {"ClosedOn", Shape::Date, 0, 0}}},
      {13,
       kHeading11,
       "h.Code = ?",
       "CODE: ",
       {{"ItemNumber", Shape::AsStored, 0, 16},
        {"CreatedOn", Shape::Date, 0, 20},
        {"CreatedBy", Shape::AsStored, 0, 20},
        {"Status", Shape::AsStored, 0, 14},
        {"ApprovalStatus", Shape::AsStored, 0, 21},
        {"ClosedOn", Shape::Date, 0, 0}}},
      // The project's items through its links: an item linked twice is
      // listed twice.
      {14,
       kHeading11,
       "a.Project = ?",
       "ASSOCIATED PROJECT: ",
       {{"ItemNumber", Shape::AsStored, 0, 16},
        {"CreatedOn", Shape::Date, 0, 20},
        {"CreatedBy", Shape::AsStored, 0, 20},
        {"Status", Shape::AsStored, 0, 14},
        {"ApprovalStatus", Shape::AsStored, 0, 21},
        {"ClosedOn", Shape::Date, 0, 0}}},
  };
  return listings;
}

// A number without a row throws, so the caller can use the reference without a check; report 4,
// for one, is an item count and has no row here.
const Listing& ListingOf(int reportNumber) {
  for (const Listing& l : Listings()) {
    if (l.reportNumber == reportNumber) return l;
  }
  throw std::logic_error("no item listing has this report number");
}

// Stored dates repeat across items: each distinct text is read and written
// in the user's format once per report.
using ShownDates = QHash<QString, QString>;

// Appends the column to the line: padded to its width and followed by one
// blank, or as it stands when it is the last. Built in place, since a
// listing may run to tens of thousands of lines.
void AppendColumn(QString& line, const Recordset& rs, int index, const Column& c, ShownDates& dates) {
  QString t = rs.Field(index);
  switch (c.shape) {
    case Shape::AsStored: break;
    case Shape::Date: {
      // The key is the text exactly as stored, so two spellings of one day are two entries. On a
      // miss, insert returns the new entry and the value is read through the same iterator.
      auto it = dates.constFind(t);
      if (it == dates.constEnd()) it = dates.insert(t, ReportDate(t));
      t = *it;
      break;
    }
    case Shape::Trimmed: t = t.trimmed(); break;
    case Shape::TrimmedUpper: t = t.trimmed().toUpper(); break;
  }
  // Cut after shaping: leading blanks then take no room from the characters kept in a trimmed
  // column, and a letter that grows in upper case, such as "ß" to "SS", can't push the text past
  // the cut.
  if (c.cut > 0) t.truncate(c.cut);
  if (c.width <= 0) {
    line += t;
    return;
  }
  AppendLeftAligned(line, t, c.width);
  line += QLatin1Char(' ');
}

}  // namespace

void BuildItemListing(int reportNumber, const ReportAnswers& answers, QStringList& lines) {
  // Looked up before anything is written: an unknown number throws with lines untouched.
  const Listing& listing = ListingOf(reportNumber);
  QVariantList params;
  if (listing.valueLabel) {
    lines << QString::fromUtf8(listing.valueLabel) + answers.value << QString();
    // The parameter line shows the answer as given, while the comparison gets it trimmed and in
    // upper case: " acme " is printed with its blanks and bound as "ACME".
    params << answers.value.trimmed().toUpper();
  }
  lines << QString::fromUtf8(listing.heading) << RuleLine();

  QStringList fields;
  // Report 14 needs the alias: Assoc also has an ItemNumber, and the bare name would be ambiguous.
  for (const Column& c : listing.columns) fields << QStringLiteral("h.") + QString::fromUtf8(c.field);
  // Only the project listing reads Assoc, since its condition is on alias a. The join yields one
  // row per link, and a.rowid puts the rows of an item linked more than once in a fixed order.
  const bool project = reportNumber == 14;
  const QString sql = "SELECT " + fields.join(", ") +
                      (project ? QStringLiteral(" FROM Header h, Assoc a WHERE h.ItemNumber = a.ItemNumber AND ")
                               : QStringLiteral(" FROM Header h WHERE ")) +
                      QString::fromUtf8(listing.condition) +
                      (project ? QStringLiteral(" ORDER BY h.ID, a.rowid") : QStringLiteral(" ORDER BY h.ID"));
  Database db = OpenMainDb();
  Recordset rs = db.Query(sql, params);
  qint64 count = 0;
  ShownDates dates;
  while (rs.Next()) {
    ++count;
    QString line;
    line.reserve(128);
    for (int i = 0; i < int(listing.columns.size()); ++i) AppendColumn(line, rs, i, listing.columns[i], dates);
    lines << line;
  }
  // Counts the lines printed, so in report 14 an item with two links adds 2.
  lines << RuleLine() << QStringLiteral("Total Items: ") + SignedCount(count);
}

}  // namespace veltrane
