/*
 * Carries the host context between an INI file, a HostEnvironment and the running process. Reading
 * turns the parsed sections into fixed-length lists and settings; the checked reader then runs
 * ContextProblems over the result and throws one error naming what is missing or unusable. Writing
 * produces the same sections, so a written file can be read back. Installing puts the program
 * folder, secrets, mail relay and add-ins into process-wide state, while the hand-over passes the
 * three positional lists to clsMain; neither of these two steps checks what it is given.
 */
#include "host/host_environment.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextStream>
#include <map>

#include "common/ini_text.h"
#include "common/process_state.h"
#include "host/cls_main.h"
#include "host/host_paths.h"
#include "platform/host_library.h"
#include "platform/host_secrets.h"

namespace veltrane {
namespace {

// The trailing space belongs to the prefix: cutting it off "AddIn zelnmoor.clsMain" leaves the
// program id. Reading and writing share this text.
const QString kAddInSectionPrefix = QStringLiteral("AddIn ");

using Section = std::map<QString, QString>;

// Items 1..count of a positional section.
QStringList Positional(const Section& section, int count) {
  // Item n lands at index n-1, and a missing one keeps its place as an empty text, so the list has
  // `count` entries whatever the file leaves out.
  QStringList items;
  for (int n = 1; n <= count; ++n) {
    const auto it = section.find(QString::number(n));
    items << (it == section.end() ? QString() : it->second);
  }
  return items;
}

QString Value(const Section& section, const char* key) {
  const auto it = section.find(QString::fromLatin1(key).toUpper());
  return it == section.end() ? QString() : it->second;
}

void WritePositional(QTextStream& out, const char* name, const QStringList& items) {
  out << "[" << name << "]\n";
  for (int i = 0; i < items.size(); ++i) out << (i + 1) << "=" << items[i] << "\n";
  out << "\n";
}

}  // namespace

HostEnvironment ReadHostContext(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
    throw HostContextError(("Cannot read the host context file '" + file + "'.").toStdString());
  }
  const QByteArray bytes = in.readAll();
  // A text file has no NUL bytes and decodes as UTF-8; anything else (a
  // database, an image, a file of random bytes given by mistake) would be
  // read as a few stray keys.
  QStringDecoder decode(QStringDecoder::Utf8);
  // The conversion to QString is what runs the decoder, so hasError has an answer only after this
  // line. NUL gets its own test because it is valid UTF-8.
  const QString content = decode(bytes);
  if (bytes.contains('\0') || decode.hasError()) {
    throw HostContextError(
        ("The host context file '" + file + "' cannot be used: it is not a text file.").toStdString());
  }
  // Sections and keys are found without regard to case; an add-in's
  // section keeps its name as written, for its program id.
  IniText ini = ParseIni(content);
  // Looking a section up with [] adds an empty one where the file has none, so no lookup needs a
  // test. References taken to a section stay good during this, since a std::map does not move its
  // elements.
  std::map<QString, Section>& sections = ini.sections;
  std::map<QString, QString>& writtenNames = ini.writtenNames;

  HostEnvironment env;
  env.programFolder = FolderPath(Value(sections["PROGRAM"], "Folder"));
  env.paths = Positional(sections["R_PATH"], 8);
  env.user = Positional(sections["R_USER"], 17);
  env.flags = Positional(sections["R_FLAG"], 11);
  const Section& secrets = sections["SECRETS"];
  env.databasePassword = Value(secrets, "DatabasePassword");
  env.hostLibraryToken = Value(secrets, "HostLibraryToken");
  env.overrideKey = Value(secrets, "OverrideKey");
  env.mailPassword = Value(secrets, "MailPassword");
  // The relay's section is written as the README shows it, comments after
  // its values included.
  const Section& mail = sections["MAIL"];
  env.mailRelay = {WithoutComment(Value(mail, "Host")), WithoutComment(Value(mail, "Port")),
                   WithoutComment(Value(mail, "Security")), WithoutComment(Value(mail, "User"))};
  for (const auto& [key, section] : sections) {
    // A section that exists only because a lookup above added it has no written name; it reads as
    // empty here and fails the prefix test.
    const QString name = writtenNames[key];
    if (!name.startsWith(kAddInSectionPrefix, Qt::CaseInsensitive)) continue;
    platform::InstalledAddIn addIn;
    addIn.progId = name.mid(kAddInSectionPrefix.size()).trimmed();
    addIn.programFolder = FolderPath(Value(section, "ProgramFolder"));
    addIn.dataFolder = FolderPath(Value(section, "DataFolder"));
    if (!addIn.progId.isEmpty()) env.addIns.push_back(addIn);
  }
  return env;
}

platform::SettingProblems ContextProblems(const HostEnvironment& env) {
  struct Needed {
    const char* section;
    const QStringList* items;
    int position;
    const char* meaning;
  };
  const Needed needed[] = {
      {"R_PATH", &env.paths, 1, "the host's system data folder"},
      {"R_PATH", &env.paths, 4, "the host's log folder"},
      {"R_PATH", &env.paths, 5, "the host's user data folder"},
      {"R_USER", &env.user, 2, "the user's name"},
      {"R_USER", &env.user, 14, "the user's access level: 0, 1 or 2"},
      {"R_FLAG", &env.flags, 10, "the user's date format"},
  };
  platform::SettingProblems problems = platform::MailRelayProblems(env.mailRelay);
  QStringList missing;
  for (const Needed& n : needed) {
    // An environment built in code may hold shorter lists than one read from a file; a position
    // past the end counts as missing.
    const QString value = n.position <= n.items->size() ? n.items->at(n.position - 1).trimmed() : QString();
    const QString item =
        QStringLiteral("[%1] %2 (%3)").arg(QLatin1String(n.section)).arg(n.position).arg(QLatin1String(n.meaning));
    const bool isAccessLevel = n.items == &env.user && n.position == 14;
    if (value.isEmpty()) {
      missing << item;
    } else if (isAccessLevel && value != "0" && value != "1" && value != "2") {
      // A blank level is reported as missing and a level such as "3" as invalid, so it never
      // appears in both lists.
      problems.invalid.prepend(item);
    }
  }
  // The context's own items go before the mail relay's, in the order of the table above.
  problems.missing = missing + problems.missing;
  return problems;
}

HostEnvironment ReadCheckedHostContext(const QString& file) {
  HostEnvironment env = ReadHostContext(file);
  const platform::SettingProblems problems = ContextProblems(env);
  if (!problems.Empty()) {
    throw HostContextError(
        ("The host context file '" + file + "' cannot be used: " + problems.Sentence() + ".").toStdString());
  }
  return env;
}

void WriteHostContext(const QString& file, const HostEnvironment& env) {
  // QSaveFile writes to a temporary file and replaces the target in commit, so a failure on the
  // way leaves an existing context file as it was.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
    throw HostContextError(("Cannot write the host context file '" + file + "'.").toStdString());
  }
  // Set before the first text is written, so the secrets never pass through a file with wider
  // permissions.
  out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QTextStream text(&out);
  text << "; Veltrane host context: what the host hands over when it starts Veltrane.\n"
       << "; It holds the environment's secrets: keep it private.\n\n";
  text << "[Program]\nFolder=" << env.programFolder << "\n\n";
  WritePositional(text, "R_PATH", env.paths);
  WritePositional(text, "R_USER", env.user);
  WritePositional(text, "R_FLAG", env.flags);
  const platform::MailRelay& relay = env.mailRelay;
  // A blank host writes the section as comments only, which reads back as a relay without a host.
  if (!relay.host.trimmed().isEmpty()) {
    text << "[Mail]\nhost=" << relay.host << "\nport=" << relay.port << "\nsecurity=" << relay.security
         << "\nuser=" << relay.user << "\n\n";
  } else {
    text << "; The outgoing mail relay. Without it, e-mail is written into the outbox of\n"
         << "; the host's mail folder and goes no further. The password is MailPassword\n"
         << "; under [Secrets], never here.\n"
         << ";[Mail]\n;host=mail.example.org\n;port=587\n;security=starttls\n;user=purchasing\n\n";
  }
  text << "[Secrets]\n"
       << "DatabasePassword=" << env.databasePassword << "\n"
       << "HostLibraryToken=" << env.hostLibraryToken << "\n"
       << "OverrideKey=" << env.overrideKey << "\n"
       << "MailPassword=" << env.mailPassword << "\n\n";
  for (const platform::InstalledAddIn& addIn : env.addIns) {
    text << "[" << kAddInSectionPrefix << addIn.progId << "]\n"
         << "ProgramFolder=" << addIn.programFolder << "\n"
         << "DataFolder=" << addIn.dataFolder << "\n\n";
  }
  // The stream holds text in its own buffer; without this flush the commit could put an incomplete
  // file in place.
  text.flush();
  if (!out.commit()) { throw HostContextError(("Cannot write the host context file '" + file + "'.").toStdString()); }
}

void InstallHostEnvironment(const HostEnvironment& env) {
  State().ProgramPath = FolderPath(env.programFolder);
  platform::SetSharedDatabasePassword(env.databasePassword);
  platform::SetHostLibraryToken(env.hostLibraryToken);
  platform::SetSiblingOverrideKey(env.overrideKey);
  platform::SetMailRelay(env.mailRelay);
  platform::SetMailRelayPassword(env.mailPassword);
  // Clearing first makes a second installation replace the earlier add-ins instead of adding to
  // them.
  platform::UninstallAllAddIns();
  for (const platform::InstalledAddIn& addIn : env.addIns) platform::InstallAddIn(addIn);
}

void HandOverHostContext(const HostEnvironment& env, clsMain& main) {
  main.R_PATH(env.paths);
  main.R_USER(env.user);
  main.R_FLAG(env.flags);
}

}  // namespace veltrane
