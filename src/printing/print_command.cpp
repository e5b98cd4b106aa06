/*
 * Runs outside programs and waits for them, so each call holds up its thread until the program
 * ends or a time limit passes. PrintPdfFile builds the arguments for lp and leaves running and
 * error texts to RunCommand. StoppedPrintQueue asks lpstat through QueryOutput, where a failure
 * gives no answer instead of a message. The two are separate steps: a job lp has taken may still
 * wait in a stopped queue.
 */
#include "printing/print_command.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <optional>

namespace veltrane {
namespace {

// What a query of the print system prints, read in its untranslated words;
// nullopt when it cannot run or fails.
std::optional<QString> QueryOutput(const QString& program, const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // StoppedPrintQueue compares English words such as "disabled", so a translated answer would not
  // match. LC_ALL outranks the other locale variables.
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
  process.setProcessEnvironment(env);
  process.start(program, arguments);
  if (!process.waitForStarted(5000)) return std::nullopt;
  if (!process.waitForFinished(10000)) {
    // After the kill, a short wait lets the process end before its QProcess is destroyed.
    process.kill();
    process.waitForFinished(2000);
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

}  // namespace

bool RunCommand(const QString& program, const QStringList& arguments, const QString& missing, QString& error) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(10000)) {
    // Only a failed start is reported as not installed; a start that runs out of time gives the
    // process's own error text.
    error =
        process.error() == QProcess::FailedToStart ? missing : program + QStringLiteral(": ") + process.errorString();
    return false;
  }
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished(5000);
    error = program + QStringLiteral(" did not finish within two minutes");
    return false;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // Some programs explain a failure on standard output, so that is tried before the bare exit
    // code.
    if (said.isEmpty()) said = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    if (said.isEmpty()) {
      said = process.exitStatus() != QProcess::NormalExit
                 ? program + QStringLiteral(" stopped: ") + process.errorString()
                 : program + QStringLiteral(" ended with code ") + QString::number(process.exitCode());
    }
    error = said;
    return false;
  }
  return true;
}

bool PrintPdfFile(const QString& path, const QString& printerName, int copies, QString& error) {
  QStringList arguments;
  // Printer "Office" with 3 copies gives: lp -d Office -n 3 -- path. The "--" ends the options, so
  // a path that begins with a dash is still read as a file.
  if (!printerName.isEmpty()) arguments << QStringLiteral("-d") << printerName;
  if (copies > 1) arguments << QStringLiteral("-n") << QString::number(copies);
  arguments << QStringLiteral("--") << path;
  return RunCommand(QStringLiteral("lp"), arguments,
                    QStringLiteral("no printing system is installed: the print command lp was not found"), error);
}

QString StoppedPrintQueue(const QString& printerName) {
  QString queue = printerName.trimmed();
  if (queue.isEmpty()) {
    // "system default destination: NAME"
    const std::optional<QString> answer = QueryOutput(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    if (!answer) return {};
    // "system default destination: Office" gives "Office"; an answer without a colon names no
    // default queue.
    const int colon = int(answer->indexOf(QLatin1Char(':')));
    if (colon < 0) return {};
    queue = answer->mid(colon + 1).trimmed();
    if (queue.isEmpty()) return {};
  }
  // "printer NAME disabled since ..." for a stopped queue; "printer NAME is
  // idle.  enabled since ..." or "... now printing ..." for a running one.
  const std::optional<QString> state = QueryOutput(QStringLiteral("lpstat"), {QStringLiteral("-p"), queue});
  if (!state) return {};
  // The word after the name closes the match, so a stopped queue "Lab2" is not taken for "Lab".
  const QString stopped = QStringLiteral("printer ") + queue + QStringLiteral(" disabled");
  for (const QString& line : state->split(QLatin1Char('\n'))) {
    if (line.startsWith(stopped)) return queue;
  }
  return {};
}

}  // namespace veltrane
