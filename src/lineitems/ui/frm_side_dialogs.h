#pragma once
// The line editor's description expander: the four description lines in
// large boxes. It writes back into the line editor's boxes on accept.

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

namespace veltrane {

class frmLineItem;

class frmXPandNotes : public QDialog {
  Q_OBJECT

 public:
  explicit frmXPandNotes(frmLineItem* line, QWidget* parent = nullptr);

  QPlainTextEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
  QPushButton* Command17 = nullptr;  // accept
  QPushButton* Command15 = nullptr;  // cancel

  void Command17_Click();
  void Command15_Click();

 private:
  frmLineItem* line_;
};

}  // namespace veltrane
