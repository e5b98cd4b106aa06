#pragma once
// "Attachment Options": whether an item's attachments print after its
// printout (never, automatically, after asking), which file types take
// part, and whether the global attachments print too. It opens from the
// settings in memory and saves to the settings database and to them.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "admin/default_settings.h"

namespace veltrane {

class frmMain;

class frmAttachDefaults : public QDialog {
  Q_OBJECT

 public:
  explicit frmAttachDefaults(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Picture1 = nullptr;  // logo
  QLabel* Picture2 = nullptr;  // fade strip
  QLabel* Picture4 = nullptr;  // title

  QRadioButton* Option1 = nullptr;  // never
  QRadioButton* Option2 = nullptr;  // automatically
  QRadioButton* Option3 = nullptr;  // ask first
  QCheckBox* Check5 = nullptr;      // global attachments
  // The types: Word, Excel, PDF, Visio.
  QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr;
  QLabel* Label4 = nullptr;  // the note
  QPushButton* cmdSave = nullptr;
  QPushButton* Command4 = nullptr;   // select all types
  QPushButton* Command3 = nullptr;   // deselect all types
  QPushButton* cmdCancel = nullptr;  // close (Esc)

  void cmdSave_Click();
  void Command4_Click();
  void Command3_Click();
  void cmdCancel_Click();

  AttachmentPrintDefaults Values() const;
  bool Unloaded() const { return unloaded_; }
  void reject() override;

 private:
  void Form_Load();
  bool unloaded_ = false;
};

}  // namespace veltrane
