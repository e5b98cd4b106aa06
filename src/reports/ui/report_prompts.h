#pragma once
// The report prompts: the selection window (pick or type one value), the
// free-text window and the date-range window, and the two procedures that
// prepare and show them. Each window keeps its answer in `Answer` when it is
// confirmed (the value trimmed, upper-cased, apostrophes as back-quotes; or
// the two dates as "MM/DD/YYYY"); a cancel leaves it empty. The procedures
// hand that answer back to the report that asked.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "reports/report_catalogue.h"
#include "reports/report_run.h"

namespace veltrane {

class frmSelItem : public QDialog {
  Q_OBJECT
 public:
  explicit frmSelItem(QWidget* owner = nullptr);

  QLabel* Label2 = nullptr;          // "Please make a selection:"
  QLabel* Label1 = nullptr;          // the kind's label
  QComboBox* Combo1 = nullptr;       // sorted, also takes typed text
  QPushButton* Command3 = nullptr;   // Continue (Enter)
  QPushButton* Command15 = nullptr;  // Exit (Esc)
  PromptAnswer Answer;

  // Fills the list in alphabetical order whatever the order given.
  void SetEntries(const QStringList& entries);

  void Command3_Click();
  void Command15_Click();
  void reject() override;  // Esc
};

class frmSelAnything : public QDialog {
  Q_OBJECT
 public:
  explicit frmSelAnything(QWidget* owner = nullptr);

  QLabel* Label2 = nullptr;          // "Please provide input:"
  QLabel* Label1 = nullptr;          // "Enter a part number:" unless the caller sets it
  QLineEdit* txtInput = nullptr;     // at most 80 characters
  QPushButton* Command3 = nullptr;   // Accept (Enter)
  QPushButton* Command15 = nullptr;  // Cancel (Esc)
  PromptAnswer Answer;

  void Command3_Click();
  void Command15_Click();
  void txtInput_GotFocus();
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class frmDateRange : public QDialog {
  Q_OBJECT
 public:
  explicit frmDateRange(QWidget* owner = nullptr);

  QLineEdit* Text2 = nullptr;        // starting date, user's format, read-only
  QPushButton* Command29 = nullptr;  // calendar for the starting date
  QLineEdit* Text1 = nullptr;        // ending date
  QPushButton* Command1 = nullptr;   // calendar for the ending date
  QLabel* Label2 = nullptr;          // hidden: starting date "MM/DD/YYYY"
  QLabel* Label3 = nullptr;          // hidden: ending date "MM/DD/YYYY"
  QPushButton* Command3 = nullptr;   // Continue (Enter)
  QPushButton* Command2 = nullptr;   // Cancel (Esc)
  PromptAnswer Answer;               // the dates; its value stays empty

  void Command29_Click();
  void Command1_Click();
  void Command3_Click();
  void Command2_Click();
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Fills the selection window for the kind and shows it modally, or for the
// free text shows the free-text window; returns the answer. When the list
// cannot be read the failure is reported (RM189) after the retries, no
// window opens and there is no answer.
PromptAnswer ShowSelectionPrompt(ReportPrompt kind, QWidget* owner = nullptr, const FreeTextSetup& freeText = {});

// Shows the date-range window with today as the ending date and 30 days
// before as the starting date; returns the two dates chosen.
PromptAnswer ShowDateRangePrompt(QWidget* owner = nullptr);

// The prompt of a report, as the run asks for it; the free text prepared
// as the report's setup says.
PromptAnswer ShowReportPrompt(ReportPrompt prompt, QWidget* owner = nullptr, const FreeTextSetup& freeText = {});

}  // namespace veltrane
