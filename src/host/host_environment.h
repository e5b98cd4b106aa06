#pragma once
// The host environment the program plays: the context file that stands for
// what the host hands over (folders, the signed-in user and the flags, by
// their positions), where Veltrane's program folder is, which sibling
// add-ins are installed with their folders, and the environment's secrets.
//
// The context file is a plain INI file:
//
//   [Program]   Folder=<Veltrane's program folder: nMain.mdb, templates>
//   [R_PATH]    1=... 8=...   (host folders by position)
//   [R_USER]    1=... 17=...  (user items by position)
//   [R_FLAG]    1=... 11=...  (flags and preferences by position)
//   [Mail]      host=, port=, security=starttls|tls|none, user=   (the outgoing
//               mail relay; without a host, e-mail stays in the mail folder's
//               outbox; a "#" after a blank begins a comment, common/ini_text.h)
//   [Secrets]   DatabasePassword=, HostLibraryToken=, OverrideKey=, MailPassword=
//   [AddIn zelnmoor.clsMain]  ProgramFolder=, DataFolder=   (one per installed add-in)
//
// A start needs [R_PATH] 1, 4 and 5, [R_USER] 2 and 14 (0, 1 or 2) and
// [R_FLAG] 10, and a [Mail] section that can be used when there is one
// (ContextProblems); the program refuses any other context
// before it opens a database. Lines beginning with ";" or "#" are comments;
// values are taken after the first "=" and trimmed. The file holds secrets: it is written readable by
// its owner only, and nothing from [Secrets] is ever logged or shown.

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

#include "platform/automation.h"
#include "platform/mail_relay.h"

namespace veltrane {

class clsMain;

struct HostEnvironment {
  QString programFolder;
  QStringList paths;  // R_PATH, item n at index n-1
  QStringList user;   // R_USER
  QStringList flags;  // R_FLAG
  QString databasePassword;
  QString hostLibraryToken;
  QString overrideKey;
  platform::MailRelay mailRelay;
  QString mailPassword;  // the relay user's, kept with the secrets
  std::vector<platform::InstalledAddIn> addIns;
};

struct HostContextError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a context file; throws HostContextError when it cannot be read or is
// not a text file. What it holds is not checked (CheckHostContext does).
HostEnvironment ReadHostContext(const QString& file);

// The items a start needs that the environment lacks or holds in a form
// that cannot be used, each named by its section and position with what it
// stands for ("[R_USER] 14 (the user's access level: 0, 1 or 2)"); empty
// when it can be used. The program folder may be left out (the program's
// own folder is taken then).
platform::SettingProblems ContextProblems(const HostEnvironment& environment);

// Reads a context file and checks it: throws HostContextError with one
// message that names the file and everything missing.
HostEnvironment ReadCheckedHostContext(const QString& file);
// Writes a context file (owner-only permissions); throws HostContextError.
void WriteHostContext(const QString& file, const HostEnvironment& environment);

// Makes the environment the process's: the program folder, the secrets and
// the installed add-ins. What a sibling's call needs; the host context
// itself is handed over separately (HandOverHostContext).
void InstallHostEnvironment(const HostEnvironment& environment);

// The host's hand-over of its three collections to the public class.
void HandOverHostContext(const HostEnvironment& environment, clsMain& main);

}  // namespace veltrane
