#include "printing/ui/frm_print.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

#include "common/formats.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "printing/print_command.h"
#include "printing/print_files.h"
#include "printing/ui/item_printout_ui.h"

namespace veltrane {
namespace {

std::function<void(frmPrint&)>& PreviewSender() {
  static std::function<void(frmPrint&)> sender;
  return sender;
}

QPointer<frmPrint>& LoadedForm() {
  static QPointer<frmPrint> form;
  return form;
}

// Margins of a printed page, and the band at its foot that holds the page
// number.
constexpr double kPageMarginMm = 20;
constexpr double kFootBandMm = 8;
// The page is laid out in screen pixels, as the preview lays it out.
constexpr double kLayoutDpi = 96;

// The width of the printer's page body in layout pixels, with the page's
// margins set on the printer.
double BodyWidthOn(QPrinter& printer) {
  printer.setPageMargins(QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                         QPageLayout::Millimeter);
  return printer.pageLayout().paintRect(QPageLayout::Inch).width() * kLayoutDpi;
}

// The natural size of a picture of the page: its own width and height
// attributes, else the picture's.
QSizeF PictureSize(QTextDocument& page, const QTextImageFormat& format) {
  QSizeF size(format.width(), format.height());
  const bool hasWidth = format.hasProperty(QTextFormat::ImageWidth);
  const bool hasHeight = format.hasProperty(QTextFormat::ImageHeight);
  if (hasWidth && hasHeight) return size;
  const QVariant data = page.resource(QTextDocument::ImageResource, QUrl(format.name()));
  QImage image;
  if (data.typeId() == QMetaType::QImage) {
    image = data.value<QImage>();
  } else if (data.typeId() == QMetaType::QPixmap) {
    image = data.value<QPixmap>().toImage();
  } else if (data.typeId() == QMetaType::QByteArray) {
    image = QImage::fromData(data.toByteArray());
  }
  if (image.isNull()) return {};
  const QSizeF natural = image.deviceIndependentSize();
  if (natural.width() <= 0 || natural.height() <= 0) return {};
  if (hasWidth) return {size.width(), size.width() * natural.height() / natural.width()};
  if (hasHeight) return {size.height() * natural.width() / natural.height(), size.height()};
  return natural;
}

// Prints the page as the preview lays it out, at the width of the paper. A
// page that holds something wider than the paper (a line table of a fixed
// width) is shrunk as a whole until it fits, as a browser prints, so nothing
// runs past the right margin and the columns stay under the boxes above
// them. Each page carries its number at the foot.
void PrintFitted(const QTextDocument& page, QPrinter& printer) {
  const double bodyWidth = BodyWidthOn(printer);
  const QRectF paperBody = printer.pageLayout().paintRect(QPageLayout::Inch);
  const double footBand = kFootBandMm / 25.4 * kLayoutDpi;
  const double bodyHeight = paperBody.height() * kLayoutDpi - footBand;

  // Pictures the page names are found through the page's own document.
  std::unique_ptr<QTextDocument> doc(page.clone(const_cast<QTextDocument*>(&page)));
  doc->setPageSize(QSizeF(bodyWidth, 1e9));
  const double widest = std::max(bodyWidth, doc->documentLayout()->documentSize().width());
  const double scale = bodyWidth / widest;
  const double pageHeight = bodyHeight / scale;
  doc->setPageSize(QSizeF(widest, pageHeight));

  QPainter painter(&printer);
  const double toDevice = printer.width() / bodyWidth;
  QFont numberFont(QStringLiteral("Arial"));
  numberFont.setPointSizeF(8);
  const int pages = doc->pageCount();
  for (int i = 0; i < pages; ++i) {
    if (i > 0) printer.newPage();
    painter.save();
    painter.scale(toDevice * scale, toDevice * scale);
    const QRectF view(0, i * pageHeight, widest, pageHeight);
    painter.setClipRect(QRectF(0, 0, widest, pageHeight));
    painter.translate(0, -view.top());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    doc->documentLayout()->draw(&painter, context);
    painter.restore();
    // The number is drawn in the printer's own units, where its font size
    // in points means what it says.
    painter.setFont(numberFont);
    painter.drawText(QRectF(0, bodyHeight * toDevice, printer.width(), footBand * toDevice),
                     Qt::AlignRight | Qt::AlignBottom, QString::number(i + 1));
  }
}

// Prints the document to where the request says: straight into a PDF file,
// or through the system's print command to a printer, which answers whether
// the job was taken. False with the reason when nothing was printed.
bool PrintDocument(QTextDocument& document, const PrintRequest& request, QString& error) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  if (!request.outputFile.isEmpty()) {
    QFile probe(request.outputFile);
    if (!probe.open(QIODevice::WriteOnly)) {
      error = request.outputFile + QStringLiteral(": ") + probe.errorString();
      return false;
    }
    probe.close();
    printer.setOutputFileName(request.outputFile);
    PrintFitted(document, printer);
    if (QFileInfo(request.outputFile).size() == 0) {
      error = request.outputFile + QStringLiteral(": nothing could be written");
      return false;
    }
    return true;
  }
  // The page goes to the printer as a PDF file on the printer's own paper.
  const QPrinterInfo target =
      request.printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(request.printerName);
  if (!target.isNull() && target.defaultPageSize().isValid()) printer.setPageSize(target.defaultPageSize());
  QTemporaryDir spool;
  if (!spool.isValid()) {
    error = spool.errorString();
    return false;
  }
  const QString pdf = spool.filePath(QStringLiteral("page.pdf"));
  printer.setOutputFileName(pdf);
  PrintFitted(document, printer);
  if (QFileInfo(pdf).size() == 0) {
    error = QStringLiteral("the page could not be laid out for printing");
    return false;
  }
  return PrintPdfFile(pdf, request.printerName, request.copies, error);
}

// The stopped queues already told while a StoppedQueueToldOnce lives.
struct StoppedQueueMemory {
  int depth = 0;
  QSet<QString> told;
};
StoppedQueueMemory& StoppedQueueNotices() {
  static StoppedQueueMemory memory;
  return memory;
}

void TellIfQueueStopped(const QString& printerName) {
  const QString queue = StoppedPrintQueue(printerName);
  if (queue.isEmpty()) return;
  StoppedQueueMemory& memory = StoppedQueueNotices();
  if (memory.depth > 0) {
    if (memory.told.contains(queue)) return;
    memory.told.insert(queue);
  }
  MsgBox(QStringLiteral("The printer ") + queue +
             QStringLiteral(" is paused. The page waits in its queue and prints when the printer is resumed."),
         MsgIcon::Exclamation, QStringLiteral("Printer Paused"));
}

QPushButton* PictureButton(QWidget* parent, const QString& icon, const QString& tip) {
  auto* button = new QPushButton(parent);
  button->setIcon(QIcon(icon));
  button->setIconSize(QSize(24, 24));
  button->setFlat(true);
  button->setToolTip(tip);
  return button;
}

}  // namespace

void FitPicturesToPage(QTextDocument& page, double bodyWidth) {
  struct Fit {
    int position;
    QTextImageFormat format;
  };
  std::vector<Fit> fits;
  for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
    const bool inCell = QTextCursor(block).currentTable() != nullptr;
    const double room = inCell ? bodyWidth / 2 : bodyWidth;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid() || !fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat format = fragment.charFormat().toImageFormat();
      const QSizeF size = PictureSize(page, format);
      if (size.width() <= room) continue;
      format.setWidth(room);
      format.setHeight(size.height() * room / size.width());
      fits.push_back({fragment.position(), format});
    }
  }
  for (const Fit& fit : fits) {
    QTextCursor cursor(&page);
    cursor.setPosition(fit.position);
    cursor.setPosition(fit.position + 1, QTextCursor::KeepAnchor);
    cursor.setCharFormat(fit.format);
  }
}

double DefaultPageBodyWidth() {
  QPrinter printer;
  const QPrinterInfo target = QPrinterInfo::defaultPrinter();
  if (!target.isNull() && target.defaultPageSize().isValid()) printer.setPageSize(target.defaultPageSize());
  return BodyWidthOn(printer);
}

PageBrowser::PageBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setLineWrapMode(QTextEdit::FixedPixelWidth);
  setLineWrapColumnOrWidth(int(DefaultPageBodyWidth()));
}

void PageBrowser::FitToPage() {
  setLineWrapColumnOrWidth(int(DefaultPageBodyWidth()));
  FitPicturesToPage(*document(), lineWrapColumnOrWidth());
}

void PageBrowser::Navigate(const QString& path) {
  location_ = QFileInfo(path).absoluteFilePath();
  const QUrl url = QUrl::fromLocalFile(location_);
  if (source() == url) {
    reload();
  } else {
    setSource(url);
  }
  FitToPage();
  emit Navigated();
}

void PageBrowser::ShowPage(const QString& html, const QString& path) {
  location_ = QFileInfo(path).absoluteFilePath();
  document()->setBaseUrl(QUrl::fromLocalFile(location_));
  setHtml(html);
  FitToPage();
}

QVariant PageBrowser::loadResource(int type, const QUrl& name) {
  QVariant found = QTextBrowser::loadResource(type, name);
  if (found.isValid() || location_.isEmpty()) return found;
  // A page written to the user's folder still finds the pictures that ship
  // beside its template: a picture named relative to the page that is not
  // there is looked for in the templates folder.
  const QString wanted = name.isLocalFile() ? name.toLocalFile() : name.path();
  const QString relative = QDir(QFileInfo(location_).absolutePath()).relativeFilePath(wanted);
  if (relative.isEmpty() || relative.startsWith(QLatin1String("..")) || QFileInfo(relative).isAbsolute()) {
    return found;
  }
  QFile shipped(FindPagePicture(location_, relative));
  if (!shipped.fileName().isEmpty() && shipped.open(QIODevice::ReadOnly)) found = shipped.readAll();
  return found;
}

frmPrint::frmPrint(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Print (Print Preview)"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Picture1 = new QWidget(this);
  Picture1->setAutoFillBackground(true);
  QPalette toolbar = Picture1->palette();
  toolbar.setColor(QPalette::Window, QColor(224, 224, 224));
  Picture1->setPalette(toolbar);
  auto* bar = new QHBoxLayout(Picture1);
  Command1 = new QPushButton(QStringLiteral("Cancel"), Picture1);
  Command1->setFixedSize(1, 1);  // only its Esc key is used
  Picture3 = PictureButton(Picture1, QStringLiteral(":/icons/print.svg"),
                           QStringLiteral("Click to send contents to printer."));
  Picture4 =
      PictureButton(Picture1, QStringLiteral(":/icons/print_dialog.svg"), QStringLiteral("Print via Printer dialog."));
  Picture7 = PictureButton(Picture1, QStringLiteral(":/icons/email.svg"), QStringLiteral("Click to send via email."));
  Picture7->setEnabled(static_cast<bool>(PreviewSender()));
  Picture2 =
      PictureButton(Picture1, QStringLiteral(":/icons/close.svg"), QStringLiteral("Click to close print preview."));
  bar->addWidget(Command1);
  bar->addStretch();
  bar->addWidget(Picture3);
  bar->addWidget(Picture4);
  bar->addWidget(Picture7);
  bar->addStretch();
  bar->addWidget(Picture2);
  layout->addWidget(Picture1);

  wb = new PageBrowser(this);
  layout->addWidget(wb, 1);

  Picture6 = new QWidget(this);
  Picture6->setAutoFillBackground(true);
  QPalette strip = Picture6->palette();
  strip.setColor(QPalette::Window, QColor(192, 192, 192));
  Picture6->setPalette(strip);
  auto* stripLayout = new QHBoxLayout(Picture6);
  stripLayout->setContentsMargins(3, 1, 3, 1);
  Label1 = new QLabel(QStringLiteral("Size: UNDEFINED"), Picture6);
  QFont small(QStringLiteral("Arial"));
  small.setPointSizeF(6.75);
  Label1->setFont(small);
  Label1->setStyleSheet(QStringLiteral("color: #000080;"));
  stripLayout->addWidget(Label1);
  stripLayout->addStretch();
  layout->addWidget(Picture6);

  connect(Picture3, &QPushButton::clicked, this, &frmPrint::Picture3_Click);
  connect(Picture4, &QPushButton::clicked, this, &frmPrint::Picture4_Click);
  connect(Picture2, &QPushButton::clicked, this, &frmPrint::Picture2_Click);
  connect(Picture7, &QPushButton::clicked, this, &frmPrint::Picture7_Click);
  connect(Command1, &QPushButton::clicked, this, &frmPrint::Command1_Click);
  // Another producer's page is no item's: its print prints no attachments.
  connect(wb, &PageBrowser::Navigated, this, [this] { ItemNumber.clear(); });

  resize(TwipsToPx(13380), TwipsToPx(8205));
}

bool frmPrint::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    const bool handled = QDialog::event(e);
    Form_Activate();
    return handled;
  }
  return QDialog::event(e);
}

void frmPrint::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  printedThisShowing_ = false;
  // A window out of sight may never be activated by the window system, so a
  // direct print does not wait for it.
  if (State().BypassPrintPreview.On() && State().PrintInProgress.On()) {
    QTimer::singleShot(0, this, &frmPrint::Form_Activate);
  }
}

void frmPrint::Form_Activate() {
  if (activating_) return;
  activating_ = true;
  wb->show();
  if (QWidget* owner = parentWidget()) owner->setCursor(Qt::ArrowCursor);
  if (State().BypassPrintPreview.On() && State().PrintInProgress.On() && !printedThisShowing_) {
    printedThisShowing_ = true;
    QString error;
    const bool printed = PrintBrowserPage(0, &error);
    activating_ = false;
    Unload();
    if (!printed && !error.isEmpty()) ReportPagePrintFailure(error);
    return;
  }
  activating_ = false;
}

void frmPrint::Picture3_Click() { PrintFromPreview(0); }

void frmPrint::Picture4_Click() { PrintFromPreview(1); }

void frmPrint::PrintFromPreview(uint8_t showDialog) {
  const QString number = ItemNumber.trimmed();
  QString error;
  const bool printed = PrintBrowserPage(showDialog, &error);
  if (!printed && !error.isEmpty()) {
    // The preview stays open: the user may try again or choose another
    // printer through the dialog.
    ReportPagePrintFailure(error);
    return;
  }
  Unload();
  // A cancelled printer dialog printed nothing, so nothing follows it.
  if (printed && State().PrintAttachmentsNow.On() && !number.isEmpty()) PrintItemAttachments(number);
}

void frmPrint::Picture2_Click() { Unload(); }

void frmPrint::Picture7_Click() {
  if (PreviewSender()) PreviewSender()(*this);
}

void SetPreviewSender(std::function<void(frmPrint&)> sender) { PreviewSender() = std::move(sender); }
void frmPrint::Command1_Click() { Unload(); }

void frmPrint::PlaceOffScreen() {
  setWindowState(Qt::WindowNoState);
  setGeometry(x(), TwipsToPx(-5000), width(), TwipsToPx(200));
}

void frmPrint::PlaceForPreview() {
  if (y() < 0 || height() < TwipsToPx(1000)) {
    setWindowState(Qt::WindowNoState);
    setGeometry(0, 0, TwipsToPx(13380), TwipsToPx(8205));
  }
  setWindowState(Qt::WindowMaximized);
}

void frmPrint::Unload() {
  if (LoadedForm() == this) LoadedForm() = nullptr;
  hide();  // ends a modal showing
  deleteLater();
}

frmPrint& PrintForm(QWidget* owner) {
  QPointer<frmPrint>& form = LoadedForm();
  if (!form) form = new frmPrint(owner);
  return *form;
}

frmPrint* LoadedPrintForm() { return LoadedForm().data(); }

void ShowReportPage(const QString& pagePath, QWidget* owner) {
  QPointer<frmPrint> form = &PrintForm(owner);
  form->Label1->setText(FormatNumber(double(QFileInfo(pagePath).size()), QStringLiteral("0,000 Bytes")));
  form->wb->Navigate(pagePath);
  ProcessState& s = State();
  s.PrintAttachmentsNow = false;
  if (s.BypassPrintPreview.On()) {
    s.PrintInProgress = true;
    s.BypassPrintPreview = true;
    form->PlaceOffScreen();
    Ui().ShowModal(form.data());
    s.PrintInProgress = false;
  } else {
    form->PlaceForPreview();
    Ui().ShowModal(form.data());
  }
}

bool PrintBrowserPage(uint8_t showDialog, QString* error) {
  QPointer<frmPrint> form = &PrintForm();
  QPointer<QWidget> owner = form->parentWidget();
  QString failure;
  bool printed = false;

  PrintRequest request;
  bool chosen = true;
  if (showDialog != 0) {
    request.title = QStringLiteral("Print");
    chosen = Ui().ChoosePrinter(request);
  } else {
    request = DefaultPrintTarget();
  }
  if (form && chosen) {
    form->setCursor(Qt::WaitCursor);
    if (owner) owner->setCursor(Qt::WaitCursor);
    // The window's own pointer does not reach over the page view, which
    // keeps its text pointer; the wait pointer covers the whole program.
    Ui().WaitCursor(true);
    printed = PrintDocument(*form->wb->document(), request, failure);
    Ui().WaitCursor(false);
  }
  // A page that did not print stays in a preview for another try.
  if (form && (printed || failure.isEmpty())) form->hide();
  if (owner) owner->setCursor(Qt::ArrowCursor);
  if (form) form->setCursor(Qt::ArrowCursor);
  // A stopped queue takes the job without a word: the user learns where the
  // page waits.
  if (printed && request.outputFile.isEmpty()) TellIfQueueStopped(request.printerName);
  if (error) *error = failure;
  return printed;
}

StoppedQueueToldOnce::StoppedQueueToldOnce() { ++StoppedQueueNotices().depth; }

StoppedQueueToldOnce::~StoppedQueueToldOnce() {
  if (--StoppedQueueNotices().depth == 0) StoppedQueueNotices().told.clear();
}

void ReportPagePrintFailure(const QString& error) {
  MsgBox(QStringLiteral("The page could not be printed.\r\n(") + error + QStringLiteral(")"), MsgIcon::Critical,
         QStringLiteral("Printing Failed"));
}

PrintRequest& DefaultPrintTarget() {
  static PrintRequest target;
  return target;
}

}  // namespace veltrane
