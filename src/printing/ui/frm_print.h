#pragma once
// The shared print window: every printout is an HTML page that its producer
// writes to a file and loads here (wb.Navigate). The window previews it
// (shown maximised and modal) or prints it: by its buttons, or by itself on
// activation when a producer shows it out of sight for a direct print
// (BypassPrintPreview on while PrintInProgress is set).
//
// Pages are laid out and printed by Qt's rich-text engine; the printer
// choice goes through the UI service.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <cstdint>
#include <functional>

#include "common/ui_service.h"

namespace veltrane {

// The page view of the print window. Navigate loads a page file; relative
// pictures are looked up beside the page and in the templates folder. The
// page is laid out at the width of the printed page's body, so what the
// preview shows is what prints, and a picture wider than its room on paper
// is scaled down to it (FitPicturesToPage).
class PageBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit PageBrowser(QWidget* parent = nullptr);
  void Navigate(const QString& path);
  // Shows a page already in memory as the page file at `path` (its pictures
  // found as Navigate finds them), without reading the file back.
  void ShowPage(const QString& html, const QString& path);
  // The full path of the loaded page, empty before the first Navigate.
  QString LocationPath() const { return location_; }

 signals:
  // A page file was loaded by Navigate (the pages of reports and the
  // hierarchy; the item printout hands its page over with ShowPage).
  void Navigated();

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void FitToPage();
  QString location_;
};

// Scales every picture of the page that is wider than its room on a page
// body `bodyWidth` pixels wide, its height in proportion: a picture in a
// table cell (the header image beside the document's title) has half the
// body, any other the whole body. Pictures that fit are left alone.
void FitPicturesToPage(QTextDocument& page, double bodyWidth);

// The width of the body of a page printed on the default printer's paper,
// in the pixels the page is laid out in.
double DefaultPageBodyWidth();

class frmPrint : public QDialog {
  Q_OBJECT

 public:
  explicit frmPrint(QWidget* owner = nullptr);

  QWidget* Picture1 = nullptr;      // toolbar strip
  QPushButton* Picture3 = nullptr;  // print without the printer dialog
  QPushButton* Picture4 = nullptr;  // print through the printer dialog
  QPushButton* Picture7 = nullptr;  // send by e-mail
  QPushButton* Picture2 = nullptr;  // close
  QPushButton* Command1 = nullptr;  // "Cancel" (Esc): close
  PageBrowser* wb = nullptr;
  QWidget* Picture6 = nullptr;  // status strip
  QLabel* Label1 = nullptr;     // page size, "Size: UNDEFINED" until set

  // The number of the item whose page the window holds; empty for the pages
  // of reports and the hierarchy. A print from the preview prints this
  // item's attachments when the producer asked for them.
  QString ItemNumber;

  // Activation: shows the page and, for a direct print, prints it without
  // the printer dialog and unloads the window. Runs whenever the window
  // becomes active; a direct print happens once per showing.
  void Form_Activate();
  void Picture3_Click();
  void Picture4_Click();
  void Picture2_Click();
  void Picture7_Click();
  void Command1_Click();

  // Places the window out of sight for a direct print.
  void PlaceOffScreen();
  // Brings the window back in sight, maximised, for a preview: after a
  // direct print it still stands out of sight.
  void PlaceForPreview();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PrintFromPreview(uint8_t showDialog);
  void Unload();
  bool activating_ = false;
  bool printedThisShowing_ = false;
};

// What the e-mail picture does with the window's page: set by the program
// at start-up (the e-mail window lives above printing); without it the
// picture stays disabled. An empty function takes it away again.
void SetPreviewSender(std::function<void(frmPrint&)> sender);

// The loaded print window, loading it on first use (owned by `owner`, the
// main window, when given). Unloading destroys it; the next use loads a new one.
frmPrint& PrintForm(QWidget* owner = nullptr);
// The print window when loaded, else nullptr.
frmPrint* LoadedPrintForm();

// Shows a report's page file (a page of no item) in the print window owned
// by `owner`: its size in the size label, then a maximised preview, or, with
// BypassPrintPreview on, a print at once without the printer dialog. No
// attachments follow the page. Returns when the window has closed.
void ShowReportPage(const QString& pagePath, QWidget* owner);

// Prints the print window's page at once (the page is laid out as it is
// loaded): with the printer dialog when `showDialog` is non-zero, else to the
// default target; the busy pointer while it prints. Answers whether the page
// printed. When it did not, `error` (when given) holds why, or is empty when
// the user cancelled the printer dialog. The window is hidden afterwards,
// except after a failure, so a preview stays for another try. Failures are
// not reported here: see ReportPagePrintFailure.
bool PrintBrowserPage(uint8_t showDialog, QString* error = nullptr);

// Tells the user that a page did not print, and why.
void ReportPagePrintFailure(const QString& error);

// While one lives (a bulk print), a stopped printer queue is told once, not
// for every page sent to it.
class StoppedQueueToldOnce {
 public:
  StoppedQueueToldOnce();
  ~StoppedQueueToldOnce();
  StoppedQueueToldOnce(const StoppedQueueToldOnce&) = delete;
  StoppedQueueToldOnce& operator=(const StoppedQueueToldOnce&) = delete;
};

// Where a print without the printer dialog goes: empty fields mean the
// system's default printer; an output file prints to that PDF file.
PrintRequest& DefaultPrintTarget();

}  // namespace veltrane
