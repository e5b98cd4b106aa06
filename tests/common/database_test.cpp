#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "common/database.h"
#include "common/file_names.h"
#include "common/text_compare.h"
#include "schema/schema.h"
#include "support/db_snapshot.h"
#include "support/server_test.h"
#include "support/test_env.h"
#include "support/test_scope.h"

using namespace veltrane;

namespace {
class DatabaseTest : public test::ScopedTest {
 protected:
  void SetUp() override {
    path = tmp.File("t.db");
    Database db = Database::Open(path, true);
    db.ExecuteScript(
        "CREATE TABLE Items (ID INTEGER PRIMARY KEY AUTOINCREMENT, ItemNumber TEXT COLLATE NOCASE, "
        "Supplier TEXT COLLATE NOCASE, Qty TEXT);");
  }
  int Count(Database& db) { return db.Scalar("SELECT COUNT(*) FROM Items").toInt(); }
  test::TempFolder tmp;
  QString path;
};

// The same table in a data folder's main database, which the server run
// keeps on the server: for what each back end reads its own way.
class DatabaseEveryBackEnd : public DatabaseTest {
 protected:
  void SetUp() override {
    const QString folder = tmp.File("data");
    test::UseServerIfAsked(folder);
    CreateDataFolder(folder);
    path = QDir(folder).filePath(kMainDb);
    Database::Open(path).ExecuteScript(
        "CREATE TABLE Items (ID INTEGER PRIMARY KEY AUTOINCREMENT, ItemNumber TEXT COLLATE NOCASE, "
        "Supplier TEXT COLLATE NOCASE, Qty TEXT);");
  }
};
}  // namespace

TEST_F(DatabaseTest, ReadsByFieldNameWithNullAsEmptyAndAutoNumberKeys) {
  Database db = Database::Open(path);
  db.Execute("INSERT INTO Items (ItemNumber, Supplier, Qty) VALUES (?, ?, ?)", {"RQ0000001", QVariant(), "1.5"});
  const qint64 first = db.LastInsertId();
  db.Execute("INSERT INTO Items (ItemNumber) VALUES (?)", {"PO0000002"});
  EXPECT_EQ(db.LastInsertId(), first + 1);
  Recordset rs = db.Query("SELECT * FROM Items WHERE ID = ?", {first});
  ASSERT_TRUE(rs.Next());
  EXPECT_EQ(rs.Field("itemnumber"), "RQ0000001");  // field names ignore case
  EXPECT_EQ(rs.Field("Supplier"), "");
  EXPECT_TRUE(rs.IsNull("Supplier"));
  EXPECT_DOUBLE_EQ(rs.Number("Qty"), 1.5);
  EXPECT_THROW(rs.Field("NoSuchField"), DbError);
  EXPECT_FALSE(rs.Next());
}

TEST_F(DatabaseTest, TextEqualityAndOrderingIgnoreCase) {
  Database db = Database::Open(path);
  for (const char* s : {"beta", "Alpha", "GAMMA", "alpha2"}) db.Execute("INSERT INTO Items (Supplier) VALUES (?)", {s});
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Items WHERE Supplier = ?", {"ALPHA"}).toInt(), 1);
  QStringList order;
  Recordset rs = db.Query("SELECT Supplier FROM Items ORDER BY Supplier");
  while (rs.Next()) order << rs.Field(0);
  EXPECT_EQ(order, (QStringList{"Alpha", "alpha2", "beta", "GAMMA"}));
}

// A column read through its repeated texts gives, row by row, what the plain
// read gives: in runs and alternating, past the number of texts it keeps,
// with Nulls, empty and non-ASCII texts, and numbers (read as text).
TEST_F(DatabaseEveryBackEnd, ARepeatedTextReadsAsThePlainFieldOnEveryRow) {
  Database db = Database::Open(path);
  QVariantList suppliers;
  for (int i = 0; i < 3; ++i)
    suppliers << "ACME"
              << "ACME"
              << "acme" << QVariant() << ""
              << "MÜLLER GMBH";
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 40; ++i) suppliers << "SUPPLIER " + QString::number(i % 20);
  }
  suppliers << "MÜLLER GMBH" << QVariant() << "ACME"
            << "Ωmega";
  {
    Transaction unit(db);
    for (const QVariant& s : suppliers) db.Execute("INSERT INTO Items (Supplier, Qty) VALUES (?, ?)", {s, 7});
    unit.Commit();
  }
  RepeatedTexts repeatedSuppliers, repeatedKeys;
  Recordset rs = db.Query("SELECT Supplier, ID FROM Items ORDER BY ID");
  int row = 0;
  while (rs.Next()) {
    SCOPED_TRACE(row);
    ASSERT_LT(row, suppliers.size());
    EXPECT_EQ(rs.Field(0, repeatedSuppliers), suppliers[row].toString());
    EXPECT_EQ(rs.Field(0, repeatedSuppliers), rs.Field(0));
    EXPECT_EQ(rs.Field(1, repeatedKeys), rs.Field(1));
    ++row;
  }
  EXPECT_EQ(row, suppliers.size());
}

// Numbers come back as the numbers stored, to the last bit, whole numbers
// as whole numbers, also at the ends of the stored ranges and summed.
TEST_F(DatabaseEveryBackEnd, NumbersReadAsTheNumbersStored) {
  Database db = Database::Open(path);
  db.ExecuteScript("CREATE TABLE Nums (ID INTEGER PRIMARY KEY AUTOINCREMENT, Whole INTEGER, Amount REAL);");
  const std::vector<std::pair<qlonglong, double>> rows = {
      {0, 1.5}, {-5, -0.1}, {2147483647, 1e300}, {-2147483647 - 1, 4.9e-324}, {42, 0.1 + 0.2}, {7, 123456.789}};
  for (const auto& [whole, amount] : rows)
    db.Execute("INSERT INTO Nums (Whole, Amount) VALUES (?, ?)", {whole, amount});
  Recordset rs = db.Query("SELECT Whole, Amount FROM Nums ORDER BY ID");
  for (const auto& [whole, amount] : rows) {
    ASSERT_TRUE(rs.Next());
    EXPECT_EQ(rs.Value(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.Value(0).toLongLong(), whole);
    EXPECT_EQ(rs.Value(1).typeId(), QMetaType::Double);
    EXPECT_EQ(rs.Value(1).toDouble(), amount) << amount;
  }
  EXPECT_FALSE(rs.Next());
  EXPECT_EQ(db.Scalar("SELECT SUM(Whole) FROM Nums WHERE Whole BETWEEN -10 AND 100").toDouble(), 44);
  EXPECT_DOUBLE_EQ(db.Scalar("SELECT SUM(Amount) FROM Nums WHERE Amount < 2").toDouble(),
                   1.5 - 0.1 + 4.9e-324 + (0.1 + 0.2));
}

TEST_F(DatabaseTest, ValuesAreBoundNeverSpliced) {
  Database db = Database::Open(path);
  const QString hostile = "x'); DROP TABLE Items; --";
  db.Execute("INSERT INTO Items (Supplier) VALUES (?)", {hostile});
  EXPECT_EQ(db.Scalar("SELECT Supplier FROM Items").toString(), hostile);
  EXPECT_THROW(db.Execute("INSERT INTO Items (Supplier) VALUES (?)", {}), DbError);
}

// Texts go in as their UTF-8 whatever their length or letters, each row of
// a repeated statement with its own values: short after long, a text past
// the statement's kept buffer, empty beside Null, a lone surrogate as Qt
// writes it ("?"), and a query still being read while the same statement
// runs again with other values.
TEST_F(DatabaseTest, BoundTextsArriveWholeRowAfterRow) {
  Database db = Database::Open(path);
  const QString lone = QString("a") + QChar(0xD800) + "b";
  const QString big = QString(20000, QChar(u'x')) + QString::fromUtf8("é");
  const QList<QVariant> texts{QString::fromUtf8("MÜLLER GMBH, ZÜRICH"),
                              "A",
                              QString(),
                              "",
                              QVariant(),
                              big,
                              "short",
                              lone,
                              QString::fromUtf8("Ωmega ✓"),
                              QString(300, QChar(u'y'))};
  for (const QVariant& t : texts) db.Execute("INSERT INTO Items (Supplier, Qty) VALUES (?, ?)", {t, "1"});
  std::vector<QVariantList> rows;
  for (const QVariant& t : texts) rows.push_back({t, "2"});
  db.ExecuteMany("INSERT INTO Items (Supplier, Qty) VALUES (?, ?)", rows);

  for (const char* qty : {"1", "2"}) {
    Recordset rs = db.Query("SELECT Supplier FROM Items WHERE Qty = ? ORDER BY ID", {qty});
    for (const QVariant& t : texts) {
      ASSERT_TRUE(rs.Next());
      if (!t.isValid()) {
        EXPECT_TRUE(rs.IsNull("Supplier"));
      } else {
        EXPECT_FALSE(rs.IsNull("Supplier"));
        EXPECT_EQ(rs.Field(0), t == lone ? QString("a?b") : t.toString());
      }
    }
    EXPECT_FALSE(rs.Next());
  }

  // The same statement run whole while its first use is still being read.
  const QString sql = "SELECT Qty FROM Items WHERE Qty = ? ORDER BY ID";
  Recordset outer = db.Query(sql, {"1"});
  ASSERT_TRUE(outer.Next());
  int inner = 0;
  for (Recordset rs = db.Query(sql, {"2"}); rs.Next(); ++inner) EXPECT_EQ(rs.Field(0), "2");
  EXPECT_EQ(inner, texts.size());
  int read = 1;
  for (; outer.Next(); ++read) EXPECT_EQ(outer.Field(0), "1");
  EXPECT_EQ(read, texts.size());
}

// The case-blind order compares texts as CompareNoCase does, also where a
// shortcut for plain ASCII could go wrong: a difference in ASCII before a
// letter beyond it, one text the start of the other, marks and case apart.
TEST_F(DatabaseTest, CaseBlindComparisonIsTheRuleOnEveryPair) {
  Database db = Database::Open(path);
  const QStringList texts{"abz",
                          QString::fromUtf8("abé"),
                          QString::fromUtf8("ABÉ"),
                          "ab",
                          QString::fromUtf8("ab\u0301"),
                          "AB",
                          QString::fromUtf8("Ab\u0301c"),
                          "abc",
                          "ABD",
                          QString::fromUtf8("ab\u00dfz"),
                          "abss",
                          QString::fromUtf8("ÆTHER"),
                          "aether",
                          "",
                          "Zander",
                          QString::fromUtf8("Ärger")};
  for (const QString& a : texts) {
    for (const QString& b : texts) {
      const int expected = CompareNoCase(a, b);
      const int got = db.Scalar(
                            "SELECT CASE WHEN ?1 = ?2 COLLATE NOCASE THEN 0 WHEN ?1 < ?2 COLLATE NOCASE THEN -1 "
                            "ELSE 1 END",
                            {a, b})
                          .toInt();
      EXPECT_EQ(got, expected) << a.toStdString() << " / " << b.toStdString();
    }
  }
}

TEST_F(DatabaseTest, MissingFileFailsToOpenUnlessCreated) {
  EXPECT_THROW(Database::Open(tmp.File("missing.db")), DbError);
  try {
    Database::Open(tmp.File("missing.db"));
  } catch (const DbError& e) { EXPECT_TRUE(e.Text().contains("Could not find file")) << e.Text().toStdString(); }
}

TEST_F(DatabaseTest, NestedOperationSharesTheOuterConnectionAndSeesItsWork) {
  Database outer = Database::Open(path);
  Transaction unit(outer);
  outer.Execute("INSERT INTO Items (ItemNumber) VALUES ('RQ1')");
  {
    // A nested operation on the same file must neither wait on the outer
    // write lock nor miss its uncommitted row.
    Database nested = Database::Open(path);
    EXPECT_EQ(Count(nested), 1);
    Transaction inner(nested);
    nested.Execute("INSERT INTO Items (ItemNumber) VALUES ('RQ2')");
    inner.Commit();
  }
  unit.Commit();
  Database check = Database::OpenSeparate(path);
  EXPECT_EQ(Count(check), 2);
}

TEST_F(DatabaseTest, OnlyTheOutermostUnitCommits) {
  {
    Database db = Database::Open(path);
    Transaction outer(db);
    db.Execute("INSERT INTO Items (ItemNumber) VALUES ('A')");
    {
      Transaction inner(db);
      db.Execute("INSERT INTO Items (ItemNumber) VALUES ('B')");
      inner.Commit();
    }
    // outer never commits
  }
  Database db = Database::Open(path);
  EXPECT_EQ(Count(db), 0);
}

TEST_F(DatabaseTest, RolledBackNestedUnitKeepsTheOuterWork) {
  Database db = Database::Open(path);
  Transaction outer(db);
  db.Execute("INSERT INTO Items (ItemNumber) VALUES ('A')");
  {
    Transaction inner(db);
    db.Execute("INSERT INTO Items (ItemNumber) VALUES ('B')");
  }
  outer.Commit();
  EXPECT_EQ(Count(db), 1);
}

TEST_F(DatabaseTest, AFailedUnitOnAConnectionKeptOpenIsRolledBack) {
  Database db = Database::Open(path);
  try {
    Transaction unit(db);
    db.Execute("INSERT INTO Items (ItemNumber) VALUES ('A')");
    throw DbError("test", 1, "the unit's second statement failed");
  } catch (const DbError&) {}
  // The connection outlives the unit, so closing it cannot be what undoes
  // the work: the unit itself must.
  EXPECT_EQ(Count(db), 0) << "the kept connection still sees the failed unit's row";
  {
    Transaction next(db);
    db.Execute("INSERT INTO Items (ItemNumber) VALUES ('B')");
    next.Commit();
  }
  Database other = Database::Open(path);
  EXPECT_EQ(other.Scalar("SELECT group_concat(ItemNumber) FROM Items").toString(), "B");
}

TEST_F(DatabaseTest, OpenReaderDoesNotBlockAnotherWriter) {
  Database writer0 = Database::Open(path);
  for (int i = 0; i < 3; ++i) writer0.Execute("INSERT INTO Items (ItemNumber) VALUES (?)", {i});
  Database reader = Database::OpenSeparate(path);
  Recordset rs = reader.Query("SELECT ItemNumber FROM Items");
  ASSERT_TRUE(rs.Next());  // read transaction open
  Database other = Database::OpenSeparate(path);
  Transaction unit(other);
  other.Execute("INSERT INTO Items (ItemNumber) VALUES ('X')");
  EXPECT_NO_THROW(unit.Commit());
  int seen = 1;
  while (rs.Next()) ++seen;
  EXPECT_EQ(seen, 3);  // the reader keeps its snapshot
}

TEST_F(DatabaseTest, FaultLoopLeavesTheDatabaseUnchangedAfterEveryFailedRun) {
  {
    Database db = Database::Open(path);
    db.Execute("INSERT INTO Items (ItemNumber, Qty) VALUES ('RQ1', '1')");
  }
  const QString before = test::Snapshot(path);
  auto write = [&] {
    try {
      Database db = Database::Open(path);
      Transaction unit(db);
      db.Execute("UPDATE Items SET Qty = '2'");
      db.Execute("INSERT INTO Items (ItemNumber) VALUES ('RQ2')");
      db.Execute("DELETE FROM Items WHERE ItemNumber = 'RQ1'");
      unit.Commit();
    } catch (const DbError&) {}
  };
  const int points = test::FaultLoop(
      write, [&](int n) { EXPECT_EQ(test::Snapshot(path), before) << "after failing fault point " << n; });
  EXPECT_EQ(points, 6);  // open, BEGIN, three statements, commit
  EXPECT_NE(test::Snapshot(path), before);
}

TEST_F(DatabaseTest, AReadOnlyOpenReadsButRefusesEveryChangeAndLeavesTheJournalAlone) {
  {
    Database db = Database::Open(path);
    db.Execute("INSERT INTO Items (ItemNumber, Supplier) VALUES (?, ?)", {"PO0000001", "acme"});
    db.ExecuteScript("PRAGMA journal_mode=DELETE;");
  }
  Database::CloseConnections();
  Database ro = Database::OpenReadOnly(path);
  // Reads keep the program's collation and functions.
  EXPECT_EQ(ro.Scalar("SELECT COUNT(*) FROM Items WHERE Supplier = 'ACME'").toInt(), 1);
  EXPECT_EQ(ro.Scalar("SELECT UCase(Supplier) FROM Items").toString(), "ACME");
  const QString other = tmp.File("other.db");
  for (const QString& sql : {QString("DELETE FROM Items"), QString("UPDATE Items SET Supplier = 'x'"),
                             QString("INSERT INTO Items (Supplier) VALUES ('x')"), QString("DROP TABLE Items"),
                             QString("CREATE TEMP TABLE t (a)"), QString("ATTACH '%1' AS y").arg(other),
                             QString("PRAGMA writable_schema=1"), QString("PRAGMA journal_mode=WAL")}) {
    EXPECT_THROW(ro.Execute(sql), DbError) << sql.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(other));
  EXPECT_EQ(ro.Scalar("SELECT COUNT(*) FROM Items").toInt(), 1);
  EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
  EXPECT_THROW(Database::OpenReadOnly(tmp.File("missing.db")), DbError);
}
