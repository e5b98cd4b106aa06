#include "lineitems/ui/frm_side_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "lineitems/ui/frm_line_item.h"
#include "lineitems/ui/key_filter.h"

namespace veltrane {

frmXPandNotes::frmXPandNotes(frmLineItem* line, QWidget* parent) : QDialog(parent ? parent : line), line_(line) {
  setWindowTitle(QStringLiteral("Expanded Notes"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(new QLabel(QStringLiteral("Line Items (1-4):"), this));
  for (QPlainTextEdit** box : {&Text1, &Text2, &Text3, &Text4}) {
    *box = new QPlainTextEdit(this);
    (*box)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AttachKeyRule(*box, key_rules::ExpandedDescription());
    outer->addWidget(*box);
  }
  auto* commands = new QHBoxLayout();
  Command17 = new QPushButton(QStringLiteral("OK"), this);
  Command17->setToolTip(QStringLiteral("Accept notes."));
  Command15 = new QPushButton(QStringLiteral("Cancel"), this);
  Command15->setToolTip(QStringLiteral("Cancel."));
  commands->addStretch(1);
  commands->addWidget(Command17);
  commands->addWidget(Command15);
  outer->addLayout(commands);
  connect(Command17, &QPushButton::clicked, this, [this] { Command17_Click(); });
  connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
}

void frmXPandNotes::Command17_Click() {
  // The 255-character limit of the boxes holds here too.
  line_->txtDesc1->setText(Text1->toPlainText().left(255));
  line_->txtDesc2->setText(Text2->toPlainText().left(255));
  line_->txtDesc3->setText(Text3->toPlainText().left(255));
  line_->txtDesc4->setText(Text4->toPlainText().left(255));
  done(QDialog::Accepted);
}

void frmXPandNotes::Command15_Click() { done(QDialog::Rejected); }

}  // namespace veltrane
