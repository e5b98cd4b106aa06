#include "attachments/ui/frm_attach.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "platform/ui/controls.h"

namespace veltrane {
namespace {

struct Kind {
  const char* key;
  const char* letter;
  QColor colour;
};

// A small tile in the kind's colour with its initial: the tree needs the
// eight kinds told apart at a glance, nothing more.
QIcon Tile(const Kind& kind) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(kind.colour);
  p.setPen(kind.colour.darker(140));
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(kind.letter));
  return QIcon(pm);
}

}  // namespace

frmAttach::frmAttach(QWidget* parent) : QDialog(parent), images_(std::make_unique<ImageList>()) {
  setWindowTitle(QStringLiteral("Attachments"));
  ImageList1 = images_.get();
  const Kind kinds[] = {
      {"Executables", "X", QColor(120, 120, 120)}, {"Pictures", "P", QColor(0, 140, 90)},
      {"Databases", "D", QColor(130, 60, 160)},    {"Document", "T", QColor(60, 90, 160)},
      {"Others", "O", QColor(150, 150, 150)},      {"PDF", "A", QColor(190, 30, 30)},
      {"Excel", "E", QColor(30, 120, 50)},         {"Word", "W", QColor(40, 80, 190)},
  };
  for (const Kind& k : kinds) ImageList1->Add(QString::fromLatin1(k.key), Tile(k));

  auto* outer = new QVBoxLayout(this);
  TV1 = new TreeView(this);
  TV1->SetImageList(ImageList1);
  outer->addWidget(TV1, 1);
  auto* buttons = new QHBoxLayout();
  Command5 = Button(this, QStringLiteral("Add"), QStringLiteral("Click to add a new attachment."));
  Command3 = Button(this, QStringLiteral("Delete"), QStringLiteral("Click to delete the selected attachment."));
  Command26 = Button(this, QStringLiteral("Save"), QStringLiteral("Click to save attachments."));
  Command25 = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close attachments window."));
  buttons->addWidget(Command5);
  buttons->addWidget(Command3);
  buttons->addWidget(Command26);
  buttons->addStretch(1);
  buttons->addWidget(Command25);
  outer->addLayout(buttons);
  connect(Command25, &QPushButton::clicked, this, &QDialog::reject);
}

frmAttach::~frmAttach() {
  // The tree refers to the image list; let it go before the list does.
  TV1->SetImageList(nullptr);
}

}  // namespace veltrane
