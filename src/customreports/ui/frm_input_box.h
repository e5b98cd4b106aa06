#pragma once
// The new report's title ("New Report"): stores a new definition under the
// typed title and selects it in the editor.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veltrane {

class frmRepEdit;

class frmInputBox : public QDialog {
  Q_OBJECT

 public:
  explicit frmInputBox(frmRepEdit& editor);

  QLabel* Label1 = nullptr;         // "Enter the name of the report:"
  QLineEdit* Text2 = nullptr;       // the title: upper case, no "'" or "|", at most 80 characters
  QPushButton* Command2 = nullptr;  // save (Enter in Text2 too)
  QPushButton* Command1 = nullptr;  // cancel (Esc)
  QLabel* Picture9 = nullptr;       // fade strip

  void Text2_Edited();
  void Command2_Click();
  void Command1_Click();

 private:
  frmRepEdit& editor_;
};

}  // namespace veltrane
