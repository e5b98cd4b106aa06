/*
 * Edits the defaults for printing attachments: the constructor builds the controls, and Form_Load
 * then copies the values held in the process state into them. From there the controls alone hold
 * the choice, and nothing is stored until the save. Values() turns them back into a mode number
 * and a string of four '0' or '1' characters, the same encoding Form_Load reads, so the two must
 * change together. The save checks that record, hands it to SaveAttachmentPrintDefaults and closes
 * the window only if that succeeds.
 */
#include "admin/ui/frm_attach_defaults.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "admin/ui/settings_window.h"
#include "common/process_state.h"
#include "common/ui_service.h"
#include "platform/ui/controls.h"

namespace veltrane {

frmAttachDefaults::frmAttachDefaults(frmMain* main, QWidget* parent) : QDialog(parent) {
  auto* outer = new QVBoxLayout(this);
  SettingsWindowHead(this, main, QStringLiteral("Attachment Options"), QStringLiteral("ATTACHMENTS"), outer)
      .Into(Picture1, Picture4, Picture2);

  auto* body = new QVBoxLayout();
  body->setContentsMargins(8, 4, 8, 0);
  outer->addLayout(body);
  QGroupBox* printing = SettingsFrame(this, "  Attachment Printing ");
  auto* pv = new QVBoxLayout(printing);
  Option1 = new QRadioButton(
      QStringLiteral("Do NOT automatically print attachments when a PO / Requisition is printed."), printing);
  Option1->setToolTip(QStringLiteral("Do NOT print attachments."));
  Option2 = new QRadioButton(
      QStringLiteral("Print the selected attachment types automatically when a PO / Requisition is printed."),
      printing);
  Option2->setToolTip(QStringLiteral("Print attachments."));
  Option3 = new QRadioButton(QStringLiteral("Prompt user to ask if attachments should be printed."), printing);
  Option3->setToolTip(QStringLiteral("Prompt user."));
  Check5 = new QCheckBox(QStringLiteral("Include Global Attachments"), printing);
  // The three radio buttons exclude one another because they share the group box as parent; Check5
  // sits in the same box but stays independent. The casts give the list a single element type,
  // which the loop needs.
  for (QWidget* w : {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2), static_cast<QWidget*>(Option3),
                     static_cast<QWidget*>(Check5)}) {
    pv->addWidget(w);
  }
  // Form_Load has no branch for mode 0 and relies on this start state: a stored mode other than 1
  // or 2 leaves Option1 chosen.
  Option1->setChecked(true);
  body->addWidget(printing);

  QGroupBox* types = SettingsFrame(this, " Attachment Types ");
  auto* tv = new QVBoxLayout(types);
  Check1 = new QCheckBox(QStringLiteral("Microsoft\u00AE Word\u2122 Documents (.DOC, DOCX)"), types);
  Check2 = new QCheckBox(QStringLiteral("Microsoft\u00AE Excel\u2122 Documents (.XLS, XLSX)"), types);
  Check3 = new QCheckBox(QStringLiteral("Adobe\u00AE PDF\u2122 Documents (.PDF)"), types);
  Check4 = new QCheckBox(QStringLiteral("Microsoft\u00AE Visio\u2122 Documents (.VSD)"), types);
  for (QCheckBox* box : {Check1, Check2, Check3, Check4}) tv->addWidget(box);
  Check1->setChecked(true);
  body->addWidget(types);

  Label4 = new QLabel(
      QStringLiteral("Note: Attachment printing is only applicable on the main and bulk printing screens. Global "
                     "attachments are never prompted. Global attachments will only print if the respective "
                     "attachment type is enabled."),
      this);
  Label4->setWordWrap(true);
  QFont italic = Label4->font();
  italic.setItalic(true);
  Label4->setFont(italic);
  body->addWidget(Label4);

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(8, 6, 8, 8);
  cmdSave = Button(this, QStringLiteral("Save"), QStringLiteral("Save attachment information."));
  Command4 = Button(this, QStringLiteral("All"), QStringLiteral("Click to select all fields."));
  Command3 = Button(this, QStringLiteral("None"), QStringLiteral("Click to deselect all fields."));
  cmdCancel = Button(this, QStringLiteral("Close"), QStringLiteral("Close attachment menu."));
  buttons->addWidget(cmdSave);
  buttons->addWidget(Command4);
  buttons->addWidget(Command3);
  buttons->addStretch(1);
  buttons->addWidget(cmdCancel);
  outer->addLayout(buttons);

  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

  // Runs after the controls are created, because it uses their pointers without a check.
  Form_Load();
  // Comes last so that the size hint covers the whole layout, the wrapped note included.
  setFixedSize(sizeHint());
}

void frmAttachDefaults::Form_Load() {
  const ProcessState& s = State();
  if (s.AttachmentPrintMode == 1) Option2->setChecked(true);
  if (s.AttachmentPrintMode == 2) Option3->setChecked(true);
  const QString& types = s.AttachmentPrintTypes;
  QCheckBox* boxes[4] = {Check1, Check2, Check3, Check4};
  // Character i belongs to box i, and only '1' ticks it. A short string leaves the remaining boxes
  // clear: "101" ticks Check1 and Check3 and clears Check2 and Check4.
  for (int i = 0; i < 4; ++i) boxes[i]->setChecked(i < types.size() && types.at(i) == QLatin1Char('1'));
  Check5->setChecked(s.IncludeGlobalAttachments.On());
}

// Acts on the four type boxes only; the choice about global attachments in Check5 stays as it is.
void frmAttachDefaults::Command4_Click() {
  for (QCheckBox* box : {Check1, Check2, Check3, Check4}) box->setChecked(true);
}

void frmAttachDefaults::Command3_Click() {
  for (QCheckBox* box : {Check1, Check2, Check3, Check4}) box->setChecked(false);
}

AttachmentPrintDefaults frmAttachDefaults::Values() const {
  AttachmentPrintDefaults d;
  d.mode = Option2->isChecked() ? 1 : Option3->isChecked() ? 2 : 0;
  // The loop below appends, so a default already in the record would make the string longer than
  // four characters.
  d.types.clear();
  // The order of the boxes fixes the meaning of each position. With Check1 and Check3 ticked the
  // result is "1010".
  for (const QCheckBox* box : {Check1, Check2, Check3, Check4}) d.types += box->isChecked() ? '1' : '0';
  d.includeGlobal = Check5->isChecked();
  return d;
}

void frmAttachDefaults::cmdSave_Click() {
  const AttachmentPrintDefaults d = Values();
  // Printing or asking with the types "0000" could never print anything, so that pair is refused
  // and the window stays open. Mode 0 passes without a type, and a ticked Check5 does not count as
  // one.
  if (d.mode != 0 && !d.types.contains(QLatin1Char('1'))) {
    const QString first =
        d.mode == 1 ? QStringLiteral(
                          "Although you have attachments set to print automatically, there are no attachments "
                          "types selected. Therefore, attachments will never be printed.")
                    : QStringLiteral(
                          "Although you prompt for printing attachments, there are no attachments types "
                          "selected. Therefore, attachments will never be printed.");
    MsgBox(first +
               QStringLiteral("\r\n\r\nIf this is the case, select the option to NOT print attachments automatically."),
           MsgIcon::Information, QStringLiteral("Configuration Issue"));
    return;
  }
  // A failed save keeps the window open with the choices still in it.
  if (!SaveAttachmentPrintDefaults(d)) return;
  // Set before done(), which ends the modal loop, so the opener already finds the flag set.
  unloaded_ = true;
  done(QDialog::Accepted);
}

void frmAttachDefaults::cmdCancel_Click() {
  unloaded_ = true;
  done(QDialog::Rejected);
}

// Esc arrives here, and the detour makes it set unloaded_ just as the Close button does.
// cmdCancel_Click calls done() and not reject(), so the two do not call each other in a circle.
void frmAttachDefaults::reject() { cmdCancel_Click(); }

}  // namespace veltrane
