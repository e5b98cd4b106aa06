#pragma once
// The report-header options window. Every printout reads the header choice
// from it right after LoadReportHeaderOptions has refreshed it from the
// settings: Option2 selected means the user's own header image, whose file
// Text1 holds. It stays loaded and hidden between uses; the administrator
// edits the choice in it and sees the replacement tags templates may hold.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

namespace veltrane {

class frmRepHdr : public QDialog {
  Q_OBJECT

 public:
  explicit frmRepHdr(QWidget* parent = nullptr);

  QLabel* Picture3 = nullptr;        // logo from the opener
  QRadioButton* Option1 = nullptr;   // standard header
  QPushButton* Image1 = nullptr;     // preview of the standard header; opens the zoom window
  QRadioButton* Option2 = nullptr;   // own header image
  QLineEdit* Text1 = nullptr;        // the own image's file
  QPushButton* Command1 = nullptr;   // select the image file
  QPushButton* Command2 = nullptr;   // view it
  QListWidget* List1 = nullptr;      // the replacement tags
  QPushButton* Command16 = nullptr;  // save
  QPushButton* Command15 = nullptr;  // close without saving (Esc)

  void Option1_Click();
  void Option2_Click();
  void Command1_Click();
  void Command2_Click();
  void Image1_Click();
  void Command16_Click();
  void Command15_Click();

 private:
  void Unload();
};

// The loaded window, loading it (hidden) on first use.
frmRepHdr& RepHdrForm();

// Reads the header choice from the settings into RepHdrForm(). Reports its
// own failure (RM179) and returns normally in every case.
void LoadReportHeaderOptions();

// The header image of the printouts, refreshed from the settings: the
// user's own image when chosen, else nullopt (the template keeps its own).
std::optional<QString> OwnHeaderImage();

// The administrator's way in: the window refreshed from the settings, the
// logo put into its header, and shown modally.
void ShowReportHeaderOptions(const QPixmap& logo);

}  // namespace veltrane
