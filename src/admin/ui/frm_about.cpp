/*
 * Builds the fixed-size About window in code and fills it from the process state. The constructor
 * lays out the header band, four caption and value rows, the link and the OK button; the values
 * read "----" until FillAbout replaces them. The link is a plain label, so the event filter turns
 * a left-button release on it into Label15_Click, which opens the label's own text as an address.
 * The constructor does not copy a logo, so the code that shows the window sets it.
 */
#include "admin/ui/frm_about.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "admin/about_info.h"
#include "common/activity_log.h"
#include "common/failure_codes.h"
#include "common/process_state.h"
#include "common/program_version.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"
#include "platform/ui/desktop_open.h"

namespace veltrane {

frmAbout::frmAbout(frmMain* main, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About the Veltrane"));
  // CustomizeWindowHint with just the title hint drops the system menu and the close button, so OK
  // and the keyboard close the window.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QString());
  Picture2 = band.logo;
  Picture4 = band.title;
  picFade = band.fade;
  CopyMainFade(main, picFade);
  // The product and version lines stand in the band beside the logo.
  auto* lines = new QVBoxLayout();
  Label2 = new QLabel(band.band);
  QFont product = Label2->font();
  product.setBold(true);
  product.setPointSizeF(12);
  Label2->setFont(product);
  Label4 = new QLabel(band.band);
  lines->addWidget(Label2);
  lines->addWidget(Label4);
  // The cast relies on AddHeaderBand giving the band a QHBoxLayout; with another layout type it
  // would be undefined behaviour. Index 1 puts the lines after the band's first item.
  static_cast<QHBoxLayout*>(band.band->layout())->insertLayout(1, lines);

  QFont bold = font();
  bold.setBold(true);
  auto* panel = new QGridLayout();
  panel->setContentsMargins(16, 8, 16, 0);
  panel->setVerticalSpacing(4);
  // Holds the addresses of the label members, so that one loop can create the labels and store
  // them in the window.
  struct Row {
    QLabel** caption;
    const char* captionText;
    QLabel** value;
    const char* tip;
  };
  const Row rows[4] = {{&Label7, "Name:", &Label9, "Your Account Name."},
                       {&Label11, "Account Name / No.:", &Label13, "Your Account Number."},
                       {&Label12, "Title:", &Label14, "Your Account Title."},
                       {&Label8, "Access:", &Label10, "Your Role (Access Level)."}};
  for (int i = 0; i < 4; ++i) {
    *rows[i].caption = new QLabel(QString::fromLatin1(rows[i].captionText), this);
    *rows[i].value = new QLabel(QStringLiteral("----"), this);
    (*rows[i].caption)->setFont(bold);
    (*rows[i].value)->setFont(bold);
    (*rows[i].value)->setToolTip(QString::fromLatin1(rows[i].tip));
    panel->addWidget(*rows[i].caption, i, 0);
    panel->addWidget(*rows[i].value, i, 1);
  }
  panel->setColumnStretch(1, 1);
  outer->addLayout(panel);

  auto* link = new QVBoxLayout();
  link->setContentsMargins(16, 12, 16, 0);
  Label6 = new QLabel(QStringLiteral("For more information about this add-in, or to learn more about additional "
                                     "add-in's for your TOVU console, visit us at"),
                      this);
  Label6->setWordWrap(true);
  Label15 = new QLabel(VendorSite(), this);
  Label15->setFont(bold);
  Label15->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  Label15->setCursor(Qt::PointingHandCursor);
  Label15->setToolTip(QStringLiteral("Click to visit our web site."));
  link->addWidget(Label6);
  link->addWidget(Label15);
  outer->addLayout(link);
  outer->addStretch(1);

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 0, 8, 6);
  Command1 = new QPushButton(QStringLiteral("OK"), this);
  Command1->setToolTip(QStringLiteral("Click to close the About screen."));
  Command1->setDefault(true);
  bottom->addStretch(1);
  bottom->addWidget(Command1);
  outer->addLayout(bottom);
  // The designed size in twips, enlarged in either direction where the layout needs more room.
  setFixedSize(QSize(TwipsToPx(6645), TwipsToPx(5925)).expandedTo(sizeHint()));
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  // QLabel has no clicked signal; without this filter a click on the link would do nothing.
  Label15->installEventFilter(this);
}

void frmAbout::Label15_Click() {
  // On success nothing more happens; a failure is logged first and then shown, both under RM103.
  if (OpenAddressWithDesktop(Label15->text())) return;
  LogActivity(failure::RM103.LogLine());
  MsgBox(QStringLiteral("An incompatibility problem has been experienced with your DLL.\r\n"
                        "Your TOVULIB.DLL file needs to be updated."),
         MsgIcon::Critical, failure::RM103.Message());
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  // Only the left-button release is consumed; other events, the press included, go on to QDialog.
  if (watched == Label15 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Label15_Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmAbout::Command1_Click() { done(QDialog::Accepted); }

// Upper-casing affects the labels alone: the process state is read through a const reference and
// keeps its own spelling.
void FillAbout(frmAbout& w) {
  const ProcessState& s = State();
  w.Label2->setText(QStringLiteral("Tovu\u2122 Veltrane"));
  w.Label4->setText(VersionLine(kVersionMajor, kVersionMinor, kVersionRevision));
  w.Label9->setText(s.UserName.toUpper());
  w.Label13->setText(s.UserAccount.toUpper());
  w.Label14->setText(s.UserTitle.toUpper());
  w.Label10->setText(AccessLevelWords(s.UserAccessLevel.Text()));
}

}  // namespace veltrane
