#include "host/ui/frm_wait.h"

#include <QFont>
#include <QVBoxLayout>

#include "common/twips.h"

namespace veltrane {

frmWait::frmWait(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmWait"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setFixedSize(TwipsToPx(5400), TwipsToPx(1500));

  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Veltrane"), this);
  QFont title = Label1->font();
  title.setPointSize(16);
  title.setBold(true);
  Label1->setFont(title);
  Label1->setAlignment(Qt::AlignCenter);
  Label2 = new QLabel(QStringLiteral("Starting..."), this);
  Label2->setAlignment(Qt::AlignCenter);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
}

}  // namespace veltrane
