#pragma once
// The public class through which the host starts Veltrane and the sibling
// add-ins call back into it (program id "KORVANTE.CLSMAIN").
//
// The host hands over three collections (folders, the signed-in user, flags
// and preferences), read by position into the process-wide values, and then
// calls M_Execute, or M_ExecAlert with the number of the item an alert or a
// reminder names. Those two only record the item and switch on the main
// window's start-up timer, so the host's call returns at once.
//
// The folder and view members work in a process the host never started:
// no settings are loaded there and RetryLimit is 0 (one try per operation).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace veltrane {

inline constexpr const char* kVeltraneProgId = "KORVANTE.CLSMAIN";

class clsMain {
 public:
  // --- Host context (items are 1-based; missing items read as empty) --------
  // 1 host system data, 2 reminders, 3 mail, 4 log, 5 user data, 7 host
  // information, 8 site data folder.
  void R_PATH(const QStringList& folders);
  // 1 account, 2 name (kept exactly), 3 title, 4 class, 12 work telephone,
  // 13 cellular, 14 access level, 16 e-mail.
  void R_USER(const QStringList& items);
  // 5 reminders disabled, 6 level 0 may create reminders, 7 calendar style
  // (bytes); 8 reminder due days, 10 preferred date format, 11 site name.
  void R_FLAG(const QStringList& flags);

  // --- Starting the user interface ------------------------------------------
  void M_Execute();
  void M_ExecAlert(const QString& strOX);
  // Ends the process at once; nothing is saved.
  void Drop();

  // --- Folders ----------------------------------------------------------------
  // The program folder.
  QString CLOC();
  // The data folder: the site folder when one is set, otherwise the
  // locator's active folder ("$APP" = the program folder); "ERROR" when the
  // locator has no row or cannot be read in 50 tries.
  QString DLOC();
  // Takes `sitePath` as the site data folder when `key` is the family's
  // override key; any other key changes nothing.
  void SetOverride(const QString& sitePath, const QString& key);

  // --- Calls of the sibling add-ins -----------------------------------------
  // The inventory add-in files a reorder request (part, warehouse, stock
  // location, quantity). Points ActivePath at DLOC's folder and hands the
  // four texts on trimmed and upper-cased. True when the request is on file
  // (new, or one of the part already there); false when it could not be
  // written or handed on.
  bool InvOrder(QString& sItem, QString& sWH, QString& sSL, QString& sRQ);
  // The inventory (INView, a part), equipment (EQView, an equipment id) and
  // contacts (EView, a company) add-ins ask for the items that concern one
  // of their records. Each points ActivePath at DLOC's folder and hands the
  // texts on as passed; the view trims and upper-cases the record, name and
  // role in place, as the caller sees them afterwards. The answer is the
  // associated-items view's.
  QVariant INView(QString& strItem, QString& strEmpName, QString& strEmpRole, QString& gDateFormat);
  QVariant EQView(QString& strItem, QString& strEmpName, QString& strEmpRole, QString& gDateFormat);
  QVariant EView(QString& strName, QString& strCoID, QString& strEmpName, QString& strEmpRole,
                 QString gDateFormat = QString());

 private:
  QVariant AssociatedView(QString& key, QString& supplier, QString& name, QString& role, QString& dateFormat, int kind);
};

// What the user interface layer does when the host starts it: load the main
// window and switch on its one-shot timer. Installed by the program (and by
// tests); without it the start members only record the item.
void SetUserInterfaceStarter(std::function<void()> starter);

// The work behind the sibling calls, installed by the part of the system
// that owns it. Without a handler InvOrder answers false and the views
// answer an empty value.
struct SiblingRequestHandlers {
  // part, warehouse, stock location, quantity -> filed
  std::function<bool(const QString&, const QString&, const QString&, const QString&)> fileReorderRequest;
  // key, supplier, name, role, date format, kind (1 part, 2 equipment,
  // 3 company), closed (0 open items) -> the view's answer
  std::function<QVariant(QString&, QString&, QString&, QString&, QString&, int, int)> showAssociatedDocuments;
};
void SetSiblingRequestHandlers(SiblingRequestHandlers handlers);

}  // namespace veltrane
