/*
 * Builds a read-only window of five add-in frames and fills them from AddinLinks. The constructor
 * creates the widgets in a loop over a table and gives each frame a checked box and the status
 * UNDETERMINED to start with. FillAddinEffects then puts in the found flag, status and explanation
 * of each link, so it has to run before the window is shown. Frames and links are matched by
 * position alone.
 */
#include "admin/ui/frm_addin_effects.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "admin/addin_links.h"
#include "common/twips.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"

namespace veltrane {
namespace {

// One add-in's three widgets, gathered so that FillAddinEffects can reach them by index.
struct Frame {
  QCheckBox* check;
  QLabel* status;
  QLabel* explanation;
};

}  // namespace

frmAddinEffects::frmAddinEffects(frmMain* main, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Add-In Connectivity"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("CONNECTIVITY"));
  Picture1 = band.logo;
  Picture5 = band.title;
  Picture6 = band.fade;
  CopyMainLogo(main, Picture1);
  CopyMainFade(main, Picture6);

  auto* grid = new QGridLayout();
  grid->setContentsMargins(8, 4, 8, 0);
  grid->setSpacing(6);
  QFont bold = font();
  bold.setBold(true);
  // The frame's caption, the addresses of the members to fill and the frame's place in the grid.
  struct Spec {
    const char* caption;
    QCheckBox** check;
    QLabel** status;
    QLabel** explanation;
    int row, column;
  };
  // Row and column count from 0: the third entry, at 1, 1, stands right of the second, at 1, 0,
  // and the last is alone in row 2.
  const Spec specs[5] = {
      {" Lindqar Add-In ", &Check8, &Label4, &Label1, 0, 0}, {" Brosswin Add-In ", &Check1, &Label3, &Label2, 1, 0},
      {" Dravelle Add-In", &Check2, &Label6, &Label5, 1, 1}, {"Holtspar Add-In", &Check3, &Label7, &Label8, 0, 1},
      {" Sarvik Add-In ", &Check4, &Label9, &Label10, 2, 0},
  };
  for (const Spec& s : specs) {
    auto* frame = new QGroupBox(QString::fromLatin1(s.caption), this);
    // Disabling this inner panel disables the widgets in it, while the group box and its caption
    // stay enabled.
    auto* panel = new QWidget(frame);
    // Nothing in the frame can be changed by the user.
    panel->setEnabled(false);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(4, 2, 4, 2);
    frameLayout->addWidget(panel);
    auto* inner = new QGridLayout(panel);
    inner->setContentsMargins(0, 0, 0, 0);
    *s.check = new QCheckBox(panel);
    (*s.check)->setChecked(true);
    *s.status = new QLabel(QStringLiteral("UNDETERMINED"), panel);
    (*s.status)->setFont(bold);
    *s.explanation = new QLabel(panel);
    (*s.explanation)->setWordWrap(true);
    // Two lines always: a wrapped label's own size hint gives one.
    (*s.explanation)->setMinimumHeight((*s.explanation)->fontMetrics().lineSpacing() * 2 + 4);
    (*s.explanation)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    inner->addWidget(*s.check, 0, 0);
    inner->addWidget(*s.status, 0, 1);
    inner->addWidget(*s.explanation, 1, 0, 1, 2);
    inner->setColumnStretch(1, 1);
    // Green even though the panel is disabled.
    QPalette green = (*s.status)->palette();
    green.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 128, 0));
    green.setColor(QPalette::Active, QPalette::WindowText, QColor(0, 128, 0));
    (*s.status)->setPalette(green);
    // Inside a disabled panel text is painted from the Disabled colour group; without this entry
    // the explanation would take the usual greyed colour.
    QPalette dark = (*s.explanation)->palette();
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 0, 0));
    (*s.explanation)->setPalette(dark);
    grid->addWidget(frame, s.row, s.column);
  }
  outer->addLayout(grid);
  outer->addStretch(1);
  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 0, 8, 6);
  Command2 = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close window."));
  bottom->addStretch(1);
  bottom->addWidget(Command2);
  outer->addLayout(bottom);
  setFixedSize(QSize(TwipsToPx(9405), TwipsToPx(5760)).expandedTo(sizeHint()));
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Ends with Rejected, the same result that Esc gives.
void frmAddinEffects::Command2_Click() { done(QDialog::Rejected); }

void FillAddinEffects(frmAddinEffects& w) {
  // The order must match that of AddinLinks: entry i here shows link i. It repeats the order of
  // the constructor's table, which is not the order of the grid cells.
  const Frame frames[5] = {{w.Check8, w.Label4, w.Label1},
                           {w.Check1, w.Label3, w.Label2},
                           {w.Check2, w.Label6, w.Label5},
                           {w.Check3, w.Label7, w.Label8},
                           {w.Check4, w.Label9, w.Label10}};
  const std::array<AddinLink, 5> links = AddinLinks();
  for (int i = 0; i < 5; ++i) {
    frames[i].check->setChecked(links[i].found);
    frames[i].status->setText(links[i].status);
    frames[i].explanation->setText(links[i].explanation);
  }
}

}  // namespace veltrane
