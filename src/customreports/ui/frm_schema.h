#pragma once
// The report field dictionary ("Report Fields"): the tables and columns of
// the main database a report may select, each with its type and width and a
// short description. A fixed text: it reads no database and nothing in it
// can be picked.

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

namespace veltrane {

class frmMain;

class frmSchema : public QDialog {
  Q_OBJECT

 public:
  explicit frmSchema(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Picture3 = nullptr;  // logo, from the opener
  QLabel* Picture4 = nullptr;  // title
  QLabel* Picture5 = nullptr;  // fade strip
  QLabel* Label2 = nullptr;    // "Active Database Fields:"
  QListWidget* List1 = nullptr;
  QPushButton* Command2 = nullptr;  // close (Esc)

  void Command2_Click();
};

// The dictionary's entries in display order: "[table] - column (type)", a
// tab, the description.
const QStringList& ReportFieldEntries();

}  // namespace veltrane
