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

  QLabel* Image1 = nullptr;  // "Working, please wait..."
};

}  // namespace veltrane
