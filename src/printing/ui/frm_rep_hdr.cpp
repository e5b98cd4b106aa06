/*
 * Shows and edits which header image printouts carry, and answers the printing side from the same
 * dialog. One shared instance is built on first use; LoadReportHeaderOptions copies the stored
 * settings into its widgets, and both ShowReportHeaderOptions and OwnHeaderImage call it before
 * they read or show those widgets. A choice travels back to the settings only through Save, which
 * checks it, writes it with retries and then discards the instance. The next use therefore starts
 * from a fresh dialog filled from the settings.
 */
#include "printing/ui/frm_rep_hdr.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include "attachments/attachment_links.h"
#include "common/activity_log.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/ui_service.h"
#include "printing/item_printout.h"
#include "printing/print_files.h"
#include "printing/report_header.h"
#include "printing/ui/frm_big_logo.h"

namespace veltrane {
namespace {

// A QPointer turns null by itself when the dialog is destroyed, so RepHdrForm sees a deleted form
// as not loaded and builds a new one instead of returning a dangling reference.
QPointer<frmRepHdr>& Loaded() {
  static QPointer<frmRepHdr> form;
  return form;
}

// Loaded from disk on each call. A missing or unreadable file gives a null pixmap, which the
// constructor tests for before it works out the icon size.
QPixmap StandardHeader() { return QPixmap(TemplatePath(QStringLiteral("cmp.jpg"))); }

}  // namespace

frmRepHdr::frmRepHdr(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Reporting Options"));
  auto* layout = new QVBoxLayout(this);
  Picture3 = new QLabel(this);
  layout->addWidget(Picture3);

  auto* frame = new QGroupBox(QStringLiteral(" Report Header "), this);
  auto* frameLayout = new QVBoxLayout(frame);
  Option1 = new QRadioButton(QStringLiteral("Use standard header on all printouts."), frame);
  Option1->setToolTip(QStringLiteral("Select this option to use the standard header on every printout."));
  Image1 = new QPushButton(frame);
  Image1->setFlat(true);
  const QPixmap standard = StandardHeader();
  Image1->setIcon(QIcon(standard));
  // The image is fitted into 240 by 40 with its proportions kept: 800 by 100 becomes 240 by 30. A
  // null pixmap has no proportions to keep, so the button takes the full box.
  Image1->setIconSize(standard.isNull() ? QSize(240, 40) : standard.size().scaled(240, 40, Qt::KeepAspectRatio));
  Option2 = new QRadioButton(QStringLiteral("Use your own defined header on all printouts."), frame);
  Option2->setToolTip(QStringLiteral("Select this option to use your own header on all printouts."));
  Text1 = new QLineEdit(frame);
  // Typing is shut out, so a path gets here only from Command1_Click, which checks its ending, or
  // from the stored settings.
  Text1->setReadOnly(true);
  Text1->setMaxLength(255);
  Text1->setToolTip(QStringLiteral("Displays the path to your selected image file."));
  Command1 = new QPushButton(QStringLiteral("..."), frame);
  Command1->setToolTip(QStringLiteral("Click here to select your header image file."));
  Command2 = new QPushButton(QStringLiteral("View"), frame);
  Command2->setToolTip(QStringLiteral("Click here to view your selected image file."));
  auto* fileRow = new QHBoxLayout();
  fileRow->addWidget(Text1, 1);
  fileRow->addWidget(Command1);
  fileRow->addWidget(Command2);
  frameLayout->addWidget(Option1);
  frameLayout->addWidget(Image1, 0, Qt::AlignLeft);
  frameLayout->addWidget(Option2);
  frameLayout->addLayout(fileRow);
  layout->addWidget(frame);

  auto* tags = new QGroupBox(QStringLiteral(" Replacement Tags "), this);
  auto* tagsLayout = new QVBoxLayout(tags);
  List1 = new QListWidget(tags);
  List1->setFont(QFont(QStringLiteral("Courier New"), 9));
  List1->setToolTip(QStringLiteral("Available replacement tags."));
  List1->addItems(ReplacementTagCatalogue());
  tagsLayout->addWidget(List1);
  layout->addWidget(tags, 1);

  auto* buttons = new QHBoxLayout();
  Command16 = new QPushButton(QIcon(QStringLiteral(":/icons/print_header.svg")), QStringLiteral("Save"), this);
  Command16->setToolTip(QStringLiteral("Click to save the reporting options."));
  Command15 = new QPushButton(QIcon(QStringLiteral(":/icons/close.svg")), QStringLiteral("Close"), this);
  Command15->setToolTip(QStringLiteral("Click to close the reporting menu."));
  buttons->addWidget(Command16);
  buttons->addStretch();
  buttons->addWidget(Command15);
  layout->addLayout(buttons);

  // Checking a radio button in code does not emit clicked, so the handler has to be called by hand
  // to bring Command1 and Command2 in line. LoadReportHeaderOptions pairs the two calls for the
  // same reason.
  Option1->setChecked(true);
  Option1_Click();
  connect(Option1, &QRadioButton::clicked, this, &frmRepHdr::Option1_Click);
  connect(Option2, &QRadioButton::clicked, this, &frmRepHdr::Option2_Click);
  connect(Command1, &QPushButton::clicked, this, &frmRepHdr::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &frmRepHdr::Command2_Click);
  connect(Image1, &QPushButton::clicked, this, &frmRepHdr::Image1_Click);
  connect(Command16, &QPushButton::clicked, this, &frmRepHdr::Command16_Click);
  connect(Command15, &QPushButton::clicked, this, &frmRepHdr::Command15_Click);
  resize(414, 462);
}

// Text1 keeps its path: switching back to the own header finds it again, and Save stores it even
// while the standard header is chosen.
void frmRepHdr::Option1_Click() {
  Command1->setEnabled(false);
  Command2->setEnabled(false);
}

void frmRepHdr::Option2_Click() {
  Command1->setEnabled(true);
  Command2->setEnabled(true);
}

// Cancelling, a blank name or a wrong ending leaves the path in Text1 as it was.
void frmRepHdr::Command1_Click() {
  FileRequest request;
  request.title = QStringLiteral("Select Image File:");
  request.directory = State().ProgramPath;
  request.filter = QStringLiteral("IMAGE FILES (*.BMP *.JPG *.GIF *.bmp *.jpg *.gif)");
  const std::optional<QString> chosen = Ui().FileDialog(request);
  if (!chosen || chosen->trimmed().isEmpty()) return;
  const QString name = chosen->trimmed();
  // The last four characters decide, whatever their case: "logo.Jpg" gives ".JPG" and passes,
  // while "logo.jpeg" gives "JPEG" and is turned down.
  const QString ending = name.right(4).toUpper();
  if (ending != QLatin1String(".BMP") && ending != QLatin1String(".JPG") && ending != QLatin1String(".GIF")) {
    MsgBox(QStringLiteral("Invalid image format selected."), MsgIcon::Critical, QStringLiteral("Invalid Selection"));
    return;
  }
  // The path keeps its letter case: it names a file, and names differ by case here.
  Text1->setText(NetworkPath(name));
}

// Shows the image at the path now in Text1, whether or not that path has been saved yet.
void frmRepHdr::Command2_Click() {
  const QString path = Text1->text().trimmed();
  if (path.isEmpty()) return;
  ShowImageZoom(QPixmap(path), this);
}

void frmRepHdr::Image1_Click() { ShowImageZoom(StandardHeader(), this); }

// A failed write returns before Unload, so the dialog stays open with the user's choice still in
// it and Save can be pressed again.
void frmRepHdr::Command16_Click() {
  if (Option2->isChecked() && Text1->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Your selected header image is blank. Please select an image."), MsgIcon::Exclamation,
           QStringLiteral("Missing Field"));
    // Text1 is read-only, so the focus goes to the button that can fill it.
    Command1->setFocus();
    return;
  }
  // Both values are taken from the widgets before the write starts, so a repeated try stores the
  // same choice as the first.
  const bool own = Option2->isChecked();
  const QString file = Text1->text().trimmed();
  if (!RetryWrite(failure::RM124, [&] { WriteReportHeaderOptions(own, file); })) { return; }
  LogActivity(QStringLiteral("Reporting options saved."));
  MsgBox(QStringLiteral("Reporting options successfully saved."), MsgIcon::Information,
         QStringLiteral("Save Successful"));
  Unload();
}

void frmRepHdr::Command15_Click() { Unload(); }

// deleteLater destroys the dialog only once control is back in the event loop. The shared pointer
// is cleared first, since otherwise RepHdrForm could hand out a dialog that is about to go. The
// comparison keeps an instance made elsewhere from clearing the shared one.
void frmRepHdr::Unload() {
  if (Loaded() == this) Loaded() = nullptr;
  hide();
  deleteLater();
}

// The dialog gets no parent, so no other widget owns it. The reference is good only until Unload
// has run; fetch it anew for each use instead of storing it.
frmRepHdr& RepHdrForm() {
  if (!Loaded()) Loaded() = new frmRepHdr();
  return *Loaded();
}

// The settings are read before a widget is touched, so a read that throws leaves the form with its
// previous choice. On a form not built before, that is the constructor's default, the standard
// header.
void LoadReportHeaderOptions() {
  RetryRead(failure::RM179, [] {
    const ReportHeaderOptions options = ReadReportHeaderOptions();
    frmRepHdr& form = RepHdrForm();
    if (options.ownHeader) {
      form.Option2->setChecked(true);
      form.Option2_Click();
    } else {
      form.Option1->setChecked(true);
      form.Option1_Click();
    }
    form.Text1->setText(options.imageFile);
  });
}

// The form is fetched again after loading because a failed load may not have built it.
void ShowReportHeaderOptions(const QPixmap& logo) {
  LoadReportHeaderOptions();
  frmRepHdr& form = RepHdrForm();
  form.Picture3->setPixmap(logo);
  Ui().ShowModal(&form);
}

std::optional<QString> OwnHeaderImage() {
  LoadReportHeaderOptions();
  frmRepHdr& header = RepHdrForm();
  if (header.Option2->isChecked()) return header.Text1->text();
  return std::nullopt;
}

}  // namespace veltrane
