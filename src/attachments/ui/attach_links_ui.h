#pragma once
// What the three attachment windows share: the title prompt's hand-back,
// asking for a new link (file, then title), adding it to a tree and opening
// the selected link's file.

#include <QString>
#include <functional>
#include <optional>

#include "records/attachment_rows.h"

class QWidget;

namespace veltrane {

class ImageList;
class TreeView;

// The text through which the title prompt hands back its title: emptied by
// the opener before the prompt, non-empty afterwards only when a title was
// accepted.
QString& NewAttachmentTitle();

// The eight pictures of an attachment tree, keyed in picture-code order.
void FillAttachmentPictures(ImageList& images);

// Asks for a file (the dialog proposes `proposedName`; that text or an empty
// answer means cancelled), then for a title checked against `tree`. When
// `refuse` says no to a title, the prompt asks again for the same file.
// nullopt when cancelled at either step.
std::optional<AttachmentRow> AskNewAttachment(QWidget* owner, TreeView& tree, const QString& proposedName,
                                              const std::function<bool(const QString& title)>& refuse = {});

// A node at the end of the tree: "title · · path", the link's picture.
void AddAttachmentNode(TreeView& tree, const AttachmentRow& link);

// The links of the tree's nodes, in tree order.
std::vector<AttachmentRow> AttachmentNodes(const TreeView& tree);

// Opens the selected node's file with the desktop's program for its type.
// The path is handed over as a file, never to a shell. A missing file, or
// one no program takes, gives "Failed Execution". Nothing without selection.
void OpenSelectedAttachment(TreeView& tree);

// Opens a file with the desktop's program for its type (the opener below);
// false when none took it.
bool OpenWithDesktop(const QString& path);

// The opener of files; tests put their own in (empty restores the desktop's).
void SetAttachmentFileOpener(std::function<bool(const QString& path)> opener);

}  // namespace veltrane
