#pragma once
// The locales: the set-up window ("Set Up Locales") where the administrator
// turns additional locales on or off, names both and chooses the second
// locale's folder, and the switch window ("LOCALE CHANGE") the main
// window's locale indicator opens.

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace veltrane {

class frmMain;

class frmLocalesSetup : public QDialog {
  Q_OBJECT

 public:
  explicit frmLocalesSetup(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Picture1 = nullptr;        // logo
  QLabel* Picture8 = nullptr;        // title
  QLabel* Picture2 = nullptr;        // fade strip
  QRadioButton* Option1 = nullptr;   // "DISABLE - Use default site only."
  QRadioButton* Option2 = nullptr;   // "ENABLE - Use additional locales:"
  QGroupBox* Picture4 = nullptr;     // locale 1
  QCheckBox* Check1 = nullptr;       // always ticked and disabled
  QLineEdit* Text1 = nullptr;        // name of locale 1
  QLineEdit* Text2 = nullptr;        // folder of locale 1 (display only)
  QPushButton* Command1 = nullptr;   // always disabled
  QGroupBox* Picture5 = nullptr;     // locale 2
  QCheckBox* Check2 = nullptr;       // locale 2 enabled
  QLineEdit* Text4 = nullptr;        // name of locale 2
  QLineEdit* Text3 = nullptr;        // folder of locale 2, set by browsing
  QPushButton* Command2 = nullptr;   // browse
  QLabel* Label5 = nullptr;          // the note on backups
  QPushButton* cmdSave = nullptr;    // save
  QPushButton* cmdCancel = nullptr;  // close (Esc)

  void Form_Load();
  void Option1_Click();
  void Option2_Click();
  void DisableForm();
  void EnableForm();
  void Command2_Click();
  void cmdSave_Click();
  void cmdCancel_Click();
  void reject() override;

 private:
  frmMain* main_;
};

class frmLocales : public QDialog {
  Q_OBJECT

 public:
  explicit frmLocales(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;         // "LOCALE CHANGE"
  QLabel* picFade = nullptr;        // fade strip
  QLabel* Picture1 = nullptr;       // locale 1's picture
  QRadioButton* Option1 = nullptr;  // switch to locale 1 (its name)
  QLabel* Picture2 = nullptr;       // locale 2's picture
  QRadioButton* Option2 = nullptr;  // switch to locale 2 (its name)
  QPushButton* Command2 = nullptr;  // switch (Enter)
  QPushButton* cmdClose = nullptr;  // close (Esc)

  void Command2_Click();
  void cmdClose_Click();
  void reject() override;

 private:
  frmMain* main_;
};

// The administrator window's doors to the set-up and to the start-up size:
// each opens only while the default locale works, else says why.
void OpenLocalesSetup(frmMain* main, QWidget* parent);
void OpenStartupSizing(QWidget* parent);

}  // namespace veltrane
