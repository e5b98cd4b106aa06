/*
 * Turns an item into a filled page, loads it into the print window and, as asked, previews it,
 * prints it or leaves it there. RenderItemPrintout goes from template to filled text to page file
 * to window, and on the direct route sends the attachments after a page that did print.
 * PrintItemAttachments takes the global files first and the item's own second, and each file must
 * have an enabled type. Printing runs on the calling thread, so the code yields to the event loop
 * between files to keep the one shared progress window painted.
 */
#include "printing/ui/item_printout_ui.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QPointer>
#include <QSaveFile>
#include <QVBoxLayout>

#include "common/database.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "printing/attachment_printing.h"
#include "printing/item_printout.h"
#include "printing/print_files.h"
#include "printing/ui/frm_print.h"
#include "printing/ui/frm_rep_hdr.h"

namespace veltrane {
namespace {

// Handles waiting events so that windows repaint during a long run. User input is handled too, so
// code after a call must not assume that nothing else has run.
void Yield() { QCoreApplication::processEvents(); }

void SetPointer(QWidget* window, Qt::CursorShape shape) {
  if (window) window->setCursor(shape);
}

QPointer<frmSplashAttach>& Splash() {
  static QPointer<frmSplashAttach> form;
  return form;
}

// The window is hidden between runs and reused, and built again only if it has been destroyed.
frmSplashAttach& SplashForm() {
  if (!Splash()) Splash() = new frmSplashAttach();
  return *Splash();
}

void HideSplash() {
  if (Splash()) Splash()->hide();
}

QString ReadTemplate(const QString& name) {
  QFile file(TemplatePath(name));
  // Thrown as DbError so that RenderItemPrintout reports a missing template through the same
  // handler as a failed database read.
  if (!file.open(QIODevice::ReadOnly)) { throw DbError(file.fileName(), int(file.error()), file.errorString()); }
  return QString::fromUtf8(file.readAll());
}

void WritePage(const QString& path, const QString& page) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw DbError(file.fileName(), int(file.error()), file.errorString());
  }
  const QByteArray bytes = page.toUtf8();
  // The count is compared with the encoded bytes, not the characters, because they differ: "é" is
  // one character and two bytes in UTF-8. A short write counts as a failure.
  if (file.write(bytes) != bytes.size()) throw DbError(file.fileName(), int(file.error()), file.errorString());
}

// Prints one attachment when its type is enabled. A file that did not print
// is told with the reason (what is not installed, what the print command
// said), and the next file goes on.
bool PrintOneAttachment(const QString& path) {
  const AttachmentKind kind = AttachmentFileKind(path);
  if (!AttachmentKindEnabled(kind, State().AttachmentPrintTypes)) return false;
  QString error;
  if (!CurrentAttachmentPrinter().Print(kind, path, error)) {
    MsgBox(QStringLiteral("The attachment %1 could not be printed.\r\n(%2)").arg(path.trimmed(), error),
           MsgIcon::Critical, QStringLiteral("Printing Failed"));
  }
  // True means that printing was tried, not that it succeeded; false means that the type is
  // switched off.
  return true;
}

// The progress window is taken away before the failure is reported, since the run that showed it
// ends here.
void ReportPrintingFailure(const failure::Code& code, const DbError& e) {
  State().LastDbError = e.Text();
  HideSplash();
  ReportFailure(code, kUpdateFailed);
}

// All paths are read before the first file prints, so a failed read prints none of them. The
// function still returns normally, and PrintItemAttachments goes on to the item's own files.
void PrintGlobalAttachments() {
  if (!State().IncludeGlobalAttachments.On()) return;
  QStringList paths;
  try {
    paths = GlobalAttachmentPaths();
  } catch (const DbError& e) {
    ReportPrintingFailure(failure::RM233, e);
    return;
  }
  for (const QString& path : paths) {
    PrintOneAttachment(path);
    Yield();
  }
}

}  // namespace

frmSplashAttach::frmSplashAttach(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Printing Attachments"));
  // A tool window stays out of the task bar; without an owner the dialog
  // stands in the middle of the screen.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* row = new QHBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(QIcon(QStringLiteral(":/icons/print.svg")).pixmap(32, 32));
  row->addWidget(picture);
  auto* layout = new QVBoxLayout();
  Label1 = new QLabel(QStringLiteral("Printing Attachments..."), this);
  QFont font(QStringLiteral("Arial"), 12);
  font.setBold(true);
  Label1->setFont(font);
  PB1 = new QProgressBar(this);
  layout->addWidget(Label1);
  layout->addWidget(PB1);
  row->addLayout(layout, 1);
  // At 96 dots per inch 15 twips make one pixel, which puts 5070 by 1155 twips at 338 by 77
  // pixels.
  setFixedSize(TwipsToPx(5070), TwipsToPx(1155));
}

frmSplashAttach* LoadedSplashAttach() { return Splash().data(); }

// Global attachments print even in mode 0, which holds back only the item's own. Mode 2 asks
// first, and other non-zero modes print without asking. The question comes after the empty check,
// so nobody is asked about an item without attachments.
void PrintItemAttachments(const QString& itemNumber) {
  const ProcessState& s = State();
  PrintGlobalAttachments();
  if (s.AttachmentPrintMode == 0) return;
  QStringList paths;
  try {
    paths = ItemAttachmentPaths(itemNumber.trimmed());
  } catch (const DbError& e) {
    ReportPrintingFailure(failure::RM220, e);
    return;
  }
  if (paths.isEmpty()) return;
  if (s.AttachmentPrintMode == 2 &&
      MsgBox(QStringLiteral("Would you like to print the attachments?"), MsgIcon::Question,
             QStringLiteral("Print Attachments?"), MsgButtons::YesNo, 2) != MsgResult::Yes) {
    return;
  }
  frmSplashAttach& splash = SplashForm();
  splash.PB1->setValue(0);
  splash.PB1->setMaximum(int(paths.size()));
  Yield();
  for (const QString& path : paths) {
    // The type is tested here as well as in PrintOneAttachment so that the window appears only
    // once there is a file to print. The bar also counts skipped files: with five paths and two of
    // them disabled it still ends at 5 of 5.
    if (AttachmentKindEnabled(AttachmentFileKind(path), s.AttachmentPrintTypes)) {
      if (!splash.isVisible()) splash.show();
      PrintOneAttachment(path);
      Yield();
    }
    splash.PB1->setValue(splash.PB1->value() + 1);
    Yield();
  }
  splash.hide();
  Yield();
}

// The busy pointer is set once at the top, so each way out has to set the arrow again; a new
// return needs the same.
bool RenderItemPrintout(const QString& itemNumber, bool renderOnly, QWidget* mainWindow, QString* printFailure) {
  ProcessState& s = State();
  const QString number = itemNumber.trimmed().toUpper();
  SetPointer(mainWindow, Qt::WaitCursor);
  const QString pagePath = PrintPagePath(QStringLiteral("tbltmp.htm"));
  QString page;
  try {
    const HostLines host = ReadHostLines();
    // This writes to the shared process state, so the size of 7 stays in force after the call.
    if (!s.LargePrintFonts.On()) s.PrintFontSize = 7;
    // Having no item is not treated as a failure: no page is written, no message appears and the
    // answer is simply false.
    if (number.isEmpty() || number == QLatin1String("0")) {
      SetPointer(mainWindow, Qt::ArrowCursor);
      return false;
    }
    // OwnHeaderImage is passed as a function, so the header settings are reloaded when the filling
    // calls it, not before.
    page = FillItemTemplate(ReadTemplate(ItemTemplateName()), number, host, OwnHeaderImage);
    WritePage(pagePath, page);
  } catch (const std::exception& e) {
    s.LastDbError = FailureText(e);
    SetPointer(mainWindow, Qt::ArrowCursor);
    ReportFailure(failure::RM408, QStringLiteral("Cannot modify template file."), MsgIcon::Exclamation);
    return false;
  }

  QPointer<frmPrint> form = &PrintForm(mainWindow);
  form->Label1->setText(FormatNumber(double(page.toUtf8().size()), QStringLiteral("0,000 Bytes")));
  form->wb->ShowPage(page, pagePath);
  form->ItemNumber = number;
  if (renderOnly) {
    SetPointer(mainWindow, Qt::ArrowCursor);
    return true;
  }
  if (s.BypassPrintPreview.On()) {
    form->PlaceOffScreen();
    QString error;
    const bool printed = PrintBrowserPage(0, &error);
    if (!printed) {
      SetPointer(mainWindow, Qt::ArrowCursor);
      // The reason goes to one place only: to the caller if it supplied a string, otherwise to a
      // message. An empty reason shows no message, but the answer is still false.
      if (printFailure) {
        *printFailure = error;
      } else if (!error.isEmpty()) {
        ReportPagePrintFailure(error);
      }
      return false;
    }
    // Reached only after the page has printed. Attachment failures are reported on their own and
    // do not change the answer.
    if (s.PrintAttachmentsNow.On()) PrintItemAttachments(number);
    SetPointer(mainWindow, Qt::ArrowCursor);
    return true;
  }
  form->PlaceForPreview();
  // On this route true means that the preview was shown, not that the user printed from it.
  Ui().ShowModal(form.data());
  SetPointer(mainWindow, Qt::ArrowCursor);
  return true;
}

}  // namespace veltrane
