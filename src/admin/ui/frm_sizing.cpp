/*
 * Lets the user set the main window's start-up size by resizing this dialog itself. The size comes
 * from ProcessState, and each change of size passes through Form_Resize, which rewrites the two
 * read-outs and places the arrow and the markers again. Nothing is stored until SAVE, which
 * measures the window, has CheckStartupSize judge it and then calls SaveStartupSize. Sizes are
 * kept in twips and converted to pixels only for Qt.
 */
#include "admin/ui/frm_sizing.h"

#include <QResizeEvent>

#include "admin/startup_size.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "platform/ui/controls.h"

namespace veltrane {
namespace {
// Where the markers show the smallest size the save accepts (twips).
constexpr int kMarkerX = 13600;
// Both values only place the guide lines; the save asks CheckStartupSize instead. If the accepted
// minimum changes, these must be changed with it.
constexpr int kMarkerY = 7600;
}  // namespace

frmSizing::frmSizing(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Startup Screen Sizing"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(255, 255, 192));
  setPalette(p);
  setSizeGripEnabled(true);
  // Smaller than the limits may be dragged: the save says what is allowed.
  setMinimumSize(TwipsToPx(4000), TwipsToPx(3000));

  Label3 = new QLabel(QStringLiteral("Drag the bottom-right corner of this form to adjust the size to your preferred "
                                     "startup size. Click the SAVE button to save the new setting, or EXIT to cancel."),
                      this);
  Label3->setWordWrap(true);
  QFont bold = Label3->font();
  bold.setBold(true);
  Label3->setFont(bold);
  // Fixed positions instead of a layout: the controls stay at the top left while the window is
  // dragged, and their size cannot limit how small it gets.
  Label3->setGeometry(TwipsToPx(240), TwipsToPx(240), TwipsToPx(6600), TwipsToPx(720));
  Label1 = new QLabel(QStringLiteral("Height ="), this);
  Label1->setGeometry(TwipsToPx(240), TwipsToPx(1080), TwipsToPx(900), TwipsToPx(285));
  tH = new QLineEdit(this);
  tH->setReadOnly(true);
  tH->setGeometry(TwipsToPx(1200), TwipsToPx(1080), TwipsToPx(1200), TwipsToPx(285));
  Label2 = new QLabel(QStringLiteral("Width ="), this);
  Label2->setGeometry(TwipsToPx(240), TwipsToPx(1440), TwipsToPx(900), TwipsToPx(285));
  tW = new QLineEdit(this);
  tW->setReadOnly(true);
  tW->setGeometry(TwipsToPx(1200), TwipsToPx(1440), TwipsToPx(1200), TwipsToPx(285));
  Command1 = Button(this, QStringLiteral("RESET"), QStringLiteral("Reset to default values."));
  Command3 = Button(this, QStringLiteral("SAVE"), QStringLiteral("Save changes."));
  Command2 = Button(this, QStringLiteral("EXIT"), QStringLiteral("Cancel changes."));
  Command1->setGeometry(TwipsToPx(240), TwipsToPx(1920), TwipsToPx(1100), TwipsToPx(400));
  Command3->setGeometry(TwipsToPx(1440), TwipsToPx(1920), TwipsToPx(1100), TwipsToPx(400));
  Command2->setGeometry(TwipsToPx(2640), TwipsToPx(1920), TwipsToPx(1100), TwipsToPx(400));
  Command3->setDefault(true);
  Line1 = new QFrame(this);
  Line1->setFrameShape(QFrame::VLine);
  Line1->setFrameShadow(QFrame::Plain);
  Line1->setStyleSheet(QStringLiteral("color: grey; border-left: 1px dashed grey;"));
  Line2 = new QFrame(this);
  Line2->setFrameShape(QFrame::HLine);
  Line2->setFrameShadow(QFrame::Plain);
  Line2->setStyleSheet(QStringLiteral("color: grey; border-top: 1px dashed grey;"));
  Label4 = new QLabel(QStringLiteral("Minimum Height/Width Markers"), this);
  Label4->setStyleSheet(QStringLiteral("color: grey;"));
  QFont small = Label4->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  Label4->setFont(small);
  // Form_Resize places this label by its own width and height, so it must have its final size, in
  // the smaller font, before Form_Load runs.
  Label4->adjustSize();
  picA = new QLabel(QStringLiteral("\u2198"), this);
  QFont big = picA->font();
  big.setPointSize(24);
  picA->setFont(big);
  picA->setAlignment(Qt::AlignCenter);
  picA->resize(TwipsToPx(720), TwipsToPx(720));

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  // Must stay last: it leads to Form_Resize, which uses the read-outs, the arrow, both lines and
  // the marker label without testing for null.
  Form_Load();
}

int frmSizing::WidthTwips() const { return PxToTwips(width()); }
int frmSizing::HeightTwips() const { return PxToTwips(height()); }

void frmSizing::SetSizeTwips(int widthTwips, int heightTwips) {
  resize(TwipsToPx(widthTwips), TwipsToPx(heightTwips));
  // Qt holds back the resize event of a window that is not shown yet, so during construction this
  // call is what fills the read-outs. Once the window is visible, the second pass merely repeats
  // the same values.
  Form_Resize();
}

void frmSizing::Form_Load() {
  // Starting near the top left leaves room on the screen to drag the bottom-right corner outwards.
  move(TwipsToPx(200), TwipsToPx(200));
  const ProcessState& s = State();
  SetSizeTwips(s.MainWindowWidth, s.MainWindowHeight);
}

void frmSizing::Form_Resize() {
  tH->setText(QString::number(HeightTwips()));
  tW->setText(QString::number(WidthTwips()));
  // The arrow is 720 twips square, so these offsets leave about 480 twips free on its right and
  // 780 below it.
  picA->move(width() - TwipsToPx(1200), height() - TwipsToPx(1500));
  // The vertical line ends where it meets the horizontal one, which spans the full width. In a
  // window of 12000 by 7000 twips both lie beyond the edges and are clipped; they come into view
  // as the window grows past them.
  Line1->setGeometry(TwipsToPx(kMarkerX), 0, 3, TwipsToPx(kMarkerY));
  Line2->setGeometry(0, TwipsToPx(kMarkerY), width(), 3);
  // Puts the label in the corner inside the two lines, 6 pixels left of one and 2 above the other.
  Label4->move(TwipsToPx(kMarkerX) - Label4->width() - 6, TwipsToPx(kMarkerY) - Label4->height() - 2);
}

void frmSizing::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Form_Resize();
}

// Only resizes the window; the defaults still have to be saved with SAVE.
void frmSizing::Command1_Click() { SetSizeTwips(kStartupDefaultWidth, kStartupDefaultHeight); }

void frmSizing::Command3_Click() {
  const int width = WidthTwips();
  const int height = HeightTwips();
  const StartupSizeCheck check = CheckStartupSize(width, height);
  if (!check.message.isEmpty()) {
    MsgBox(check.message, MsgIcon::Exclamation, QStringLiteral("Invalid Setting"));
    // Takes on the size that came back with the refusal and stays open. Nothing is saved, so the
    // user sees the corrected size and has to press SAVE again.
    SetSizeTwips(check.width, check.height);
    return;
  }
  // A failed save leaves the window open at the chosen size, without the success message.
  if (!SaveStartupSize(width, height)) return;
  // Closes first, so the message appears after the life-size window has gone from the screen.
  done(QDialog::Accepted);
  MsgBox(QStringLiteral("Form size has been updated. This new size will take affect the next time you open the "
                        "Veltrane."),
         MsgIcon::Information, QStringLiteral("Success"));
}

void frmSizing::Command2_Click() { done(QDialog::Rejected); }
void frmSizing::reject() { Command2_Click(); }

}  // namespace veltrane
