/*
 * Checks the functions beneath the attachment windows: picture codes, node text, and the reading
 * and writing of item links, the global list, supplier defaults and the switch that controls
 * copying them. Saves replace a whole set as one unit. The fault tests take a snapshot, let
 * FaultLoop repeat the save with a failure at successive points, compare the database after each
 * failure, and finally check the result of the run that succeeded. Titles and supplier names are
 * compared in trimmed, upper-case form with back-quotes for apostrophes; paths keep their
 * spelling.
 */
#include "attachments/attachment_links.h"
#include "records_fixture.h"
#include "support/db_snapshot.h"

#include <QDir>

using namespace veltrane;
using namespace veltrane::test;

namespace {

class AttachmentLinks : public RecordsTest {
 protected:
  // An empty `where` reads the whole table. Rows follow rowid, so the expected strings also fix
  // the order in which links were written.
  QString Links(const QString& table, const QString& where = QString(), const QVariantList& params = {}) {
    Database db = Database::OpenSeparate(MainDb());
    Recordset rs = db.Query(
        "SELECT * FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where) + " ORDER BY rowid", params);
    QStringList out;
    while (rs.Next()) { out << rs.Field("AttachTitle") + "=" + rs.Field("AttachPath") + "#" + rs.Field("AttachPic"); }
    return out.join(" | ");
  }
  // Reads the stored value itself, so a test can compare it with the switch held in State().
  QString SettingsValue(const QString& variable) {
    Database db = Database::OpenSeparate(QDir(DataFolder()).filePath("WXBLM.MDB"));
    return db.Scalar("SELECT Value FROM eKeys WHERE Variable = ?", {variable}).toString();
  }
  // Writes the values exactly as given, past the code under test, so the supplier and title must
  // already be in their stored form.
  void AddDefault(const QString& supplier, const QString& title, const QString& path, int pic) {
    Exec("INSERT INTO DefAttach (Supplier, AttachTitle, AttachPath, AttachPic) VALUES (?, ?, ?, ?)",
         {supplier, title, path, pic});
  }
};

}  // namespace

// The code depends on the last characters of the trimmed path, in any case, and a dot is not
// required: "/plans/XDOC" gives 8 just as "letter.docx" does. The ending must match fully, so
// "archive.comx" falls to 5, the code for whatever is not recognised, including an empty path. The
// four-letter image endings also fall to 5: "scan.tif" gives 2 but "SCAN.TIFF" gives 5.
TEST(AttachmentPicture, CodeComesFromThePathsEnding) {
  const struct {
    const char* path;
    int code;
  } cases[] = {
      {"/files/setup.com", 1}, {"C:\\TOOLS\\RUN.EXE", 1}, {"scan.tif", 2},    {"SCAN.TIFF", 5},   {"report.jpeg", 5},
      {"photo.JPG", 2},        {"/data/old.dbf", 3},      {"notes.txt", 4},   {"manual.pdf", 6},  {"budget.xlsx", 7},
      {"Budget.XLS", 7},       {"letter.docx", 8},        {"/plans/XDOC", 8}, {"drawing.vsd", 5}, {"", 5},
      {"  trailing.pdf  ", 6}, {"archive.comx", 5},       {"plan.dwg", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(AttachmentPictureCode(c.path), c.code) << c.path;
}

TEST(AttachmentNode, TitleAndPathComeBackFromTheNodeText) {
  const QString text = AttachmentNodeText({"BOB`S PLAN", "/home/Dana/Plans/Bob's plan.pdf", 6});
  EXPECT_EQ(NodeTitlePart(text), "BOB`S PLAN");
  EXPECT_EQ(NodePathPart(text), "/home/Dana/Plans/Bob's plan.pdf");
  // Text without the separator yields an empty path rather than the whole text.
  EXPECT_EQ(NodePathPart("NO SEPARATOR"), "");
  // Trims, upper-cases and swaps the apostrophe for a back-quote.
  EXPECT_EQ(AttachmentTitle("  bob's plan "), "BOB`S PLAN");
  // Paths keep their case: links on this file system depend on it.
  const AttachmentRow row = NewAttachment("quote", "  /srv/Quotes/Q1.Pdf ");
  EXPECT_EQ(row.title, "QUOTE");
  EXPECT_EQ(row.path, "/srv/Quotes/Q1.Pdf");
  EXPECT_EQ(row.picture, 6);
}

TEST_F(AttachmentLinks, SavingRewritesTheItemsWholeSet) {
  AddItem("PURCHASE ORDER", "PO0000001");
  AddAttachment("PO0000001", "OLD", "/old.txt", 4);
  AddAttachment("PO0000002", "OTHER", "/other.txt", 4);
  // The padded number must match the stored one, and the row with an empty title is left out, so
  // three rows given become two stored.
  ASSERT_TRUE(SaveItemAttachments(
      " PO0000001 ", ItemTarget::Stored,
      {{"BOB`S PLAN", "/home/Dana/Bob's Plan.docx", 8}, {"", "/skipped", 5}, {"SCAN", "/Scans/a.JPG", 2}}));
  EXPECT_EQ(Links("Attach", "ItemNumber = ?", {"PO0000001"}),
            "BOB`S PLAN=/home/Dana/Bob's Plan.docx#8 | SCAN=/Scans/a.JPG#2");
  // The delete that precedes the inserts must stay within the one item.
  EXPECT_EQ(Links("Attach", "ItemNumber = ?", {"PO0000002"}), "OTHER=/other.txt#4");
  Database db = OpenMainDb();
  const auto back = ReadAttachments(db, "PO0000001");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].path, "/home/Dana/Bob's Plan.docx");

  // An empty set is a valid save: it deletes the item's links and writes none, leaving the other
  // item's single row.
  ASSERT_TRUE(SaveItemAttachments("PO0000001", ItemTarget::Stored, {}));
  EXPECT_EQ(Count("Attach", "ItemNumber = ?", {"PO0000001"}), 0);
  EXPECT_EQ(Count("Attach"), 1);
}

TEST_F(AttachmentLinks, AFailedSaveLeavesTheStoredSetAsItWas) {
  AddItem("PURCHASE ORDER", "PO0000001");
  AddAttachment("PO0000001", "A", "/a.pdf", 6);
  AddAttachment("PO0000001", "B", "/b.pdf", 6);
  const QString before = Snapshot(MainDb());
  // Failing runs raise a message each and their number is not known beforehand, so prompts cannot
  // be queued one by one.
  ui->SetTolerant(true);
  const std::vector<AttachmentRow> links{{"C", "/c.doc", 8}, {"D", "/d.xls", 7}, {"E", "/e", 5}};
  const int points = FaultLoop([&] { SaveItemAttachments("PO0000001", ItemTarget::Stored, links); },
                               [&](int n) { EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n; });
  // One delete and three inserts already make four places to fail.
  EXPECT_GE(points, 4);
  // The last run met no fault, so A and B have been replaced by the full new set.
  EXPECT_EQ(Links("Attach"), "C=/c.doc#8 | D=/d.xls#7 | E=/e#5");
  for (const AskedPrompt& m : ui->Asked()) EXPECT_EQ(m.title, "RM112 : Update Failed");
}

TEST_F(AttachmentLinks, TheGlobalListIsRewrittenInOneUnit) {
  Exec("INSERT INTO DefGlobal (AttachTitle, AttachPath, AttachPic) VALUES ('TERMS', '/terms.pdf', 6)");
  const QString before = Snapshot(MainDb());
  ui->SetTolerant(true);
  const std::vector<AttachmentRow> links{{"SAFETY", "/Safety.docx", 8}, {"MAP", "/site/Map.vsd", 5}};
  FaultLoop([&] { SaveGlobalAttachments(links); },
            [&](int n) { EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n; });
  // The global list reports a failed save under its own code, different from the one used for item
  // links.
  for (const AskedPrompt& m : ui->Asked()) EXPECT_EQ(m.title, "RM234 : Update Failed");
  Database db = OpenMainDb();
  const auto back = ReadGlobalAttachments(db);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].title, "MAP");
  EXPECT_EQ(back[1].picture, 5);
  // From here on an unexpected prompt counts as an error again.
  ui->SetTolerant(false);
  ASSERT_TRUE(SaveGlobalAttachments({}));
  EXPECT_EQ(Count("DefGlobal"), 0);
}

TEST_F(AttachmentLinks, SupplierDefaultsAreAddedAndRemovedPerSupplierOrForAll) {
  AddItem("PURCHASE ORDER", "PO0000001", {{"Supplier", "o'neil supply"}});
  AddItem("PURCHASE ORDER", "PO0000002", {{"Supplier", "ACME"}});
  AddItem("PURCHASE ORDER", "PO0000003", {{"Supplier", "ACME"}});
  // This item has no supplier, which is where the empty entry in the list below comes from.
  AddItem("REQUISITION", "RQ0000001");
  Database db = OpenMainDb();
  const QStringList suppliers = ReadItemSuppliers(db);
  // Two ACME items give one entry, the typed name is put in stored form, and the list is sorted.
  EXPECT_EQ(suppliers, QStringList({"", "ACME", "O`NEIL SUPPLY"}));

  const AttachmentRow terms = NewAttachment("terms", "/Docs/O'Neil Terms.pdf");
  // The result is the number of suppliers that received a row.
  EXPECT_EQ(AddSupplierDefault({"ACME"}, terms), 1);
  EXPECT_TRUE(SupplierTitleExists("ACME", "TERMS"));
  EXPECT_FALSE(SupplierTitleExists("O`NEIL SUPPLY", "TERMS"));
  EXPECT_TRUE(TitleExistsAnySupplier("TERMS"));
  EXPECT_FALSE(TitleExistsAnySupplier("PRICES"));
  // Gives the same title another path, so the removal for all suppliers below must go by title
  // alone.
  AddDefault("O`NEIL SUPPLY", "TERMS", "/other/terms.doc", 8);

  EXPECT_EQ(AddSupplierDefault(suppliers, NewAttachment("prices", "/p.xls")), 3);
  EXPECT_EQ(Count("DefAttach", "AttachTitle = 'PRICES'"), 3);  // the empty entry too
  // The supplier is put in stored form before the lookup, so blanks and lower case still find
  // ACME.
  const auto acme = ReadSupplierDefaults(db, " acme ");
  ASSERT_EQ(acme.size(), 2u);
  EXPECT_EQ(acme[0].path, "/Docs/O'Neil Terms.pdf");

  ASSERT_TRUE(RemoveSupplierDefault("ACME", "PRICES"));
  EXPECT_EQ(Count("DefAttach", "AttachTitle = 'PRICES'"), 2);
  // For all: every supplier's row of the title, whatever its path.
  ASSERT_TRUE(RemoveDefaultFromAllSuppliers("TERMS"));
  EXPECT_EQ(Count("DefAttach", "AttachTitle = 'TERMS'"), 0);
  // Five rows were added, two TERMS and three PRICES. Removing ACME's PRICES and both TERMS leaves
  // two.
  EXPECT_EQ(Count("DefAttach"), 2);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(AttachmentLinks, AFailedTitleTestIsReportedAndCountsAsAbsent) {
  // Points at a folder that does not exist, so the main database cannot be opened.
  State().ActivePath = tmp_.Path() + "/missing";
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM223 : Retrieval Error");
  // False also means that the title is free, so the message is the caller's only sign that the
  // test failed.
  EXPECT_FALSE(SupplierTitleExists("ACME", "TERMS"));
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM224 : Retrieval Error");
  EXPECT_FALSE(TitleExistsAnySupplier("TERMS"));
}

TEST_F(AttachmentLinks, NewItemsReceiveTheirSuppliersDefaultsOnlyWhenTheSwitchIsOff) {
  AddDefault("O`NEIL SUPPLY", "TERMS", "/Docs/Terms.pdf", 6);
  AddDefault("O`NEIL SUPPLY", "MAP", "/Docs/Map.vsd", 5);
  AddDefault("ACME", "PRICES", "/p.xls", 7);

  State().BypassAttachAssociations = true;
  {
    Database db = OpenMainDb();
    // The supplier does have defaults, so the zero comes from the switch alone.
    EXPECT_EQ(CopySupplierDefaults(db, "PO0000001", "o'neil supply"), 0);
  }
  EXPECT_EQ(Count("Attach"), 0);

  // The setting changes in State() and in the settings database together, and both are checked.
  ASSERT_TRUE(SetBypassAttachAssociations(false));
  EXPECT_FALSE(State().BypassAttachAssociations.On());
  EXPECT_EQ(SettingsValue("ATTACHASSOC"), "0");
  {
    Database db = OpenMainDb();
    // The supplier may come as typed on the item. Its two defaults are copied in their stored
    // order, and ACME's is left behind.
    EXPECT_EQ(CopySupplierDefaults(db, "PO0000001", " o'neil supply "), 2);
  }
  EXPECT_EQ(Links("Attach", "ItemNumber = ?", {"PO0000001"}), "TERMS=/Docs/Terms.pdf#6 | MAP=/Docs/Map.vsd#5");

  ASSERT_TRUE(SetBypassAttachAssociations(true));
  EXPECT_TRUE(State().BypassAttachAssociations.On());
  EXPECT_EQ(SettingsValue("ATTACHASSOC"), "1");
}

TEST_F(AttachmentLinks, TheSwitchIsAddedWhenItsRowIsMissingAndAFailedStoreKeepsTheSetting) {
  {
    Database db = Database::OpenSeparate(QDir(DataFolder()).filePath("WXBLM.MDB"));
    // With the row gone an update would change nothing, so the store has to insert it.
    db.Execute("DELETE FROM eKeys WHERE Variable = 'ATTACHASSOC'");
  }
  State().BypassAttachAssociations = true;
  ASSERT_TRUE(SetBypassAttachAssociations(false));
  EXPECT_EQ(SettingsValue("ATTACHASSOC"), "0");
  EXPECT_FALSE(State().BypassAttachAssociations.On());

  const QString before = test::Snapshot(QDir(DataFolder()).filePath("WXBLM.MDB"));
  test::FaultLoop([&] { SetBypassAttachAssociations(true); },
                  [&](int n) {
                    EXPECT_EQ(test::Snapshot(QDir(DataFolder()).filePath("WXBLM.MDB")), before) << "fault point " << n;
                    // State() may change only after the store has succeeded; otherwise the session
                    // and the settings file would disagree.
                    EXPECT_FALSE(State().BypassAttachAssociations.On()) << "fault point " << n;
                  });
  EXPECT_TRUE(State().BypassAttachAssociations.On());
  EXPECT_EQ(SettingsValue("ATTACHASSOC"), "1");
}
