#pragma once
// The global attachments: one list of links that goes with every item's
// printout and mail when the setting says so. The item attachment window
// applied to that list; its save rewrites the whole list.

#include "attachments/ui/frm_attach.h"

namespace veltrane {

class frmAttachGlobal : public frmAttach {
  Q_OBJECT

 public:
  explicit frmAttachGlobal(QWidget* parent = nullptr);

  void LoadGlobalAttachments();
  void Command5_Click() override;
  void Command26_Click() override;
};

}  // namespace veltrane
