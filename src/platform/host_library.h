#pragma once
// Stand-in for the host's library object (program id "tovulib.clsTovu"): the
// services the host offers its add-ins. Like the original it is created for
// each use, given the access token first, then the date format and folder.
// Members the add-in calls keep their names.

#include <QString>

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

 private:
  void CheckToken() const;
  QString path_;
};

// The token the host expects of its add-ins: a setting of the host
// environment, never a constant in the code.
void SetHostLibraryToken(const QString& token);
QString HostLibraryToken();

// Name of the activity-log file in the host's log folder.
inline constexpr const char* kActivityLogFile = "activity.log";

}  // namespace veltrane::platform
