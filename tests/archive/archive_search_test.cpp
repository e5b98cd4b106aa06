// The archive search: the item search's matching over the archived items the
// viewer lists, each tested with its header and its first line item; the
// count, the refusals, and a result taking the viewer to its item.

#include "archive/archive_search.h"
#include "archive/ui/frm_search_closed.h"
#include "archive_view_fixture.h"
#include "search/item_search.h"

namespace veltrane::test {
namespace {

class ArchiveSearch : public ArchiveViewTest {
 protected:
  void SetUp() override {
    ArchiveViewTest::SetUp();
    State().PreferredDateFormat = "DD/MM/YYYY";
    MakeArchive(ArchivePath(),
                {{Header("PO0000123", "PURCHASE ORDER", "HARBOR TOOLS",
                         {{"DateNeeded", "03/15/2004"}, {"Notes2", "Ring the YARD office"}}),
                  {{{"Desc1", "BRASS VALVE SEAT"}}, {{"Desc1", "SECOND LINE ONLY"}, {"ItemPN", "ZX-9"}}},
                  {"DAM REPAIR"},
                  {}},
                 {Header("PO0000124", "PURCHASE ORDER", "O'NEIL PUMPS", {{"HAttention", "MRS PLUMTREE"}}), {}, {}, {}},
                 {Header("RQ0000125", "REQUISITION", "", {{"DateNeeded", "04/01/2004"}}),
                  {{{"Desc1", "valve grease"}, {"RecvHist", "RECEIVED BY KOWALSKI"}}},
                  {},
                  {}}});
  }

  // The search window over a viewer connected to the archive.
  struct Windows {
    frmArchiveViewer viewer;
    std::unique_ptr<frmSearchClosed> search;
  };
  void Open(Windows& w) {
    w.viewer.show();
    Connect(w.viewer, ArchivePath());
    w.search = std::make_unique<frmSearchClosed>(w.viewer);
    w.search->show();
  }
  static QStringList Search(frmSearchClosed& s, const QString& phrase) {
    s.Text1->setText(phrase);
    s.Command1_Click();
    return Rows(s.List1);
  }
};

TEST_F(ArchiveSearch, APhraseFindsTheItemsThatHoldItAndCountsThem) {
  Windows w;
  Open(w);
  EXPECT_EQ(w.search->Label4->text(), "0 Matches");
  EXPECT_TRUE(w.search->lblScope->isHidden()) << "the whole archive is searched";
  // The date needed as the user reads it: 15/03/2004.
  EXPECT_EQ(Search(*w.search, "15/03"), QStringList({"PO0000123 : PURCHASE ORDER - HARBOR TOOLS"}));
  EXPECT_EQ(w.search->Label4->text(), "1 Match.");
  EXPECT_EQ(w.search->Text1->text(), " ");
  EXPECT_EQ(Search(*w.search, "03/15"), QStringList());
  EXPECT_EQ(w.search->Label4->text(), "0 Matches.");
  // Letter case does not matter; one row per item however often it matches;
  // a missing supplier ends the row in " - "; rows in text order.
  EXPECT_EQ(Search(*w.search, "  valve "),
            QStringList({"PO0000123 : PURCHASE ORDER - HARBOR TOOLS", "RQ0000125 : REQUISITION - "}));
  EXPECT_EQ(w.search->Label4->text(), "2 Matches.");
  EXPECT_EQ(Search(*w.search, "yard OFFICE"), QStringList({"PO0000123 : PURCHASE ORDER - HARBOR TOOLS"}));
  EXPECT_EQ(Search(*w.search, "dam repair"), QStringList({"PO0000123 : PURCHASE ORDER - HARBOR TOOLS"}));
  // An apostrophe is a character of the phrase; it never reaches the SQL.
  EXPECT_EQ(Search(*w.search, "o'neil"), QStringList({"PO0000124 : PURCHASE ORDER - O'NEIL PUMPS"}));
  EXPECT_EQ(Search(*w.search, "plumtree"), QStringList({"PO0000124 : PURCHASE ORDER - O'NEIL PUMPS"}));
  EXPECT_EQ(Search(*w.search, "%"), QStringList());
}

TEST_F(ArchiveSearch, OnlyTheFirstLineItemIsTestedAndNotTheReceipts) {
  Windows w;
  Open(w);
  EXPECT_EQ(Search(*w.search, "brass valve"), QStringList({"PO0000123 : PURCHASE ORDER - HARBOR TOOLS"}));
  EXPECT_EQ(Search(*w.search, "second line"), QStringList());
  EXPECT_EQ(Search(*w.search, "ZX-9"), QStringList());
  EXPECT_EQ(Search(*w.search, "kowalski"), QStringList());
  // The item search still looks at every line and the receipts.
  Database db = OpenArchive(ArchivePath());
  EXPECT_EQ(SearchItemRows(db, "SECOND LINE", {}), QStringList({"PO0000123 : PURCHASE ORDER - HARBOR TOOLS"}));
  EXPECT_EQ(SearchItemRows(db, "KOWALSKI", {}), QStringList({"RQ0000125 : REQUISITION - "}));
}

TEST_F(ArchiveSearch, TheViewersFilterNarrowsTheSearch) {
  Windows w;
  w.viewer.show();
  Connect(w.viewer, ArchivePath());
  Choose(w.viewer.cb1, "HARBOR TOOLS");
  frmSearchClosed search(w.viewer);
  search.show();
  EXPECT_EQ(search.lblFilter->text(), "Filter");
  // As the viewer's search button opens it.
  ui->ExpectModalOf<frmSearchClosed>([&](frmSearchClosed& s) {
    s.show();
    EXPECT_EQ(s.windowTitle(), "Search Archive");
    EXPECT_EQ(s.lblFilter->text(), "where Supplier = 'HARBOR TOOLS'");
    // A search that finds nothing says which items it looked at.
    EXPECT_TRUE(s.lblScope->isVisible());
    EXPECT_EQ(s.lblScope->text(), "Only the items the viewer's filter lists are searched: Supplier HARBOR TOOLS.");
    EXPECT_EQ(Search(s, "valve"), QStringList({"PO0000123 : PURCHASE ORDER - HARBOR TOOLS"}));
    return 0;
  });
  w.viewer.Command19_Click();
  Choose(w.viewer.cb1, "");
  EXPECT_EQ(Search(search, "valve"), QStringList({"RQ0000125 : REQUISITION - "}));
  EXPECT_EQ(search.lblScope->text(), "Only the items the viewer's filter lists are searched: Supplier (empty).");
}

TEST_F(ArchiveSearch, ABlankPhraseOrAnEmptyListingChangesNothing) {
  Windows w;
  Open(w);
  Search(*w.search, "valve");
  ASSERT_EQ(w.search->List1->count(), 2);
  EXPECT_EQ(Search(*w.search, "   ").size(), 2);
  EXPECT_EQ(w.search->Label4->text(), "2 Matches.");
  EXPECT_EQ(w.search->Text1->text(), "   ");
  // A viewer listing nothing.
  frmArchiveViewer empty;
  empty.show();
  frmSearchClosed search(empty);
  search.show();
  EXPECT_EQ(Search(search, "valve"), QStringList());
  EXPECT_EQ(search.Label4->text(), "0 Matches");
  EXPECT_EQ(search.Text1->text(), "valve");
}

TEST_F(ArchiveSearch, AResultSelectsItsItemInTheViewer) {
  Windows w;
  Open(w);
  Search(*w.search, "valve");
  ASSERT_EQ(w.search->List1->count(), 2);
  w.search->List1->setCurrentRow(1);  // RQ0000125
  EXPECT_EQ(w.viewer.List1->currentRow(), 2);
  EXPECT_FALSE(w.viewer.List1->isHidden());
  EXPECT_EQ(w.viewer.List2->item(0)->text(), "Requisition      : RQ0000125");
  // A result no longer listed selects nothing.
  Choose(w.viewer.cb1, "O'NEIL PUMPS");
  w.search->List1->setCurrentRow(0);
  EXPECT_EQ(w.viewer.List1->currentRow(), 0);
  EXPECT_EQ(w.viewer.List2->item(0)->text(), "Purchase Order # : PO0000124");
  EXPECT_FALSE(w.viewer.List1->isHidden());
}

TEST_F(ArchiveSearch, AnArchiveThatCannotBeReadIsReportedAsRm242) {
  Windows w;
  Open(w);
  Search(*w.search, "valve");
  ASSERT_TRUE(QFile::remove(ArchivePath()));
  State().RetryLimit = 2;
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM242 : Retrieval Error");
  Search(*w.search, "harbor");
  EXPECT_EQ(w.search->Label4->text(), "2 Matches.");
  EXPECT_EQ(w.search->Text1->text(), "harbor");
  EXPECT_TRUE(w.search->Label3->isHidden());
  EXPECT_TRUE(Log().contains("ERROR: RM242 : Retrieval Error"));
}

}  // namespace
}  // namespace veltrane::test
