#include "siblings/ui/associated_view.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "common/retry.h"
#include "host/cls_main.h"
#include "siblings/associated_documents.h"
#include "siblings/reorder_requests.h"
#include "siblings/ui/frm_remote.h"

namespace veltrane {

QVariant ShowAssociatedDocuments(QString& key, QString& supplier, QString& empName, QString& empRole,
                                 QString& dateFormat, int kind, int closed) {
  const AssociatedKind k = static_cast<AssociatedKind>(kind);
  // The caption shows the equipment id and the company as the add-in
  // passed them.
  const QString record = kind == 1 ? key.trimmed().toUpper() : kind == 2 ? key : supplier;
  const bool shown = RetryRead(failure::RM186, [&] {
    frmRemote& w = RemoteWindow();
    w.label1->setText("Associated items for : " + record + AssociatedCaptionEnding(k));
    key = key.trimmed().toUpper();
    supplier = supplier.trimmed().toUpper();
    empName = empName.trimmed().toUpper();
    empRole = empRole.trimmed().toUpper();
    w.Label28->setText(key);
    w.Label27->setText(supplier);
    w.Label29->setText(empName);
    w.Label30->setText(empRole);
    w.Label31->setText(dateFormat);
    w.Label32->setText(QString::number(kind));
    if (k == AssociatedKind::Equipment) {
      ListEquipmentDocuments(w, key, closed);
    } else {
      const QStringList rows = ListAssociatedItems(k, key, supplier, closed != 0);
      w.List1->clear();
      w.List1->addItems(rows);
    }
    // The details of an item of the earlier list no longer belong here.
    w.ClearDetails();
    w.ShowItemLines();
    // A request from a sibling lists open items: the mode display says so
    // even when the window was left showing closed ones.
    w.ShowListMode(closed != 0);
    if (!w.isVisible()) w.show();
    // In front of every other window, without staying on top.
    w.raise();
    w.activateWindow();
  });
  if (!shown) return QVariant();
  return QVariant(true);
}

void ListEquipmentDocuments(frmRemote& window, const QString& equipmentId, int closed) {
  QStringList numbers;
  if (!RetryRead(failure::RM167, [&] { numbers = ListEquipmentItems(equipmentId, closed != 0); })) { return; }
  window.List1->clear();
  window.List1->addItems(numbers);
}

void InstallSiblingRequestHandlers() {
  SiblingRequestHandlers handlers;
  handlers.fileReorderRequest = FileReorderRequest;
  handlers.showAssociatedDocuments = ShowAssociatedDocuments;
  SetSiblingRequestHandlers(std::move(handlers));
}

}  // namespace veltrane
