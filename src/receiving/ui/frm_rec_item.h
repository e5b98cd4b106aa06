#pragma once
// The line receipt dialog: what arrived for one line of the receiving grid,
// with its packing slip. It writes the grid row only; the receiving
// window's commands store it.

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veltrane {

class frmReceive;

class frmRecItem : public QDialog {
  Q_OBJECT

 public:
  explicit frmRecItem(frmReceive& receive);

  QLabel* Label5 = nullptr;          // line number
  QLabel* Label6 = nullptr;          // item text; a click zooms it
  QLabel* Label7 = nullptr;          // ordered
  QLabel* lblCurr = nullptr;         // received so far (CHG may correct it)
  QLabel* Label12 = nullptr;         // pending when opened
  QLabel* lblVar = nullptr;          // variance
  QLabel* Label8 = nullptr;          // unit of measure
  QLineEdit* txtQty = nullptr;       // received now
  QLineEdit* Text1 = nullptr;        // packing slip
  QLabel* lblPerReceived = nullptr;  // "<n>% RECEIVED"
  QFrame* Picture6 = nullptr;        // scale of the received bar
  QFrame* Picture7 = nullptr;        // its fill
  QPushButton* Command1 = nullptr;   // "CHG"
  QPushButton* cmdSave = nullptr;
  QPushButton* Command2 = nullptr;  // close

  void Form_Load();
  // The received fraction shown by the bar, 0 to 1.
  void SetReceivedBar(double fraction);
  double ReceivedBar() const { return fraction_; }
  void cmdSave_Click();
  void Command1_Click();
  void Command2_Click();
  void Label6_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  frmReceive& receive_;
  double fraction_ = 0;
};

}  // namespace veltrane
