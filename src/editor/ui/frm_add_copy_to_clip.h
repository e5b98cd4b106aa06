#pragma once
// The copy window: puts chosen groups of the item open in the editor on the
// clipboard as plain text, with or without titles.

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <array>

#include "editor/clip_text.h"

namespace veltrane {

class frmAdd;

class frmAddCopytoClip : public QDialog {
  Q_OBJECT

 public:
  explicit frmAddCopytoClip(frmAdd* editor, QWidget* parent = nullptr);

  // Check1 to Check22, one per field group; 1 to 19 ticked at opening.
  std::array<QCheckBox*, kClipGroups> Check{};
  QPushButton* cmdYesSel = nullptr;  // tick all
  QPushButton* cmdNoSel = nullptr;   // clear all
  QPushButton* cmdGo = nullptr;      // copy
  QPushButton* cmdExit = nullptr;    // close (Esc)

  void cmdYesSel_Click();
  void cmdNoSel_Click();
  // Empties the clipboard, asks whether titles go with the values, and puts
  // the ticked groups' text on it; the window stays open.
  void cmdGo_Click();
  void cmdExit_Click();

  // The editor's values as its controls hold them now.
  ClipSource ReadEditor();

 private:
  frmAdd* editor_;
};

}  // namespace veltrane
