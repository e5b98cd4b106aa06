#pragma once
// Stand-in for the host's library object (program id "tovulib.clsTovu"): the
// services the host offers its add-ins. Like the original it is created for
// each use, given the access token first, then the date format and folder.
// Members the add-in calls keep their names.

#include <QString>
#include <QVariant>
#include <cstdint>

namespace veltrane::platform {

class clsTovu {
 public:
  // Access token; every member refuses to work until the right token is set.
  QString BSLMS;
  // The user's date format, used for dates the library writes.
  QString setDTFormat;

  // Points the library at a host folder (log folder, info folder ...).
  void TovuPath(const QString& folder);

  // Appends one line to the host's activity log in the folder given by
  // TovuPath: date and time, user, text. Throws std::runtime_error on failure.
  void writeLog(const QString& text, const QString& user);

  // --- Calendar ----------------------------------------------------------------
  // The date the calendar opens on: a date value, or text in the system's
  // day order ("MM/DD/YYYY" with MonthFirstDates, else "DD/MM/YYYY").
  QVariant curDate;
  // 1: the calendar only shows dates (its answer is of no use).
  int NoClick = 0;
  // Shows the host's calendar (style 3 or 2) through the UI service and
  // returns the picked date as text in the system's day order, or "" when
  // nothing was picked.
  QString tLoadCal(int style);

  // --- Reminders and alerts (rows of the host user database) -----------------
  // Names the account that creates the reminders that follow.
  void DetUser(const QString& name, const QString& eMail, const QString& title, const QString& account);
  // Shows the host's reminder window (through the UI service) for `user`
  // about `item`, with `subject` and the two dates filled in, and files what
  // the user wrote there (subject, text, dates) as a reminder in t_udat.mdb
  // of `userDataPath`. False when the user cancels: nothing is filed. The
  // dates are "mm/dd/yyyy" text; anything else fails before the window
  // shows, as does a missing database when filing.
  bool RemCreate(const QString& userDataPath, const QString& user, const QString& startDate, const QString& dueDate,
                 const QString& subject, uint8_t calendarStyle, const QString& progId, const QString& item,
                 const QString& account, const QString& reminderPath);
  // Files an alert for `recipient` in t_udat.mdb of `userDataPath`.
  void CAlert(const QString& reminderPath, const QString& userDataPath, const QString& senderAccount,
              const QString& senderName, const QString& product, const QString& recipient, const QString& dueDate,
              int16_t priority, const QString& message, const QString& progId, const QString& item);

  // --- Company and support lines ------------------------------------------------
  // Line n of the company's details (1 name, 2-3 address, 4 city, 5 state,
  // 6 zip, 7 telephone, 8 fax, 9 web site) and of the support details (1
  // administrator, 2 administrator's telephone, 3 support number, 4 support
  // e-mail), from t_sdat.mdb in the folder given by TovuPath; "" when the
  // host has no such line.
  QString compinfo(int n);
  QString tSupport(int n);

 private:
  void CheckToken() const;
  QString InfoLine(const char* table, int n);
  QString path_;
  QString creatorName_;
};

// The token the host expects of its add-ins: a setting of the host
// environment, never a constant in the code.
void SetHostLibraryToken(const QString& token);
QString HostLibraryToken();

}  // namespace veltrane::platform
