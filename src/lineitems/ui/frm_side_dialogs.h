#pragma once
// The line editor's small dialogs. Each gets its starting values from its
// opener and writes its result straight back into the opener's controls;
// none touches a database.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

namespace veltrane {

class frmAdd;
class frmLineItem;

// The description expander: the four description lines in large boxes.

class frmXPandNotes : public QDialog {
  Q_OBJECT

 public:
  explicit frmXPandNotes(frmLineItem* line, QWidget* parent = nullptr);

  // The line's four description parts, each up to its column's width.
  QPlainTextEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
  QPushButton* Command17 = nullptr;  // accept
  QPushButton* Command15 = nullptr;  // cancel

  void Command17_Click();
  void Command15_Click();

 private:
  frmLineItem* line_;
};

// The shipping cost of the document open in the editor.
class frmMiscCost : public QDialog {
  Q_OBJECT

 public:
  explicit frmMiscCost(frmAdd* editor, QWidget* parent = nullptr);

  QLineEdit* Text1 = nullptr;       // the shipping cost
  QPushButton* Command2 = nullptr;  // accept (default button)
  QPushButton* cmdClose = nullptr;

  void Command2_Click();
  void cmdClose_Click();

 private:
  frmAdd* editor_;
};

// Corrects the quantity of a line already received. The receive-one-line
// window opens it with its ordered-quantity label and its received label,
// which the accepted value replaces.
class frmChangeRec : public QDialog {
  Q_OBJECT

 public:
  frmChangeRec(QLabel* orderedQty, QLabel* receivedQty, QWidget* parent = nullptr);

  QLabel* lblCurr = nullptr;    // the quantity received so far, set by the opener
  QLineEdit* txtQty = nullptr;  // the new quantity
  QPushButton* cmdSave = nullptr;
  QPushButton* Command2 = nullptr;  // close

  void cmdSave_Click();
  void Command2_Click();

 private:
  QLabel* ordered_;
  QLabel* received_;
};

}  // namespace veltrane
