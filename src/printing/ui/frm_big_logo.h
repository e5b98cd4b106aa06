#pragma once
// The image zoom window: one picture at its natural size or stretched to the
// window, with copy and clear for the clipboard, and launch and refresh of
// the line-item editor's last part picture.

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPixmap>

namespace veltrane {

class frmBigLogo : public QDialog {
  Q_OBJECT

 public:
  explicit frmBigLogo(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;  // the picture at full size
  QAction* menCtoClip = nullptr;
  QAction* menClearClip = nullptr;
  QAction* menEdit = nullptr;
  QAction* menRefresh = nullptr;
  QAction* menStretch = nullptr;
  QAction* menNormal = nullptr;

  // The opening steps: the picture at natural size, the window sized to it
  // (at least 2800 x 1650 twips) with `captionAllowance` twips for the
  // caption. Shown modally by the opener.
  void SetPicture(const QPixmap& picture, int captionAllowance);

  void menCtoClip_Click();
  void menClearClip_Click();
  void menEdit_Click();
  void menRefresh_Click();
  void menStretch_Click();
  void menNormal_Click();
  void Form_Resize();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* canvas_ = nullptr;
  QPixmap picture_;
};

// Opens the zoom window modally with the picture; the caption allowance
// comes from `owner` (outer less inner height, less outer less inner width).
void ShowImageZoom(const QPixmap& picture, QWidget* owner);

}  // namespace veltrane
