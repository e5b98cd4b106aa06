#pragma once
// The report variables ("Report Variables"): the tags a statement may hold,
// each with what it stands for.

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

namespace veltrane {

class frmMain;

class frmRepVar : public QDialog {
  Q_OBJECT

 public:
  explicit frmRepVar(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Picture1 = nullptr;       // logo, from the editor
  QLabel* Picture4 = nullptr;       // title
  QLabel* Picture5 = nullptr;       // fade strip
  QLabel* Label7 = nullptr;         // "Available Report Variables:"
  QPlainTextEdit* Text1 = nullptr;  // the catalogue, read-only
  QLabel* Label20 = nullptr;        // "16"
  QPushButton* Command5 = nullptr;  // close (Esc)

  void Command5_Click();
};

// The sixteen lines of the catalogue, in the order the editor shows them.
const QStringList& ReportVariableLines();

}  // namespace veltrane
