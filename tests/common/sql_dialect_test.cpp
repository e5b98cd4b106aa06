/*
 * Checks the translation of Access SQL to SQLite in two ways: one test compares the rewritten text
 * itself, the others run the rewritten statements and compare the rows. The fixture gives each
 * test a new in-memory database with the Access functions registered, the same six rows and a
 * clock that stands still. A statement passes through AccessSql, then SQLite, and its whole result
 * is flattened to one string, so a test is mostly a table of statement and expected string.
 * Statements in one table share the database and run in order, so a delete is seen by those after
 * it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QStringList>

#include "common/clock.h"
#include "common/process_state.h"
#include "common/sql_dialect.h"
#include "support/test_scope.h"

using namespace veltrane;

namespace {

// One row of a test table. Because the result is flat text, no rows at all and one row holding a
// single empty text both read as "".
struct Case {
  const char* access;    // the statement as Access would be given it
  const char* expected;  // rows joined by "|", columns by ",", Null as NULL
};

class SqlDialect : public test::ScopedTest {
 protected:
  // The functions must be registered on this connection before a test statement is prepared, as
  // SQLite looks up function names when it compiles a statement.
  void SetUp() override {
    // Now and Date are expected as exact values: 03/15/2024 10:30 is serial 45366 plus 10.5 / 24,
    // so 45366.4375.
    SetClock(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    RegisterAccessFunctions(db_);
    // All columns but Id are text, dates and quantities included, so conversions such as CDbl and
    // CDate have real work to do. NOCASE on the columns is what lets 'ACME' find 'Acme'.
    Exec(
        "CREATE TABLE Items (Id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASE, "
        "Supplier TEXT COLLATE NOCASE, Qty TEXT COLLATE NOCASE, Cpu TEXT COLLATE NOCASE, "
        "CreatedOn TEXT COLLATE NOCASE, ClosedOn TEXT COLLATE NOCASE)");
    // Ids run from 1 to 6 in this order, and the tests pick rows by them. Row 4 has a Null
    // supplier but empty text for Qty and ClosedOn, while ClosedOn is Null in rows 1 and 5, so
    // Null and empty can be told apart. The '*', '#' and '&' in the texts are there for patterns
    // to match, and '1,234.5' needs its thousands separator understood. A changed or added row
    // shifts expected results in many tables.
    Exec(
        "INSERT INTO Items (Name, Supplier, Qty, Cpu, CreatedOn, ClosedOn) VALUES "
        "('apple', 'Acme', '2', '1.50', '01/31/2024', NULL),"
        "('Banana', 'acme', '10', '0.25', '02/29/2024', '03/01/2024'),"
        "('cherry', 'Zenith', '1,234.5', '2', '12/31/2023', '01/05/2024'),"
        "('Apricot*', NULL, '', '3', '03/15/2024', ''),"
        "('A1B', 'Bolt & Nut', '5', '', '03/14/2024', NULL),"
        "('c#', 'Zenith', '1', '4', '02/01/2024', '02/15/2024')");
  }

  void TearDown() override {
    // SQLite refuses to close a connection that still has an unfinalized statement, which is why
    // Run finalizes what it prepared.
    sqlite3_close(db_);
    ScopedTest::TearDown();
  }

  void Exec(const char* sql) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  }

  // Rewrites and runs one Access statement. On failure returns "ERROR: " and
  // SQLite's message.
  QString Run(const QString& access) {
    // The bytes need a variable of their own, as the pointer handed to SQLite is only good while
    // they live.
    const QByteArray sql = AccessSql(access).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // When preparing fails SQLite leaves stmt null, so this early return has nothing to finalize.
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
      return "ERROR: " + QString::fromUtf8(sqlite3_errmsg(db_));
    QStringList rows;
    int rc;
    // Errors raised inside a function, such as a text that is no number, come up while stepping,
    // so both the prepare and the last step code have to be checked.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      QStringList cols;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        // Null is found by its type because its text would be a null pointer and turn into an
        // empty string. "none,,-1" shows the difference: the middle column is empty text, not
        // Null.
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL)
          cols << "NULL";
        else
          cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
      }
      rows << cols.join(',');
    }
    QString result = rows.join('|');
    // An error part way through replaces the rows already read, so a case can't pass on partial
    // output.
    if (rc != SQLITE_DONE) result = "ERROR: " + QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
    return result;
  }

  void RunTable(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // EXPECT lets the rest of the table run after a mismatch. The expected text is decoded as
      // UTF-8 because one case yields the euro sign.
      EXPECT_EQ(Run(c.access), QString::fromUtf8(c.expected))
          << c.access << "\n  ran as: " << AccessSql(c.access).toStdString();
    }
  }

  sqlite3* db_ = nullptr;
};

TEST_F(SqlDialect, RewritesTheAccessSyntax) {
  // Only text is compared here, so T and the other tables need not exist. True is -1 in Access but
  // 1 for a SQLite comparison, hence tests against True become "<> 0", while a plain "g = -1"
  // stays. TOP with an ORDER BY limits to the number of rows whose rank is within the count, which
  // keeps ties; without an order it is a plain LIMIT. "+" between columns may join texts and goes
  // to ACCESSPLUS, but 1 + 2 is left alone.
  const std::pair<const char*, const char*> cases[] = {
      // Text inside literals is left alone; "..." literals become '...'.
      {"SELECT 'R&D * 2 #1/1/2024# [x] True' FROM T", "SELECT 'R&D * 2 #1/1/2024# [x] True' FROM T"},
      {"SELECT \"say \"\"hi\"\", it's\" FROM T", "SELECT 'say \"hi\", it''s' FROM T"},
      {"SELECT [Item Name], h.[Total Cost] AS [TOTAL] FROM [My Table] h",
       "SELECT \"Item Name\", h.\"Total Cost\" AS \"TOTAL\" FROM \"My Table\" h"},
      {"SELECT a & b FROM T", "SELECT ACCESSCONCAT(a, b) FROM T"},
      {"SELECT TOP 20 h.ItemType as CT FROM Header h order by count(h.itemtype) DESC;",
       "SELECT h.ItemType as CT FROM Header h order by count(h.itemtype) DESC LIMIT (SELECT count(*) FROM (SELECT "
       "RANK() OVER (ORDER BY count(h.itemtype) DESC) AS vtop_rank FROM Header h) WHERE vtop_rank <= 20);"},
      {"SELECT TOP 3 a FROM T", "SELECT a FROM T LIMIT 3"},
      {"SELECT a + b, 1 + 2, +a FROM T", "SELECT ACCESSPLUS(a, b), 1 + 2, +a FROM T"},
      {"SELECT x FROM T WHERE (a > 1) = True AND b <> True", "SELECT x FROM T WHERE (((a > 1)) <> 0) AND ((b) = 0)"},
      {"SELECT h.ItemNumber FROM qryLink ORDER BY h.itemnumber",
       "SELECT \"h.ItemNumber\" FROM qryLink ORDER BY \"h.itemnumber\""},
      {"Delete * from Reports where RepTitle = 'A'", "Delete from Reports where RepTitle = 'A'"},
      {"DELETE Reports.* FROM Reports", "DELETE FROM Reports"},
      {"SELECT DISTINCTROW a FROM T", "SELECT a FROM T"},
      {"SELECT x FROM T WHERE d >= #1/31/2024# AND f = True", "SELECT x FROM T WHERE d >= 45322.0 AND ((f) <> 0)"},
      {"SELECT x FROM T WHERE f = False OR g = -1", "SELECT x FROM T WHERE ((f) = 0) OR g = -1"},
      {"SELECT left(d.RecvHist, 5), IsNull(x), Right$(y, 2) FROM Details d",
       "SELECT \"left\"(d.RecvHist, 5), \"IsNull\"(x), \"Right\"(y, 2) FROM Details d"},
      {"SELECT DATEDIFF('d', NOW, x) FROM T", "SELECT DATEDIFF('d', NOW(), x) FROM T"},
      {"SELECT x FROM T WHERE n LIKE 'a*'", "SELECT x FROM T WHERE n LIKE 'a*'"},
  };
  for (const auto& [access, sqlite] : cases) EXPECT_EQ(AccessSql(access), QString(sqlite)) << access;
}

TEST_F(SqlDialect, TextComparisonAndOrderIgnoreCaseOnColumns) {
  RunTable({
      {"SELECT Name FROM Items WHERE Supplier = 'ACME' ORDER BY Id", "apple|Banana"},
      {"SELECT Name FROM Items WHERE Id <= 3 ORDER BY Name DESC", "cherry|Banana|apple"},
      {"SELECT Name FROM Items ORDER BY Name", "A1B|apple|Apricot*|Banana|c#|cherry"},
      // DISTINCTROW keeps every row of a single table.
      {"SELECT DISTINCTROW Supplier FROM Items WHERE Id <= 2 ORDER BY Id", "Acme|acme"},
  });
}

TEST_F(SqlDialect, LikeUsesAccessWildcardsAndIgnoresCase) {
  // The rewrite leaves LIKE patterns as they are, so the wildcards are resolved while the
  // statement runs. '#' stands for one digit, and a wildcard in brackets for itself: 'A#B' finds
  // A1B, 'c[#]' finds c#.
  RunTable({
      {"SELECT Name FROM Items WHERE Name Like 'a*' ORDER BY Id", "apple|Apricot*|A1B"},
      {"SELECT Name FROM Items WHERE Name Like '?PPLE'", "apple"},
      {"SELECT Name FROM Items WHERE Name Like 'A#B'", "A1B"},
      {"SELECT Name FROM Items WHERE Name Like 'c[#]'", "c#"},
      {"SELECT Name FROM Items WHERE Name Like '[b-c]*' ORDER BY Id", "Banana|cherry|c#"},
      {"SELECT Name FROM Items WHERE Name Like '[!a-b]*' ORDER BY Id", "cherry|c#"},
      {"SELECT Name FROM Items WHERE Name Like '*[*]'", "Apricot*"},
      {"SELECT Name FROM Items WHERE Name Not Like '*a*' ORDER BY Id", "cherry|c#"},
      {"SELECT Name FROM Items WHERE Name Like \"b*\"", "Banana"},
      {"SELECT Name FROM Items WHERE Supplier Like '*' & ' & ' & '*'", "A1B"},
      // The program's own SQLite patterns keep working.
      {"SELECT Name FROM Items WHERE Name LIKE 'ban%'", "Banana"},
      {"SELECT Name FROM Items WHERE Name LIKE '_pple'", "apple"},
      {"SELECT 'a*b' LIKE 'a\\*b' ESCAPE '\\', 'axb' LIKE 'a\\*b' ESCAPE '\\'", "-1,0"},
      {"SELECT Supplier Like 'a*' FROM Items WHERE Id = 4", "NULL"},
  });
}

TEST_F(SqlDialect, TopDistinctrowAndDelete) {
  // A percentage rounds up: 40 percent of 6 rows is 2.4, which gives 3. TOP belongs to its own
  // SELECT, so in the UNION it cuts only the first half. The closing count is 4 because the two
  // deletes before it each removed one row; these cases must keep their order.
  RunTable({
      {"SELECT TOP 2 Name FROM Items ORDER BY Name;", "A1B|apple"},
      {"SELECT TOP 50 PERCENT Name FROM Items ORDER BY Id", "apple|Banana|cherry"},
      {"SELECT TOP 40 PERCENT Name FROM Items ORDER BY Id", "apple|Banana|cherry"},
      {"SELECT Name FROM Items WHERE Id IN (SELECT TOP 2 Id FROM Items ORDER BY Id DESC) ORDER BY Id", "A1B|c#"},
      {"SELECT TOP 1 Name FROM Items WHERE Supplier = 'zenith' UNION SELECT Name FROM Items WHERE Id = 1 ORDER BY 1",
       "apple|cherry"},
      {"Delete * from Items where Id = 6", ""},
      {"DELETE Items.* FROM Items WHERE Name = 'A1B'", ""},
      {"SELECT COUNT(*) FROM Items", "4"},
  });
}

TEST_F(SqlDialect, DateLiteralsAreSerials) {
  // A date literal becomes a real number of days, with the time as a fraction: 18:00 adds 0.75.
  // #13/01/2024# can't have month 13, so it is read day first, as January 13 (45304). Between
  // includes both ends, which is why c# from 02/01/2024 is found.
  RunTable({
      {"SELECT #1/31/2024#, typeof(#1/31/2024#)", "45322.0,real"},
      {"SELECT #1/31/2024 18:00:00#, #01/31/24 6:00 PM#, #2024-01-31#", "45322.75,45322.75,45322.0"},
      {"SELECT #13/01/2024#", "45304.0"},
      {"SELECT Name FROM Items WHERE CDate(CreatedOn) >= #2/29/2024# ORDER BY Id", "Banana|Apricot*|A1B"},
      {"SELECT Name FROM Items WHERE CDate(CreatedOn) Between #1/1/2024# And #2/1/2024# ORDER BY Id", "apple|c#"},
      {"SELECT #3/1/2024# - #2/1/2024#", "29.0"},
  });
}

TEST_F(SqlDialect, DateDiffCountsBoundariesAndDateAddClampsMonthEnds) {
  // Most intervals count boundaries crossed, so 10:59 to 11:00 is one hour, but 'w' counts whole
  // weeks: 13 days give 1. 'ww' counts Sundays reached, so Saturday 3/9 to Sunday 3/10 is 1.
  // DateAdd holds a month end back (1/31 plus a month is 02/29), whereas DateSerial rolls over
  // (February 30 is 03/01, month 0 is the December before).
  RunTable({
      {"SELECT DateDiff('m', #1/31/2024#, #2/1/2024#), DateDiff(\"yyyy\", #12/31/2023#, #1/1/2024#)", "1,1"},
      {"SELECT DateDiff('d', '01/31/2024', '03/01/2024'), DateDiff('d', #1/1/2024 23:00#, #1/2/2024 01:00#)", "30,1"},
      {"SELECT DateDiff('w', #3/1/2024#, #3/14/2024#), DateDiff('w', #3/14/2024#, #3/1/2024#)", "1,-1"},
      {"SELECT DateDiff('ww', #3/9/2024#, #3/10/2024#), DateDiff('q', #3/31/2024#, #4/1/2024#)", "1,1"},
      {"SELECT DateDiff('h', #1/1/2024 10:59#, #1/1/2024 11:00#), DateDiff('n', #10:00#, #10:01:59#)", "1,1"},
      {"SELECT DATEDIFF('D', NOW, CDATE(CREATEDON)) FROM Items WHERE Id IN (1, 4) ORDER BY Id", "-44|0"},
      {"SELECT Format(DateAdd('m', 1, #1/31/2024#), 'MM/DD/YYYY')", "02/29/2024"},
      {"SELECT Format(DateAdd('yyyy', 1, #2/29/2024#), 'MM/DD/YYYY')", "02/28/2025"},
      {"SELECT Format(DateAdd('m', -1, '03/31/2024'), 'MM/DD/YYYY')", "02/29/2024"},
      {"SELECT Format(DateAdd('h', 25, #1/31/2024 23:30#), 'MM/DD/YYYY hh:nn')", "02/02/2024 00:30"},
      {"SELECT Format(DateSerial(2024, 2, 30), 'MM/DD/YYYY'), Format(DateSerial(2024, 0, 1), 'MM/DD/YYYY')",
       "03/01/2024,12/01/2023"},
      {"SELECT DatePart('q', #8/1/2024#), DatePart('ww', #1/7/2024#), DatePart('y', #2/1/2024#)", "3,2,32"},
      {"SELECT Weekday(#3/10/2024#), Weekday(#3/10/2024#, 2)", "1,7"},
      {"SELECT Year('03/15/2024'), Month(#3/15/2024#), Day(45366), Hour(#1/1/2024 13:45:10#), "
       "Minute(#1/1/2024 13:45:10#), Second('13:45:10')",
       "2024,3,15,13,45,10"},
      {"SELECT Date(), Now(), DateValue('03/15/2024 10:30'), TimeValue('03/15/2024 10:30')",
       "45366.0,45366.4375,45366.0,0.4375"},
  });
}

TEST_F(SqlDialect, NullHandling) {
  // Row 4 has an empty ClosedOn, so IsNull is false for it and it counts as 'closed'. In the IIf
  // on Qty, working out both branches would fail the statement, since CDbl of empty text is an
  // error.
  RunTable({
      {"SELECT IIf(IsNull(ClosedOn), 'open', 'closed') FROM Items ORDER BY Id",
       "open|closed|closed|closed|open|closed"},
      {"SELECT Nz(ClosedOn, 'none'), Nz(ClosedOn), IsNull(ClosedOn) FROM Items WHERE Id = 1", "none,,-1"},
      {"SELECT Name FROM Items WHERE IsNull(ClosedOn) = False AND ClosedOn <> '' ORDER BY Id", "Banana|cherry|c#"},
      {"SELECT Name FROM Items WHERE ISNULL(CLOSEDON) = TRUE ORDER BY Id", "apple|A1B"},
      // Only the chosen branch of IIf is worked out.
      {"SELECT IIf(Qty = '', 0, CDbl(Qty)) FROM Items WHERE Id IN (3, 4) ORDER BY Id", "1234.5|0"},
      {"SELECT UCase(Null), Mid(Null, 1), Year(Null), DateDiff('d', Null, Now()), CDbl(Null), Format(Null, '0')",
       "NULL,NULL,NULL,NULL,NULL,NULL"},
      // An empty stored date is an unset one: the comparison leaves the row out.
      {"SELECT CDate(''), DateDiff('d', '', #1/1/2024#), Year(' ')", "NULL,NULL,NULL"},
      {"SELECT Name FROM Items WHERE CDate(IIf(IsNull(ClosedOn), '01/01/1900', ClosedOn)) >= #1/1/2024# "
       "ORDER BY Id",
       "Banana|cherry|c#"},
      // & treats Null as empty text; only Null & Null is Null.
      {"SELECT Supplier & ' / ' & Name FROM Items WHERE Id = 4", " / Apricot*"},
      {"SELECT Null & Null", "NULL"},
  });
}

TEST_F(SqlDialect, FormatOfNumbersSerialsAndStoredDates) {
  // Format takes a number as a date serial when the pattern is a date one, and reads stored date
  // text too, so its own output can be formatted again. In the grouped case equal counts are
  // ordered by the month as text, which puts Feb before Mar and Dec before Jan.
  RunTable({
      {"SELECT Format(1234567.891, '#,###,##0.00'), Format(0.5, '0%')", "1,234,567.89,50%"},
      {"SELECT Format(CDbl(Qty) * CDbl(Cpu), '#,###,##0.00') FROM Items WHERE Id = 3", "2,469.00"},
      {"SELECT Format(#1/31/2024#, 'MM/DD/YYYY'), Format(45366, 'mm/dd/yyyy')", "01/31/2024,03/15/2024"},
      {"SELECT Format(CreatedOn, 'MM/DD/YYYY'), Format(CreatedOn, 'MMM YYYY') FROM Items WHERE Id = 2",
       "02/29/2024,Feb 2024"},
      {"SELECT FORMAT(FORMAT(CREATEDON, \"MM/DD/YYYY\"), \"MMM YYYY\") AS [MY], COUNT(*) AS [TOTAL] FROM ITEMS "
       "GROUP BY FORMAT(FORMAT(CREATEDON, \"MM/DD/YYYY\"), \"MMM YYYY\") ORDER BY COUNT(*) DESC, 1",
       "Feb 2024,2|Mar 2024,2|Dec 2023,1|Jan 2024,1"},
      {"SELECT FORMAT((CDBL(QTY) - 3) * CDBL(CPU), '0.00#') FROM ITEMS WHERE ID = 1", "-1.50"},
  });
}

TEST_F(SqlDialect, TextFunctions) {
  // The default comparison differs by function: InStr and StrComp ignore case, Replace does not,
  // so 'aXbx' keeps its X until the last argument is 1. InStr with a start still counts from the
  // beginning of the text: 7, not 3. Str leaves a blank where a minus sign would stand.
  RunTable({
      {"SELECT Mid('abcdef', 2, 3), Mid('abcdef', 4), Mid('abc', 5), Left('abc', 2), Right('abc', 2), "
       "Left(Name, 32767) FROM Items WHERE Id = 1",
       "bcd,def,,ab,bc,apple"},
      {"SELECT InStr('Hello World', 'WORLD'), InStr(5, 'abcabcabc', 'abc'), InStr(1, 'Hello', 'h', 0), "
       "InStr('abc', '')",
       "7,7,0,1"},
      {"SELECT Name FROM Items WHERE InStr(CreatedOn, Format(CDate('3/14/2024'), 'mm/dd/yyyy')) <> 0", "A1B"},
      {"SELECT UCase('abc'), LCase('ABC'), '[' & Trim('  a  ') & ']', '[' & LTrim('  a ') & ']', Len(12.5)",
       "ABC,abc,[a],[a ],4"},
      {"SELECT StrComp('abc', 'ABC'), StrComp('abc', 'ABC', 0), Replace('aXbx', 'x', '-'), "
       "Replace('aXbx', 'x', '-', 1, -1, 1)",
       "0,1,aXb-,a-b-"},
      {"SELECT Chr(65), Asc('a'), Chr(128), '[' & Space(2) & ']', Str(5), CStr(2.50)", "A,97,€,[  ], 5,2.5"},
      {"SELECT 'Item ' & Id & ': ' & Name FROM Items WHERE Id = 2", "Item 2: Banana"},
      {"SELECT CDbl('3') & '', 'n=' & 1 + 2", "3,n=3"},
  });
}

TEST_F(SqlDialect, NumbersAndOperators) {
  RunTable({
      {"SELECT CInt(2.5), CInt(3.5), CLng(-2.5), Round(2.5), Round(0.125, 2), Round(0.375, 2)", "2,4,-2,2.0,0.12,0.38"},
      {"SELECT Int(-2.5), Fix(-2.5), Abs(-2), Sgn(-3), Val('12abc'), Val(' -3.5e2x')", "-3.0,-2.0,2,-1,12.0,-350.0"},
      {"SELECT CDbl('1,234.5'), CDbl(Qty) FROM Items WHERE Id = 2", "1234.5,10.0"},
      {"SELECT 7 Mod 3, 7 \\ 2, -7 \\ 2, 2 ^ 3, 7 / 2, 10 Mod 4 * 2, 2 + 3 & 'x'", "1,3,-3,8.0,3.5,2,5x"},
      {"SELECT SUM(CDBL(QTY) * CDBL(CPU)) FROM ITEMS WHERE ID <= 2", "5.5"},
      {"SELECT Switch(Id = 1, 'one', Id = 2, 'two') FROM Items WHERE Id <= 3 ORDER BY Id", "one|two|NULL"},
      {"SELECT True, False, Not True", "-1,0,0"},
  });
}

// What users' stored report SQL relies on beyond the program's own
// statements: "+" joining texts with Null carried through, comparisons with
// True, TOP keeping ties, stored text dates read through CDate, and the
// saved query's dotted column name.
TEST_F(SqlDialect, UsersReportIdioms) {
  Exec("CREATE TABLE Sup (Supplier TEXT COLLATE NOCASE, SCity TEXT COLLATE NOCASE, Status TEXT COLLATE NOCASE)");
  // BOLT's missing city makes its whole "+" text Null, where "&" would have kept the name.
  Exec("INSERT INTO Sup VALUES ('ACME', 'OSLO', 'OPEN'), ('BOLT', NULL, 'CLOSED'), ('CRANE', 'ROME', 'OPEN')");
  // The dot is part of the view's column name, so h.itemnumber has to be quoted as one name; h is
  // no alias outside the view.
  Exec("CREATE VIEW qryLink AS SELECT h.*, h.Name AS \"h.itemnumber\" FROM Items h");
  // For TOP 1 by Supplier, Acme and acme both rank first, so the limit becomes 2. Qty + 1 is 3 but
  // Qty + Qty is "22", as two texts are joined even when both look like numbers. The bare
  // CreatedOn comparison finds nothing because the stored texts start with 0 or 1 and sort before
  // "45292.0".
  RunTable({
      {"SELECT SUPPLIER + ' - ' + SCITY FROM Sup ORDER BY rowid", "ACME - OSLO|NULL|CRANE - ROME"},
      {"SELECT 'a' + 'b', 1 + 2, '1' + 2, Qty + 1, Cpu + 1, Qty + Qty FROM Items WHERE Id = 1", "ab,3,3,3,2.5,22"},
      {"SELECT 10 - 2 + 3, 2 * 3 + 1, 'x' & 1 + 2", "11,7,x3"},
      {"SELECT Supplier FROM Sup WHERE (STATUS='OPEN') = TRUE ORDER BY rowid", "ACME|CRANE"},
      {"SELECT Supplier FROM Sup WHERE (STATUS='OPEN') = False", "BOLT"},
      {"SELECT Supplier FROM Sup WHERE True = (SCity Is Null)", "BOLT"},
      {"SELECT Supplier FROM Sup WHERE (SCity Is Null) <> True ORDER BY rowid", "ACME|CRANE"},
      // Acme and acme tie on the order (letter case is ignored): both stay.
      {"SELECT TOP 1 Supplier FROM Items WHERE Supplier Is Not Null ORDER BY Supplier", "Acme|acme"},
      {"SELECT TOP 2 Name FROM Items ORDER BY Supplier DESC, Id", "cherry|c#"},
      {"SELECT TOP 1 Status, Count(*) FROM Sup GROUP BY Status ORDER BY Count(*) DESC", "OPEN,2"},
      {"SELECT Name FROM Items WHERE Name LIKE '*AN*'", "Banana"},
      {"SELECT Name & ' (' & Supplier & ')', IIf(Qty = '', 'none', Qty) FROM Items WHERE Id = 4", "Apricot* (),none"},
      {"SELECT Format(CDate(CreatedOn), 'yyyy/mm') FROM Items WHERE Id = 2", "2024/02"},
      // Dates are stored as text: compared with a date literal they compare
      // as text and match nothing; CDate(column) reads them as dates.
      {"SELECT count(*) FROM Items WHERE CreatedOn >= #01/01/2024#", "0"},
      {"SELECT Name FROM Items WHERE CDate(CreatedOn) >= #01/01/2024# AND CDate(CreatedOn) < #02/01/2024#", "apple"},
      {"SELECT h.itemnumber FROM qryLink WHERE Id <= 3 ORDER BY h.itemnumber DESC", "cherry|Banana|apple"},
      {"SELECT h.Name FROM Items h WHERE h.Id = 1", "apple"},
  });
  // '1' + 2 adds up to 3, but 'a' has no number in it, so a text and a number that can't be added
  // fail instead of being joined.
  EXPECT_TRUE(Run("SELECT 'a' + 1").startsWith("ERROR: "));
}

TEST_F(SqlDialect, ConversionFailuresFailTheStatement) {
  // In turn: a number from empty text, a date from other text, an unknown interval, a start
  // position below 1, and a value above the 32767 that CInt can hold. Each has to fail the
  // statement, not yield Null or zero, which a report would show as a real result.
  for (const char* sql :
       {"SELECT CDbl(Qty) FROM Items WHERE Id = 4", "SELECT CDate('not a date')",
        "SELECT DateDiff('x', #1/1/2024#, #1/2/2024#)", "SELECT Mid('abc', 0)", "SELECT CInt(40000)"}) {
    EXPECT_TRUE(Run(sql).startsWith("ERROR: ")) << sql << " gave " << Run(sql).toStdString();
  }
}

}  // namespace
