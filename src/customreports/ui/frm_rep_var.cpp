/*
 * Holds the fixed catalogue of tags a report statement may contain, and builds a window with a
 * read-only text box, a count and a Close button. The catalogue is a function of its own, so it
 * can be read without creating the window. Close and Esc end the window with the same result.
 */
#include "customreports/ui/frm_rep_var.h"

#include "customreports/ui/frm_rep_edit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/twips.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"

namespace veltrane {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const QStringList& ReportVariableLines() {
  static const QStringList lines = {
      QStringLiteral("_!DF_ = Current Date Format"),
      QStringLiteral("_!CD_ = Current Date"),
      QStringLiteral("_!CT_ = Current Time"),
      QStringLiteral("_!CU_ = User Account Name / Number"),
      QStringLiteral("_!UN_ = User's Full Name"),
      QStringLiteral("_!UT_ = User's Title"),
      QStringLiteral("_!UC_ = User's Class"),
      QStringLiteral("{SELTYPE} = Item Type Selection"),
      QStringLiteral("{SELDATESTART} = Start Date Selection"),
      QStringLiteral("{SELDATEEND} = End Date Selection"),
      QStringLiteral("{SELSUPPLIER} = Supplier Selection"),
      QStringLiteral("{SELUSER} = User (Account) Selection"),
      QStringLiteral("{SELCODE} = Code Selection"),
      QStringLiteral("{SELPROJECT} = Associated Project Selection"),
      QStringLiteral("{SELACCOUNT} = Associated Cost Center"),
      QStringLiteral("{INPUT} = Data Input"),
  };
  return lines;
}

frmRepVar::frmRepVar(frmMain* main, QWidget* parent) : QDialog(parent) {
  auto* outer = new QVBoxLayout(this);
  DialogHead(this, main, QStringLiteral("Report Variables"), QStringLiteral("REPORT VARIABLES"), outer)
      .Into(Picture1, Picture4, Picture5);

  auto* body = new QVBoxLayout();
  body->setContentsMargins(8, 4, 8, 0);
  Label7 = BoldLabel(this, QStringLiteral("Available Report Variables:"));
  Text1 = new QPlainTextEdit(this);
  Text1->setReadOnly(true);
  QFont courier(QStringLiteral("Courier New"));
  courier.setPointSize(9);
  Text1->setFont(courier);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setMinimumSize(TwipsToPx(6550), TwipsToPx(4185));
  body->addWidget(Label7);
  body->addWidget(Text1, 1);
  outer->addLayout(body, 1);

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 4, 8, 6);
  // The count is written out, not taken from the catalogue: seven tags that begin with an
  // underscore and nine in braces make 16. Adding or removing a line means changing this text too.
  Label20 =
      CountLabel(this, QStringLiteral("16"), QStringLiteral("Displays the number of available report variables."));
  Command5 = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close the variables screen."));
  bottom->addWidget(Label20);
  bottom->addStretch(1);
  bottom->addWidget(Command5);
  outer->addLayout(bottom);
  // Must follow the layouts, because sizeHint() is worked out from them. Each side takes the
  // larger value: if the design height came to 416 pixels and the contents asked for 430, the
  // window would be 430 high.
  setFixedSize(QSize(TwipsToPx(6840), TwipsToPx(6240)).expandedTo(sizeHint()));
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
}

void frmRepVar::Command5_Click() { done(QDialog::Rejected); }

}  // namespace veltrane
