#pragma once
// The add-in connectivity window ("Add-In Connectivity"): which sibling
// add-ins the start-up search found, and what that means here.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace veltrane {

class frmMain;

class frmAddinEffects : public QDialog {
  Q_OBJECT

 public:
  explicit frmAddinEffects(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Picture1 = nullptr;  // logo
  QLabel* Picture5 = nullptr;  // title
  QLabel* Picture6 = nullptr;  // fade strip
  // Per add-in: the box, the status and the explanation.
  QCheckBox *Check8 = nullptr, *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr;
  QLabel *Label4 = nullptr, *Label3 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label9 = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label5 = nullptr, *Label8 = nullptr, *Label10 = nullptr;
  QPushButton* Command2 = nullptr;  // close (Esc)

  void Command2_Click();
};

// Sets each add-in's frame from what the start-up search found.
void FillAddinEffects(frmAddinEffects& window);

}  // namespace veltrane
