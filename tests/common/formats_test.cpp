/*
 * Pins down how numbers, dates and free text turn into display text and into stored text, and how
 * such text is read back. The tests pass literal inputs through the conversion functions and
 * compare the results with fixed answers, or with a second function that has to agree. Besides
 * their arguments the functions depend on the clock and on MonthFirstDates and PreferredDateFormat
 * in State(). A test that needs a certain regional order sets it before the call; the others
 * expect month first. Formatting, parsing and date serials are also checked against each other, so
 * a change to one side can break tests of another.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "common/clock.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "support/test_scope.h"

using namespace veltrane;

namespace {

// Plain text, so a failure prints readably.
std::string S(const QString& s) { return s.toStdString(); }

class Formats : public test::ScopedTest {
 protected:
  // The day is fixed because some readings take their year from the clock: "3/4" has to come out
  // as 4 March 2024 in ParseLooseDateTime.
  void SetUp() override { SetClock(QDateTime(QDate(2024, 3, 1), QTime(9, 30, 15))); }
};

struct NumberCase {
  double value;
  const char* pattern;
  const char* expected;
};

// A 0 in a pattern forces a digit, while a # shows one only where the value has it. So 5 under
// 0000000 gives 0000005, and 5 under #.## gives "5." because the point itself stays. Padding is a
// minimum and never cuts: 12345678 under seven zeros keeps its eight digits.
TEST_F(Formats, NumberPatterns) {
  // Rounding by the binary value would fail here: the double nearest 1.005 lies just below it, yet
  // 0.00 has to give 1.01. The section is picked from the value before rounding, so 0.001 shows
  // 0.00 and not "nil". An empty negative section falls back to the first one with a minus sign,
  // as -3 shows.
  const NumberCase cases[] = {
      // amounts and quantities as shown
      {1234.5, "#,###,##0.00", "1,234.50"},
      {-1234.5, "#,###,##0.00", "-1,234.50"},
      {0, "#,###,##0.00", "0.00"},
      {0.5, "#,###,##0.00", "0.50"},
      {1234567890.126, "#,###,###,##0.00", "1,234,567,890.13"},
      {12345678.9, "#,###,##0.0##", "12,345,678.9"},
      {1, "#,###,##0.0##", "1.0"},
      {1.2345, "#,###,##0.0##", "1.235"},
      {999.9996, "#,##0.00", "1,000.00"},
      {100, "#,##0.00", "100.00"},
      {1000, "#,###", "1,000"},
      {0, "#,###", ""},
      {1234567, "#,###,##0", "1,234,567"},
      // stored quantities and unit costs
      {2, "0.0##", "2.0"},
      {2.5, "0.0##", "2.5"},
      {0.1 + 0.2, "0.0##", "0.3"},
      {1.5, "0.00####", "1.50"},
      {0.123456789, "0.00####", "0.123457"},
      {12.3456, "0.00####", "12.3456"},
      // rounding half away from zero, on the decimal digits
      {0.125, "0.00", "0.13"},
      {1.005, "0.00", "1.01"},
      {2.675, "0.00", "2.68"},
      {-0.125, "0.00", "-0.13"},
      {2.5, "0", "3"},
      {3.5, "0", "4"},
      {-2.5, "0", "-3"},
      {0.45, "0.0", "0.5"},
      {9.95, "0.0", "10.0"},
      {1.004, "0.00", "1.00"},
      // a negative value that rounds to zero shows no sign
      {-0.001, "0.00", "0.00"},
      {-0.4, "0", "0"},
      // zero padding and optional digits
      {5, "0000000", "0000005"},
      {1234, "0000000", "0001234"},
      {12345678, "0000000", "12345678"},
      {0, "0000000", "0000000"},
      {-0.0, "0000000", "0000000"},
      {-7, "000", "-007"},
      {7.5, "000", "008"},
      {4, "00", "04"},
      {99999999999999, "0000000", "99999999999999"},
      {1e15, "0000000", "1000000000000000"},
      {7, "00#", "007"},
      {123, "00#", "123"},
      {5, "0#", "05"},
      {0, "#", ""},
      {0, "0", "0"},
      {42, "#", "42"},
      {0.5, "#.00", ".50"},
      {5, "#.##", "5."},
      {1.5, "#0.00", "1.50"},
      // percent
      {0.8, "0%", "80%"},
      {1.5, "0%", "150%"},
      {0, "0%", "0%"},
      {1.0 / 3, "0.00%", "33.33%"},
      {1.0 / 32, "0.00%", "3.13%"},
      {0.015, "0.000%", "1.500%"},
      // literals, quoted and escaped text
      {5, "$0.00", "$5.00"},
      {-5, "$0.00", "-$5.00"},
      {123456789, "000-00-0000", "123-45-6789"},
      {3, "0 \"pcs\"", "3 pcs"},
      {3, "\\#0", "#3"},
      // sections: positive;negative;zero
      {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
      {1234.5, "#,##0.00;(#,##0.00)", "1,234.50"},
      {0, "0.00;(0.00);\"nil\"", "nil"},
      {-3, "0;;\"nil\"", "-3"},
      {0.001, "0.00;(0.00);\"nil\"", "0.00"},
      // thousands scaling by a trailing comma
      {1234567, "#,##0,", "1,235"},
      // large numbers keep 15 significant digits
      {1e15, "#,##0", "1,000,000,000,000,000"},
      // named formats
      {1234.5, "Standard", "1,234.50"},
      {-1234.5, "Currency", "($1,234.50)"},
      {0.256, "Percent", "25.60%"},
      {1.5, "Fixed", "1.50"},
  };
  // Scaling comes before rounding. 1.0 / 32 becomes 3.125 and then 3.13%, and with a trailing
  // comma 1234567 becomes 1234.567 and then 1,235.
  for (const auto& c : cases) {
    // Every row fails at this one statement, so the message has to carry the value and pattern to
    // tell which row it was.
    EXPECT_EQ(S(FormatNumber(c.value, QString::fromUtf8(c.pattern))), c.expected)
        << c.value << " with \"" << c.pattern << "\"";
  }
}

// Plain text drops the noise of binary fractions: 0.1 + 0.2 is stored as 0.30000000000000004 but
// reads 0.3. A whole number shows no point, and 1e20 switches to exponent form.
TEST_F(Formats, PlainNumberText) {
  EXPECT_EQ(S(FormatNumber(1.5, "")), "1.5");
  EXPECT_EQ(S(FormatNumber(2.0, "")), "2");
  EXPECT_EQ(S(FormatNumber(-0.25, "")), "-0.25");
  EXPECT_EQ(S(FormatNumber(0.1 + 0.2, "")), "0.3");
  EXPECT_EQ(S(FormatNumber(1234567.125, "")), "1234567.125");
  EXPECT_EQ(S(FormatNumber(0, "")), "0");
  EXPECT_EQ(S(FormatNumber(1e20, "")), "1E+20");
  // Format has to reach the same plain text from a QVariant, whether it holds a double or an int.
  EXPECT_EQ(S(Format(QVariant(3.75), "")), "3.75");
  EXPECT_EQ(S(Format(QVariant(12), "")), "12");
}

struct DateCase {
  QDateTime value;
  const char* pattern;
  const char* expected;
};

// Pattern letters work in either case, so "mm" is ambiguous and its neighbours decide. In
// "MM/DD/YYYY hh:mm" the first pair is the month, 03, and the second follows the hours and gives
// the minutes, 07. "nn" means minutes without needing a neighbour.
TEST_F(Formats, DatePatterns) {
  const QDateTime morning(QDate(2024, 3, 5), QTime(9, 7, 3));
  const QDateTime evening(QDate(2023, 12, 31), QTime(23, 45, 59));
  // Noon and the first hour of the day are the edges of the 12-hour clock: 12:00 stays 12 PM and
  // 00:05 becomes 12:05 am. The marker's letter case follows the pattern.
  const QDateTime noon(QDate(2024, 1, 1), QTime(12, 0, 0));
  const QDateTime midnight(QDate(2024, 2, 29), QTime(0, 5, 0));
  // An AM/PM or A/P marker switches the hours to the 12-hour clock; without it 23:45:59 keeps its
  // 23. "General Date" leaves out a time of exactly midnight. "w" counts Sunday as 1, so a Tuesday
  // is 3, and weeks begin on Sunday too: 7 January 2024 is a Sunday and therefore already in week
  // 2.
  const DateCase cases[] = {
      {morning, "MM/DD/YYYY", "03/05/2024"},
      {morning, "DD/MM/YYYY", "05/03/2024"},
      {morning, "mm/dd/yyyy", "03/05/2024"},
      {morning, "YYYYMMDD", "20240305"},
      {morning, "YYYYMM", "202403"},
      {morning, "MM-DD-YYYY", "03-05-2024"},
      {morning, "M/D/YYYY", "3/5/2024"},
      {morning, "YYYY", "2024"},
      {morning, "MM", "03"},
      {morning, "DD", "05"},
      {morning, "YY", "24"},
      {morning, "MMM", "Mar"},
      {morning, "MMMM", "March"},
      {morning, "MMM YYYY", "Mar 2024"},
      {morning, "YYYY MMM", "2024 Mar"},
      {evening, "MMMM YYYY", "December 2023"},
      {morning, "DDD", "Tue"},
      {morning, "DDDD", "Tuesday"},
      {morning, "dd-mmm-yy", "05-Mar-24"},
      // minutes: "mm" after hours or before seconds
      {morning, "hh:mm:ss", "09:07:03"},
      {morning, "h:mm", "9:07"},
      {morning, "mm:ss", "07:03"},
      {morning, "hh:nn", "09:07"},
      {morning, "HH:MM:SS AM/PM", "09:07:03 AM"},
      {evening, "HH:MM:SS AM/PM", "11:45:59 PM"},
      {noon, "hh:mm AM/PM", "12:00 PM"},
      {midnight, "h:mm am/pm", "12:05 am"},
      {evening, "h:mm A/P", "11:45 P"},
      {evening, "HH:MM:SS", "23:45:59"},
      {morning, "MM/DD/YYYY hh:mm", "03/05/2024 09:07"},
      // named formats and other tokens
      {morning, "Short Date", "03/05/2024"},
      {morning, "Long Date", "Tuesday, March 5, 2024"},
      {morning, "Medium Date", "05-Mar-24"},
      {morning, "General Date", "03/05/2024 9:07:03 AM"},
      {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "General Date", "03/05/2024"},
      {morning, "Long Time", "9:07:03 AM"},
      {morning, "Short Time", "09:07"},
      {morning, "q", "1"},
      {evening, "y", "365"},
      {morning, "w", "3"},
      {QDateTime(QDate(2024, 1, 7), QTime(0, 0)), "ww", "2"},
      {morning, "\"Due \"MM/DD", "Due 03/05"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(S(FormatDate(c.value, QString::fromUtf8(c.pattern))), c.expected)
        << c.value.toString(Qt::ISODate).toStdString() << " with \"" << c.pattern << "\"";
  }
  EXPECT_EQ(S(FormatDate(QDateTime(), "MM/DD/YYYY")), "");
}

// Day and month are both below 13, so a swapped order yields another valid date and would show
// only in the text: 05/03 instead of 03/05.
TEST_F(Formats, ShortDateFollowsRegionalOrder) {
  const QDateTime d(QDate(2024, 3, 5), QTime(0, 0));
  State().MonthFirstDates = false;
  EXPECT_EQ(S(FormatDate(d, "Short Date")), "05/03/2024");
  EXPECT_EQ(S(FormatDate(d, "")), "05/03/2024");
}

// A date box set to a date pattern shows each date as the program's own
// formatter writes it, under both regional orders.
TEST_F(Formats, QtDatePatternShowsDatesAsFormatDateDoes) {
  // One- and two-digit days and months are mixed so that padding differences show: d/m/yyyy gives
  // 5/3/2024 but 31/12/1999.
  const QDate days[] = {QDate(2024, 3, 5), QDate(1999, 12, 31), QDate(2026, 11, 7)};
  for (bool monthFirst : {true, false}) {
    State().MonthFirstDates = monthFirst;
    for (const char* pattern :
         {"DD/MM/YYYY", "MM/DD/YYYY", "d/m/yyyy", "YYYY-MM-DD", "dd-mmm-yy", "dd.mm.yyyy", "Short Date", ""}) {
      for (const QDate& day : days) {
        // The C locale keeps month names English on every machine, which "dd-mmm-yy" needs to
        // match. The pattern is converted again inside the loop because "Short Date" depends on
        // the flag set above.
        EXPECT_EQ(S(QLocale::c().toString(day, QtDatePattern(pattern))),
                  S(FormatDate(QDateTime(day, QTime(0, 0)), pattern)))
            << pattern << " month first " << monthFirst;
      }
    }
  }
  // Qt reads MM as months and mm as minutes, and knows days and years only in small letters, so
  // the conversion has to settle the case of each part.
  EXPECT_EQ(S(QtDatePattern("DD/MM/YYYY")), "dd/MM/yyyy");
}

// Value and pattern decide together. Text is first tried as a number or a date, and only text that
// reads as neither comes back unchanged.
TEST_F(Formats, FormatChoosesByValueKind) {
  // numbers, dates, numeric text, date text and other text
  EXPECT_EQ(S(Format(QVariant(1234.5), "#,##0.00")), "1,234.50");
  EXPECT_EQ(S(Format(QVariant(7), "00#")), "007");
  EXPECT_EQ(S(Format(QVariant(QDate(2023, 3, 4)), "DD/MM/YYYY")), "04/03/2023");
  EXPECT_EQ(S(Format(QVariant(QDateTime(QDate(2023, 3, 4), QTime(14, 5))), "hh:mm AM/PM")), "02:05 PM");
  EXPECT_EQ(S(Format(QVariant(QString("12.5")), "0.00")), "12.50");
  // Numeric text may carry outer blanks and thousands separators; both go before the pattern is
  // applied.
  EXPECT_EQ(S(Format(QVariant(QString(" 1,234.5 ")), "#,##0.00")), "1,234.50");
  // The text is read month first here. A day-first reading would make it 3 April and give 202304.
  EXPECT_EQ(S(Format(QVariant(QString("03/04/2023")), "YYYYMM")), "202303");
  EXPECT_EQ(S(Format(QVariant(QString("03/04/2023")), "MMM YYYY")), "Mar 2023");
  EXPECT_EQ(S(Format(QVariant(QString("2023-03-04")), "MM/DD/YYYY")), "03/04/2023");
  EXPECT_EQ(S(Format(QVariant(QString("ABC")), "0.00")), "ABC");
  EXPECT_EQ(S(Format(QVariant(QString("ABC")), "MM/DD/YYYY")), "ABC");
  EXPECT_EQ(S(Format(QVariant(QString("  text ")), "")), "  text ");
  EXPECT_EQ(S(Format(QVariant(), "0.00")), "");
  // a number under a date pattern is a date serial, and the reverse
  EXPECT_EQ(S(Format(QVariant(45352), "MM/DD/YYYY")), "03/01/2024");
  EXPECT_EQ(S(Format(QVariant(QDate(2024, 3, 1)), "0")), "45352");
  // True counts as -1, as in Visual Basic, and not as the 1 of C++.
  EXPECT_EQ(S(Format(QVariant(true), "0")), "-1");
}

// Val reads the longest number at the start of the text and ignores the rest, giving 0 where there
// is none. Blanks are skipped even between digits, so " 1 2 3" is 123, but a comma ends the number
// and "1,234" is 1. An exponent without digits is dropped: "1e+" is 1.
TEST_F(Formats, Val) {
  // D works as an exponent letter like E, so "2D3" is 2000. &H and &O start hexadecimal and octal
  // numbers, and a closing & is accepted: &H00FFFFFF& is 16777215.
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"12abc", 12},
      {"abc", 0},
      {" -3.5e2x", -350},
      {"", 0},
      {"   ", 0},
      {" 1 2 3", 123},
      {"1,234", 1},
      {".5", 0.5},
      {"-.25", -0.25},
      {"+7", 7},
      {"1.2.3", 1.2},
      {"2D3", 2000},
      {"1e", 1},
      {"1e+", 1},
      {"-", 0},
      {"&HFF", 255},
      {"&H00FFFFFF&", 16777215},
      {"&O17", 15},
      {"\t42\n", 42},
      {"0.0##", 0},
      {"3 pcs", 3},
      {"$5", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
}

// The plain-decimal reading gives what Val gives, and refuses every text
// that is not digits with at most one point.
TEST_F(Formats, ValOfPlainDecimalIsValOnPlainTextsOnly) {
  for (const char* plain : {"0", "5", "007", "1.", "2.5", "0.125", "123456789012345678901234567890",
                            "9.99999999999999999", "1.7976931348623157", "0.1000000000000000055511151231257827"}) {
    const std::optional<double> v = ValOfPlainDecimal(plain);
    // Stops the test here when there is no value, since the next line dereferences it.
    ASSERT_TRUE(v.has_value()) << plain;
    // Compared exactly, not with the small tolerance of EXPECT_DOUBLE_EQ: both readers have to
    // round the long digit strings to the same double.
    EXPECT_EQ(*v, Val(QString::fromLatin1(plain))) << plain;
  }
  // As Val: a number beyond a double's range reads 0.
  const std::string huge = "1" + std::string(400, '0');
  // About 1e400 is past the largest double, near 1.8e308. The text still counts as plain, so the
  // result holds 0 and is not empty.
  EXPECT_EQ(ValOfPlainDecimal(huge), 0.0);
  EXPECT_EQ(Val(QString::fromStdString(huge)), 0.0);
  // An empty result means "not plain", not "not a number": Val reads .5, -3 and &H10 well enough.
  // A caller has to keep the two apart.
  for (const char* other : {"", " 5", "5 ", "1 2", ".5", "-3", "+4", "1.2.3", "1e2", "2D3", "&H10", "12abc", "1,5",
                            "abc", "\xef\xbc\x95"}) {
    EXPECT_FALSE(ValOfPlainDecimal(other).has_value()) << other;
  }
}

// Unlike Val, both functions judge the whole text: "12abc" is not numeric and reads back as 0,
// where Val gives 12.
TEST_F(Formats, IsNumericAndNumberFromDisplay) {
  for (const char* yes : {"1", " 12.5 ", "-3", "+.5", "1,234.50", "1e5", "2.5E-3", "&HFF", "5."})
    EXPECT_TRUE(IsNumeric(yes)) << yes;
  // Outer blanks are allowed but inner ones are not, and a comma may not come first. "$5" is
  // refused here although NumberFromDisplay accepts a dollar sign.
  for (const char* no : {"", " ", ".", "-", "abc", "12abc", "1.2.3", "$5", "1e", ",5", "1 2"})
    EXPECT_FALSE(IsNumeric(no)) << no;

  EXPECT_DOUBLE_EQ(NumberFromDisplay("1,234.50"), 1234.5);
  EXPECT_DOUBLE_EQ(NumberFromDisplay("$1,234.50"), 1234.5);
  // The percent sign is dropped without dividing by 100. A 0.8 shown as 80% therefore reads back
  // as 80, and the caller has to scale it.
  EXPECT_DOUBLE_EQ(NumberFromDisplay(" 80% "), 80);
  // Brackets mean a negative amount, the form the Currency format writes.
  EXPECT_DOUBLE_EQ(NumberFromDisplay("(1.00)"), -1);
  EXPECT_DOUBLE_EQ(NumberFromDisplay("-1,234.5"), -1234.5);
  EXPECT_DOUBLE_EQ(NumberFromDisplay(""), 0);
  EXPECT_DOUBLE_EQ(NumberFromDisplay("abc"), 0);
  EXPECT_DOUBLE_EQ(NumberFromDisplay("12abc"), 0);
  // what the program formats, it reads back
  for (double v : {0.0, 1234567.89, -0.5, 42.125})
    EXPECT_DOUBLE_EQ(NumberFromDisplay(FormatNumber(v, "#,###,##0.0##")), v);
}

// Stored dates are month-first text. Reading accepts missing leading zeros and outer blanks;
// writing always pads to two digits.
TEST_F(Formats, StoredDates) {
  EXPECT_EQ(ParseStoredDate("03/04/2023"), QDate(2023, 3, 4));
  EXPECT_EQ(ParseStoredDate("3/4/2023"), QDate(2023, 3, 4));
  EXPECT_EQ(ParseStoredDate(" 12/31/1999 "), QDate(1999, 12, 31));
  EXPECT_EQ(ParseStoredDate("02/29/2024"), QDate(2024, 2, 29));
  EXPECT_FALSE(ParseStoredDate("02/29/2023"));
  // A month of 13 is refused, not taken as a day: the loose parser may swap the parts, but stored
  // text has one fixed order.
  EXPECT_FALSE(ParseStoredDate("13/01/2023"));
  EXPECT_FALSE(ParseStoredDate(""));
  EXPECT_FALSE(ParseStoredDate("N/A"));
  // Text with a time after the date is refused as a whole, not cut down to its date.
  EXPECT_FALSE(ParseStoredDate("03/04/2023 10:00"));
  EXPECT_EQ(S(ToStoredDate(QDate(2023, 3, 4))), "03/04/2023");
  EXPECT_EQ(S(ToStoredDate(QDate())), "");
}

// Stored text has to stay month first whatever the display order is, or dates saved under one
// setting would be misread under the other. For 2 November a swapped order would give 02/11/2024,
// which still looks valid.
TEST_F(Formats, TodayStoredUnderBothRegionalOrders) {
  for (bool monthFirst : {true, false}) {
    State().MonthFirstDates = monthFirst;
    // The last second of the day must not round up to 2 March.
    SetClock(QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59)));
    EXPECT_EQ(S(TodayStored()), "03/01/2024") << monthFirst;
    SetClock(QDateTime(QDate(2023, 12, 25), QTime(0, 0)));
    EXPECT_EQ(S(TodayStored()), "12/25/2023") << monthFirst;
    SetClock(QDateTime(QDate(2024, 11, 2), QTime(8, 0)));
    EXPECT_EQ(S(TodayStored()), "11/02/2024") << monthFirst;
  }
}

// The flag has no say in reading stored text or in an explicit pattern, so 03/04/2023 is 4 March
// in both rounds.
TEST_F(Formats, StoredToDisplay) {
  for (bool monthFirst : {true, false}) {
    State().MonthFirstDates = monthFirst;
    EXPECT_EQ(S(StoredToDisplay("03/04/2023", "DD/MM/YYYY")), "04/03/2023");
    EXPECT_EQ(S(StoredToDisplay("03/04/2023", "MM/DD/YYYY")), "03/04/2023");
    EXPECT_EQ(S(StoredToDisplay("3/4/2023", "DD-MMM-YYYY")), "04-Mar-2023");
    EXPECT_EQ(S(StoredToDisplay("   ", "DD/MM/YYYY")), "");
    // Text that is no date is shown trimmed, so a remark kept in a date field stays visible.
    EXPECT_EQ(S(StoredToDisplay(" pending ", "DD/MM/YYYY")), "pending");
  }
  // Without a pattern argument the preferred format applies first; once it is cleared, the
  // regional order decides.
  State().PreferredDateFormat = "DD/MM/YYYY";
  EXPECT_EQ(S(StoredToDisplay("12/25/2023")), "25/12/2023");
  State().PreferredDateFormat.clear();
  State().MonthFirstDates = true;
  EXPECT_EQ(S(StoredToDisplay("12/25/2023")), "12/25/2023");
  State().MonthFirstDates = false;
  EXPECT_EQ(S(StoredToDisplay("12/25/2023")), "25/12/2023");
}

// The pattern alone fixes the order of the parts. With separators a part may have one digit, so
// "4/3/2023" fits DD/MM/YYYY, but "2023030" fails under YYYYMMDD because nothing else marks where
// a part ends.
TEST_F(Formats, ParseDateInFormat) {
  EXPECT_EQ(ParseDateInFormat("04/03/2023", "DD/MM/YYYY"), QDate(2023, 3, 4));
  EXPECT_EQ(ParseDateInFormat("4/3/2023", "DD/MM/YYYY"), QDate(2023, 3, 4));
  EXPECT_EQ(ParseDateInFormat("03-04-2023", "MM-DD-YYYY"), QDate(2023, 3, 4));
  EXPECT_EQ(ParseDateInFormat("20230304", "YYYYMMDD"), QDate(2023, 3, 4));
  EXPECT_EQ(ParseDateInFormat("04-Mar-2023", "DD-MMM-YYYY"), QDate(2023, 3, 4));
  // A pattern without a day gives the first of the month.
  EXPECT_EQ(ParseDateInFormat("March 2023", "MMMM YYYY"), QDate(2023, 3, 1));
  EXPECT_EQ(ParseDateInFormat("04/03/23", "DD/MM/YY"), QDate(2023, 3, 4));
  EXPECT_EQ(ParseDateInFormat("04/03/45", "DD/MM/YY"), QDate(1945, 3, 4));
  EXPECT_FALSE(ParseDateInFormat("13/13/2023", "DD/MM/YYYY"));
  EXPECT_FALSE(ParseDateInFormat("04/03", "DD/MM/YYYY"));
  EXPECT_FALSE(ParseDateInFormat("2023030", "YYYYMMDD"));
  // Leftover text after the last part makes the whole reading fail.
  EXPECT_FALSE(ParseDateInFormat("04/03/2023x", "DD/MM/YYYY"));
}

TEST_F(Formats, ParseLooseDateTime) {
  auto at = [](int y, int m, int d, QTime t = QTime(0, 0)) { return QDateTime(QDate(y, m, d), t); };

  EXPECT_EQ(ParseLooseDateTime("2024-03-01"), at(2024, 3, 1));
  EXPECT_EQ(ParseLooseDateTime("2024-03-01T14:30:00"), at(2024, 3, 1, QTime(14, 30)));
  EXPECT_EQ(ParseLooseDateTime("03/04/2023"), at(2023, 3, 4));
  EXPECT_EQ(ParseLooseDateTime("13/04/2023"), at(2023, 4, 13));  // no 13th month: day first
  EXPECT_EQ(ParseLooseDateTime("3/4/23"), at(2023, 3, 4));
  // Two-digit years change century between 29 and 30: 30 is 1930 and 29 is 2029.
  EXPECT_EQ(ParseLooseDateTime("3/4/30"), at(1930, 3, 4));
  EXPECT_EQ(ParseLooseDateTime("3/4/29"), at(2029, 3, 4));
  EXPECT_EQ(ParseLooseDateTime("03/04/2023 10:15:30 PM"), at(2023, 3, 4, QTime(22, 15, 30)));
  EXPECT_EQ(ParseLooseDateTime("03/04/2023 12:05 AM"), at(2023, 3, 4, QTime(0, 5)));
  EXPECT_EQ(ParseLooseDateTime("Mar 4, 2023"), at(2023, 3, 4));
  EXPECT_EQ(ParseLooseDateTime("4 March 2023"), at(2023, 3, 4));
  EXPECT_EQ(ParseLooseDateTime("04-Mar-23"), at(2023, 3, 4));
  EXPECT_EQ(ParseLooseDateTime("Saturday, March 4, 2023"), at(2023, 3, 4));
  EXPECT_EQ(ParseLooseDateTime("March 2023"), at(2023, 3, 1));
  EXPECT_EQ(ParseLooseDateTime("3/4"), at(2024, 3, 4));  // the clock's year
  // A time alone falls on day 0 of the date serials, so its serial is just the fraction of the
  // day: 10:30 is 0.4375.
  EXPECT_EQ(ParseLooseDateTime("10:30"), QDateTime(QDate(1899, 12, 30), QTime(10, 30)));
  EXPECT_EQ(ParseLooseDateTime("01.03.2024"), at(2024, 1, 3));

  // Bare numbers such as 1.5 or 45352 must not pass for dates. A month name needs a year, and
  // 13:00 contradicts its PM marker.
  for (const char* no : {"", "abc", "12abc", "1.5", "45352", "2024", "02/30/2024", "March", "25:00",
                         "3/4/2023 13:00 PM", "1/2/3/4", "N/A"})
    EXPECT_FALSE(ParseLooseDateTime(no)) << no;

  // The flag settles only the order of numeric day and month; a text that starts with the year
  // reads the same under both settings.
  State().MonthFirstDates = false;
  EXPECT_EQ(ParseLooseDateTime("03/04/2023"), at(2023, 4, 3));
  EXPECT_EQ(ParseLooseDateTime("03/13/2023"), at(2023, 3, 13));  // no 13th month: month first
  EXPECT_EQ(ParseLooseDateTime("2023-03-04"), at(2023, 3, 4));
}

// A serial counts days from 30 December 1899, with the time as a fraction of a day: 18:00 adds
// 0.75.
TEST_F(Formats, DateSerials) {
  EXPECT_DOUBLE_EQ(ToDateSerial(QDate(1899, 12, 30)), 0);
  EXPECT_DOUBLE_EQ(ToDateSerial(QDate(1899, 12, 31)), 1);
  EXPECT_DOUBLE_EQ(ToDateSerial(QDate(1900, 1, 1)), 2);
  EXPECT_DOUBLE_EQ(ToDateSerial(QDate(2024, 3, 1)), 45352);
  EXPECT_DOUBLE_EQ(ToDateSerial(QDateTime(QDate(2024, 3, 1), QTime(18, 0))), 45352.75);
  // before the base day the time still counts away from zero
  EXPECT_DOUBLE_EQ(ToDateSerial(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
  // Plain addition would put -1.25 at 18:00 on 28 December. Instead the whole part picks the day,
  // 29 December, and the size of the fraction the time, 6:00. So -0.5 is noon on day 0.
  EXPECT_EQ(FromDateSerial(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
  EXPECT_EQ(FromDateSerial(-0.5), QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
  EXPECT_EQ(FromDateSerial(0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
  EXPECT_EQ(FromDateSerial(45352.5), QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
  // NaN and serials beyond the date range give an invalid QDateTime, which callers have to test
  // for.
  EXPECT_FALSE(FromDateSerial(std::nan("")).isValid());
  EXPECT_FALSE(FromDateSerial(1e12).isValid());

  // The round trip has to be exact to the second on day 0, before it and at the end of the year
  // 9999, where the large day count leaves the fewest bits for the time.
  for (const QDateTime& dt :
       {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
        QDateTime(QDate(2024, 3, 1), QTime(13, 14, 15)), QDateTime(QDate(1850, 6, 15), QTime(20, 30, 45)),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))})
    EXPECT_EQ(FromDateSerial(ToDateSerial(dt)), dt) << dt.toString(Qt::ISODate).toStdString();
  // serials from arithmetic land on the nearest millisecond
  EXPECT_EQ(FromDateSerial(45352.0 + 1.0 / 3 * 3 - 1), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
}

// Each apostrophe becomes one backtick, so the length stays the same. Only TrimmedToStored removes
// outer blanks.
TEST_F(Formats, TypedToStored) {
  EXPECT_EQ(S(TypedToStored("O'Brien's")), "O`Brien`s");
  EXPECT_EQ(S(TypedToStored("plain")), "plain");
  EXPECT_EQ(S(TypedToStored("")), "");
  // A box's text keeps its inner blanks and loses the outer ones.
  EXPECT_EQ(S(TrimmedToStored("  O'Neil  Supply ")), "O`Neil  Supply");
  EXPECT_EQ(S(TypedToStored(" x ")), " x ");
}

}  // namespace
