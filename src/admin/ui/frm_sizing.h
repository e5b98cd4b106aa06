#pragma once
// "Startup Screen Sizing": a life-size model of the main window. The
// administrator drags its corner to the size the main window should open
// at; the window's own size, inside its frame, is what is saved.

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veltrane {

class frmSizing : public QDialog {
  Q_OBJECT

 public:
  explicit frmSizing(QWidget* parent = nullptr);

  QLabel* Label3 = nullptr;  // instructions
  QLabel* Label1 = nullptr;
  QLineEdit* tH = nullptr;  // outer height, twips
  QLabel* Label2 = nullptr;
  QLineEdit* tW = nullptr;          // outer width, twips
  QPushButton* Command1 = nullptr;  // RESET
  QPushButton* Command3 = nullptr;  // save
  QPushButton* Command2 = nullptr;  // cancel (Esc)
  QLabel* picA = nullptr;           // kept near the bottom-right corner
  QFrame* Line1 = nullptr;          // minimum width marker
  QFrame* Line2 = nullptr;          // minimum height marker
  QLabel* Label4 = nullptr;

  // The window's size in twips, as the main window takes it at start-up:
  // the area inside the frame, which is what the start-up sizes.
  int WidthTwips() const;
  int HeightTwips() const;
  void SetSizeTwips(int widthTwips, int heightTwips);

  void Form_Load();
  void Form_Resize();
  void Command1_Click();
  void Command3_Click();
  void Command2_Click();
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace veltrane
