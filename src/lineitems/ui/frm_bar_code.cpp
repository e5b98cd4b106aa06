/*
 * Takes one item number, checks that it exists and, if so, closes and moves the main window's
 * listing to its row. Enter in the field and the OK button run the same lookup, and an unknown
 * number leaves the window open for the next scan. The listing is touched after the dialog has
 * ended with Accepted, and the row found stays readable through the window object.
 */
#include "lineitems/ui/frm_bar_code.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/formats.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "lineitems/inventory_reads.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/hierarchy_tree.h"
#include "mainwindow/ui/listing.h"
#include "platform/ui/key_filter.h"

namespace veltrane {

frmBarCode::frmBarCode(frmMain* main, QWidget* parent) : QDialog(parent ? parent : main), main_(main) {
  setWindowTitle(QStringLiteral("Bar-Code Input Scan"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(TwipsToPx(4515), TwipsToPx(1380));
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(new QLabel(QStringLiteral("Scan Item Number Bar-Code:"), this));
  auto* row = new QHBoxLayout();
  Text1 = new QLineEdit(this);
  Text1->setMaxLength(70);
  Text1->setToolTip(QStringLiteral("Item number scan field."));
  Command1 = new QPushButton(QStringLiteral("OK"), this);
  Command1->setToolTip(QStringLiteral("Click to accept bar-code entry."));
  Command5 = new QPushButton(QStringLiteral("Close"), this);
  Command5->setToolTip(QStringLiteral("Close bar-code input scan screen."));
  // A dialog presses an auto-default button on Enter. With that off, Enter in the field is left to
  // the key rule below.
  Command1->setAutoDefault(false);
  Command5->setAutoDefault(false);
  row->addWidget(Text1, 1);
  row->addWidget(Command1);
  row->addWidget(Command5);
  outer->addLayout(row);
  AttachKeyRule(Text1, key_rules::EnterOnly(), [this] { Command1_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
}

void frmBarCode::Command1_Click() {
  bool exists = false;
  QString number;
  const bool ok = RetryRead(failure::RM146, [&] {
    Text1->setText(TypedToStored(Text1->text()));
    // Set inside the retried block, so a repeated attempt reads the field again.
    number = Text1->text().toUpper().trimmed();
    exists = ItemNumberExists(number);
  });
  if (!ok) {
    if (main_) main_->SetMousePointer(Qt::ArrowCursor);
    return;
  }
  if (!exists) {
    Text1->clear();
    MsgBox("Item " + number + " does not exist.", MsgIcon::Critical, QStringLiteral("Item Not Found"));
    Text1->setFocus();
    return;
  }
  done(QDialog::Accepted);
  if (main_) SelectInListing(number);
}

void frmBarCode::SelectInListing(const QString& number) {
  frmMain& m = *main_;
  m.SetMousePointer(Qt::WaitCursor);
  // Noted before the tree is hidden further down, as both the refill and the hiding depend on it.
  const bool treeShown = !m.Picture39->isHidden();
  // Each filter opened up refills the listing, as the user's own choice would.
  for (QComboBox* filter : {m.cboReqStatus, m.cboStatus}) {
    if (filter->currentText() == QLatin1String("ALL")) continue;
    const int all = filter->findText(QStringLiteral("ALL"));
    if (all >= 0) filter->setCurrentIndex(all);
    LoadListing(m);
    if (treeShown) LoadHierarchyTree(m);
  }
  if (treeShown) {
    m.Picture39->hide();
    m.Command53->setEnabled(true);
    m.Command54->setEnabled(false);
  }
  FlexGrid* g = m.MF1;
  g->SetCellFontUnderline(false);
  // Hidden while the loop moves the current row and shown again after it, so a return added in
  // between would leave both hidden.
  m.Picture2->hide();
  m.VScroll1->hide();
  foundRow_ = 0;
  for (int r = 0; r < g->Rows(); ++r) {
    if (g->TextMatrix(r, 2) == number) {
      g->SetRow(r);
      g->SetTopRow(r);
      g->SetCol(2);
      m.MF1_Click();
      // Set again so that the underline lands in column 2 whatever column MF1_Click leaves
      // current.
      g->SetCol(2);
      g->SetCellFontUnderline(true);
      foundRow_ = r;
      break;
    }
    g->SetRow(r);
    g->SetCellFontUnderline(false);
  }
  m.SetMousePointer(Qt::ArrowCursor);
  m.Picture2->show();
  m.VScroll1->show();
}

void frmBarCode::Command5_Click() { done(QDialog::Rejected); }

void ShowBarCodeWindow(frmMain& main) {
  // The window lives on the stack, so the modal call has to last until it is closed.
  frmBarCode window(&main);
  Ui().ShowModal(&window);
}

}  // namespace veltrane
