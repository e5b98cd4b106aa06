#pragma once
// The borderless window shown while the start-up works; Label2 is its
// status line.

#include <QLabel>
#include <QWidget>

namespace veltrane {

class frmWait : public QWidget {
  Q_OBJECT

 public:
  explicit frmWait(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;  // the product's name
  QLabel* Label2 = nullptr;  // status line
};

}  // namespace veltrane
