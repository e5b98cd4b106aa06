#pragma once
// Stand-ins for the system's commands (the print command, the office
// converter): while one lives, PATH holds only its own folder, so a test
// reaches no real printer and finds only the commands it made. Each call is
// logged, one line per call: the command's name and its arguments.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include "support/test_env.h"

namespace veltrane::test {

class FakeCommands {
 public:
  FakeCommands() : kept_(qgetenv("PATH")) {
    QDir().mkpath(Bin());
    qputenv("PATH", QFile::encodeName(Bin()));
  }
  ~FakeCommands() { qputenv("PATH", kept_); }
  FakeCommands(const FakeCommands&) = delete;
  FakeCommands& operator=(const FakeCommands&) = delete;

  // Makes `name` a shell script that logs its call and then runs `body`
  // (with the usual tools on its own PATH). `$LAST` is its last argument.
  void Add(const QString& name, const QString& body) {
    QFile script(QDir(Bin()).filePath(name));
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\nPATH=/usr/bin:/bin\necho \"%1 $*\" >> '%2'\nfor LAST; do :; done\n%3\n")
                     .arg(name, Log(), body)
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
  }
  void Remove(const QString& name) { QFile::remove(QDir(Bin()).filePath(name)); }

  QString Bin() const { return folder_.File("bin"); }
  QString Log() const { return folder_.File("calls.log"); }
  QString File(const QString& name) const { return folder_.File(name); }
  QStringList Calls() const {
    QFile log(Log());
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

 private:
  TempFolder folder_;
  QByteArray kept_;
};

}  // namespace veltrane::test
