#include "printing/ui/frm_rep_hdr.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "common/retry.h"
#include "printing/report_header.h"

namespace veltrane {

frmRepHdr::frmRepHdr(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Reporting Options"));
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QGroupBox(QStringLiteral(" Report Header "), this);
  auto* frameLayout = new QVBoxLayout(frame);
  Option1 = new QRadioButton(QStringLiteral("Use standard header on all printouts."), frame);
  Option1->setToolTip(QStringLiteral("Select this option to use the standard header on every printout."));
  Option2 = new QRadioButton(QStringLiteral("Use your own defined header on all printouts."), frame);
  Option2->setToolTip(QStringLiteral("Select this option to use your own header on all printouts."));
  Text1 = new QLineEdit(frame);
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
  frameLayout->addWidget(Option2);
  frameLayout->addLayout(fileRow);
  layout->addWidget(frame);

  Option1->setChecked(true);
  Option1_Click();
  connect(Option1, &QRadioButton::clicked, this, &frmRepHdr::Option1_Click);
  connect(Option2, &QRadioButton::clicked, this, &frmRepHdr::Option2_Click);
}

void frmRepHdr::Option1_Click() {
  Command1->setEnabled(false);
  Command2->setEnabled(false);
}

void frmRepHdr::Option2_Click() {
  Command1->setEnabled(true);
  Command2->setEnabled(true);
}

frmRepHdr& RepHdrForm() {
  static QPointer<frmRepHdr> form;
  if (!form) form = new frmRepHdr();
  return *form;
}

void LoadReportHeaderOptions() {
  RetryRead(QStringLiteral("RM179"), QStringLiteral("Retrieval Error"), [] {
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

}  // namespace veltrane
