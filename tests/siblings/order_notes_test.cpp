// The notes window's ordering notes, from the document editor's grid or the
// line editor's part.

#include <gtest/gtest.h>

#include <QComboBox>

#include "editor/ui/frm_notes.h"
#include "lineitems/line_fixture.h"
#include "platform/ui/flex_grid.h"
#include "siblings/inventory_handback.h"
#include "support/scripted_ui.h"

namespace veltrane::test {
namespace {

class OrderNotes : public LineItemTest {
 protected:
  void SetUp() override {
    LineItemTest::SetUp();
    // The blanks around this text are there to be trimmed: both tests expect the note without
    // them.
    Inventory("UPDATE tItems SET OrderDetails = ' order by the case ' WHERE Item = 'PMP-10'");
    Inventory("UPDATE tItems SET OrderDetails = 'two week lead' WHERE Item = 'BLT-2'");
  }
  // Grid row 0 is kept out of the data, so two lines need SetRows(3) and land in rows 1 and 2,
  // type in column 1 and part in column 2.
  void Lines(const std::vector<std::pair<QString, QString>>& lines) {
    editor->Flx1->SetRows(1 + static_cast<int>(lines.size()));
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      editor->Flx1->SetTextMatrix(i + 1, 1, lines[i].first);
      editor->Flx1->SetTextMatrix(i + 1, 2, lines[i].second);
    }
  }
};

TEST_F(OrderNotes, TheEditorsInventoriedLinesInGridOrder) {
  // The general line repeats PMP-10 on purpose: were its type ignored, that note would show twice.
  Lines({{"INVENTORIED ITEM", "BLT-2"}, {"GENERAL ITEM", "PMP-10"}, {"INVENTORIED ITEM", "PMP-10"}});
  frmNotes window(editor.get());
  LoadInventoryOrderNotes(window, *editor);
  EXPECT_EQ(window.Label5->text(), kOrderNotesCaption);
  EXPECT_EQ(window.txtNotes->toPlainText(), "two week lead\n\norder by the case\n\n");
}

TEST_F(OrderNotes, TheLineEditorsPart) {
  Lines({{"INVENTORIED ITEM", "BLT-2"}});
  frmLineItem line(editor.get());
  if (line.cboItemType->findText("INVENTORIED ITEM") < 0)
    line.cboItemType->addItems({"INVENTORIED ITEM", "GENERAL ITEM"});
  line.cboItemType->setCurrentText("INVENTORIED ITEM");
  // The leading blank and the lower case test that the part is cut out before the colon, trimmed
  // and matched as PMP-10.
  line.cboItem->addItem(" pmp-10 : Pump seal · [V @ 13.00]");
  line.cboItem->setCurrentIndex(line.cboItem->count() - 1);
  // Queued before the click, because the click opens the window modally.
  ui->ExpectModalOf<frmNotes>([](frmNotes& w) {
    EXPECT_EQ(w.Label5->text(), "Notes from Inventoried Item PMP-10:");
    EXPECT_EQ(w.txtNotes->toPlainText(), "order by the case\n\n");
    return 0;
  });
  line.Command14->click();

  // The editor's grid still holds an inventoried BLT-2 line, so the empty text shows that the line
  // editor does not fall back on the grid.
  line.cboItemType->setCurrentText("GENERAL ITEM");
  ui->ExpectModalOf<frmNotes>([](frmNotes& w) {
    EXPECT_EQ(w.Label5->text(), kOrderNotesCaption);
    EXPECT_EQ(w.txtNotes->toPlainText(), "");
    return 0;
  });
  line.Command14->click();
}

}  // namespace
}  // namespace veltrane::test
