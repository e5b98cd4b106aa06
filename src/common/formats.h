#pragma once
// VB-style number and date patterns, numeric reading of text, and the stored
// date rules. Every window and report formats through these functions so a
// pattern means the same thing everywhere. Numbers always use "." as the
// decimal point and "," as the thousands separator, whatever the locale.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrane {

// Formats a value with a VB pattern such as "#,###,##0.00", "0.0##", "0000000",
// "0%", "MM/DD/YYYY", "MMM" or "MMMM YYYY". Numbers round half away from zero.
// Text that reads as a number is formatted as that number; a date pattern
// applied to text reads the text as a date first. A value that cannot be
// formatted comes back as its plain text. A number under a date pattern is a
// date serial; a date under a number pattern shows its serial. Sections
// "positive;negative;zero" are honoured; an empty pattern gives plain text.
QString Format(const QVariant& value, const QString& pattern);

// The pattern of a unit cost wherever one is shown or printed: a third
// decimal appears when the stored price has one (11.984), so the price times
// the quantity gives the amount printed beside it.
inline const QString kUnitCostPattern = QStringLiteral("#,###,##0.00#");

// Number pattern on a double (the common case of Format).
QString FormatNumber(double value, const QString& pattern);

// Date pattern on a date-time.
QString FormatDate(const QDateTime& value, const QString& pattern);

// The number a text begins with: leading blanks skipped, "." as the decimal
// point, an optional sign and exponent; 0 when the text does not start with a
// number ("12abc" -> 12, "abc" -> 0, " -3.5e2x" -> -350).
double Val(const QString& text);
// Val of a text of digits with at most one point among them and nothing
// else, read straight from its bytes; nullopt for any other text.
std::optional<double> ValOfPlainDecimal(std::string_view text);

// Whether the whole trimmed text is a number (VB IsNumeric for plain text;
// thousands separators allowed).
bool IsNumeric(const QString& text);

// The numeric value of a text that may carry thousands separators and a
// currency or percent sign, as typed or as formatted for display
// ("1,234.50" -> 1234.5). Empty or non-numeric text reads as 0.
double NumberFromDisplay(const QString& text);

// Stored dates are "MM/DD/YYYY" text.
std::optional<QDate> ParseStoredDate(const QString& stored);
QString ToStoredDate(const QDate& date);

// Today's date as stored text, under the MonthFirstDates rule.
QString TodayStored();

// A stored date shown in the user's preferred format (PreferredDateFormat);
// empty when the stored text is blank, the text itself when it is no date.
QString StoredToDisplay(const QString& stored);
QString StoredToDisplay(const QString& stored, const QString& preferredFormat);

// The operating system's short date by the regional order: "MM/DD/YYYY"
// where dates begin with the month, else "DD/MM/YYYY".
QString ShortDatePattern();

// The date pattern ("DD/MM/YYYY", "d-mmm-yy", "Short Date"...; blank: the
// regional short date) as a Qt date-display pattern that shows a date as
// FormatDate does, for date boxes that must read like the rest of the
// program.
QString QtDatePattern(const QString& pattern);

// Reads a date typed or shown in the given format ("MM/DD/YYYY",
// "DD/MM/YYYY", ...). Also accepts one-digit day and month.
std::optional<QDate> ParseDateInFormat(const QString& text, const QString& format);

// Reads a date the way VB's CDate/DateValue do for text: ISO "YYYY-MM-DD",
// month-first or day-first slashed dates (by MonthFirstDates when ambiguous),
// month names, an optional time. Empty optional when it is no date.
std::optional<QDateTime> ParseLooseDateTime(const QString& text);

// Access/VB date serials: days since 30 Dec 1899, time as the fraction (which
// counts away from zero before that day: -1.25 is 29 Dec 1899 06:00). An
// invalid date gives 0; a serial outside the years 100-9999 gives an invalid
// QDateTime.
double ToDateSerial(const QDateTime& dt);
double ToDateSerial(const QDate& d);
QDateTime FromDateSerial(double serial);

// VB's rounding to a whole number (CInt, CLng, Round): halves go to the even
// neighbour (2.5 -> 2, 3.5 -> 4). Not finite -> 0.
double RoundHalfEven(double value);

// Stored text read as a byte: the text's numeric value rounded (halves to
// even) within 0..255, as the stored values have always been read.
uint8_t ByteOf(const QString& text);

// Typed text on its way into stored data: each apostrophe becomes a back-quote.
QString TypedToStored(const QString& text);
// The same for a box's text as a write stores it: trimmed first.
QString TrimmedToStored(const QString& text);

}  // namespace veltrane
