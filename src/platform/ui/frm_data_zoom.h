#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

namespace veltrane {

// Shows a long value in a large box, counts its characters and copies it to
// the clipboard. An opener that lets the value be edited unlocks the box,
// shows the overwrite button and says where the edited text goes.
class frmDataZoom : public QDialog {
  Q_OBJECT

 public:
  explicit frmDataZoom(QWidget* parent = nullptr);

  QPlainTextEdit* Text1 = nullptr;   // read-only unless the opener unlocks it
  QLabel* Label1 = nullptr;          // "Data Length:"
  QLabel* Label2 = nullptr;          // "<n> characters."
  QPushButton* Command17 = nullptr;  // overwrite, hidden unless an opener shows it
  QPushButton* Command1 = nullptr;   // copy
  QPushButton* cmdCancel = nullptr;
  QLabel* picFade = nullptr;

  // Where the overwrite button writes the whole text.
  std::function<void(const QString&)> overwriteTarget;

  void Form_Activate();
  void Form_Resize();
  void Command1_Click();
  void Command17_Click();
  void cmdCancel_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  // Every activation counts the characters again.
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace veltrane
