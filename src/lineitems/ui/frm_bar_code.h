#pragma once
// The bar-code window: a scanned or typed item number is looked up and, when
// the item exists, selected and shown in the main window's listing.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace veltrane {

class frmMain;

class frmBarCode : public QDialog {
  Q_OBJECT

 public:
  explicit frmBarCode(frmMain* main, QWidget* parent = nullptr);

  QLineEdit* Text1 = nullptr;       // the scanned item number
  QPushButton* Command1 = nullptr;  // look up
  QPushButton* Command5 = nullptr;  // close

  void Command1_Click();
  void Command5_Click();

  // What the last lookup did to the listing: the row it selected, 0 when the
  // item exists but has no row there.
  int FoundRow() const { return foundRow_; }

 private:
  void SelectInListing(const QString& number);

  frmMain* main_;
  int foundRow_ = 0;
};

// Shows the bar-code window over the main window (F12 there).
void ShowBarCodeWindow(frmMain& main);

}  // namespace veltrane
