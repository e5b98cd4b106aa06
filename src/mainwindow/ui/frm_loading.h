#pragma once
// The busy window: a small borderless picture shown without blocking while
// long work runs, owned by the window that shows it and destroyed by the
// code that showed it.

#include <QLabel>
#include <QWidget>

namespace veltrane {

class frmLoading : public QWidget {
  Q_OBJECT

 public:
  explicit frmLoading(QWidget* owner = nullptr);

  // Shows the window over the middle of its owner and returns once it is
  // drawn, so that it is seen while the caller's long work holds the program.
  void ShowOverOwner();

  QLabel* Image1 = nullptr;  // "Working, please wait..."
};

}  // namespace veltrane
