#pragma once
// The line editor: adds one line to, or changes one line of, the document
// open in the document editor. It never writes a database: the line goes
// into one row of the editor's grid, which the editor stores with the whole
// document. LineMode (process state) says whether it adds (0) or edits (1)
// the grid's current row; the opener sets it before Form_Load.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veltrane {

class frmAdd;

class frmLineItem : public QDialog {
  Q_OBJECT

 public:
  explicit frmLineItem(frmAdd* editor, QWidget* parent = nullptr);
  ~frmLineItem() override;

  frmAdd* Editor() const { return editor_; }

  QLabel* lblSupplier = nullptr;
  QLabel* lblCount = nullptr;
  QComboBox* cboItemType = nullptr;
  QComboBox* cboItem = nullptr;
  QLabel* picOR = nullptr;
  QCheckBox* Check2 = nullptr;  // multi-key search
  QPushButton* cmdShowDetails = nullptr;
  QPushButton* cmdHier = nullptr;
  QLabel* Image3 = nullptr;  // the part's picture
  QLineEdit* txtMfgPN = nullptr;
  QLineEdit *txtDesc1 = nullptr, *txtDesc2 = nullptr, *txtDesc3 = nullptr, *txtDesc4 = nullptr;
  QPushButton* Command1 = nullptr;  // description expander
  QLineEdit* txtQty = nullptr;
  QComboBox* cboUOM = nullptr;
  QLineEdit* txtCost = nullptr;
  QComboBox* cboCurrency = nullptr;
  QComboBox* cboCostCenter = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* Command14 = nullptr;  // the document's notes
  QPushButton* cmdClose = nullptr;
  QCheckBox* Check1 = nullptr;  // keep the window open after saving
  QLabel* Picture1 = nullptr;   // header logo, the main window's
  QLabel* picFade = nullptr;    // header strip, the main window's

  // Which picture Image3 shows: the placeholder, the linked-picture marker
  // or a picture loaded from LineItemImagePath.
  enum class Picture { Placeholder, Marker, Loaded };
  Picture ShownPicture() const { return picture_; }

  void Form_Load();
  void Form_Activate();
  void cboItemType_Click();
  void cboItem_Click();
  void cboItem_LostFocus();
  void cboItem_KeyDown(int keyCode, int shift);
  void cmdSave_Click();
  void cmdClose_Click();
  // Esc and the close box cancel as the cancel button does.
  void reject() override;
  void Check2_Click();
  void cmdShowDetails_Click();
  void cmdHier_Click();
  void Command1_Click();
  // The part's picture at its natural size, in the image zoom window.
  void Image3_Click();

  void LoadCurrency();
  void LoadUnits();
  void LoadCC();
  void LoadInvPicture();
  // The quantity already received of the stored line; true when the typed
  // quantity is below it (`received` then names it) or when the read failed.
  bool BelowReceived(QString& received);

  // Selecting an item type or part as the user would: the entry equal to
  // the text is selected and the box's click handling runs; with no equal
  // entry the box keeps its selection (false).
  bool SelectItemType(const QString& text);
  bool SelectItem(const QString& text);
  // Adds an entry to a sorted list box at its alphabetical place.
  static void AddSorted(QComboBox* box, const QString& text);

  // Locks every entry field of a closed document's line.
  void LockFields();

  // True while the hierarchy picker is open: it fills the line itself, so
  // selecting its part in the list only shows the picture.
  bool pickerOpen = false;

  // Whether the last received-quantity check failed to read.
  bool ReceivedCheckFailed() const { return receivedCheckFailed_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void LoadSupplierItems();
  void LoadItemDetails();
  void LoadGridLine();
  bool IsDuplicatePart(const QString& partNumber);
  void ShowPicture(Picture picture, const QString& path = QString());
  void Focus(QWidget* w);

  frmAdd* editor_;
  Picture picture_ = Picture::Placeholder;
  bool receivedCheckFailed_ = false;
  // The M/V part number the edited line was stored under: the received
  // check finds the stored line by it, whatever is typed now.
  QString storedMfgPN_;
};

}  // namespace veltrane
