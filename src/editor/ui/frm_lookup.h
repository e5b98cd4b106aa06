#pragma once
// The look-up window of a pick list: lists the values of one list through
// its saved query and adds and deletes values. The opener points Data1 at
// the list's database and saved query, sets LookupCode and says which
// window's box shows the list (Editor or Associations).

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "platform/ui/flex_grid.h"

namespace veltrane {

class frmAdd;
class frmAssociations;
class frmLookup;

// The window's data source: one database file and one saved query; Refresh
// re-reads the rows into the window's grid (empty when it cannot be read).
class LookupData {
 public:
  explicit LookupData(frmLookup* owner) : owner_(owner) {}
  QString DatabaseName;
  QString RecordSource;
  void Refresh();

 private:
  frmLookup* owner_;
};

class frmLookup : public QDialog {
  Q_OBJECT

 public:
  explicit frmLookup(QWidget* parent = nullptr);
  ~frmLookup() override;

  LookupData* Data1 = nullptr;       // the look-up table's rows and where they are kept
  FlexGrid* MSFlexGrid1 = nullptr;   // header row with the column names, then one row per value
  QLabel* Label20 = nullptr;         // number of values
  QPushButton* Command14 = nullptr;  // add
  QPushButton* Command13 = nullptr;  // delete
  QPushButton* Command1 = nullptr;   // close (Esc)

  QWidget* Picture2 = nullptr;       // add panel, hidden at first
  QLabel* Label2 = nullptr;          // prompt of the add panel
  QLineEdit* Text1 = nullptr;        // new value: upper case, no apostrophe or "|"
  QPushButton* Command16 = nullptr;  // save the new value
  QPushButton* Command5 = nullptr;   // close the add panel

  // The windows whose box shows the list (set by the opener; may be null).
  frmAdd* Editor = nullptr;
  frmAssociations* Associations = nullptr;

  // The list this window serves (LookupCode: "PT", "SM", "FO", "CD", "PJ").
  int Kind() const;

  void Command14_Click();  // open the add panel
  void Command16_Click();  // save the new value
  void Command5_Click();   // close the add panel
  void Command13_Click();  // delete the current value, after confirmation
  void Command1_Click();   // close
  // A double-click or Enter on the list: the current value is the pick.
  void MSFlexGrid1_Pick();
  // Esc: closes the add panel while it is the cancel target, else the window.
  void reject() override;

  // Label20: the number of values listed.
  void ShowCount();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ListMode(bool on);
  void CleanText();
  bool panelIsCancel_ = false;
};

// Opens the look-up window on the list of the code ("PT", "SM", "FO", "CD",
// "PJ") for its box, modally; afterwards the box selects the picked value
// (upper-cased) or, without a pick, the text it showed before, when the box
// holds that entry. `editor` and `associations` are the windows whose boxes
// the window reloads after an add or delete (either may be null).
void OpenLookup(const QString& code, QComboBox* box, frmAdd* editor, frmAssociations* associations);

}  // namespace veltrane
