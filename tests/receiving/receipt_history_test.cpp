// Reading receipt histories back: the stamp's date and the quantity of each
// line as receiving writes them, on hosts of either day order and either
// decimal mark.

#include <gtest/gtest.h>

#include <QLocale>

#include "common/process_state.h"
#include "receiving/receipts.h"
#include "support/test_scope.h"

namespace veltrane::test {
namespace {

class ReceiptHistory : public ScopedTest {
 protected:
  void Host(const char* dateFormat, bool monthFirst, char decimal) {
    State().PreferredDateFormat = dateFormat;
    State().MonthFirstDates = monthFirst;
    State().DecimalSeparator = QLatin1Char(decimal);
  }
};

TEST_F(ReceiptHistory, EachLineGivesItsDateAndQuantity) {
  struct Case {
    const char* line;
    const char* dateFormat;
    bool monthFirst;
    char decimal;
    QDate date;  // invalid: the stamp reads as no date
    bool hasQuantity;
    const char* quantityText;
    double quantity;
  };
  const QDate pi(2024, 3, 14);
  const Case cases[] = {
      {"03/14/2024 02:05:09 PM - DANA REYES received QTY. 2.0", "MM/DD/YYYY", true, '.', pi, true, "2.0", 2},
      // The quantity ends at the blank before the packing list.
      {"03/14/2024 02:05:09 PM - DANA REYES received QTY. 1,234.5 (PL #PK-77)", "MM/DD/YYYY", true, '.', pi, true,
       "1,234.5", 1234.5},
      {"14/03/2024 09:00:00 AM - PAT LEE received QTY. 0.125", "DD/MM/YYYY", false, '.', pi, true, "0.125", 0.125},
      // The form receiving writes wins on a decimal-comma host too.
      {"14/03/2024 09:00:00 AM - PAT LEE received QTY. 1,234.5", "DD/MM/YYYY", false, ',', pi, true, "1,234.5", 1234.5},
      {"14/03/2024 09:00:00 AM - PAT LEE received QTY. 1.234", "DD/MM/YYYY", false, ',', pi, true, "1.234", 1.234},
      // Text receiving never writes: a decimal comma where the host writes one.
      {"14/03/2024 09:00:00 AM - PAT LEE received QTY. 2,5", "DD/MM/YYYY", false, ',', pi, true, "2,5", 2.5},
      {"14/03/2024 09:00:00 AM - PAT LEE received QTY. 1.234,5", "DD/MM/YYYY", false, ',', pi, true, "1.234,5", 1234.5},
      {"03/14/2024 09:00:00 AM - PAT LEE received QTY. 2,5", "MM/DD/YYYY", true, '.', pi, true, "2,5", 25},
      {"03/14/2024 09:00:00 AM - PAT LEE received QTY. -2.0", "MM/DD/YYYY", true, '.', pi, true, "-2.0", -2},
      // No number: nothing, never a failure.
      {"03/14/2024 09:00:00 AM - PAT LEE received QTY. ", "MM/DD/YYYY", true, '.', pi, true, "", 0},
      {"03/14/2024 09:00:00 AM - PAT LEE received QTY. abc", "MM/DD/YYYY", true, '.', pi, true, "abc", 0},
      {"03/14/2024 09:00:00 AM - a note", "MM/DD/YYYY", true, '.', pi, false, "", 0},
      // An overridden receipt date, typed without leading zeros or without seconds.
      {"3/14/2024 9:00 AM - PAT LEE received QTY. 4.0", "MM/DD/YYYY", true, '.', pi, true, "4.0", 4},
      // Written month first, read on a day-first host: only one order is a date.
      {"03/14/2024 09:00:00 AM - PAT LEE received QTY. 1.0", "DD/MM/YYYY", false, '.', pi, true, "1.0", 1},
      {"2024-03-14 09:00:00 AM - PAT LEE received QTY. 1.0", "YYYY-MM-DD", true, '.', pi, true, "1.0", 1},
      {"14-Mar-2024 09:00:00 AM - PAT LEE received QTY. 1.0", "DD-MMM-YYYY", false, '.', pi, true, "1.0", 1},
      // Ambiguous days follow the form receiving writes.
      {"03/04/2024 09:00:00 AM - PAT LEE received QTY. 1.0", "DD/MM/YYYY", true, '.', QDate(2024, 4, 3), true, "1.0",
       1},
      {"no date here - PAT LEE received QTY. 1.0", "MM/DD/YYYY", true, '.', QDate(), true, "1.0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Host(c.dateFormat, c.monthFirst, c.decimal);
    const ReceiptEntry e = ParseReceiptLine(c.line);
    EXPECT_EQ(e.date.value_or(QDate()), c.date);
    EXPECT_EQ(e.hasQuantity, c.hasQuantity);
    EXPECT_EQ(e.quantityText, c.quantityText);
    EXPECT_DOUBLE_EQ(e.quantity, c.quantity);
  }
}

TEST_F(ReceiptHistory, EveryLineOfAHistoryIsReadOnItsOwn) {
  Host("MM/DD/YYYY", true, '.');
  const QString history =
      "03/13/2024 09:00:00 AM - BARTHOLOMEW MAXIMILIAN WORTHINGTON received QTY. 1,000.0 (PL #A-1)\r\n"
      "03/14/2024 10:15:00 AM - LEE received QTY. 2.5\r\n"
      "03/14/2024 03:30:00 PM - DANA REYES received QTY. 12.0 (PL #B 7)";
  const std::vector<ReceiptEntry> entries = ParseReceiptHistory(history);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].date, QDate(2024, 3, 13));
  EXPECT_DOUBLE_EQ(entries[0].quantity, 1000);
  EXPECT_EQ(entries[1].stamp, "03/14/2024 10:15:00 AM");
  EXPECT_DOUBLE_EQ(entries[1].quantity, 2.5);
  EXPECT_EQ(entries[2].date, QDate(2024, 3, 14));
  EXPECT_DOUBLE_EQ(entries[2].quantity, 12);
  EXPECT_TRUE(ParseReceiptHistory("").empty());
  EXPECT_EQ(ParseReceiptHistory("\r\n03/14/2024 10:15:00 AM - LEE received QTY. 1.0\r\n").size(), 1u);
}

// What receiving writes reads back as written, whatever the host writes
// numbers and dates with.
TEST_F(ReceiptHistory, WhatReceivingWritesReadsBack) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QDate day(2024, 3, 4);
  for (const char* format : {"MM/DD/YYYY", "DD/MM/YYYY", "YYYY-MM-DD"}) {
    for (const char decimal : {'.', ','}) {
      Host(format, QString(format).startsWith('M'), decimal);
      for (const double qty : {2.0, 0.125, 1234.5, 1000000.0, -3.0}) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(format).arg(decimal).arg(qty).toStdString());
        const QString stamp = ReceiptDateText(day) + " 02:05:09 PM";
        const ReceiptEntry e = ParseReceiptLine(ReceiptLineText(stamp, "PAT LEE", qty, "PK 9"));
        EXPECT_EQ(e.date, day);
        EXPECT_EQ(e.stamp, stamp);
        EXPECT_DOUBLE_EQ(e.quantity, qty);
      }
    }
  }
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace veltrane::test
