#include "lineitems/ui/frm_bar_code.h"
#include "main_window_fixture.h"
#include "platform/ui/key_filter.h"
#include "support/scripted_ui.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class BarCode : public MainWindowTest {};

}  // namespace

TEST_F(BarCode, ALowerCaseScanOpensTheFiltersAndSelectsTheItem) {
  SetFilters("OPEN", "SUBMITTED");
  LoadListing(*main);
  ASSERT_EQ(RowOf("PO0000005"), -1) << "closed, so not listed yet";
  frmBarCode window(main.get());
  window.Text1->setText("  po0000005 ");
  window.Command1_Click();
  EXPECT_EQ(window.result(), int(QDialog::Accepted));
  EXPECT_EQ(main->cboReqStatus->currentText(), "ALL");
  EXPECT_EQ(main->cboStatus->currentText(), "ALL");
  const int row = RowOf("PO0000005");
  ASSERT_GT(row, 0);
  EXPECT_EQ(window.FoundRow(), row);
  EXPECT_EQ(main->MF1->Row(), row);
  EXPECT_EQ(main->MF1->Col(), 2);
  EXPECT_TRUE(main->MF1->CellFontUnderline());
  EXPECT_EQ(main->lblNumber->text().trimmed(), "PO0000005");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(BarCode, AnUnknownNumberIsReportedAndTheWindowWaitsForTheNextScan) {
  SetFilters("OPEN", "ALL");
  LoadListing(*main);
  frmBarCode window(main.get());
  // Enter in the field runs the lookup; an apostrophe is shown as a back-quote.
  window.Text1->setText("o'neil");
  ui->ExpectMsgBox(MsgResult::OK, "Item O`NEIL does not exist.", "Item Not Found");
  KeyFilterOf(window.Text1)->Type(QChar(13));
  EXPECT_EQ(window.result(), 0);
  EXPECT_TRUE(window.Text1->text().isEmpty());
  EXPECT_EQ(main->cboReqStatus->currentText(), "OPEN") << "nothing changes in the main window";

  ui->ExpectMsgBox(MsgResult::OK, "Item  does not exist.", "Item Not Found");
  window.Command1_Click();
}

TEST_F(BarCode, AFailedLookupIsRetriedAndReportedAndTheWindowStaysOpen) {
  frmBarCode window(main.get());
  window.Text1->setText("RQ0000001");
  faults::FailAt(1, faults::Kind::Statement);
  State().RetryLimit = 1;
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM146 : Retrieval Failed");
  window.Command1_Click();
  EXPECT_EQ(window.result(), 0);
}

// F12 anywhere in the main window opens the bar-code window.
TEST_F(BarCode, F12OpensTheWindow) {
  int opened = 0;
  ui->ExpectModalOf<frmBarCode>([&](frmBarCode&) {
    ++opened;
    return 0;
  });
  EXPECT_TRUE(main->Form_KeyDown(Qt::Key_F12, Qt::NoModifier));
  EXPECT_EQ(opened, 1);
}
