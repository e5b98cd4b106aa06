#pragma once
// The notes window: edits the four note lines of the item being edited (the
// editor's hidden note labels; the item's save stores them) and shows the
// inventory add-in's ordering details of the item's inventoried parts.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

namespace veltrane {

class frmAdd;

class frmNotes : public QDialog {
  Q_OBJECT

 public:
  // `editor`: the editor whose note labels a save sets and whose grid lists
  // the parts (may be null: nothing is kept or read).
  explicit frmNotes(frmAdd* editor = nullptr, QWidget* parent = nullptr);

  // "Notes (Line n):", one before each of the four note boxes.
  QLabel *Label4 = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
  QLineEdit *txtNotes1 = nullptr, *txtNotes2 = nullptr, *txtNotes3 = nullptr, *txtNotes4 = nullptr;
  QLabel* Label5 = nullptr;            // heading of the ordering details
  QPlainTextEdit* txtNotes = nullptr;  // ordering details, read-only
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdExit = nullptr;  // cancel button

  std::array<QLineEdit*, 4> Lines() const { return {txtNotes1, txtNotes2, txtNotes3, txtNotes4}; }

  // Fills the ordering details.
  void Form_Load();
  // The four lines, as typed, become the editor's note lines.
  void cmdSave_Click();
  void cmdExit_Click();
  // Shows the ordering details in the zoom window.
  void Label5_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  frmAdd* editor_;
};

// The line editor's notes button: the editor's note lines, and the ordering
// details of the line's part alone, headed by the part, when the line is an
// inventoried one (otherwise none). A closed item's lines are locked and its
// save disabled.
void OpenNotesForLine(frmAdd& editor, const QString& lineType, const QString& part);

// Fills frmNotes.txtNotes with the ordering details of the editor grid's
// inventoried parts, in grid order (RM176); empty without the inventory
// add-in.
void LoadInventoryOrderNotes(frmNotes& window, const frmAdd& editor);

}  // namespace veltrane
