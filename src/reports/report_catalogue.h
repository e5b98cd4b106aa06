#pragma once
// The catalogue of built-in reports: one table that both the report menu's
// tree and the run's dispatch read. Every report has a menu number (the
// bracketed number at the start of its text) and a report number (its
// node's key "_" + number), which differ; a report family adds its builder
// to its rows.

#include <QString>
#include <QStringList>
#include <span>

namespace veltrane {

// What a report asks before it runs. The selection kinds keep the numbers
// of the selection prompt.
enum class ReportPrompt {
  None = -1,
  ItemType = 0,
  Supplier = 1,
  User = 2,
  Code = 3,
  Project = 4,
  FreeText = 5,
  CostCenter = 6,
  DateRange = 100,
};

// The answers of a report's prompt as the prompt left them.
struct ReportAnswers {
  QString value;      // selection or free text: trimmed, upper case, apostrophes as back-quotes
  QString dateStart;  // date range: "MM/DD/YYYY"
  QString dateEnd;    // date range: "MM/DD/YYYY"
};

// How a report prepares the free-text prompt before it shows: its label
// and the text it starts with.
struct FreeTextSetup {
  QString label;  // empty keeps "Enter a part number:"
  QString text;
};

// Appends a report's lines (everything after the three title lines).
// Throws DbError (or another exception) when the database fails; the run
// retries from scratch.
using ReportBuilder = void (*)(int reportNumber, const ReportAnswers& answers, QStringList& lines);

struct ReportEntry {
  int menu;          // 1..38, "[01]".."[38]"
  int reportNumber;  // 1..38, the node key's digits
  const char* text;  // the node text, stored exactly
  int group;         // 1..4: the group node "N1".."N4"
  ReportPrompt prompt;
  ReportBuilder build;  // nullptr: not offered yet
  // The free text's label and first text, prepared afresh before each ask;
  // nullptr: as the prompt is designed.
  FreeTextSetup (*freeTextSetup)() = nullptr;

  QString Key() const { return QStringLiteral("_") + QString::number(reportNumber); }
  QString Text() const { return QString::fromUtf8(text); }
};

struct ReportGroup {
  int group;
  const char* caption;
  QString Key() const { return QStringLiteral("N") + QString::number(group); }
};

// The 38 reports in menu order.
std::span<const ReportEntry> ReportCatalogue();
// The four groups in the order the menu adds them.
std::span<const ReportGroup> ReportGroups();

// The report of a report number; nullptr for none.
const ReportEntry* ReportByNumber(int reportNumber);
// The report of a node key ("_12"): every "_" removed, the rest read as the
// report number; nullptr for a group key or an unknown number.
const ReportEntry* ReportByKey(const QString& key);

}  // namespace veltrane
