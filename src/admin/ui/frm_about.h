#pragma once
// The About window ("About the Veltrane"): the program's version, the
// signed-in account and a link to the vendor's web site. The main window's
// logo fills and shows it.

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace veltrane {

class frmMain;

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Picture2 = nullptr;  // logo
  QLabel* Label2 = nullptr;    // product line
  QLabel* Label4 = nullptr;    // version line
  QLabel* Picture4 = nullptr;  // title
  QLabel* picFade = nullptr;
  QLabel *Label7 = nullptr, *Label11 = nullptr, *Label12 = nullptr, *Label8 = nullptr;   // captions
  QLabel *Label9 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label10 = nullptr;  // values
  QLabel* Label6 = nullptr;                                                              // the invitation
  QLabel* Label15 = nullptr;                                                             // the link
  QPushButton* Command1 = nullptr;                                                       // close: Enter and Esc

  // Opens the vendor's site with the desktop's browser.
  void Label15_Click();
  void Command1_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// What the main window's logo writes into the window before showing it.
void FillAbout(frmAbout& window);

}  // namespace veltrane
