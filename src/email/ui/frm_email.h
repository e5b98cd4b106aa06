#pragma once
// "E-Mail": sends one document to one recipient through the e-mail
// add-in: a supplier or contact, a host account or a typed address; as an
// HTML e-mail (the printout page is the body) or a plain one (the typed
// comments, the printout page attached); with the global attachments when
// they are switched on and the item's own when asked.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace veltrane {

// Writes the printout page of an item to `pagePath` without showing or
// printing it; false when it could not. Connected by the printing part of
// the program; until it is, an item's page cannot be sent from the main
// window (the HTML form is not offered there and the plain form carries no
// page).
using ItemPageRenderer = std::function<bool(const QString& itemNumber, const QString& pagePath)>;
void SetItemPageRenderer(ItemPageRenderer renderer);
bool HasItemPageRenderer();

// The page file an e-mail sends: the page last rendered for preview, print
// or e-mail.
QString MailPagePath();

class frmEMail : public QDialog {
  Q_OBJECT

 public:
  // `itemNumber` and `supplier` are those of the item shown in the main
  // window. Form_Load runs here.
  frmEMail(QWidget* parent, const QString& itemNumber, const QString& supplier);

  QLabel* Label1 = nullptr;         // "You have selected to e-mail the following item:"
  QLabel* lblMsg = nullptr;         // reference and subject
  QRadioButton* Option3 = nullptr;  // supplier or contact
  QComboBox* Combo1 = nullptr;      // suppliers and contacts
  QRadioButton* Option4 = nullptr;  // host account
  QComboBox* Combo2 = nullptr;      // host accounts
  QRadioButton* Option5 = nullptr;  // typed address
  QLineEdit* Text1 = nullptr;       // the typed address
  QRadioButton* Option1 = nullptr;  // HTML
  QRadioButton* Option2 = nullptr;  // plain, page attached
  QLabel* Label3 = nullptr;         // "Comments:"
  QPlainTextEdit* txtNotes = nullptr;
  QCheckBox* chkAttach = nullptr;
  QPushButton* cmdSend = nullptr;
  QPushButton* cmdClose = nullptr;

  // The page the mail sends: the item's printout page, or the page a
  // print preview shows when opened from there.
  QString PagePath;
  // The name the page goes under, with its pictures inside it: the item's
  // number ("PO0000036.htm").
  QString PageName;

  void Form_Load();
  void LoadTovuAccounts();
  void LoadContactAccounts();
  void SetDefault(const QString& company);
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void Option4_Click();
  void Option5_Click();
  void cmdSend_Click();
  void cmdClose_Click();

 protected:
  void reject() override;

 private:
  void Select(QRadioButton* option);
  QString itemNumber_;
  QString supplier_;
};

// The main window's e-mail command for the shown item: opens the window
// modally with `caption` (the item's type label and number) as the
// document reference.
void ShowSendWindow(QWidget* parent, const QString& itemNumber, const QString& supplier, const QString& caption);

// The print preview's e-mail picture: sends the page the preview shows
// (`pagePath`, not rendered again) under `caption` ("Veltrane Report" for a
// built-in report, else the shown item's type label and number). Refuses
// without the e-mail add-in or while e-mail is disabled; the item's own
// attachments are not offered. `pageItemNumber` is the item whose printout
// the page is, empty for a report's page; the page goes under its name.
void ShowSendWindowFromPreview(QWidget* parent, const QString& caption, const QString& itemNumber,
                               const QString& supplier, const QString& pagePath,
                               const QString& pageItemNumber = QString());

}  // namespace veltrane
