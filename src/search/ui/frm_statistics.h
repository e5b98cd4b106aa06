#pragma once
// The two statistics windows: the item type breakdown (a bar per item type
// under the listing's status filters) and the status breakdown (a tree of
// nine boxes: every item, open and closed ones, and the approval states
// under each). Both are modal, read only and filled afresh at each opening.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <array>

#include "platform/ui/chart.h"

namespace veltrane {

class frmMain;

class frmResource : public QDialog {
  Q_OBJECT

 public:
  explicit frmResource(frmMain& main);

  QLabel* picLogo = nullptr;        // the main window's logo
  QLabel* Picture1 = nullptr;       // title
  QLabel* Picture5 = nullptr;       // the main window's fade strip
  Chart* m1 = nullptr;              // one bar per item type
  QLabel* lblFilters = nullptr;     // "Parameters: ITEM STATUS = ...; APPROVAL STATUS= ..."
  QLabel* Label1 = nullptr;         // the selected bar's type and count
  QPushButton* Command3 = nullptr;  // close

  // The type and count (as text) of each bar, from 1; element 0 stays empty.
  QStringList BreakdownTypes{QString()};
  QStringList BreakdownCounts{QString()};

  // A bar selected: names its type and count under the chart.
  void m1_SeriesSelected(int series);
  void Command3_Click();
};

// Fills the window from the main window's status filters and shows it
// modally. The counts are read under the retry convention (RM185); after
// the last failed try the failure is reported and the window is not shown.
// false then.
bool ShowItemTypeBreakdown(frmMain& main, frmResource& window);

class frmBreakdown : public QDialog {
  Q_OBJECT

 public:
  explicit frmBreakdown(frmMain& main);

  QLabel* Picture10 = nullptr;  // the main window's logo
  QLabel* Picture11 = nullptr;  // title
  QLabel* picFade = nullptr;    // the main window's fade strip
  // The nine boxes, root first: total, open, closed, then the open items'
  // NOT APPROVED, SUBMITTED, APPROVED and the closed items' COMPLETE,
  // INCOMPLETE, CANCELLED.
  std::array<QWidget*, 9> Boxes{};
  QLabel *Label10 = nullptr, *Label11 = nullptr, *Label15 = nullptr, *Label12 = nullptr, *Label13 = nullptr,
         *Label14 = nullptr, *Label16 = nullptr, *Label17 = nullptr, *Label18 = nullptr;  // counts
  QLabel *Label19 = nullptr, *Label20 = nullptr, *Label21 = nullptr, *Label22 = nullptr, *Label23 = nullptr,
         *Label26 = nullptr, *Label25 = nullptr, *Label24 = nullptr;  // shares of the parent box
  QPushButton* cmdExitFilter = nullptr;

  // Counts every item (one read under the retry convention, RM251) and
  // fills the boxes. A database that cannot be read is reported and false
  // returned, the boxes left at their design texts.
  bool LoadStatusBreakdown();
  void cmdExitFilter_Click();
};

// The "Item Status Breakdown" entries: the window counted and shown
// modally; nothing is shown when the counts could not be read.
void ShowStatusBreakdown(frmMain& main);

}  // namespace veltrane
