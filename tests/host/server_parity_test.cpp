/*
 * Creates the same sample environment twice, once in SQLite files and once on the test server, and
 * checks that both read alike. EveryRead points the process state at one of them and turns each
 * result of the listing, filter, hierarchy, lookup, attachment and editor reads into a line of
 * text. The two lists are then compared by position, so a difference in order fails as surely as
 * one in content. The two tests differ in the template the server's database is made from.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "approval/percent_received.h"
#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "host/sample_environment.h"
#include "mainwindow/filter_lists.h"
#include "mainwindow/hierarchy.h"
#include "mainwindow/item_listing.h"
#include "records/attachment_rows.h"
#include "records/editor_item.h"
#include "records/pick_lists.h"
#include "support/server_test.h"
#include "support/test_env.h"
#include "support/test_scope.h"

using namespace veltrane;

namespace {

QString Join(const std::vector<QString>& parts) {
  QStringList l;
  for (const QString& p : parts) l << p;
  return l.join('|');
}

// What the program's reads give on the sample environment in `root`.
QStringList EveryRead(const QString& root) {
  // Several reads below take no database argument, so the environment under test is chosen here,
  // before the database is opened.
  State().ActivePath = QDir(root).filePath("data");
  State().MaintenanceDataPath.clear();
  QStringList out;
  Database db = OpenMainDb();
  QStringList numbers;
  for (const char* status : {"ALL", "OPEN", "CLOSED"}) {
    for (const char* approval : {"ALL", "APPROVED", "PENDING"}) {
      // Both directions are read, since 3 item states by 3 approval states by 2 orders (18
      // listings) also compare how the back ends sort.
      for (bool descending : {false, true}) {
        ListingFilters f;
        f.itemStatus = status;
        f.approvalStatus = approval;
        for (const ListingRecord& r : ReadListing(db, f, descending)) {
          out << "listing " +
                     Join({status, approval, r.ItemNumber, r.ItemType, r.ApprovalStatus, r.PTY, r.OrderedOn,
                           QString::number(r.LineCount), QString::number(r.TotQty), QString::number(r.TotRQty)});
          // Numbers are gathered from the one unfiltered ascending listing, so the 17 others do
          // not add an item again.
          if (QString(status) == "ALL" && QString(approval) == "ALL" && !descending) numbers << r.ItemNumber;
        }
      }
    }
  }
  const QStringList suppliers = ReadFilterSuppliers();
  out << "suppliers " + suppliers.join('|');
  for (const QString& supplier : suppliers) {
    ListingFilters f;
    f.supplier = supplier;
    for (const ListingRecord& r : ReadListing(db, f, false)) out << "by supplier " + supplier + " " + r.ItemNumber;
  }
  // The null entry reads the tree without grouping and is printed as "-".
  std::vector<const Grouping*> groupings{nullptr};
  for (const Grouping& g : Groupings()) groupings.push_back(&g);
  for (const Grouping* g : groupings) {
    for (const HierarchyRow& r : ReadHierarchyRows(db, ListingFilters{}, g)) {
      out << "tree " + Join({g ? g->name : "-", QString::number(r.ID), r.ItemType, r.ItemNumber, r.Status, r.PTY,
                             r.GroupValue});
    }
  }
  for (int kind : {kLookupPaymentTerms, kLookupShipMethod, kLookupFOB, kLookupCode}) {
    out << "list " + QString::number(kind) + " " + ReadLookupValues(kind).join('|');
  }
  for (const QString& number : numbers) {
    for (const AttachmentRow& a : ReadAttachments(db, number)) {
      out << "attachment " + Join({number, a.title, a.path, QString::number(a.picture)});
    }
    out << "received " + number + " " + GetPercentReceived(number);
    for (EditorLoadMode mode : {EditorLoadMode::Edit, EditorLoadMode::Copy}) {
      const std::optional<EditorItem> item = ReadEditorItem(db, number, mode);
      // An item that cannot be read adds no line, so if one back end alone misses it, the list
      // sizes differ.
      if (!item) continue;
      out << "editor " + Join({item->id, item->itemType, item->itemNumber, item->status, item->approvalStatus,
                               item->paymentTerms, item->shippingMethod, item->dateNeededStored, item->miscCost,
                               QString::number(item->tax), item->supplier.company, item->notes[0]});
      for (const EditorLine& l : item->lines) {
        out << "line " + Join({number, l.lineNumber, l.itemPN, l.description, l.qty, l.cpu, l.rqty, l.recvHist});
      }
    }
  }
  return out;
}

}  // namespace

// The same sample on the server and in files reads the same through every
// read the program has.
void ExpectSameReads(test::ServerTemplate from) {
  test::TestScope scope;
  test::TempFolder tmp;
  // Pinned before either sample is made, so that dates taken from the clock agree in both.
  SetClock(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
  const QString files = tmp.File("files"), server = tmp.File("server"), serverFile = tmp.File("server.ini");
  ASSERT_TRUE(test::WriteFreshServerFile(serverFile, from));
  SampleOptions options;
  options.itemsPerKind = 3;
  CreateSampleEnvironment(files, options);
  // Set after the first sample is made: the same options without a server file give the one in
  // SQLite files.
  options.serverFile = serverFile;
  CreateSampleEnvironment(server, options);
  // These two checks keep the test from comparing one back end with itself.
  ASSERT_FALSE(Database::IsServerBacked(QDir(files).filePath("data/" + QString(kMainDb))));
  ASSERT_TRUE(Database::IsServerBacked(QDir(server).filePath("data/" + QString(kMainDb))));

  const QStringList onFiles = EveryRead(files);
  const QStringList onServer = EveryRead(server);
  // Two nearly empty lists would also be equal, so a minimum shows that the sample gave the reads
  // something to return.
  EXPECT_GT(onFiles.size(), 300);
  // Must stop the test on a mismatch, because the loop indexes both lists with the positions of
  // the first.
  ASSERT_EQ(onServer.size(), onFiles.size());
  for (qsizetype i = 0; i < onFiles.size(); ++i) ASSERT_EQ(onServer[i], onFiles[i]) << "read " << i;
}

TEST(ServerParity, EveryReadGivesTheSameOnBothBackEnds) {
  if (!test::OnServer()) GTEST_SKIP() << "compares the test server with SQLite";
  ExpectSameReads(test::ServerTemplate::Icu);
}

// A database made with the system's C.UTF-8 locale, as a plain CREATE
// DATABASE on most servers makes it.
TEST(ServerParity, EveryReadGivesTheSameOnADatabaseOfTheSystemsLocale) {
  if (!test::OnServer()) GTEST_SKIP() << "compares the test server with SQLite";
  ExpectSameReads(test::ServerTemplate::Libc);
}
