// The roads a purchasing team travels, driven through the windows from a
// fresh sample environment: each step is one helper call below, each check
// looks where a user would look and at the rows the step wrote.

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "attachments/ui/frm_attach.h"
#include "attachments/ui/frm_attach_name.h"
#include "editor/ui/frm_add.h"
#include "lineitems/ui/frm_line_item.h"
#include "records/ui/frm_merge_split.h"
#include "road_fixture.h"

namespace veltrane::test {
namespace {

// One line as the user enters it in the line editor. An inventoried line
// names the start of its entry in the part list; a general line its M/V
// part number and description.
struct NewLine {
  QString type;
  QString part;
  QString mfgPn;
  QString description;
  QString qty;
  QString cost;
};

class Road : public RoadTest {
 protected:
  // --- Steps in the editor ----------------------------------------------------------
  // Opens the line editor with the editor's add button and enters the line.
  void AddLine(frmAdd& editor, const NewLine& line) {
    InWindow<frmLineItem>([line](frmLineItem& w) {
      Choose(w.cboItemType, line.type);
      if (!line.part.isEmpty()) {
        Choose(w.cboItem, line.part, /*startsWith=*/true);
      } else {
        Type(w.txtMfgPN, line.mfgPn);
        Type(w.txtDesc1, line.description);
      }
      Type(w.txtQty, line.qty);
      if (!line.cost.isEmpty()) Type(w.txtCost, line.cost);
      Click(w.cmdSave);
    });
    Click(editor.Command3);
  }

  // Attaches a file under a title through the editor's attachment window.
  void AttachFile(frmAdd& editor, const QString& file, const QString& title) {
    InWindow<frmAttach>([this, file, title](frmAttach& w) {
      ui->ExpectFile(file);
      InWindow<frmAttachName>([title](frmAttachName& name) {
        Type(name.Text2, title);
        Click(name.Command26);
      });
      Click(w.Command5);
      ExpectOk("Attachments have been successfully updated.");
      Click(w.Command26);
    });
    Click(editor.Command6);
  }

  // Saves the editor; the save confirms and closes it.
  void SaveEditor(frmAdd& editor) {
    ExpectOk("Item has been saved successfully.");
    Click(editor.cmdSave);
  }

  // A file of the test's to attach.
  QString MakeFile(const QString& name, const QString& text) {
    const QString path = QDir(Sample().root).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream(&f) << text;
    return path;
  }

  // --- Steps in the main window ---------------------------------------------------
  // The new requisition of the first road: an inventoried part the supplier
  // carries, a general line and a line of a decimal quantity, with a
  // scope-of-work file attached. Returns the number it was saved under.
  QString CreateRequisition() {
    const QString scope = MakeFile("scope.txt", "Rewind and balance the motor.");
    QString number;
    InWindow<frmAdd>([&](frmAdd& editor) {
      EXPECT_EQ(editor.cboType->currentText(), "REQUISITION");
      Choose(editor.cboSupplier, "NORTHFIELD BEARING CO");
      EXPECT_EQ(editor.txtCitySup->text(), "DAYTON") << "choosing the supplier fills its address";
      AddLine(editor, {"INVENTORIED ITEM", "BRG-6205-2RS", {}, {}, "4", {}});
      AddLine(editor, {"GENERAL ITEM", {}, "REWIND-10HP", "MOTOR REWIND 10 HP", "1", "875"});
      AddLine(editor, {"GENERAL ITEM", {}, "HOSE-CUT-050", "HYDRAULIC HOSE CUT TO LENGTH", "12.5", "3.15"});
      EXPECT_EQ(editor.lblTotalCount->text(), "3");
      AttachFile(editor, scope, "SCOPE OF WORK");
      SaveEditor(editor);
      number = editor.lblNumber->text().trimmed();
      EXPECT_EQ(editor.result(), int(QDialog::Accepted));
    });
    Click(Main().cmdAdd);
    EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString();
    return number;
  }

  // Splits the shown item: the lines named are ticked and move to the new
  // item; the attachments stay unless `copyAttachments`. Returns the new
  // item's number from the success message.
  QString SplitShown(const QStringList& linesToMove, bool copyAttachments) {
    InWindow<frmMergeSplit>([&](frmMergeSplit& w) {
      Click(w.Option1);
      for (const QString& line : linesToMove) TickEntry(w.List1, line);
      SetTicked(w.Check1, copyAttachments);
      Answer(MsgResult::Yes, "Are you sure you want to split this item?", "Split Item?");
      ExpectOk("Split has been successfully completed.", "Success");
      Click(w.Command1);
    });
    Click(Main().cmdMerge);
    const auto asked = NewPrompts();
    EXPECT_FALSE(asked.empty());
    if (asked.empty()) return {};
    const QString text = asked.back().text;
    const int at = text.indexOf("number: ");
    return at < 0 ? QString() : text.mid(at + 8).chopped(1);
  }

  // Merges the shown item into `target`.
  void MergeShownInto(const QString& target) {
    InWindow<frmMergeSplit>([&](frmMergeSplit& w) {
      Click(w.Option2);
      ClickEntry(w.List2, target);
      Answer(MsgResult::Yes, "Are you sure you want to merge these items?", "Merge Items?");
      ExpectOk("Merge has been successfully completed.", "Success");
      Click(w.Command3);
    });
    Click(Main().cmdMerge);
  }

  QStringList LinesOf(const QString& number) {
    return MainRows(
        "SELECT d.ItemMFGPN, d.Qty FROM Details d INNER JOIN Header h ON h.ID = d.ReqHeaderID "
        "WHERE h.ItemNumber = ? ORDER BY d.LineItem, d.DetailID",
        {number});
  }
  QStringList AttachmentsOf(const QString& number) {
    return MainRows("SELECT AttachTitle FROM Attach WHERE ItemNumber = ? ORDER BY AttachTitle", {number});
  }
  QStringList ShownPartNumbers() {
    QStringList numbers;
    for (const ShownLine& line : ShownLines()) numbers << line.mfgPn;
    return numbers;
  }
};

TEST_F(Road, ARegularAccountCreatesARequisitionOfThreeLinesThatIsListedAndShown) {
  StartAs(Account::Regular);
  const QStringList before = Listed();

  const QString number = CreateRequisition();

  ASSERT_TRUE(number.startsWith("RQ")) << number.toStdString() << "\n" << Prompts().toStdString();
  EXPECT_FALSE(before.contains(number));
  EXPECT_TRUE(Listed().contains(number));
  EXPECT_EQ(ShownNumber(), number) << "the saved item is selected";
  EXPECT_EQ(Main().MF1->TextMatrix(Main().MF1->Row(), 2).trimmed(), number);
  EXPECT_EQ(ShownStatus(), "NOT APPROVED");
  EXPECT_EQ(Main().lblTypeNumber->text(), "Requisition Number:");
  EXPECT_EQ(Main().txtSupp1->text(), "NORTHFIELD BEARING CO");
  EXPECT_EQ(ShownPartNumbers(), (QStringList{"BRG-6205-2RS-V1001", "REWIND-10HP", "HOSE-CUT-050"}));
  EXPECT_EQ(ShownLines().back().qty, "12.5");

  EXPECT_EQ(MainRows("SELECT ItemType, Status, ApprovalStatus, Supplier, CreatedBy FROM Header WHERE ItemNumber = ?",
                     {number}),
            QStringList{"REQUISITION|OPEN|NOT APPROVED|NORTHFIELD BEARING CO|Marco Ortega"});
  EXPECT_EQ(MainRows("SELECT d.ItemType, d.ItemPN, d.ItemMFGPN, d.Qty FROM Details d INNER JOIN Header h "
                     "ON h.ID = d.ReqHeaderID WHERE h.ItemNumber = ? ORDER BY d.LineItem",
                     {number}),
            (QStringList{"INVENTORIED ITEM|BRG-6205-2RS|BRG-6205-2RS-V1001|4.0", "GENERAL ITEM||REWIND-10HP|1.0",
                         "GENERAL ITEM||HOSE-CUT-050|12.5"}));
  EXPECT_EQ(AttachmentsOf(number), QStringList{"SCOPE OF WORK"});
  EXPECT_TRUE(ActivityLog().contains("Generated item " + number)) << ActivityLog().toStdString();
  EXPECT_TRUE(ui->Unused().isEmpty());
}

TEST_F(Road, ARequisitionSplitWithoutItsAttachmentsMergesBackWhole) {
  StartAs(Account::Regular);
  const QString original = CreateRequisition();
  ASSERT_FALSE(original.isEmpty());
  NewPrompts();

  SelectListed(original);
  const QString split = SplitShown({"HOSE-CUT-050"}, /*copyAttachments=*/false);
  ASSERT_TRUE(split.startsWith("RQ")) << Prompts().toStdString();
  EXPECT_NE(split, original);
  EXPECT_TRUE(Listed().contains(original));
  EXPECT_TRUE(Listed().contains(split));
  EXPECT_EQ(LinesOf(original), (QStringList{"BRG-6205-2RS-V1001|4.0", "REWIND-10HP|1.0"}));
  EXPECT_EQ(LinesOf(split), QStringList{"HOSE-CUT-050|12.5"});
  EXPECT_EQ(AttachmentsOf(original), QStringList{"SCOPE OF WORK"});
  EXPECT_TRUE(AttachmentsOf(split).isEmpty()) << "the attachments were not to be copied";
  EXPECT_EQ(MainValue("SELECT Supplier FROM Header WHERE ItemNumber = ?", {split}), "NORTHFIELD BEARING CO");
  EXPECT_TRUE(ActivityLog().contains("Split item " + original)) << ActivityLog().toStdString();

  SelectListed(split);
  EXPECT_EQ(ShownPartNumbers(), QStringList{"HOSE-CUT-050"});
  MergeShownInto(original);
  EXPECT_FALSE(Listed().contains(split));
  EXPECT_EQ(CountOf("Header", "ItemNumber = ?", {split}), 0);
  EXPECT_EQ(LinesOf(original), (QStringList{"BRG-6205-2RS-V1001|4.0", "REWIND-10HP|1.0", "HOSE-CUT-050|12.5"}));
  EXPECT_EQ(AttachmentsOf(original), QStringList{"SCOPE OF WORK"});
  EXPECT_TRUE(ActivityLog().contains("Merged items " + split + " with " + original)) << ActivityLog().toStdString();
  SelectListed(original);
  EXPECT_EQ(ShownPartNumbers(), (QStringList{"BRG-6205-2RS-V1001", "REWIND-10HP", "HOSE-CUT-050"}));
  EXPECT_TRUE(ui->Unused().isEmpty());
}

TEST_F(Road, TheApproverDeletesAQuoteOfTheSample) {
  StartAs(Account::Approver);
  const QString quote = MainValue("SELECT ItemNumber FROM Header WHERE ItemType = 'QUOTE' ORDER BY ID");
  ASSERT_FALSE(quote.isEmpty());
  const QString id = MainValue("SELECT ID FROM Header WHERE ItemNumber = ?", {quote});
  ASSERT_GT(CountOf("Details", "ReqHeaderID = ?", {id}), 0);
  SelectListed(quote);
  const int row = ListedRow(quote);
  const QString above = row > 1 ? Main().MF1->TextMatrix(row - 1, 2).trimmed() : QString();

  Answer(MsgResult::Yes, "Are you sure you want to delete ", "Delete Item?");
  ExpectOk("Item successfully deleted.");
  Click(Main().cmdDelete);

  EXPECT_FALSE(Listed().contains(quote));
  EXPECT_EQ(CountOf("Header", "ItemNumber = ?", {quote}), 0);
  EXPECT_EQ(CountOf("Details", "ReqHeaderID = ?", {id}), 0);
  EXPECT_TRUE(ActivityLog().contains("Deleted item " + quote)) << ActivityLog().toStdString();
  if (!above.isEmpty()) { EXPECT_EQ(ShownNumber(), above) << "the row above the deleted one is shown"; }
  EXPECT_TRUE(ui->Unused().isEmpty());
}

TEST_F(Road, TheApproverCopiesAnOrderUnderANewNumber) {
  StartAs(Account::Approver);
  const QString source = MainValue(
      "SELECT ItemNumber FROM Header WHERE ItemType = 'PURCHASE ORDER' AND Status = 'OPEN' "
      "AND ApprovalStatus = 'APPROVED' ORDER BY ID");
  ASSERT_FALSE(source.isEmpty());
  const QStringList sourceLines = LinesOf(source);
  ASSERT_FALSE(sourceLines.isEmpty());
  SelectListed(source);

  QString copy;
  InWindow<frmAdd>([&](frmAdd& editor) {
    EXPECT_EQ(editor.Flx1->Rows() - 1, sourceLines.size()) << "the copy opens with the source's lines";
    // Requisitions are required here: a copy starts as one, and the
    // administrator turns it into an order.
    EXPECT_EQ(editor.cboType->currentText(), "REQUISITION");
    Choose(editor.cboType, "PURCHASE ORDER");
    EXPECT_TRUE(editor.lblNumber->text().startsWith("PO"));
    EXPECT_NE(editor.lblNumber->text().trimmed(), source);
    SaveEditor(editor);
    copy = editor.lblNumber->text().trimmed();
  });
  Click(Main().Command3);

  ASSERT_TRUE(copy.startsWith("PO")) << copy.toStdString() << " from " << source.toStdString() << "\n"
                                     << Prompts().toStdString();
  EXPECT_NE(copy, source);
  EXPECT_TRUE(Listed().contains(copy));
  EXPECT_EQ(ShownNumber(), copy);
  EXPECT_EQ(LinesOf(copy), sourceLines);
  EXPECT_EQ(LinesOf(source), sourceLines) << "the source is left as it was";
  EXPECT_EQ(MainValue("SELECT Supplier FROM Header WHERE ItemNumber = ?", {copy}),
            MainValue("SELECT Supplier FROM Header WHERE ItemNumber = ?", {source}));
  EXPECT_EQ(MainValue("SELECT ApprovalStatus FROM Header WHERE ItemNumber = ?", {copy}), "NOT APPROVED");
  EXPECT_TRUE(ui->Unused().isEmpty());
}

TEST_F(Road, TheApproverSplitsASubmittedRequisitionOfTheSampleAndTheSplitStaysSubmitted) {
  StartAs(Account::Approver);
  const QString submitted = MainValue(
      "SELECT h.ItemNumber FROM Header h WHERE h.ItemType = 'REQUISITION' AND h.Status = 'OPEN' "
      "AND h.ApprovalStatus = 'SUBMITTED' AND (SELECT COUNT(*) FROM Details d WHERE d.ReqHeaderID = h.ID) > 1 "
      "ORDER BY h.ID");
  ASSERT_FALSE(submitted.isEmpty()) << "the sample holds a submitted requisition of several lines";
  const QStringList lines = LinesOf(submitted);
  const QString moved = lines.last().section('|', 0, 0);

  // A file attached through the editor; leaving the editor keeps it.
  SelectListed(submitted);
  const QString drawing = MakeFile("drawing.txt", "Guard per drawing G-114.");
  InWindow<frmAdd>([&](frmAdd& editor) {
    AttachFile(editor, drawing, "DRAWING");
    Click(editor.Command2);
  });
  Click(Main().cmdEdit);
  ASSERT_EQ(AttachmentsOf(submitted), QStringList{"DRAWING"});

  SelectListed(submitted);
  const QString split = SplitShown({moved}, /*copyAttachments=*/false);
  ASSERT_TRUE(split.startsWith("RQ")) << Prompts().toStdString();
  EXPECT_EQ(MainValue("SELECT ApprovalStatus FROM Header WHERE ItemNumber = ?", {split}), "SUBMITTED");
  EXPECT_EQ(LinesOf(split), QStringList{lines.last()});
  EXPECT_EQ(LinesOf(submitted), lines.mid(0, lines.size() - 1));
  EXPECT_TRUE(AttachmentsOf(split).isEmpty());
  EXPECT_EQ(AttachmentsOf(submitted), QStringList{"DRAWING"});

  SelectListed(split);
  MergeShownInto(submitted);
  EXPECT_EQ(CountOf("Header", "ItemNumber = ?", {split}), 0);
  EXPECT_EQ(LinesOf(submitted), lines);
  EXPECT_TRUE(ui->Unused().isEmpty());
}

}  // namespace
}  // namespace veltrane::test
