#pragma once
// The pieces every built-in report is written with: the two column
// formatters, the rule line, the three title lines and a stored date as the
// reports show it. Report lines are fixed-width text; columns are padded by
// the formatters and joined by single blanks.

#include <QString>
#include <QStringList>

namespace veltrane {

// The line that separates a report's parts: 120 "-".
QString RuleLine();

// The first `width` characters of the text (not trimmed), padded on the
// right with blanks to exactly `width` characters; at most 116 blanks are
// added, as the reports have always been laid out.
QString LeftAlignText(const QString& text, int width);

// LeftAlignText appended to a line in place (long reports build their
// lines this way).
void AppendLeftAligned(QString& line, QStringView text, int width);

// The text trimmed and preceded by blanks to `width` characters (at most
// 116 blanks). A trimmed text wider than its column comes back whole: a
// figure that does not fit still shows, one column late, rather than
// vanishing while the totals count it.
QString RightAlignText(const QString& text, int width);

// A stored "MM/DD/YYYY" date in the user's format (PreferredDateFormat),
// the same whatever the regional day order; empty for an empty date, and
// the stored text as it stands when it is no date.
QString ReportDate(const QString& stored);

// The three lines every report begins with: the menu text trimmed and
// upper-cased, the present date and time (the user's date format, then the
// time "HH:MM:SS AM/PM") and a line of one blank.
QStringList ReportTitleLines(const QString& menuText);

// A count on a total line: one leading blank in the place of a sign when it
// is not negative ("Total Items: " + " 5").
QString SignedCount(qint64 count);

}  // namespace veltrane
