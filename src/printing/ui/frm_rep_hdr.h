#pragma once
// The report-header options window. Every printout reads the header choice
// from it right after LoadReportHeaderOptions has refreshed it from the
// settings: Option2 selected means the user's own header image, whose file
// Text1 holds. It stays loaded and hidden between uses.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace veltrane {

class frmRepHdr : public QDialog {
  Q_OBJECT

 public:
  explicit frmRepHdr(QWidget* parent = nullptr);

  QRadioButton* Option1 = nullptr;  // standard header
  QRadioButton* Option2 = nullptr;  // own header image
  QLineEdit* Text1 = nullptr;       // the own image's file
  QPushButton* Command1 = nullptr;  // select the image file
  QPushButton* Command2 = nullptr;  // view it

  void Option1_Click();
  void Option2_Click();
};

// The loaded window, loading it (hidden) on first use.
frmRepHdr& RepHdrForm();

// Reads the header choice from the settings into RepHdrForm(). Reports its
// own failure (RM179) and returns normally in every case.
void LoadReportHeaderOptions();

}  // namespace veltrane
