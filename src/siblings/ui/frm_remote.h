#pragma once
// The read-only window in which a sibling add-in's request for associated
// items is answered: the listed items, the chosen item's header values and
// line items, a switch between open and closed items, and a zoom on any
// header value. It runs beside the program's other windows, without a modal
// loop, and keeps the request in hidden fields so the switch can ask again.

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QListWidget;
class QPushButton;

namespace veltrane {

class FlexGrid;

class frmRemote : public QDialog {
  Q_OBJECT

 public:
  explicit frmRemote(QWidget* parent = nullptr);

  QLabel* label1 = nullptr;         // "Associated items for : ..."
  QLabel* Label2 = nullptr;         // "Requisitions / Purchase Orders:"
  QListWidget* List1 = nullptr;     // the associated items
  QLabel* lblCount = nullptr;       // number of listed items
  QLabel* Label33 = nullptr;        // " OPEN ITEMS " / " CLOSED ITEMS "
  QPushButton* Command3 = nullptr;  // view closed items
  QPushButton* Command1 = nullptr;  // view open items
  QPushButton* Command2 = nullptr;  // close
  QLabel* Label3 = nullptr;         // "Details:"
  QLabel* Label15 = nullptr;        // "Line Items:"
  FlexGrid* grdReceive = nullptr;
  QLabel* lblSysGen = nullptr;
  QLabel* picFade = nullptr;
  // Header values: item, supplier, payment terms, shipping method, FOB,
  // code, status, approval status, created by, created on, date needed,
  // date ordered.
  QLabel *Label16 = nullptr, *Label17 = nullptr, *Label18 = nullptr, *Label19 = nullptr, *Label20 = nullptr,
         *Label26 = nullptr, *Label21 = nullptr, *Label22 = nullptr, *Label23 = nullptr, *Label24 = nullptr,
         *Label25 = nullptr, *Label35 = nullptr;
  // The request, hidden: key, supplier, name, role, date format, kind.
  QLabel *Label28 = nullptr, *Label27 = nullptr, *Label29 = nullptr, *Label30 = nullptr, *Label31 = nullptr,
         *Label32 = nullptr;

  void Form_Activate();
  void List1_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  // A click on one of the eleven zoomable header values.
  void ValueLabel_Click(QLabel* label);
  void ShowItemLines();
  // Empties the header values and hides the marker.
  void ClearDetails();
  // The mode display and the toggle button for open or closed items.
  void ShowListMode(bool closed);

 signals:
  // The window was closed with its button or Esc.
  void unloaded();

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  QString SelectedNumber() const;
  void FillValues(const QString& number);
  void Toggle(bool closed);
  std::array<QLabel*, 12> ValueLabels() const;
};

// The window of the running process, loaded on first use; nullptr when not
// loaded.
frmRemote* LoadedRemoteWindow();
frmRemote& RemoteWindow();
// Unloads it at once (the close button's end, and a clean slate for tests).
void UnloadRemoteWindow();

}  // namespace veltrane
