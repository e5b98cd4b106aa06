#pragma once
// "Manual E-Mail Parameters": the ten settings of sending documents by
// e-mail by hand. Loaded from the settings in memory at every opening.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace veltrane {

class frmMailConfig : public QDialog {
  Q_OBJECT

 public:
  explicit frmMailConfig(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;         // the note
  QCheckBox* Check1 = nullptr;      // DISABLML
  QCheckBox* Check2 = nullptr;      // DISABLEMLSUPP
  QCheckBox* Check3 = nullptr;      // DISABLEMLACCT
  QCheckBox* Check4 = nullptr;      // DISABLEMLFREE
  QCheckBox* Check7 = nullptr;      // ALLOWREGML
  QCheckBox* Check8 = nullptr;      // ALLOWROML
  QRadioButton* Option1 = nullptr;  // default: account
  QRadioButton* Option2 = nullptr;  // default: free-form address
  QRadioButton* Option3 = nullptr;  // default: supplier or contact
  QCheckBox* Check5 = nullptr;      // MLDEFHTML
  QCheckBox* Check6 = nullptr;      // MLDEFATTACH
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdClose = nullptr;

  void Form_Load();
  void cmdSave_Click();
  void cmdClose_Click();

 protected:
  void reject() override;
};

}  // namespace veltrane
