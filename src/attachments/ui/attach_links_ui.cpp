/*
 * Carries links between files on disk, attachment trees and rows. A new link is asked for in two
 * steps, file then title, and becomes a tree node whose text holds title and path and whose
 * picture holds the kind. AttachmentNodes turns those nodes back into rows, so a tree is itself
 * the working copy and needs no list beside it. The title prompt's answer and the replaceable file
 * opener are kept in statics shared by the whole process.
 */
#include "attachments/ui/attach_links_ui.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

#include "attachments/attachment_links.h"
#include "attachments/ui/frm_attach_name.h"
#include "common/ui_service.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tree_view.h"

namespace veltrane {
namespace {

// One picture of the tree: the key that nodes refer to it by, the initial drawn on it and the
// tile's colour.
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
  // The half-pixel inset leaves room for the one-pixel outline: a 15-wide rectangle from 0.5 fills
  // the 16-pixel tile without being cut at the edges.
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(kind.letter));
  return QIcon(pm);
}

// Held in a function so that it exists before its first use. An empty function means the desktop
// opens files.
std::function<bool(const QString&)>& FileOpener() {
  static std::function<bool(const QString&)> opener;
  return opener;
}

}  // namespace

QString& NewAttachmentTitle() {
  static QString title;
  return title;
}

void FillAttachmentPictures(ImageList& images) {
  // The order is fixed by AttachmentPictureCode: a picture's position, counted from 1, is its
  // code. "PDF" stands sixth because PDF files get code 6; a new kind belongs at the end.
  const Kind kinds[] = {
      {"Executables", "X", QColor(120, 120, 120)}, {"Pictures", "P", QColor(0, 140, 90)},
      {"Databases", "D", QColor(130, 60, 160)},    {"Document", "T", QColor(60, 90, 160)},
      {"Others", "O", QColor(150, 150, 150)},      {"PDF", "A", QColor(190, 30, 30)},
      {"Excel", "E", QColor(30, 120, 50)},         {"Word", "W", QColor(40, 80, 190)},
  };
  for (const Kind& k : kinds) images.Add(QString::fromLatin1(k.key), Tile(k));
}

std::optional<AttachmentRow> AskNewAttachment(QWidget* owner, TreeView& tree, const QString& proposedName,
                                              const std::function<bool(const QString&)>& refuse) {
  FileRequest request;
  request.title = QStringLiteral("Select File to Attach:");
  request.fileName = proposedName;
  const std::optional<QString> chosen = Ui().FileDialog(request);
  const QString file = chosen ? chosen->trimmed() : QString();
  // A proposal handed back unchanged, such as "*.*", is no real file and counts as cancelled.
  if (file.isEmpty() || file == proposedName) return std::nullopt;
  for (;;) {
    // Emptied on every round; otherwise a refused title would still be there when the next prompt
    // is cancelled and would be taken as its answer.
    NewAttachmentTitle().clear();
    frmAttachName prompt(owner, &tree);
    Ui().ShowModal(&prompt);
    const QString title = NewAttachmentTitle();
    if (title.isEmpty()) return std::nullopt;
    // Refusing is expected to tell the user why, since the loop only asks again.
    if (refuse && refuse(title)) continue;
    return NewAttachment(title, file);
  }
}

// Turns the picture code into the key of the picture at that position; AttachmentNodes makes the
// way back with IndexOf.
void AddAttachmentNode(TreeView& tree, const AttachmentRow& link) {
  const QString image = tree.GetImageList() ? tree.GetImageList()->KeyAt(link.picture) : QString();
  tree.Add(QString(), tvwLast, QString(), AttachmentNodeText(link), image);
}

std::vector<AttachmentRow> AttachmentNodes(const TreeView& tree) {
  std::vector<AttachmentRow> links;
  // Nodes are numbered from 1 to Count() inclusive.
  for (int i = 1; i <= tree.Count(); ++i) {
    const TreeNode* node = tree.Node(i);
    const ImageList* images = tree.GetImageList();
    links.push_back(
        {NodeTitlePart(node->Text()), NodePathPart(node->Text()), images ? images->IndexOf(node->Image()) : 0});
  }
  return links;
}

bool OpenWithDesktop(const QString& path) {
  return FileOpener() ? FileOpener()(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void OpenSelectedAttachment(TreeView& tree) {
  const TreeNode* node = tree.SelectedItem();
  if (!node) return;
  const QString path = NodePathPart(node->Text());
  bool opened = false;
  // Checked first so that a link without a path, a missing file or a folder never reaches the
  // opener; all end in the same message as a refused file.
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    opened = OpenWithDesktop(path);
  }
  if (!opened) {
    MsgBox(QStringLiteral("No associated application found for this type of file."), MsgIcon::Critical,
           QStringLiteral("Failed Execution"));
  }
}

void SetAttachmentFileOpener(std::function<bool(const QString&)> opener) { FileOpener() = std::move(opener); }

}  // namespace veltrane
