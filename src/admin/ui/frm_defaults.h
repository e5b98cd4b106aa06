#pragma once
// "Defaults": the stored defaults the rest of the program reads (the
// custom-report output look, the start-up filters, the numbering, the item
// defaults, the receiving and supplier rules), and the doors to the other
// settings windows. The administrator window's door fills it before each
// showing; its save stores everything at once.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "admin/default_settings.h"

namespace veltrane {

class frmMain;

class frmDefaults : public QDialog {
  Q_OBJECT

 public:
  explicit frmDefaults(frmMain* main = nullptr, QWidget* parent = nullptr);

  // Header band.
  QLabel* Picture1 = nullptr;  // logo, copied in by the opener
  QLabel* Picture2 = nullptr;  // fade strip
  QLabel* Picture4 = nullptr;  // title

  // Report matrix preferences.
  QLineEdit* Text2 = nullptr;  // font size
  QLineEdit* Text3 = nullptr;  // column width
  // Colour swatches: report background and foreground, heading background
  // and foreground, output background.
  QLabel *Picture5 = nullptr, *Picture6 = nullptr, *Picture7 = nullptr, *Picture8 = nullptr, *Picture9 = nullptr;
  // Their "CHANGE" buttons, in the same order.
  QPushButton *Command3 = nullptr, *Command4 = nullptr, *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr;
  QPushButton* cmdReset = nullptr;

  // Start-up.
  QComboBox* cboReqStatus = nullptr;  // item status filter
  QComboBox* cboStatus = nullptr;     // approval status filter
  QCheckBox* Check1 = nullptr;        // details locked
  QRadioButton* optAutoGenPO = nullptr;
  QRadioButton* optAutoGenReq = nullptr;

  // Receiving and item creation.
  QCheckBox* chkRecExd = nullptr;    // over-receipt
  QCheckBox* chkOverride = nullptr;  // any receiver may override the date
  QCheckBox* chkEnforce = nullptr;   // supplier required

  // Item numbering.
  QLineEdit* Text1 = nullptr;   // requisition prefix
  QLineEdit* Text4 = nullptr;   // next requisition number
  QLineEdit* Text5 = nullptr;   // purchase-order prefix
  QLineEdit* Text6 = nullptr;   // next purchase-order number
  QLabel* Picture12 = nullptr;  // beside "Purchase Orders:"

  // Item defaults.
  QCheckBox* Check2 = nullptr;  // taxable
  QLineEdit* Text8 = nullptr;   // tax rate
  QLineEdit* Text7 = nullptr;   // date needed + days
  QCheckBox* Check3 = nullptr;  // large printout fonts
  QCheckBox* Check4 = nullptr;  // cost centre on view
  QCheckBox* Check5 = nullptr;  // cost centre on printout
  QCheckBox* Check6 = nullptr;  // multi-key search

  QPushButton* cmdSaveDef = nullptr;
  QPushButton* Command1 = nullptr;        // default bill-to
  QPushButton* Command2 = nullptr;        // default ship-to
  QPushButton* Command5 = nullptr;        // role overrides
  QPushButton* Command9 = nullptr;        // additional defaults
  QPushButton* cmdAttachPrint = nullptr;  // attachment printing
  QPushButton* Command10 = nullptr;       // suppliers' default attachments
  QPushButton* Command11 = nullptr;       // notification rules
  QPushButton* cmdExitFilter = nullptr;   // close (Esc)

  void cmdSaveDef_Click();
  void cmdReset_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Command7_Click();
  void Command8_Click();
  void Command1_Click();
  void Command2_Click();
  void Command9_Click();
  void cmdAttachPrint_Click();
  void Command10_Click();
  void Command11_Click();
  void cmdExitFilter_Click();

  // The values as the controls hold them; a counter counts only when its
  // box no longer shows the number the window opened with.
  DefaultSettings Values() const;
  // The numbering the window opened with; nullopt while unread, and the
  // save is then disabled: it would store blanks over the real values.
  void SetNumberingShown(const std::optional<NumberingDefaults>& numbering);
  // The save stays disabled, its tooltip saying why.
  void DisableSave(const QString& reason);
  // Closed by its save or its close button.
  bool Unloaded() const { return unloaded_; }
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PickSwatch(QLabel* swatch);
  frmMain* main_;
  bool unloaded_ = false;
  std::optional<NumberingDefaults> numberingShown_;
};

// The administrator window's door: every control from the settings in
// memory and the numbering of the main database (a numbering that cannot
// be read leaves its boxes as they were and the save disabled).
void FillDefaults(frmDefaults& window);

}  // namespace veltrane
