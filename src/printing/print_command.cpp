#include "printing/print_command.h"

#include <QProcess>

namespace veltrane {

bool RunCommand(const QString& program, const QStringList& arguments, const QString& missing, QString& error) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(10000)) {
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
  if (!printerName.isEmpty()) arguments << QStringLiteral("-d") << printerName;
  if (copies > 1) arguments << QStringLiteral("-n") << QString::number(copies);
  arguments << QStringLiteral("--") << path;
  return RunCommand(QStringLiteral("lp"), arguments,
                    QStringLiteral("no printing system is installed: the print command lp was not found"), error);
}

}  // namespace veltrane
