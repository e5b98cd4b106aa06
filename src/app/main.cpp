// The program plays the host: it reads a host context file, hands the
// context to clsMain and starts the user interface, or passes on one call of
// a sibling add-in. Without a context file it starts on the sample host
// environment in the per-user data folder, creating it on first use.
//
//   veltrane                                start on the sample environment
//   veltrane --context FILE                 start on that host context
//   veltrane --alert NUMBER                 start with that item selected
//   veltrane --create-sample DIR [--server FILE]  create a sample environment and stop
//   veltrane --migrate-to-server DIR FILE [--context CTX]
//                                           move the data folder DIR onto the server FILE names
//   veltrane --invorder ITEM WH SL QTY      the inventory add-in files a reorder request
//   veltrane --inview ITEM NAME ROLE [FMT]  the inventory add-in's associated items
//   veltrane --eqview ITEM NAME ROLE [FMT]  the equipment add-in's associated items
//   veltrane --eview NAME COMPANY EMPNAME ROLE [FMT]  the contacts add-in's associated items

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QStandardPaths>
#include <cstdio>
#include <exception>
#include <memory>

#include "common/ui/qt_ui_service.h"
#include "common/ui/screen_dpi.h"
#include "common/ui_service.h"
#include "host/cls_main.h"
#include "host/host_environment.h"
#include "host/sample_environment.h"
#include "host/ui/startup.h"
#include "platform/host_secrets.h"
#include "platform/ui/controls.h"
#include "schema/server_migration.h"
#include "siblings/ui/associated_view.h"
#include "siblings/ui/frm_remote.h"

namespace {

using namespace veltrane;

void Print(const QString& text) { std::printf("%s\n", qPrintable(text)); }
void PrintError(const QString& text) { std::fprintf(stderr, "veltrane: %s\n", qPrintable(text)); }

bool HasOption(int argc, char** argv, const char* option) {
  for (int i = 1; i < argc; ++i) {
    if (qstrcmp(argv[i], option) == 0) return true;
  }
  return false;
}

QString TemplatesFolder() { return QDir(QCoreApplication::applicationDirPath()).filePath("templates"); }

// The sample environment in the per-user data folder, made on first use. A
// folder left without its context file by an interrupted creation is made
// again.
QString DefaultContextFile() {
  const QDir dataFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  QString root = dataFolder.filePath("sample");
  // Earlier versions kept the sample one folder deeper (the program's name
  // twice). A sample found only there stays in use where it is: its context
  // files and its data name their own paths, so it is not moved.
  const QString earlier = dataFolder.filePath("Veltrane/sample");
  if (!QFileInfo::exists(QDir(root).filePath(kSampleContextFile)) &&
      QFileInfo::exists(QDir(earlier).filePath(kSampleContextFile))) {
    root = earlier;
  }
  const QString context = QDir(root).filePath(kSampleContextFile);
  if (QFileInfo::exists(context)) return context;
  QDir(root).removeRecursively();
  SampleOptions options;
  options.templatesFolder = TemplatesFolder();
  Print("Creating the sample host environment in " + root);
  return CreateSampleEnvironment(root, options).contextFile;
}

// The four texts of a reorder request, taken out of `arguments` from
// behind --invorder as the inventory add-in passes them: whatever they look
// like ("-5", "", "-x"), they are the request's, not options. An option of
// the program's own among them ends them early, so a call that gives fewer
// still reads its other options.
QStringList TakeReorderArguments(QStringList& arguments, const QList<QCommandLineOption>& options) {
  const qsizetype flag = arguments.indexOf(QStringLiteral("--invorder"));
  if (flag < 0) return {};
  QStringList own;
  for (const QCommandLineOption& option : options) {
    for (const QString& name : option.names()) own << (name.size() == 1 ? "-" : "--") + name;
  }
  QStringList taken;
  while (taken.size() < 4 && flag + 1 < arguments.size()) {
    const QString& next = arguments[flag + 1];
    if (own.contains(next) || own.contains(next.section(QLatin1Char('='), 0, 0))) break;
    taken << arguments.takeAt(flag + 1);
  }
  return taken;
}

// Argument n of a sibling call, empty when not given.
QString Arg(const QStringList& args, int n) { return n < args.size() ? args[n] : QString(); }

// A view's window stays up, without holding the add-in's call, until the
// user closes it; the process ends then.
int SiblingCall(QCoreApplication& app, const QCommandLineParser& parser, const QStringList& reorderArguments) {
  InstallSiblingRequestHandlers();
  clsMain main;
  QStringList args = parser.positionalArguments();
  if (parser.isSet("invorder")) {
    QString item = Arg(reorderArguments, 0), wh = Arg(reorderArguments, 1), sl = Arg(reorderArguments, 2),
            qty = Arg(reorderArguments, 3);
    const bool filed = main.InvOrder(item, wh, sl, qty);
    Print(filed ? "True" : "False");
    return filed ? 0 : 1;
  }
  QVariant answer;
  if (parser.isSet("eview")) {
    QString name = Arg(args, 0), company = Arg(args, 1), empName = Arg(args, 2), role = Arg(args, 3);
    answer = main.EView(name, company, empName, role, Arg(args, 4));
  } else {
    QString item = Arg(args, 0), empName = Arg(args, 1), role = Arg(args, 2), format = Arg(args, 3);
    answer =
        parser.isSet("inview") ? main.INView(item, empName, role, format) : main.EQView(item, empName, role, format);
  }
  Print(answer.toString());
  if (frmRemote* window = LoadedRemoteWindow(); window && window->isVisible()) {
    QObject::connect(window, &frmRemote::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    app.exec();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Creating a sample needs no screen; everything else may show a window or
  // a message.
  const bool windowless = HasOption(argc, argv, "--create-sample") || HasOption(argc, argv, "--migrate-to-server") ||
                          HasOption(argc, argv, "--help") || HasOption(argc, argv, "-h");
  std::unique_ptr<QCoreApplication> app =
      windowless ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
  // The application name alone names the per-user data folder
  // (~/.local/share/Veltrane); an organisation name would add a second level.
  QCoreApplication::setApplicationName("Veltrane");

  QCommandLineParser parser;
  parser.setApplicationDescription("Veltrane purchasing, started as its host would start it.");
  const QList<QCommandLineOption> options = {
      parser.addHelpOption(),
      {"context",
       "Start on the host context FILE. With --migrate-to-server: the host environment whose "
       "database password the server asks for.",
       "FILE"},
      {"alert", "Start with item NUMBER selected, as a host alert does.", "NUMBER"},
      {"create-sample", "Create a sample host environment in DIR and stop.", "DIR"},
      {"server", "With --create-sample: keep the sample's data on the server FILE describes.", "FILE"},
      {"migrate-to-server",
       "Copy the data folder DIR onto the server that the server file (the one argument) "
       "describes, then keep DIR's data there.",
       "DIR"},
      {"invorder", "File a reorder request: ITEM WH SL QTY (each taken as it is, \"-5\" too)."},
      {"inview", "Items of an inventory part: ITEM NAME ROLE [DATEFORMAT]."},
      {"eqview", "Items of an equipment record: ITEM NAME ROLE [DATEFORMAT]."},
      {"eview", "Items of a company: NAME COMPANY EMPNAME ROLE [DATEFORMAT]."},
  };
  parser.addOptions(options.mid(1));
  parser.addPositionalArgument("arguments", "The arguments of a sibling call.");
  QStringList arguments = app->arguments();
  const QStringList reorderArguments = TakeReorderArguments(arguments, options);
  parser.process(arguments);

  try {
    if (parser.isSet("create-sample")) {
      SampleOptions options;
      options.templatesFolder = TemplatesFolder();
      options.serverFile = parser.value("server");
      const SampleEnvironment sample = CreateSampleEnvironment(parser.value("create-sample"), options);
      Print(sample.contextFile);
      return 0;
    }

    if (parser.isSet("migrate-to-server")) {
      const QStringList args = parser.positionalArguments();
      if (args.size() != 1) {
        PrintError("--migrate-to-server DIR needs the server file as its one argument");
        return 2;
      }
      // A server that asks for a password gets the host environment's
      // database password; without a context, libpq's password file.
      if (parser.isSet("context")) {
        platform::SetSharedDatabasePassword(ReadHostContext(parser.value("context")).databasePassword);
      }
      const MigrationResult moved = MigrateFolderToServer(parser.value("migrate-to-server"), args[0]);
      Print(QString("Copied %1 rows onto the server.").arg(moved.rows));
      if (!moved.skippedTables.isEmpty()) {
        Print("Not copied (tables the program does not know): " + moved.skippedTables.join(", "));
      }
      return 0;
    }

    SetUi(std::make_unique<QtUiService>());
    const QString contextFile = parser.isSet("context") ? parser.value("context") : DefaultContextFile();
    HostEnvironment environment;
    try {
      // Checked before anything else: a context that lacks what a start
      // needs would otherwise surface later as a database that is not found.
      environment = ReadCheckedHostContext(contextFile);
    } catch (const HostContextError& e) {
      const QString text = QString::fromUtf8(e.what());
      PrintError(text);
      MsgBox(text, MsgIcon::Critical, QStringLiteral("Host Context"));
      return 2;
    }
    if (environment.programFolder.isEmpty()) environment.programFolder = QCoreApplication::applicationDirPath();
    InstallHostEnvironment(environment);

    InitScreenDpiFromScreen();
    InstallPlainTextLabels();
    // The windows were laid out for a narrow sans-serif face; the condensed
    // face keeps item numbers readable within the columns' widths.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    // The grids' columns were measured in a narrow face too.
    QFont::insertSubstitutions(
        QStringLiteral("Arial"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    if (parser.isSet("invorder") || parser.isSet("inview") || parser.isSet("eqview") || parser.isSet("eview")) {
      return SiblingCall(*app, parser, reorderArguments);
    }

    InstallUserInterfaceStarter();
    clsMain main;
    HandOverHostContext(environment, main);
    if (parser.isSet("alert")) {
      main.M_ExecAlert(parser.value("alert"));
    } else {
      main.M_Execute();
    }
    const int code = app->exec();
    UnloadStartupWindows();
    return code;
  } catch (const std::exception& e) {
    PrintError(QString::fromUtf8(e.what()));
    return 1;
  }
}
