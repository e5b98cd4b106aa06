#pragma once
// The address window: shows one party's nine address values of the editor
// (supplier, bill-to or ship-to) for editing. Save writes them back into the
// editor's fields of that party; Exit (or Esc) leaves them as they were.
// Nothing is written to a database here: the editor's save stores them.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace veltrane {

class frmAdd;

class frmAddress : public QDialog {
  Q_OBJECT

 public:
  // Reads the state and country lists of the contacts add-in once.
  explicit frmAddress(frmAdd* editor);

  QLabel* lblFlag = nullptr;  // hidden: "0" supplier, "1" bill-to, "2" ship-to
  QLabel* lblType = nullptr;  // "Supplier Address Information" ...
  QLabel* lblCat = nullptr;   // "Supplier:", "Bill To:", "Ship To:"
  QLabel* lblName = nullptr;  // the company, shown as it stands

  QLineEdit* txtAddress1 = nullptr;
  QLineEdit* txtAddress2 = nullptr;
  QLineEdit* txtCity = nullptr;
  QComboBox* cboState = nullptr;
  QLineEdit* txtZip = nullptr;
  QComboBox* cboCountry = nullptr;
  QLineEdit* txtTelephone = nullptr;
  QLineEdit* txtFax = nullptr;
  QLineEdit* txtAttention = nullptr;

  QPushButton* cmdSave = nullptr;
  QPushButton* cmdExit = nullptr;  // Esc

  // The nine values in the editor's stored order: address 1, address 2,
  // city, state, zip, country, telephone, fax, attention.
  void SetValues(const std::array<QString, 9>& values);

  void cmdSave_Click();
  void cmdExit_Click();

 private:
  void LoadStates();
  void LoadCountries();
  // The field's text part (the line edit of a list), or null.
  QLineEdit* EditOf(QWidget* field) const;
  std::array<QWidget*, 9> Fields() const;

  frmAdd* editor_;
};

}  // namespace veltrane
