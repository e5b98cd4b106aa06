/*
 * Fills a fresh records database with known items and fixes the outside values a report depends
 * on, the time and the user's date order. SetUp must run before any items are added;
 * AddFifteenItems then writes the headers and the project links and ends with their line items.
 * AddCostLines is a separate step that finds items by number, so it works only after
 * AddFifteenItems. The clock and the date order are shared by the whole process, so each SetUp
 * sets both again. Report tests count on exact totals from this data, and one more item or a
 * changed status alters them.
 */
#pragma once
// A data folder with fifteen items that between them reach every column,
// status, date form and letter case the built-in reports treat, a pinned
// clock and the user's date order chosen by the test.

#include <QFile>

#include "common/clock.h"
#include "common/process_state.h"
#include "records/records_fixture.h"
#include "reports/report_catalogue.h"
#include "support/qt_app.h"

namespace veltrane::test {

class ReportsTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    EnsureQtApp();
    // An afternoon time, so that the twelve-hour form differs (02:05:09 PM), and the day after a
    // leap day, which date defaults counted back from today must cross.
    SetClock(QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9)));
    UseDateOrder(true);
  }

  // Month first ("MM/DD/YYYY") or day first ("DD/MM/YYYY").
  static void UseDateOrder(bool monthFirst) {
    // The flag and the format text state the same choice and must change together.
    State().MonthFirstDates = monthFirst;
    State().PreferredDateFormat = monthFirst ? "MM/DD/YYYY" : "DD/MM/YYYY";
  }

  // Stored header dates are month first whatever order the test has chosen. An item given no
  // Status counts as open in the reports.
  void AddFifteenItems() {
    // Longer than a name column and starting with blanks, so it tests both the cut and the
    // treatment of leading blanks.
    const QString longCreator = "  Bartholomew Maximilian Worthington";  // 36, two leading blanks
    const QString longCloser = "sam closerton of the receiving dock";    // over 27
    AddItem("REQUISITION", "RQ0000001",
            {{"Supplier", "Acme Supply"},
             {"CreatedOn", "03/04/2005"},
             {"CreatedBy", "DANA REYES"},
             {"DeliverToName", "PAT LEE"},
             {"Code", "MAINT"}});
    AddItem("PURCHASE ORDER", "PO0000001",
            {{"Supplier", "ACME SUPPLY"},
             {"ApprovalStatus", "APPROVED"},
             {"CreatedOn", "01/15/2005"},
             {"CreatedBy", longCreator},
             {"DeliverToName", "pat lee"}});
    AddItem("PURCHASE ORDER", "PO0000002",
            {{"Supplier", "O`NEIL PARTS"},
             {"Status", "CLOSED"},
             {"ApprovalStatus", "COMPLETE"},
             {"CreatedOn", "02/10/2005"},
             {"CreatedBy", "DANA REYES"},
             {"ClosedOn", "03/20/2005"},
             {"ClosedBy", longCloser}});
    AddItem("PURCHASE ORDER", "PO0000003",
            {{"Supplier", "(NO SUPPLIER SELECTED)"},
             {"Status", "CLOSED"},
             {"ApprovalStatus", "CANCELLED"},
             {"CreatedOn", "02/11/2005"},
             {"CreatedBy", longCreator},
             {"ClosedOn", "03/21/2005"},
             {"ClosedBy", "lee"}});
    AddItem("QUOTE", "QT0000001",
            {{"Supplier", ""},
             {"ApprovalStatus", "SUBMITTED"},
             {"CreatedOn", "12/01/2004"},
             {"CreatedBy", "PAT LEE"},
             {"SubmittedOn", "12/02/2004"},
             {"SubmittedBy", "  dana reyes"}});
    // Has a closer but neither a closing date nor a supplier.
    AddItem("INVOICE", "IN0000001",
            {{"ApprovalStatus", "INCOMPLETE"},
             {"CreatedOn", "12/15/2004"},
             {"CreatedBy", "PAT LEE"},
             {"ClosedBy", "pat lee"}});
    // Created in December 2004 and closed in January 2005, so grouping by month gives different
    // years for the two dates. Its code is in lower case, while the others are in capitals.
    AddItem("PURCHASE ORDER", "PO0000004",
            {{"Supplier", "Acme Supply"},
             {"Status", "CLOSED"},
             {"ApprovalStatus", "COMPLETE"},
             {"CreatedOn", "12/28/2004"},
             {"CreatedBy", "DANA REYES"},
             {"ClosedOn", "01/05/2005"},
             {"ClosedBy", "DANA REYES"},
             {"Code", "maint"}});
    AddItem("REQUISITION", "RQ0000002",
            {{"Supplier", "Baker & Sons <Tools>"},
             {"ApprovalStatus", "SUBMITTED"},
             {"CreatedOn", ""},
             {"CreatedBy", "DANA REYES"}});
    // No date in either order, since 45 can be neither a day nor a month.
    AddItem("REQUISITION", "RQ0000003",
            {{"Supplier", "Baker & Sons <Tools>"}, {"CreatedOn", "13/45/2005"}, {"CreatedBy", "DANA REYES"}});
    AddItem("PURCHASE ORDER", "PO0000005",
            {{"Supplier", "O`NEIL PARTS"},
             {"ApprovalStatus", "APPROVED"},
             {"CreatedOn", "03/04/2005"},
             {"CreatedBy", "dana reyes"},
             {"DeliverToName", "PAT LEE"}});
    // Closed, with a single blank as its closing date; unlike the empty text elsewhere, it is not
    // caught by a plain test for emptiness.
    AddItem("PURCHASE ORDER", "PO0000006",
            {{"Supplier", "Acme Supply"},
             {"Status", "CLOSED"},
             {"ApprovalStatus", "INCOMPLETE"},
             {"CreatedOn", "03/30/2005"},
             {"CreatedBy", "PAT LEE"},
             {"ClosedOn", " "},
             {"ClosedBy", "PAT LEE"}});
    const qint64 noStatus =
        AddItem("REQUISITION", "RQ0000004", {{"CreatedOn", "11/11/2004"}, {"CreatedBy", "PAT LEE"}});
    // Sets a real NULL, which SQL comparisons treat differently from an empty text, even for "not
    // equal".
    Exec("UPDATE Header SET ApprovalStatus = NULL WHERE ID = ?", {noStatus});
    AddItem("PURCHASE ORDER", "PO0000007",
            {{"Supplier", "acme supply"},
             {"ApprovalStatus", "SUBMITTED"},
             {"CreatedOn", "01/20/2005"},
             {"CreatedBy", "PAT LEE"},
             {"SubmittedOn", "01/21/2005"},
             {"SubmittedBy", "pat lee"}});
    AddItem("PURCHASE ORDER", "PO0000008",
            {{"Supplier", "Zenith Valves"},
             {"Status", "CLOSED"},
             {"ApprovalStatus", "COMPLETE"},
             {"CreatedOn", "02/01/2005"},
             {"CreatedBy", "DANA REYES"},
             {"ClosedOn", "02/28/2005"},
             {"ClosedBy", "DANA REYES"},
             {"DeliverToName", "PAT LEE"},
             {"Code", "MAINT"}});
    // The same day as 03/04/2005 but without leading zeros, so comparing the texts would miss it.
    AddItem("REQUISITION", "RQ0000005",
            {{"Supplier", "Zenith Valves"}, {"CreatedOn", "3/4/2005"}, {"CreatedBy", "DANA REYES"}});
    // PO0000005 is linked twice to the same project, so a plain join on these rows meets that item
    // twice.
    for (const char* number : {"PO0000005", "RQ0000001", "PO0000005"}) {
      Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, ?)", {number, "PUMP OVERHAUL"});
    }
    Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, ?)", {"PO0000008", "ROOF"});
    // Comes last, because the line items look up their headers by item number.
    AddLineItems();
  }

  // A line item of the item of that number.
  void AddLineTo(const QString& number, int lineItem, const QMap<QString, QString>& fields) {
    // The item must already exist, as its ID is looked up here.
    AddLine(Scalar("SELECT ID FROM Header WHERE ItemNumber = ?", {number}).toLongLong(), lineItem, fields);
  }

  // Line items of the fifteen items: outstanding, received in full and
  // beyond, costs that are no number, one part bought at several costs, and
  // receipt histories written month first and day first.
  void AddLineItems() {
    // Tax and other costs are set on the header, beside the lines. This item's one line is 4 at
    // 25, a round 100 for the tax rate to work on.
    Exec("UPDATE Header SET Tax = '1', TaxRate = '8.25', MiscCost = '10.00' WHERE ItemNumber = 'RQ0000001'");
    Exec("UPDATE Header SET Tax = '0', MiscCost = '0.00' WHERE ItemNumber = 'PO0000005'");
    AddLineTo("RQ0000001", 1, {{"ItemPN", "BLT-9"}, {"Qty", "4"}, {"CPU", "25"}, {"RQty", "0"}});
    // The receipts add up to the received 4: one on 13 March, then 2 and 1 on 14 March. A report
    // for the 14th must therefore take 3 of them and leave out the first. One receipt also carries
    // a packing-list number in brackets.
    AddLineTo("PO0000001", 1,
              {{"ItemPN", "BLT-2"},
               {"ItemMFGPN", "AC-BLT2"},
               {"Qty", "10"},
               {"RQty", "4"},
               {"CPU", "2.5"},
               {"RecvHist",
                "03/13/2005 09:00:00 AM - DANA REYES received QTY. 1.0\r\n"
                "03/14/2005 10:15:00 AM - DANA REYES received QTY. 2.0 (PL #PK-77)\r\n"
                "03/14/2005 03:30:00 PM - PAT LEE received QTY. 1.0"}});
    // Both part numbers are long, at 23 and 25 characters, and the cost is no number. The history
    // is written day first, so its date matches 14 March only for a day-first user.
    AddLineTo("PO0000001", 2,
              {{"ItemPN", "A-VERY-LONG-PART-NUMBER"},
               {"ItemMFGPN", "MFG-NUMBER-LONGER-THAN-21"},
               {"Qty", "2"},
               {"RQty", "0.5"},
               {"CPU", "abc"},
               {"RecvHist", "14/03/2005 08:00:00 AM - BARTHOLOMEW MAXIMILIAN WORTHINGTON received QTY. 0.5"}});
    AddLineTo("PO0000001", 3, {{"ItemPN", "BLT-2"}, {"Qty", "5"}, {"RQty", "5"}, {"CPU", "2.5"}});
    // Seven received of three ordered, which makes the outstanding quantity negative (3 - 7 = -4)
    // unless it is limited.
    AddLineTo("PO0000001", 4, {{"ItemPN", "NUT-4"}, {"Qty", "3"}, {"RQty", "7"}, {"CPU", "1.00"}});
    AddLineTo("PO0000005", 1,
              {{"ItemPN", "VLV-9"}, {"ItemMFGPN", "OV-9"}, {"Qty", "12"}, {"RQty", ""}, {"CPU", "1234.5"}});
    // Has only the maker's part number. The cost of 2.125 lies halfway between two cents, so it
    // shows how amounts are rounded.
    AddLineTo("PO0000005", 2,
              {{"ItemMFGPN", "OV-10"},
               {"Qty", "3"},
               {"RQty", "1"},
               {"CPU", "2.125"},
               {"RecvHist", "14/03/2005 11:00:00 AM - PAT LEE received QTY. 1.0 (PL #A-1)"}});
    // The history writes the quantity as 1,234.5 while the column has 1234.5; reading must cope
    // with the thousands comma.
    AddLineTo(
        "PO0000002", 1,
        {{"ItemPN", "PIPE-1"},
         {"ItemMFGPN", "ON-PIPE-1"},
         {"Qty", "1234.5"},
         {"RQty", "1234.5"},
         {"CPU", "1.10"},
         {"RecvHist", "03/14/2005 01:00:00 PM - SAM CLOSERTON OF THE RECEIVING DOCK received QTY. 1,234.5 (PL #9)"}});
    // The cost 2.50 equals the 2.5 of other BLT-2 lines but is written differently, so comparing
    // costs as text would list one price twice.
    AddLineTo("PO0000004", 1,
              {{"ItemPN", "BLT-2"},
               {"ItemMFGPN", "AC-BLT2"},
               {"Qty", "2"},
               {"RQty", "2"},
               {"CPU", "2.50"},
               {"RecvHist", "03/04/2005 10:00:00 AM - DANA REYES received QTY. 2.0"}});
    // The day is in the history, but no receipt of that day.
    AddLineTo("PO0000008", 1,
              {{"ItemPN", "blt-2"},
               {"ItemMFGPN", "ac-blt2"},
               {"Qty", "1"},
               {"RQty", "1"},
               {"CPU", "2.5"},
               {"RecvHist", "03/15/2005 10:00:00 AM - DANA REYES received QTY. 1.0 (PL #03/14/2005)"}});
    // With the two lines below, the part also has costs of 2.75, 3.00 and 2.75 again: one repeated
    // price and one that occurs once.
    AddLineTo("PO0000007", 1, {{"ItemPN", "BLT-2"}, {"Qty", "1"}, {"CPU", "2.75"}});
    AddLineTo("RQ0000003", 1, {{"ItemPN", "BLT-2"}, {"Qty", "1"}, {"CPU", "3.00"}});
    AddLineTo("RQ0000005", 1, {{"ItemPN", "BLT-2"}, {"Qty", "1"}, {"CPU", "2.75"}});
  }

  // Line items under the fifteen items for the cost and receiving totals:
  // cost centres in two letter cases and missing, a line received beyond its
  // order, figures that are no numbers, a closed item without lines, and two
  // open approved items late on the same date needed.
  void AddCostLines() {
    auto id = [&](const char* number) {
      return Scalar("SELECT ID FROM Header WHERE ItemNumber = ?", {number}).toLongLong();
    };
    using Line = QMap<QString, QString>;
    // Received 4 at 2.5 is 10.00 and, on the next line, 3 at 1.25 is 3.75. SHOP and shop tell
    // whether the two amounts are added under one centre or kept apart.
    AddLine(id("PO0000001"), 1, Line{{"CostCenter", "SHOP"}, {"Qty", "10"}, {"RQty", "4"}, {"CPU", "2.5"}});
    AddLine(id("PO0000001"), 2, Line{{"CostCenter", "shop"}, {"Qty", "2"}, {"RQty", "3"}, {"CPU", "1.25"}});
    // No cost centre is given at all here, while the next line gives an empty one.
    AddLine(id("PO0000001"), 3, Line{{"Qty", "1"}, {"RQty", "0"}, {"CPU", "5"}});
    AddLine(id("PO0000005"), 1, Line{{"CostCenter", ""}, {"Qty", "3"}, {"RQty", "1"}, {"CPU", "n/a"}});
    // A million pieces at 1 gives a figure wide enough to strain its column, and the empty
    // received quantity leaves all of it outstanding.
    AddLine(id("PO0000005"), 2, Line{{"CostCenter", "FLEET"}, {"Qty", "1000000"}, {"RQty", ""}, {"CPU", "1"}});
    // Two at 10.005 is 20.01, but rounding the unit price to cents first could give 20.02.
    AddLine(id("PO0000002"), 1, Line{{"CostCenter", "FLEET"}, {"Qty", "2"}, {"RQty", "2"}, {"CPU", "10.005"}});
    // The centre has leading blanks, and 1.5 at 0.333 is 0.4995, just below half a unit.
    AddLine(id("PO0000002"), 2, Line{{"CostCenter", "  SHOP"}, {"Qty", "3"}, {"RQty", "1.5"}, {"CPU", "0.333"}});
    AddLine(id("PO0000003"), 1, Line{{"CostCenter", "FLEET"}, {"Qty", "5"}, {"RQty", "5"}, {"CPU", "100"}});
    AddLine(id("PO0000004"), 1, Line{{"CostCenter", "Shop"}, {"Qty", "2"}, {"RQty", "2"}, {"CPU", "3.3333"}});
    AddLine(id("PO0000006"), 1, Line{{"CostCenter", "FLEET"}, {"Qty", "1"}, {"RQty", "1"}, {"CPU", "7"}});
    AddLine(id("RQ0000001"), 1, Line{{"CostCenter", "SHOP"}, {"Qty", "1"}, {"RQty", "1"}, {"CPU", "1"}});
    // Ten days before the pinned 1 March 2024. Both items are open and approved, and the equal
    // dates make them tie when sorted by lateness.
    Exec("UPDATE Header SET DateNeeded = ? WHERE ItemNumber IN ('PO0000001', 'PO0000005')", {"02/20/2024"});
  }

  static QString ReadFile(const QString& path) {
    QFile f(path);
    // Read as bytes, so line ends are compared exactly as stored. A file that can't be opened
    // gives an empty text, which can't equal a report text ending in a line break.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

}  // namespace veltrane::test
