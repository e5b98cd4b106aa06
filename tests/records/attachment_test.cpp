/*
 * Checks how stored attachments reach the screen: LoadAttachmentTree fills a window's tree,
 * ShowAttachmentState picks a button's picture, and the editor opens the attachment window for its
 * current item. Rows are inserted first and then read back through the widgets. Pointing
 * State().ActivePath at a missing folder makes the reads fail, which the tree reports and the
 * buttons do not.
 */
#include "attachments/ui/frm_attach.h"
#include "editor/ui/attachment_ui.h"
#include "editor/ui/frm_add.h"
#include "mainwindow/ui/frm_main.h"
#include "records_fixture.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {
class AttachmentTree : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    EnsureQtApp();
  }
};
const QString kSep = QStringLiteral(" \u00B7 \u00B7 ");
}  // namespace

TEST_F(AttachmentTree, OneNodePerAttachmentWithItsPicture) {
  // Title and path are stored with blanks around them, and the node must show both trimmed.
  AddAttachment("RQ0000001", " Quote ", " /files/quote.pdf ", 6);
  AddAttachment("RQ0000001", "Sheet", "/files/s.xlsx", 7);
  // Picture 0 has no image, yet the link must still get a node.
  AddAttachment("RQ0000001", "Odd", "/files/x", 0);
  AddAttachment("RQ0000002", "Other", "/files/o.doc", 8);
  frmAttach window;
  LoadAttachmentTree(window, " rq0000001 ");
  LoadAttachmentTree(window, "RQ0000001");  // again: not doubled
  ASSERT_EQ(window.TV1->Count(), 3);
  EXPECT_EQ(window.TV1->Node(1)->Text(), "Quote" + kSep + "/files/quote.pdf");
  EXPECT_EQ(window.TV1->Node(1)->Image().toStdString(), "PDF");
  EXPECT_EQ(window.TV1->Node(2)->Image().toStdString(), "Excel");
  EXPECT_EQ(window.TV1->Node(3)->Image().toStdString(), "");  // no such picture: none shown
  EXPECT_EQ(window.TV1->Node(1)->Parent(), nullptr);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(AttachmentTree, ButtonsShowWhetherThereAreAttachments) {
  frmMain main;
  frmAdd editor(&main);
  AddAttachment("PO0000001", "A", "/a", 1);
  ShowAttachmentState("PO0000001", 0, main);
  // Equal cache keys mean the same icon. Command50 carries the picture for having attachments and
  // Command45 the one for having none.
  EXPECT_EQ(main.Command5->icon().cacheKey(), main.Command50->icon().cacheKey());
  // With 1 the editor's button is set; with 0, as above, the main window's.
  ShowAttachmentState("PO0000002", 1, main, &editor);
  EXPECT_EQ(editor.Command6->icon().cacheKey(), main.Command45->icon().cacheKey());
  // An unreadable database counts as having attachments, silently.
  State().ActivePath = tmp_.Path() + "/missing";
  ShowAttachmentState("PO0000002", 1, main, &editor);
  EXPECT_EQ(editor.Command6->icon().cacheKey(), main.Command50->icon().cacheKey());
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(AttachmentTree, TheEditorShowsAClosedItemsAttachmentsReadOnly) {
  AddAttachment("PO0000001", "A", "/a", 2);
  frmAdd editor(nullptr);
  // Command6_Click takes the item's number and status from these labels, so they are set before
  // the click.
  editor.lblNumber->setText("PO0000001");
  editor.lblStatus->setText("CLOSED");
  ui->ExpectModalOf<frmAttach>([](frmAttach& w) {
    EXPECT_EQ(w.TV1->Count(), 1);
    // A closed item still lists its links, but saving, adding and removing are switched off.
    EXPECT_FALSE(w.Command26->isEnabled());
    EXPECT_FALSE(w.Command5->isEnabled());
    EXPECT_FALSE(w.Command3->isEnabled());
    return 0;
  });
  editor.Command6_Click();
}

TEST_F(AttachmentTree, AFailedReadIsReportedUnderItsCode) {
  State().ActivePath = tmp_.Path() + "/missing";
  frmAttach window;
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM168 : Retrieval Error");
  LoadAttachmentTree(window, "RQ1");
  // A failed read leaves the tree empty.
  EXPECT_EQ(window.TV1->Count(), 0);
}
