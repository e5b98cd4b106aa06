#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <cstdio>
#include <filesystem>

#include "common/main_db.h"
#include "platform/host_secrets.h"
#include "records/item_numbering.h"
#include "records_fixture.h"
#include "support/db_snapshot.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {
class Numbering : public RecordsTest {};

QString Proposal(int type) { return GetNumberPrefix(type) + GetNextNumber(type); }
}  // namespace

TEST_F(Numbering, ProposalIsPrefixAndSevenDigitCounter) {
  SetCounter("ReqCounter", "5");  // stored unpadded by the administrator
  EXPECT_EQ(Proposal(kTypeRequisition), "RQ0000005");
  SetCounter("POCounter", "12345678");
  EXPECT_EQ(Proposal(kTypePurchaseOrder), "PO12345678");
  // A proposal reserves nothing.
  EXPECT_EQ(Counter("ReqCounter"), "5");
  EXPECT_EQ(Proposal(kTypeRequisition), "RQ0000005");
}

TEST_F(Numbering, ProposalSkipsNumbersOfAnyTypeAndMovesTheCounterUp) {
  SetPrefix("ReqPrefix", "XX");
  SetPrefix("POPrefix", "XX");
  SetCounter("ReqCounter", "5");
  AddItem("PURCHASE ORDER", "XX0000005");
  AddItem("REQUISITION", "XX0000006");
  EXPECT_EQ(Proposal(kTypeRequisition), "XX0000007");
  EXPECT_EQ(Counter("ReqCounter"), "0000007");
}

TEST_F(Numbering, SaveUnderAProposalAdvancesTheCounterByOne) {
  SetCounter("ReqCounter", "5");
  QString assigned;
  ASSERT_TRUE(IncrementReqCounter("RQ0000005", &assigned));
  EXPECT_EQ(assigned, "RQ0000005");
  EXPECT_EQ(Counter("ReqCounter"), "0000006");
  EXPECT_FALSE(State().NumberWasBumped.On());
  // An empty number only advances.
  ASSERT_TRUE(IncrementPOCounter(QString()));
  EXPECT_EQ(Counter("POCounter"), "0000002");
}

TEST_F(Numbering, ANumberTakenBeforeTheSaveIsBumpedPastEveryTakenNumber) {
  SetCounter("ReqCounter", "5");
  const QString proposal = Proposal(kTypeRequisition);
  ASSERT_EQ(proposal, "RQ0000005");

  struct Case {
    const char* name;
    bool otherUserAdvancedCounter;  // the other saves moved the counter to 8
  };
  for (const Case c : {Case{"rows only", false}, Case{"rows and counter", true}}) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM Header");
    SetCounter("ReqCounter", c.otherUserAdvancedCounter ? "0000008" : "5");
    {
      // Another user, on a connection of their own, saves three numbers.
      Database other = Database::OpenSeparate(MainDb());
      for (const char* n : {"RQ0000005", "RQ0000006", "RQ0000007"}) {
        other.Execute("INSERT INTO Header (ItemType, ItemNumber) VALUES ('REQUISITION', ?)", {n});
      }
    }
    QString assigned;
    ASSERT_TRUE(IncrementReqCounter(proposal, &assigned));
    EXPECT_EQ(assigned, "RQ0000008");
    EXPECT_TRUE(State().NumberWasBumped.On());
    // The counter moves to one past the number taken, never leaving a
    // number behind it that a later proposal would have to skip.
    EXPECT_EQ(Counter("ReqCounter"), "0000009");
    // The next advance starts with the flag cleared.
    ASSERT_TRUE(IncrementReqCounter(QString()));
    EXPECT_FALSE(State().NumberWasBumped.On());
  }
}

TEST_F(Numbering, AProposalDrawnByAnotherUserMeanwhileIsBumpedBeforeItIsWritten) {
  SetCounter("POCounter", "5");
  const QString proposal = Proposal(kTypePurchaseOrder);
  // Another user draws PO0000005 for a document not written yet.
  EXPECT_EQ(DrawNumber(kTypePurchaseOrder), "PO0000005");
  EXPECT_EQ(Counter("POCounter"), "0000006");
  QString assigned;
  ASSERT_TRUE(IncrementPOCounter(proposal, &assigned));
  EXPECT_EQ(assigned, "PO0000006");
  EXPECT_TRUE(State().NumberWasBumped.On());
  EXPECT_EQ(Counter("POCounter"), "0000007");
}

TEST_F(Numbering, TheAdvanceTakesTheFirstFreeNumberFromTheCounterAsItStandsNow) {
  struct Case {
    const char* name;
    const char* counter;             // as stored when the save runs
    std::vector<const char*> taken;  // numbers items have by then
    const char* proposal;            // as proposed earlier
    const char* assigned;
    const char* counterAfter;
    bool bumped;
  };
  const Case cases[] = {
      {"free proposal at the counter", "5", {}, "RQ0000005", "RQ0000005", "0000006", false},
      {"stale proposal, counter moved on", "9", {"RQ0000005"}, "RQ0000005", "RQ0000009", "0000010", true},
      // Taken numbers below the counter are not looked at again.
      {"counter value taken by a typed number",
       "7",
       {"RQ0000007", "RQ0000008"},
       "RQ0000006",
       "RQ0000009",
       "0000010",
       true},
      // The administrator lowered the counter after the proposal was shown.
      {"proposal above the counter, free", "3", {}, "RQ0000006", "RQ0000006", "0000007", false},
      {"proposal of an old prefix, free", "4", {}, "ZZ0000001", "ZZ0000001", "0000005", false},
      {"proposal of an old prefix, taken", "4", {"ZZ0000001"}, "ZZ0000001", "RQ0000004", "0000005", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM Header");
    SetCounter("ReqCounter", c.counter);
    for (const char* n : c.taken) AddItem("REQUISITION", n);
    QString assigned;
    ASSERT_TRUE(IncrementReqCounter(c.proposal, &assigned));
    EXPECT_EQ(assigned, c.assigned);
    EXPECT_EQ(Counter("ReqCounter"), c.counterAfter);
    EXPECT_EQ(State().NumberWasBumped.On(), c.bumped);
  }
}

TEST_F(Numbering, ADrawnNumberIsTheFirstFreeOneAndBumpsNothing) {
  SetCounter("ReqCounter", "5");
  AddItem("PURCHASE ORDER", "RQ0000005");  // any type's number blocks it
  AddItem("REQUISITION", "RQ0000006");
  EXPECT_EQ(DrawNumber(kTypeRequisition), "RQ0000007");
  EXPECT_EQ(Counter("ReqCounter"), "0000008");
  EXPECT_FALSE(State().NumberWasBumped.On());
  EXPECT_EQ(DrawNumber(kTypeRequisition), "RQ0000008");
  // Quote and invoice counters never move: nothing is drawn for them.
  EXPECT_EQ(DrawNumber(kTypeQuote), "");
  EXPECT_EQ(DrawNumber(kTypeInvoice), "");
  EXPECT_EQ(Counter("ReqCounter"), "0000009");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Numbering, WithoutACountersRowNothingIsProposedOrAdvanced) {
  Exec("DELETE FROM Counters");
  EXPECT_EQ(GetNextNumber(kTypeRequisition), "");
  EXPECT_FALSE(IncrementReqCounter("RQ0000001"));
  EXPECT_FALSE(IncrementPOCounter(QString()));
  EXPECT_TRUE(ui->Asked().empty());
  EXPECT_EQ(Count("Counters"), 0);
}

TEST_F(Numbering, ProposalsThatCannotMoveOnEndEmpty) {
  // A quote counter in use: quote counters never advance.
  SetCounter("QuoteCounter", "3");
  AddItem("QUOTE", "0000003");
  EXPECT_EQ(GetNextNumber(kTypeQuote), "");
  SetCounter("InvoiceCounter", "4");
  EXPECT_EQ(GetNextNumber(kTypeInvoice), "0000004");

  // A requisition number in use while the counter cannot be advanced.
  SetCounter("ReqCounter", "1");
  AddItem("REQUISITION", "RQ0000001");
  faults::FailAt(1, faults::Kind::Commit);
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM157 : Retrieval Error");
  EXPECT_EQ(GetNextNumber(kTypeRequisition), "");
  EXPECT_EQ(Counter("ReqCounter"), "1");
}

TEST_F(Numbering, ARetriedAdvanceMovesTheCounterOnce) {
  State().RetryLimit = 3;
  SetCounter("ReqCounter", "5");
  AddItem("REQUISITION", "RQ0000005");
  faults::FailAt(1, faults::Kind::Commit);
  QString assigned;
  ASSERT_TRUE(IncrementReqCounter("RQ0000005", &assigned));
  EXPECT_TRUE(faults::Fired());
  EXPECT_EQ(assigned, "RQ0000006");
  EXPECT_EQ(Counter("ReqCounter"), "0000007");
}

TEST_F(Numbering, AFailedAdvanceLeavesTheDatabaseAsItWas) {
  SetCounter("POCounter", "5");
  AddItem("PURCHASE ORDER", "PO0000005");
  const QString before = Snapshot(MainDb());
  ui->SetTolerant(true);
  FaultLoop([] { IncrementPOCounter("PO0000005"); },
            [&](int n) {
              EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n;
              EXPECT_FALSE(State().NumberWasBumped.On()) << "fault point " << n;
            });
  EXPECT_EQ(Counter("POCounter"), "0000007");
}

TEST_F(Numbering, LookupsCompareWholeNumbersAnyCase) {
  AddItem("PURCHASE ORDER", "PO0000009");
  AddItem("QUOTE", "0000004");
  EXPECT_TRUE(ItemNumberExists(kTypeRequisition, "po0000009 ", NumberForm::Complete));
  EXPECT_FALSE(ItemNumberExists(kTypeRequisition, "0000009", NumberForm::Digits));  // RQ0000009
  EXPECT_TRUE(ItemNumberExists(kTypePurchaseOrder, "0000009", NumberForm::Digits));
  EXPECT_TRUE(ItemNumberExists(kTypeQuote, "0000004", NumberForm::Digits));  // no prefix for quotes

  EXPECT_TRUE(OriginalNumberExists("   ", kTypeRequisition));
  EXPECT_TRUE(OriginalNumberExists(" PO0000009 ", kTypePurchaseOrder));
  EXPECT_FALSE(OriginalNumberExists("PO0000009", kTypeRequisition));
  EXPECT_FALSE(OriginalNumberExists("0000004", kTypeQuote));
  // A value is a value: an apostrophe finds nothing and breaks nothing.
  EXPECT_FALSE(ItemNumberExists(0, "x' OR '1'='1", NumberForm::Complete));
  EXPECT_FALSE(OriginalNumberExists("x' OR '1'='1", kTypeRequisition));
}

TEST_F(Numbering, UnreadableDatabaseReportsNothing) {
  State().ActivePath = tmp_.Path() + "/missing";
  EXPECT_FALSE(ItemNumberExists(0, "RQ0000001", NumberForm::Complete));
  EXPECT_FALSE(OriginalNumberExists("RQ0000001", 0));
  EXPECT_EQ(GetNextNumber(0), "");
  EXPECT_TRUE(ui->Asked().empty());
}

// --- Two users drawing at once ------------------------------------------------
//
// The parent starts two copies of this test program; each child draws
// numbers the way it is told. The unique index on ItemNumber is dropped
// first, so only the numbering itself can keep the numbers apart.

namespace {
constexpr int kDrawsPerChild = 150;
constexpr int kSavesPerChild = 200;
const char* const kChildFolderVar = "VELTRANE_NUMBERING_CHILD_FOLDER";

// Sets a child up on the parent's data folder; false when not run as a child.
bool StartChild() {
  const QString folder = qEnvironmentVariable(kChildFolderVar);
  if (folder.isEmpty()) return false;
  ResetProcessState();
  // The server asks for a password: handed over as the host does.
  platform::SetSharedDatabasePassword(test::ServerPassword());
  State().ActivePath = folder;
  State().HostLogPath = folder;
  State().RetryLimit = 50;
  return true;
}

void SignalReady() {
  std::fputs("ready\n", stderr);
  std::fflush(stderr);
}

// The editor's save of a new item: a proposal made when the type was chosen,
// then the advance and the insert in one unit of work.
QString SaveLikeTheEditor() {
  const QString proposal = GetNumberPrefix(0) + GetNextNumber(0);
  Database db = OpenMainDb();
  Transaction unit(db);
  QString number;
  if (!IncrementReqCounter(proposal, &number)) return {};
  db.Execute("INSERT INTO Header (ItemType, ItemNumber) VALUES ('REQUISITION', ?)", {number});
  unit.Commit();
  return number;
}
}  // namespace

TEST(NumberingChild, DrawNumbers) {
  if (!StartChild()) GTEST_SKIP() << "runs as a child of TwoProcessesNeverDrawTheSameNumber";
  ScriptedUiScope ui;  // any prompt fails the child
  SignalReady();
  for (int i = 0; i < kDrawsPerChild; ++i) {
    if (i % 2 == 0) {
      ASSERT_FALSE(SaveLikeTheEditor().isEmpty());
    } else {
      // Drawn on its own and written afterwards: the draw alone must keep
      // the numbers apart.
      QString number;
      {
        Database db = OpenMainDb();
        Transaction unit(db);
        number = TakeNextNumberInUnit(db, 0);
        unit.Commit();
      }
      ASSERT_FALSE(number.isEmpty());
      Database db = OpenMainDb();
      db.Execute("INSERT INTO Header (ItemType, ItemNumber) VALUES ('REQUISITION', ?)", {number});
    }
  }
}

TEST(NumberingChild, SaveLikeTheEditor) {
  if (!StartChild()) GTEST_SKIP() << "runs as a child of TwoUsersSavingLeaveNoGap";
  ScriptedUiScope ui;
  SignalReady();
  for (int i = 0; i < kSavesPerChild; ++i) ASSERT_FALSE(SaveLikeTheEditor().isEmpty());
}

namespace {
class TwoUsers : public Numbering {
 protected:
  // Runs two children on this data folder with the given test filter. Both
  // start while this connection holds the write lock, so that their work
  // overlaps from the first step on.
  void RunChildren(const char* filter) {
    EnsureQtApp();
    Exec("DROP INDEX HeaderItemNumber");
    const QString self = QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildFolderVar, DataFolder());
    Database gate = Database::OpenSeparate(MainDb());
    auto hold = std::make_unique<Transaction>(gate);
    QProcess children[2];
    for (QProcess& child : children) {
      child.setProcessEnvironment(env);
      child.setReadChannel(QProcess::StandardError);
      child.start(self, {QStringLiteral("--gtest_filter=") + filter});
      ASSERT_TRUE(child.waitForStarted());
    }
    for (QProcess& child : children) {
      while (!child.canReadLine()) ASSERT_TRUE(child.waitForReadyRead(-1));
      EXPECT_EQ(child.readLine().trimmed(), "ready");
    }
    hold->Commit();
    hold.reset();
    for (QProcess& child : children) {
      ASSERT_TRUE(child.waitForFinished(-1));
      EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString()
                                     << child.readAllStandardError().toStdString();
    }
  }

  // The numbers given, as counter values, in ascending order.
  std::vector<qint64> NumbersGiven() {
    std::vector<qint64> numbers;
    Database db = Database::OpenSeparate(MainDb());
    Recordset rs = db.Query("SELECT ItemNumber FROM Header ORDER BY ItemNumber");
    while (rs.Next()) numbers.push_back(rs.Field("ItemNumber").mid(2).toLongLong());
    return numbers;
  }
};
}  // namespace

TEST_F(TwoUsers, TwoProcessesNeverDrawTheSameNumber) {
  SetCounter("ReqCounter", "100");
  RunChildren("NumberingChild.DrawNumbers");
  EXPECT_EQ(Count("Header"), 2 * kDrawsPerChild);
  EXPECT_EQ(Scalar("SELECT count(DISTINCT ItemNumber) FROM Header").toLongLong(), 2 * kDrawsPerChild);
  // Numbers drawn on their own leave no gap either.
  const std::vector<qint64> numbers = NumbersGiven();
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(numbers.front(), 100);
  EXPECT_EQ(numbers.back(), 100 + 2 * kDrawsPerChild - 1);
}

TEST_F(TwoUsers, TwoUsersSavingLeaveNoGap) {
  SetCounter("ReqCounter", "100");
  RunChildren("NumberingChild.SaveLikeTheEditor");
  // Every number from the counter's start on is used once, and the counter
  // stands just past the last.
  const std::vector<qint64> numbers = NumbersGiven();
  ASSERT_EQ(numbers.size(), size_t{2 * kSavesPerChild});
  for (size_t i = 0; i < numbers.size(); ++i) {
    ASSERT_EQ(numbers[i], 100 + static_cast<qint64>(i)) << "first gap or duplicate at position " << i;
  }
  EXPECT_EQ(Counter("ReqCounter"), QString("%1").arg(100 + 2 * kSavesPerChild, 7, 10, QChar('0')));
}
