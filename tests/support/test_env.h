#pragma once
// A temporary folder that disappears with the test.

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace veltrane::test {

class TempFolder {
 public:
  TempFolder();
  // The databases in it are let go before it is removed.
  ~TempFolder();
  QString Path() const;
  QString File(const QString& name) const;

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace veltrane::test
