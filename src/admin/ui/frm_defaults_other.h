#pragma once
// "Additional Defaults": the line-item colours of the item display with a
// preview, quiet mode, the default currency of general lines, the line
// number format, the automatic sizing of windows, the interface
// enhancements, the deliver-to default and the listing's sort order. It
// fills itself from the settings in memory when it opens.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "admin/default_settings.h"

namespace veltrane {

class frmMain;

class frmDefaultsOther : public QDialog {
  Q_OBJECT

 public:
  explicit frmDefaultsOther(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Picture1 = nullptr;  // logo
  QLabel* Picture2 = nullptr;  // fade strip
  QLabel* Picture4 = nullptr;  // title

  // Swatches: primary and secondary line colour, totals colour.
  QLabel *Picture11 = nullptr, *Picture12 = nullptr, *Picture13 = nullptr;
  // The preview: four alternating rows and two totals cells.
  QLabel *Picture5 = nullptr, *Picture6 = nullptr, *Picture7 = nullptr, *Picture8 = nullptr;
  QLabel *Picture9 = nullptr, *Picture10 = nullptr;
  QPushButton* Command3 = nullptr;  // primary colour
  QPushButton* Command1 = nullptr;  // secondary colour
  QPushButton* Command2 = nullptr;  // totals colour
  QPushButton* cmdReset = nullptr;
  QCheckBox* chkUI = nullptr;  // interface enhancements

  QCheckBox* Check3 = nullptr;  // quiet mode
  QComboBox* cboCurrency = nullptr;
  QComboBox* cboFormat = nullptr;
  QCheckBox* Check1 = nullptr;      // auto-size
  QRadioButton* optAsc = nullptr;   // sort ascending
  QRadioButton* optDesc = nullptr;  // sort descending
  QRadioButton* Option1 = nullptr;  // deliver to: default value
  QRadioButton* Option2 = nullptr;  // deliver to: the requester
  QPushButton* cmdSaveDef = nullptr;
  QPushButton* cmdExitFilter = nullptr;  // close (Esc)

  // The currencies of the equipment add-in, a single blank first.
  void LoadDefCurrency();
  void Command3_Click();
  void Command1_Click();
  void Command2_Click();
  void cmdReset_Click();
  void cmdSaveDef_Click();
  void cmdExitFilter_Click();

  OtherDefaults Values() const;
  bool Unloaded() const { return unloaded_; }
  void reject() override;

 private:
  void Form_Load();
  // A colour row: its swatch and its preview boxes.
  void SetLineColor(int row, int color);
  void Pick(int row);
  bool unloaded_ = false;
};

}  // namespace veltrane
