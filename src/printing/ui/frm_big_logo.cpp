/*
 * Shows one picture in a window of its own, at its natural size or stretched, with menus to copy,
 * launch and reload it. ShowImageZoom creates the dialog, hands it the pixmap through SetPicture
 * and shows it modally. picture_ keeps the unscaled pixmap, which the clipboard and the normal
 * size use, while Image1 is the label that displays it. Launching and refreshing work from the
 * process state's LineItemImagePath instead, so a refresh shows whatever that path names at the
 * time.
 */
#include "printing/ui/frm_big_logo.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QVBoxLayout>

#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "platform/ui/desktop_open.h"

namespace veltrane {

frmBigLogo::frmBigLogo(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Image Zoom"));
  setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  auto* bar = new QMenuBar(this);
  // The dark green lies under the picture only; the menus keep the
  // program's colours.
  canvas_ = new QWidget(this);
  canvas_->setAutoFillBackground(true);
  QPalette green = canvas_->palette();
  green.setColor(QPalette::Window, QColor(0, 64, 0));
  canvas_->setPalette(green);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(bar);
  layout->addWidget(canvas_);
  QMenu* copy = bar->addMenu(QStringLiteral("&Copy"));
  menCtoClip = copy->addAction(QStringLiteral("Copy to Clipboard"));
  menClearClip = copy->addAction(QStringLiteral("Clear Clipboard"));
  QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
  menEdit = tools->addAction(QStringLiteral("Launch Image"));
  menRefresh = tools->addAction(QStringLiteral("Refresh Image"));
  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  menStretch = view->addAction(QStringLiteral("Stretch to Window"));
  menNormal = view->addAction(QStringLiteral("Normal Size"));
  // The two view actions are not in an exclusive group. Each handler sets both check marks itself,
  // which also restores the mark when the action already chosen is clicked again.
  menStretch->setCheckable(true);
  menNormal->setCheckable(true);
  menNormal->setChecked(true);

  // The label is in no layout, so its size changes only where the code sets it; the layout resizes
  // the canvas around it.
  Image1 = new QLabel(canvas_);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  connect(menCtoClip, &QAction::triggered, this, &frmBigLogo::menCtoClip_Click);
  connect(menClearClip, &QAction::triggered, this, &frmBigLogo::menClearClip_Click);
  connect(menEdit, &QAction::triggered, this, &frmBigLogo::menEdit_Click);
  connect(menRefresh, &QAction::triggered, this, &frmBigLogo::menRefresh_Click);
  connect(menStretch, &QAction::triggered, this, &frmBigLogo::menStretch_Click);
  connect(menNormal, &QAction::triggered, this, &frmBigLogo::menNormal_Click);
  resize(TwipsToPx(9015), TwipsToPx(6840));
}

void frmBigLogo::SetPicture(const QPixmap& picture, int captionAllowance) {
  picture_ = picture;
  Image1->setScaledContents(false);
  Image1->setPixmap(picture_);
  Image1->resize(picture_.size());
  // The window is fitted to the picture in twips, with room for its edges and title bar and a
  // lower limit for small pictures. A picture 2000 twips wide gives 2120, which is raised to 2800;
  // one 6000 wide gives 6120.
  int width = PxToTwips(Image1->width()) + 120;
  int height = PxToTwips(Image1->height()) + captionAllowance + 410;
  width = std::max(width, 2800);
  height = std::max(height, 1650);
  resize(TwipsToPx(width), TwipsToPx(height));
}

void frmBigLogo::menCtoClip_Click() {
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setPixmap(picture_);
  MsgBox(QStringLiteral("Image copied to clipboard."), MsgIcon::Information, QStringLiteral("Copy to Clipboard"));
}

void frmBigLogo::menClearClip_Click() {
  QApplication::clipboard()->clear();
  MsgBox(QStringLiteral("Clipboard has been cleared."), MsgIcon::Information, QStringLiteral("Clipboard Cleared"));
}

void frmBigLogo::menEdit_Click() {
  const ProcessState& s = State();
  if (s.UserAccessLevel.Is(AccessLevel::ReadOnly)) {
    MsgBox(QStringLiteral("You don't have authority to launch images."), MsgIcon::Critical,
           QStringLiteral("Invalid Access."));
    return;
  }
  const QString path = s.LineItemImagePath.trimmed();
  if (path.isEmpty()) {
    MsgBox(QStringLiteral("Image cannot be launched."), MsgIcon::Critical, QStringLiteral("No Image"));
    return;
  }
  OpenWithDesktop(path);
}

void frmBigLogo::menRefresh_Click() {
  const QString path = State().LineItemImagePath.trimmed();
  if (path.isEmpty()) {
    picture_ = QPixmap();
  } else {
    QPixmap loaded;
    // A file that does not load leaves the present picture in place, while an empty path clears
    // it.
    if (!loaded.load(path)) return;
    picture_ = loaded;
  }
  Image1->setPixmap(picture_);
  // While stretched, the label keeps its size and the new picture is scaled into it.
  if (!Image1->hasScaledContents()) Image1->resize(picture_.size());
}

void frmBigLogo::menStretch_Click() {
  menNormal->setChecked(false);
  menStretch->setChecked(true);
  Image1->setScaledContents(true);
  // The picture fills this area without keeping its proportions. A window of 9015 by 6840 twips
  // leaves 8895 by 6040, and the lower limit of 0 keeps a very small window from giving a negative
  // size. Form_Resize repeats the same sum, so the two must change together.
  Image1->resize(std::max(0, width() - TwipsToPx(120)), std::max(0, height() - TwipsToPx(800)));
}

void frmBigLogo::menNormal_Click() {
  menNormal->setChecked(true);
  menStretch->setChecked(false);
  Image1->setScaledContents(false);
  Image1->resize(picture_.size());
  Image1->update();
}

void frmBigLogo::Form_Resize() {
  if (height() < TwipsToPx(701)) {
    // This resize brings another resize event, which passes the height check and does any
    // stretching, so the present call stops here.
    resize(width(), TwipsToPx(701));
    return;
  }
  if (menStretch->isChecked()) {
    Image1->setScaledContents(true);
    Image1->resize(std::max(0, width() - TwipsToPx(120)), std::max(0, height() - TwipsToPx(800)));
  }
}

void frmBigLogo::resizeEvent(QResizeEvent* event) {
  // Form_Resize may call resize and so re-enter this handler; it ends because the corrected height
  // is no longer below the limit.
  QDialog::resizeEvent(event);
  Form_Resize();
}

void ShowImageZoom(const QPixmap& picture, QWidget* owner) {
  int allowance = 0;
  if (owner) {
    const QWidget* top = owner->window();
    // The frame's extra height less its extra width leaves about the height of the title bar, if
    // the borders are equally thick. A frame of 808 by 638 pixels around 800 by 600 gives 38 - 8 =
    // 30.
    allowance =
        PxToTwips((top->frameGeometry().height() - top->height()) - (top->frameGeometry().width() - top->width()));
  }
  auto* zoom = new frmBigLogo(owner);
  // The dialog deletes itself once closed, so the pointer must not be used after that.
  zoom->setAttribute(Qt::WA_DeleteOnClose);
  zoom->SetPicture(picture, allowance);
  Ui().ShowModal(zoom);
}

}  // namespace veltrane
