#pragma once
// The default bill-to and ship-to windows ("Default Bill To Information",
// "Default Ship To Information"): twins that edit the one stored row each
// new item starts with. The bill-to window adds the deliver-to person and
// the switch that makes ship-to follow bill-to.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>

#include "admin/default_address_store.h"

namespace veltrane {

class frmMain;

class DefaultAddressWindow : public QDialog {
  Q_OBJECT

 public:
  DefaultAddressWindow(AddressDefault which, frmMain* main, QWidget* parent);

  AddressDefault Which() const { return which_; }

  QLabel* Picture1 = nullptr;      // logo
  QLabel* Picture2 = nullptr;      // title
  QLabel* Picture11 = nullptr;     // fade strip
  QComboBox* cboBillTo = nullptr;  // the company (ship-to window too)
  QLineEdit* txtAddress1 = nullptr;
  QLineEdit* txtAddress2 = nullptr;
  QLineEdit* txtCity = nullptr;
  QComboBox* cboState = nullptr;
  QLineEdit* txtZip = nullptr;
  QComboBox* cboCountry = nullptr;
  QLineEdit* txtTelephone = nullptr;
  QLineEdit* txtFax = nullptr;
  QLineEdit* txtAttention = nullptr;
  QComboBox* cboDeliverTo = nullptr;  // bill-to only
  QLineEdit* Text1 = nullptr;         // deliver-to telephone, bill-to only
  QCheckBox* Check1 = nullptr;        // ship-to follows bill-to, bill-to only
  QCheckBox* Check2 = nullptr;        // the default switched off
  QPushButton* cmdSave = nullptr;
  QPushButton* Command5 = nullptr;  // close (Esc)

  // A company picked from the list fills the address from the contacts
  // add-in, after asking when an address is there already.
  void cboBillTo_Click();
  void cmdSave_Click();
  void Command5_Click();
  // Ship-to window: a box that gets the focus has its trimmed length
  // selected from the start.
  void SelectOnFocus(QLineEdit* box);
  // Closed by its save or its close button: the next use loads it afresh.
  bool Unloaded() const { return unloaded_; }
  // Esc is the close button.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AddressDefault which_;
  bool unloaded_ = false;
};

class frmBillToDefault : public DefaultAddressWindow {
  Q_OBJECT

 public:
  explicit frmBillToDefault(frmMain* main = nullptr, QWidget* parent = nullptr)
      : DefaultAddressWindow(AddressDefault::BillTo, main, parent) {}
};

class frmShipToDefault : public DefaultAddressWindow {
  Q_OBJECT

 public:
  explicit frmShipToDefault(frmMain* main = nullptr, QWidget* parent = nullptr)
      : DefaultAddressWindow(AddressDefault::ShipTo, main, parent) {}
};

// The loaded windows, created hidden on first use; a save or a close
// unloads them, so each opening starts afresh.
frmBillToDefault& BillToDefaultForm();
frmShipToDefault& ShipToDefaultForm();
void UnloadDefaultAddressForms();

// Prepares the bill-to (0) or ship-to (1) window for its opener, which shows
// it afterwards: the company, deliver-to, state and country lists, each
// with a blank first entry, and the stored default. A failure (RM200,
// reported) leaves what was filled before it.
void LoadDefaultAddressForm(uint8_t which);

}  // namespace veltrane
