#pragma once
// The custom number window: the user gives the item open in the editor a
// number of their own. A number that any item already has is refused; an
// accepted one goes to the editor's number label and is tested again when
// the editor saves.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veltrane {

class frmAdd;

class frmCustNumber : public QDialog {
  Q_OBJECT

 public:
  explicit frmCustNumber(frmAdd* editor, QWidget* parent = nullptr);

  QLabel* Label4 = nullptr;    // "Enter new item number:"
  QLineEdit* Text1 = nullptr;  // at most 10 characters
  QPushButton* cmdSave = nullptr;
  QPushButton* Command2 = nullptr;  // close (Esc)
  QLabel* picFade = nullptr;

  // Enter in the box, or the save button.
  void cmdSave_Click();
  void Command2_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether any item of any type has exactly this number.
  bool NumberInUse(const QString& number) const;
  // Keeps the box free of "|", "'" and "&" and in upper case, whether the
  // text was typed or pasted.
  void CleanText();

  frmAdd* editor_;
};

}  // namespace veltrane
