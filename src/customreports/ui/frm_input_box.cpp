/*
 * Asks for a new report's title, stores an empty-handed definition under it and shows it in the
 * editor that opened the box. Text is cleaned while it is edited, then put into its stored form
 * when saved. The box closes as accepted once the definition exists; a blank or duplicate title or
 * a failed store keeps it open for another try.
 */
#include "customreports/ui/frm_input_box.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/twips.h"
#include "common/ui_service.h"
#include "customreports/report_editor_store.h"
#include "customreports/ui/frm_rep_edit.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"

namespace veltrane {

frmInputBox::frmInputBox(frmRepEdit& editor) : QDialog(&editor), editor_(editor) {
  setWindowTitle(QStringLiteral("New Report"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 6, 8, 6);
  Label1 = new QLabel(QStringLiteral("Enter the name of the report:"), this);
  Text2 = new QLineEdit(this);
  Text2->setMaxLength(80);
  Text2->setToolTip(QStringLiteral("Enter the name of the report here."));
  Text2->setMinimumWidth(TwipsToPx(5175));
  Picture9 = new QLabel(this);
  Picture9->setFixedHeight(TwipsToPx(150));
  Picture9->setScaledContents(true);
  // The editor's strip is the main window's fade strip.
  Picture9->setPixmap(editor.Picture5->pixmap());
  auto* buttons = new QHBoxLayout();
  Command2 = Button(this, QStringLiteral("Save"), QStringLiteral("Save report."));
  Command1 = Button(this, QStringLiteral("Cancel"), QStringLiteral("Cancel report."));
  buttons->addWidget(Command2);
  buttons->addStretch(1);
  buttons->addWidget(Command1);
  outer->addWidget(Label1);
  outer->addWidget(Text2);
  outer->addWidget(Picture9);
  outer->addLayout(buttons);
  setFixedSize(QSize(TwipsToPx(5430), TwipsToPx(1440)).expandedTo(sizeHint()));

  // textEdited fires for the user's edits and not for setText, so the correction made in
  // Text2_Edited does not call it again.
  connect(Text2, &QLineEdit::textEdited, this, [this] { Text2_Edited(); });
  connect(Text2, &QLineEdit::returnPressed, this, [this] { Command2_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmInputBox::Text2_Edited() {
  // Titles are upper case and never hold "'" or "|", typed or pasted.
  const QString typed = Text2->text();
  QString kept = typed;
  kept.remove(QLatin1Char('\'')).remove(QLatin1Char('|'));
  kept = kept.toUpper();
  if (kept == typed) return;
  // setText moves the cursor to the end, so its place is worked out first, less the characters
  // removed. Typing "'" after "AB" in "ABC" puts the cursor at 3; one character goes, and it
  // returns to 2, just after "B". A change of case alone removes nothing and leaves it in place.
  const int cursor = Text2->cursorPosition() - int(typed.size() - kept.size());
  Text2->setText(kept);
  Text2->setCursorPosition(qMax(0, cursor));
}

void frmInputBox::Command2_Click() {
  if (Text2->text().trimmed().isEmpty()) {
    Text2->setFocus();
    return;
  }
  const QString title = StoredReportTitle(Text2->text());
  switch (CreateReportDefinition(title)) {
    case NewReport::Duplicate:
      MsgBox(QStringLiteral("This report already exists. Please enter a different report name."), MsgIcon::Critical,
             QStringLiteral("Duplicate Report"));
      return;
    case NewReport::Failed: return;
    case NewReport::Created: break;
  }
  // The refill selects the first row, so the new title has to be looked up and selected
  // afterwards. That selection fires the list's row change, which loads the new definition.
  LoadReportEditorList(editor_);
  const QList<QListWidgetItem*> found = editor_.List1->findItems(title, Qt::MatchExactly);
  if (!found.isEmpty()) editor_.List1->setCurrentItem(found.first());
  done(QDialog::Accepted);
}

void frmInputBox::Command1_Click() { done(QDialog::Rejected); }

}  // namespace veltrane
