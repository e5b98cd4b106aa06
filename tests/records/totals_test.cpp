/*
 * Turns quantities, costs, a tax rate and shipping given as text into formatted totals, and checks
 * them at two levels: ComputeTotals on plain values, then an editor's labels after its tax
 * controls change. The editor test fills the grid and the text fields before it ticks the
 * checkbox, because the labels are read right after that. The last test stores items through the
 * records fixture and asks whether they have a supplier or lines, ending with a path where nothing
 * can be read.
 */
#include "editor/ui/editor_load.h"
#include "editor/ui/frm_add.h"
#include "records/item_checks.h"
#include "records_fixture.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

TEST(RecalcTotals, TableOfCases) {
  struct Case {
    const char* name;
    TotalsInput in;
    const char *sub, *tax, *ship, *total;
  };
  // An input holds quantity and cost pairs, the taxable flag, the rate in percent and the
  // shipping. In the 1000% case 4 x 2.501 is 10.004, so the tax is 100.04; taken from the shown
  // 10.00 it would be 100.00.
  const Case cases[] = {
      {"no lines: total is the shipping", {{}, true, "5", "12.5"}, "0.00", "0.00", "12.50", "12.50"},
      {"taxable 1.5%", {{{"4.0", "25.00"}}, true, "1.5", "0.00"}, "100.00", "1.50", "0.00", "101.50"},
      {"not taxable ignores the rate", {{{"4.0", "25.00"}}, false, "7", "0.00"}, "100.00", "0.00", "0.00", "100.00"},
      {"blank rate", {{{"1.0", "10.00"}}, true, "", "0.00"}, "10.00", "0.00", "0.00", "10.00"},
      {"rate that is no number", {{{"1.0", "10.00"}}, true, "abc", "0.00"}, "10.00", "0.00", "0.00", "10.00"},
      {"rate with decimals", {{{"2.0", "100.00"}}, true, "7.25", "0.00"}, "200.00", "14.50", "0.00", "214.50"},
      {"shipping with thousands separator",
       {{{"1.0", "1000.00"}}, false, "", "1,234.5"},
       "1,000.00",
       "0.00",
       "1,234.50",
       "2,234.50"},
      {"tax from the unrounded sub-total",
       {{{"4.0", "2.501"}}, true, "1000", "0.00"},
       "10.00",
       "100.04",
       "0.00",
       "110.04"},
      // 1.004 + 0.502 would show 1.51.
      {"tax rounded before it joins the total",
       {{{"1.0", "1.004"}}, true, "50", "0.00"},
       "1.00",
       "0.50",
       "0.00",
       "1.50"},
      {"several lines, blank cells count as 0",
       {{{"2.5", "10.00"}, {"", "3.00"}, {"3.0", ""}, {"1.125", "0.50"}}, false, "", ""},
       "25.56",
       "0.00",
       "0.00",
       "25.56"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Totals t = ComputeTotals(c.in);
    EXPECT_EQ(t.subTotal.toStdString(), c.sub);
    EXPECT_EQ(t.tax.toStdString(), c.tax);
    EXPECT_EQ(t.shipping.toStdString(), c.ship);
    EXPECT_EQ(t.total.toStdString(), c.total);
  }
}

TEST(RecalcTotals, TheEditorsTaxControlsRecomputeItsLabels) {
  test::EnsureQtApp();
  test::TestScope scope;
  frmAdd editor(nullptr);
  FlexGrid* g = editor.Flx1;
  g->SetRows(3);
  g->SetTextMatrix(1, 5, "4.0");
  g->SetTextMatrix(1, 7, "25.00");
  g->SetTextMatrix(2, 5, "1.0");
  g->SetTextMatrix(2, 7, "1,000.00");  // leading number only: 1
  // Row 2 is made current so that the end of the test can tell whether a recompute moved the
  // selection.
  g->SetRow(2);
  editor.lblMiscCost->setText("1,000");
  editor.txtTaxRate->setText("1.5");
  // The test calls no recompute itself, so the labels must follow from the controls. 4 x 25 + 1 x
  // 1 gives 101; 1.5% of that is 1.515, shown as 1.52, and 1,000 shipping makes 1,102.52.
  editor.chkTax->setChecked(true);
  EXPECT_EQ(editor.lblSubTotal->text().toStdString(), "101.00");
  EXPECT_EQ(editor.lblTax->text().toStdString(), "1.52");
  EXPECT_EQ(editor.lblMiscCost->text().toStdString(), "1,000.00");
  EXPECT_EQ(editor.lblTotal->text().toStdString(), "1,102.52");
  editor.chkTax->setChecked(false);
  EXPECT_EQ(editor.lblTax->text().toStdString(), "0.00");
  EXPECT_EQ(editor.lblTotal->text().toStdString(), "1,101.00");
  // The row the user had selected is current again.
  EXPECT_EQ(g->Row(), 2);
  EXPECT_EQ(g->Col(), 0);
}

namespace {
class ItemChecks : public RecordsTest {};
}  // namespace

TEST_F(ItemChecks, SupplierAndLines) {
  const qint64 a = AddItem("REQUISITION", "RQ1", {{"Supplier", "ACME"}});
  AddLine(a, 1);
  // The placeholder counts as no supplier even with blanks around it.
  AddItem("REQUISITION", "RQ2", {{"Supplier", "  (no supplier selected) "}});
  AddItem("REQUISITION", "RQ3", {{"Supplier", "   "}});
  EXPECT_TRUE(HasSupplier(" RQ1 "));
  EXPECT_FALSE(HasSupplier("RQ2"));
  EXPECT_FALSE(HasSupplier("RQ3"));
  EXPECT_FALSE(HasSupplier("NOPE"));
  EXPECT_TRUE(HasLineItems("RQ1"));
  EXPECT_FALSE(HasLineItems("RQ2"));
  EXPECT_FALSE(HasLineItems("NOPE"));
  // This step comes last because it cuts off the data. RQ1 answered true to both questions above,
  // so false now means the lookup failed, and it must fail without asking the user.
  State().ActivePath = tmp_.Path() + "/missing";
  EXPECT_FALSE(HasSupplier("RQ1"));
  EXPECT_FALSE(HasLineItems("RQ1"));
  EXPECT_TRUE(ui->Asked().empty());
}
