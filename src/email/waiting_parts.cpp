/*
 * Mails the owners of waiting work orders when a part they list comes in. The first function reads
 * all matching work orders from the maintenance database, then calls the second once for each. The
 * second fills the HTML page, looks up the owner's address and hands the mail to the add-in. A
 * hand-off that throws is swallowed, so the remaining owners still get their turn.
 */
#include "email/waiting_parts.h"

#include <QDir>
#include <utility>
#include <vector>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "email/mail_handoff.h"
#include "email/workflow_notices.h"
#include "lineitems/inventory_reads.h"
#include "printing/page_renderer.h"

namespace veltrane {
namespace {

const QString kWaitingPartsPage = QStringLiteral(
    "This is a notification to inform you that the following item has been received:<br><br><b>{PART} "
    "{DESCRIPTION}</b><br><br>This item is associated to work order <b>#{WORKORDER}</b> that is currently marked as "
    "'Waiting for Parts'.<br><br>Please review the work order to determine if this receipt fulfills the missing "
    "item(s).</b><br><br>{FOOTER}");

}  // namespace

void NotifyWaitingWorkOrders(const QString& part) {
  const ProcessState& s = State();
  if (!MailerPresent() || part.trimmed().isEmpty() || s.MaintenanceDataPath.trimmed().isEmpty()) return;
  // The rows are collected first so that the database is closed again before any mail goes out. A
  // work order that lists the part on two rows is collected twice and gives two notices.
  std::vector<std::pair<QString, QString>> waiting;  // work order, owner
  try {
    Database db = Database::Open(QDir(s.MaintenanceDataPath.trimmed()).filePath(kMaintenanceDb));
    Recordset rs = db.Query(
        "SELECT o.WONum, o.wUser FROM OPENWO o INNER JOIN WOParts p ON o.WONum = p.WONum "
        "WHERE o.wSTAT = 'W' AND p.PART = ? ORDER BY o.rowid, p.rowid",
        {part});
    while (rs.Next()) waiting.emplace_back(rs.Field(0).trimmed(), rs.Field(1).trimmed());
  } catch (const DbError&) { return; }
  for (const auto& [workOrder, owner] : waiting) SendWorkOrderNotice(part, workOrder, owner);
}

void SendWorkOrderNotice(const QString& part, const QString& workOrder, const QString& owner) {
  // Checked again because this function can also be called on its own.
  if (!MailerPresent()) return;
  QString description = GetInventoryPartDesc(part.trimmed());
  // The dash belongs to the description: "Belt" becomes " - Belt", while a blank one stays blank
  // and leaves no dangling dash after the part.
  if (!description.trimmed().isEmpty()) description = " - " + description;
  // The message is HTML: the part, its description and the work order go in as text.
  PageFields fields;
  fields.Text(QStringLiteral("{PART}"), part.trimmed())
      .Text(QStringLiteral("{DESCRIPTION}"), description)
      .Text(QStringLiteral("{WORKORDER}"), workOrder.trimmed())
      .Markup(QStringLiteral("{FOOTER}"), NoticeFooter());
  const QString body = RenderPage(kWaitingPartsPage, fields);
  std::unique_ptr<platform::MailerAddIn> mailer;
  try {
    mailer = CreateMailer();
  } catch (const std::exception&) { return; }
  const QString address = GetAccountEMail(owner);
  // Returning here also skips the pause below, as nothing was handed over.
  if (address.trimmed().isEmpty()) return;
  MailToSend mail;
  mail.reference = part;
  mail.toName = owner;
  mail.toAddress = address;
  mail.subject = QStringLiteral("Work Order Alert - Material received!");
  mail.body = body;
  try {
    // A blank result means there is nothing to report; other text goes to ReportRefusedMail, and
    // the mail is not tried again.
    const QString result = HandOffMail(*mailer, mail);
    if (!result.trimmed().isEmpty()) ReportRefusedMail(result);
  } catch (const std::exception&) {}
  PauseWithEvents();
}

}  // namespace veltrane
