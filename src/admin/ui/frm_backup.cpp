/*
 * Backs up or restores the main database, using the two folder labels as its input. The button
 * handler takes the folders from the labels and passes them to Backup or Restore, depending on the
 * chosen option. Both do the database work inside a try block, and an exception ends in one shared
 * failure message with the window left open for another attempt. Restore first puts the backup
 * file through several checks and a confirmation; after a success it also ends the program.
 */
#include "admin/ui/frm_backup.h"

#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <exception>

#include "admin/backup_restore.h"
#include "common/activity_log.h"
#include "common/database.h"
#include "common/failure_codes.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "host/end_program.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"
#include "platform/ui/frm_data_zoom.h"

namespace veltrane {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setUnderline(true);
  label->setFont(f);
  return label;
}

// The text is only a start value until a folder is set. The hand cursor shows that the label can
// be clicked, which eventFilter turns into a zoom window.
QLabel* PathLabel(const QString& tip, QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("Save to filename:"), parent);
  label->setToolTip(tip);
  label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
  label->setWordWrap(true);
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

// The label's text without a trailing "\" (or "/"), trimmed; the label
// shows the shortened text.
QString Folder(QLabel* label) {
  QString text = label->text();
  // One separator at most is removed, and the trimming happens only in that case: "D:\Data\"
  // becomes "D:\Data", while "D:\Data" passes unchanged.
  if (text.endsWith('\\') || text.endsWith('/')) text = text.left(text.size() - 1).trimmed();
  label->setText(text);
  return text;
}

// Restoring throws away everything saved since the backup was made: the
// administrator says so first, knowing which moment comes back.
bool RestoreConfirmed(const QString& file) {
  // The file's last modification time stands for the moment of the backup, so the question can
  // name it without opening the database.
  const QDateTime madeAt = QFileInfo(file).lastModified();
  const QString when =
      FormatDate(madeAt, State().PreferredDateFormat) + " at " + madeAt.toString(QStringLiteral("HH:mm:ss"));
  // Only an explicit Yes lets the restore go on; any other result counts as a refusal.
  return MsgBox("The backup was made on " + when + "." + kCrLf + kCrLf +
                    "Restoring it replaces the active database: everything saved after that moment is lost." + kCrLf +
                    kCrLf + "Do you want to restore the database from this backup?",
                MsgIcon::Exclamation, QStringLiteral("Restore Database?"), MsgButtons::YesNo, 2) == MsgResult::Yes;
}

// The shared end of both catch blocks. They put the exception's text into LastDbError before
// calling, since this function receives no details of its own.
void ActivityFailed() {
  LogActivity(failure::RM126.LogLine());
  MsgBox(QStringLiteral("Activity has failed. Please re-start the activity."), MsgIcon::Critical,
         failure::RM126.Message());
}
}  // namespace

frmBackup::frmBackup(frmMain* main, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Backup / Restore Menu"));
  // The customised hints leave out the title bar's close button, so the window is left through its
  // own Close button or Esc.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("BACKUP / RESTORE"));
  Picture3 = band.logo;
  Picture1 = band.title;
  Picture11 = band.fade;
  CopyMainFade(main, Picture11);

  auto* activity = new QGroupBox(QStringLiteral(" Select an Activity "), this);
  auto* options = new QVBoxLayout(activity);
  Option1 = new QRadioButton(QStringLiteral("BACKUP the active database."), activity);
  Option1->setToolTip(QStringLiteral("Select to backup your database."));
  Option2 = new QRadioButton(QStringLiteral("RESTORE database from backup location."), activity);
  Option2->setToolTip(QStringLiteral("Select to restore a backup database."));
  Option1->setChecked(true);
  options->addWidget(Option1);
  options->addWidget(Option2);

  auto* locations = new QGroupBox(this);
  auto* paths = new QVBoxLayout(locations);
  Label3 = Heading(QStringLiteral("Active Database Location:"), locations);
  Label4 = PathLabel(QStringLiteral("Active Database location."), locations);
  Label2 = Heading(QStringLiteral("Backup Database Location:"), locations);
  Label5 = PathLabel(QStringLiteral("Backup database location."), locations);
  for (QLabel* l : {Label3, Label4, Label2, Label5}) paths->addWidget(l);
  // A QLabel has no clicked signal, so the window watches the events of both path labels and finds
  // the clicks itself.
  Label4->installEventFilter(this);
  Label5->installEventFilter(this);

  auto* body = new QVBoxLayout();
  body->setContentsMargins(10, 4, 10, 0);
  body->addWidget(activity);
  body->addWidget(locations);
  outer->addLayout(body);
  outer->addStretch(1);
  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(10, 0, 10, 8);
  Command1 = Button(this, QStringLiteral("Go"), QStringLiteral("Click to perform selected activity."));
  Command15 = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close the backup / restore screen."));
  bottom->addWidget(Command1);
  bottom->addStretch(1);
  bottom->addWidget(Command15);
  outer->addLayout(bottom);
  // Takes the larger of the designed size and the layout's own need in each direction, so larger
  // fonts do not cut off the texts.
  setFixedSize(QSize(TwipsToPx(7110), TwipsToPx(4425)).expandedTo(sizeHint()));
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
}

// A release of any mouse button on a path label opens its zoom. The event is still passed on to
// the base class, so the label handles it as usual.
bool frmBackup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == Label4) Label4_Click();
    if (watched == Label5) Label5_Click();
  }
  return QDialog::eventFilter(watched, event);
}

// Shows a path that may be too long for the label. Nothing is copied back from the zoom window, so
// the folder cannot be changed this way.
void frmBackup::Label4_Click() {
  frmDataZoom zoom(this);
  zoom.Text1->setPlainText(Label4->text());
  Ui().ShowModal(&zoom);
}

void frmBackup::Label5_Click() {
  frmDataZoom zoom(this);
  zoom.Text1->setPlainText(Label5->text());
  Ui().ShowModal(&zoom);
}

void frmBackup::Command15_Click() { done(QDialog::Rejected); }

void frmBackup::Command1_Click() {
  // Both folders are shortened before the choice is looked at, so both labels show the cleaned
  // text whichever activity runs and however it ends.
  const QString active = Folder(Label4);
  const QString backup = Folder(Label5);
  if (Option1->isChecked()) {
    Backup(active, backup);
  } else {
    Restore(active, backup);
  }
}

void frmBackup::Backup(const QString& active, const QString& backup) {
  try {
    // The scope lives inside the try block, so it has ended before the catch block or the success
    // message puts a box on the screen.
    dbwait::Scope wait;
    BackupMainDatabase(active, backup);
  } catch (const std::exception& e) {
    State().LastDbError = FailureText(e);
    ActivityFailed();
    return;
  }
  LogActivity(QStringLiteral("Database backup performed."));
  MsgBox(QStringLiteral("Backup has been completed."), MsgIcon::Information, QStringLiteral("Success"));
  done(QDialog::Accepted);
}

void frmBackup::Restore(const QString& active, const QString& backup) {
  // The argument is a folder; from here on the work is done with the full path of the backup file
  // in it.
  const QString file = BackupDatabaseIn(backup);
  // A missing file and a directory of that name both fail this test.
  if (!QFileInfo(file).isFile()) {
    MsgBox("The backup path does not contain a TWXMAIN.MDB database." + kCrLf + kCrLf +
               "Restoring your database could not be performed.",
           MsgIcon::Critical, QStringLiteral("No Database Found"));
    return;
  }
  // A file that would not come back as this version's main database is
  // refused before anything is touched.
  const QString problem = BackupFileProblem(file);
  // An empty text means that the file can be restored. Otherwise the text becomes part of the
  // message, and the refusal is logged, which the missing file above is not.
  if (!problem.isEmpty()) {
    LogActivity(failure::RM126.LogLine());
    MsgBox(
        "The backup cannot be restored: " + problem + kCrLf + kCrLf + "Restoring your database could not be performed.",
        MsgIcon::Critical, failure::RM126.Message());
    return;
  }
  // The last point at which the user can back out: up to here files have only been examined, and a
  // refusal returns to the open window.
  if (!RestoreConfirmed(file)) return;
  try {
    dbwait::Scope wait;
    RestoreMainDatabase(active, file);
  } catch (const std::exception& e) {
    State().LastDbError = FailureText(e);
    ActivityFailed();
    return;
  }
  LogActivity(QStringLiteral("Database restore performed."));
  MsgBox("Restoration has been completed." + kCrLf + "You will need to restart this application.", MsgIcon::Information,
         QStringLiteral("Success"));
  done(QDialog::Accepted);
  // Ending the program stays the last step, after the log entry, the user's message and the
  // closing of the window, because code after it cannot count on being run.
  EndProgram();
}

}  // namespace veltrane
