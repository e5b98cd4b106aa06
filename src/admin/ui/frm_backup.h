#pragma once
// "Backup / Restore Menu": backs the main database up into TWXMAIN.BAK of
// the backup folder, or restores it from there, once the administrator has
// agreed to lose what was saved since, and ends the program. The
// opener puts the two folders into Label4 and Label5.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace veltrane {

class frmMain;

class frmBackup : public QDialog {
  Q_OBJECT

 public:
  explicit frmBackup(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Picture3 = nullptr;       // logo, filled by the opener
  QLabel* Picture1 = nullptr;       // title
  QLabel* Picture11 = nullptr;      // fade strip
  QRadioButton* Option1 = nullptr;  // backup
  QRadioButton* Option2 = nullptr;  // restore
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;  // active folder
  QLabel* Label2 = nullptr;
  QLabel* Label5 = nullptr;          // backup folder
  QPushButton* Command1 = nullptr;   // run the chosen activity
  QPushButton* Command15 = nullptr;  // close (Esc)

  void Label4_Click();
  void Label5_Click();
  void Command1_Click();
  void Command15_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Backup(const QString& active, const QString& backup);
  void Restore(const QString& active, const QString& backup);
};

}  // namespace veltrane
