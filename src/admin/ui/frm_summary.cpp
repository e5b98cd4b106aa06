/*
 * Builds the summary report dialog and fills it with counts. The constructor lays out the header
 * band, a two-column grid of captions and values, and the close button, and stores each value
 * label in its member with the text "N/A". LoadDatabaseSummary later takes the counts one at a
 * time from ReadDatabaseSummary and writes each into the matching member, so the window must be
 * constructed first. The constructor does not start that load itself.
 */
#include "admin/ui/frm_summary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "admin/database_summary.h"
#include "admin/ui/settings_window.h"
#include "common/twips.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"

namespace veltrane {

frmSummary::frmSummary(frmMain* main, QWidget* parent) : QDialog(parent) {
  auto* outer = new QVBoxLayout(this);
  SettingsWindowHead(this, main, QStringLiteral("Summary Report"), QStringLiteral("SUMMARY"), outer)
      .Into(Picture1, Picture4, Picture5);

  auto* grid = new QGridLayout();
  grid->setContentsMargins(16, 6, 16, 0);
  grid->setVerticalSpacing(4);
  QFont bold = font();
  bold.setBold(true);
  // Holds the address of the member pointer, not the label, because the label does not exist until
  // the loop creates it and stores it there.
  struct Line {
    QLabel** value;
    const char* caption;
  };
  const Line lines[6] = {{&Label8, "Number of Open Purchase Orders:"},
                         {&Label9, "Number of Open Requisitions:"},
                         {&Label10, "Number of Closed Purchase Orders:"},
                         {&Label11, "Number of Cancelled Items:"},
                         {&Label6, "Number of Attachments:"},
                         {&Label7, "Number of Associations:"}};
  for (int i = 0; i < 6; ++i) {
    auto* caption = new QLabel(QString::fromLatin1(lines[i].caption), this);
    caption->setFont(bold);
    caption->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    *lines[i].value = new QLabel(QStringLiteral("N/A"), this);
    (*lines[i].value)->setFont(bold);
    grid->addWidget(caption, i, 0);
    grid->addWidget(*lines[i].value, i, 1);
  }
  grid->setColumnStretch(1, 1);
  outer->addLayout(grid);
  outer->addStretch(1);
  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 0, 8, 6);
  Command15 = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close the summary report screen."));
  bottom->addStretch(1);
  bottom->addWidget(Command15);
  outer->addLayout(bottom);
  // Comes after the layout is filled so that sizeHint takes in the widgets; the design size is
  // only a minimum. At 96 dots per inch, 6255 by 3840 twips make 417 by 256 pixels.
  setFixedSize(QSize(TwipsToPx(6255), TwipsToPx(3840)).expandedTo(sizeHint()));
  connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
}

void frmSummary::Command15_Click() { done(QDialog::Rejected); }

void LoadDatabaseSummary(frmSummary& w) {
  ReadDatabaseSummary([&w](SummaryCount which, qint64 count) {
    QLabel* label = nullptr;
    // The pairs must match the constructor's table, which does not follow the label numbers: open
    // orders go to Label8, attachments to Label6.
    switch (which) {
      case SummaryCount::Associations: label = w.Label7; break;
      case SummaryCount::Attachments: label = w.Label6; break;
      case SummaryCount::Cancelled: label = w.Label11; break;
      case SummaryCount::ClosedOrders: label = w.Label10; break;
      case SummaryCount::OpenRequisitions: label = w.Label9; break;
      case SummaryCount::OpenOrders: label = w.Label8; break;
    }
    label->setText(QString::number(count));
  });
}

}  // namespace veltrane
