#pragma once
// The item printout as the windows use it: the page filled into the page
// file, then previewed, printed at once or only made ready for the e-mail
// send; and the item's attachments printed after its page.

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QString>

class QWidget;

namespace veltrane {

// Fills the item template with the item (trimmed, upper-cased; empty or "0"
// means none) into tbltmp.htm and loads it into the print window. With
// `renderOnly` nothing is shown or printed; otherwise the page is previewed
// (modal) or, with BypassPrintPreview on, printed at once and followed by the
// item's attachments when PrintAttachmentsNow is on. `mainWindow` carries the
// busy pointer while the page is made and owns the print window. A failure to
// make the page is reported (RM408) and nothing is shown or printed; so is a
// page that did not print, unless `printFailure` is given: then its reason is
// stored there for the caller to report. Answers whether the page was made
// and, when it was to print at once, printed.
bool RenderItemPrintout(const QString& itemNumber, bool renderOnly, QWidget* mainWindow = nullptr,
                        QString* printFailure = nullptr);

// Prints the global attachments (when they are included), then the item's
// own ones by the attachment print mode and types.
void PrintItemAttachments(const QString& itemNumber);

// The progress window of attachment printing, shown while an item's own
// attachments print.
class frmSplashAttach : public QDialog {
  Q_OBJECT
 public:
  explicit frmSplashAttach(QWidget* parent = nullptr);
  QLabel* Label1 = nullptr;  // "Printing Attachments..."
  QProgressBar* PB1 = nullptr;
};

// The progress window while loaded, else nullptr.
frmSplashAttach* LoadedSplashAttach();

}  // namespace veltrane
