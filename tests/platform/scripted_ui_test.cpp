/*
 * Runs prompts against a queue of prepared answers: the Expect calls fill the queue, a prompt of
 * the matching kind takes the front answer, and Asked() keeps a record of what was shown. Some
 * tests call a bare ScriptedUi directly; others use ScriptedUiScope, which puts one behind the
 * global Ui() and MsgBox until the scope ends. A prompt that does not fit the script raises a
 * gtest failure, so the tests that provoke one wrap the call in EXPECT_NONFATAL_FAILURE. The
 * closing tests leave the script aside and check the button rules and the Qt reminder window.
 */
#include "support/scripted_ui.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "common/msg_buttons.h"
#include "common/process_state.h"
#include "common/ui/qt_ui_service.h"
#include "support/qt_app.h"
#include "support/test_scope.h"

using namespace veltrane;
using veltrane::test::PromptKind;
using veltrane::test::ScriptedUi;
using veltrane::test::ScriptedUiScope;

namespace {

// Leaves defaultButton at the request's initial value; tests where the default matters set it on
// the returned request.
MessageRequest Box(const QString& text, MsgButtons buttons, const QString& title = "Orders") {
  MessageRequest r;
  r.text = text;
  r.title = title;
  r.buttons = buttons;
  r.icon = MsgIcon::Question;
  return r;
}

// A window of the kind the program shows modally: a field and a Save handler.
class NoteDialog : public QDialog {
 public:
  // The dialog is the parent of the field, so Qt deletes the field with it. The window title is
  // what the script later records as the prompt's title.
  NoteDialog() : note(new QLineEdit(this)) { setWindowTitle("Note"); }
  // Copies the text before done(1) closes the dialog with result 1, the value the modal handler
  // below passes on.
  void cmdSave_Click() {
    saved = note->text();
    done(1);
  }
  QLineEdit* note;
  QString saved;
};

TEST(ScriptedUi, AnswersInOrderAndRecordsEveryPrompt) {
  ScriptedUiScope ui;
  // The second argument is text the box must contain, not its whole message: "Delete" fits "Delete
  // order 7?".
  ui->ExpectMsgBox(MsgResult::Yes, "Delete");
  ui->ExpectInput(QString("42"));
  ui->ExpectFile(QString("/tmp/out.xlsx"));
  ui->ExpectDate(QDate(2024, 5, 31));
  ui->ExpectOk();

  // Button 2 of YesNo is No, yet the answer is Yes: a scripted answer wins over the box's default,
  // which is only recorded.
  EXPECT_EQ(MsgBox("Delete order 7?", MsgIcon::Question, "Orders", MsgButtons::YesNo, 2), MsgResult::Yes);
  EXPECT_EQ(Ui().InputBox({"Quantity", "Receive", "1"}), QString("42"));
  FileRequest file;
  file.save = true;
  file.directory = "/tmp";
  file.fileName = "out.xlsx";
  EXPECT_EQ(Ui().FileDialog(file), QString("/tmp/out.xlsx"));
  EXPECT_EQ(Ui().PickDate({"Due date", QDate(2024, 5, 1)}), QDate(2024, 5, 31));
  EXPECT_EQ(MsgBox("Saved."), MsgResult::OK);

  const auto& asked = ui->Asked();
  // An ASSERT, because the lines below index into the record and would read past its end if a
  // prompt were missing.
  ASSERT_EQ(asked.size(), 5u);
  EXPECT_EQ(asked[0].kind, PromptKind::MsgBox);
  EXPECT_EQ(asked[0].text, "Delete order 7?");
  EXPECT_EQ(asked[0].title, "Orders");
  EXPECT_EQ(asked[0].icon, MsgIcon::Question);
  EXPECT_EQ(asked[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(asked[0].defaultButton, 2);
  EXPECT_EQ(asked[1].kind, PromptKind::Input);
  EXPECT_EQ(asked[1].text, "Quantity");
  EXPECT_EQ(asked[2].text, "/tmp/out.xlsx");
  EXPECT_EQ(asked[3].kind, PromptKind::Date);
  EXPECT_EQ(asked[4].buttons, MsgButtons::OK);
}

TEST(ScriptedUi, UnexpectedPromptFailsAndGetsAHarmlessAnswer) {
  ScriptedUi ui;
  // Starts at OK, an answer neither box offers, so the checks below prove that the prompt really
  // returned something.
  MsgResult result = MsgResult::OK;
  EXPECT_NONFATAL_FAILURE(result = ui.MsgBox(Box("Save changes?", MsgButtons::YesNoCancel)), "Save changes?");
  // With nothing scripted the box is dismissed: Cancel where it has that button, otherwise No, as
  // for the YesNo box below.
  EXPECT_EQ(result, MsgResult::Cancel);
  EXPECT_NONFATAL_FAILURE(result = ui.MsgBox(Box("Overwrite?", MsgButtons::YesNo)), "no scripted");
  EXPECT_EQ(result, MsgResult::No);

  std::optional<QString> typed = QString("x");
  EXPECT_NONFATAL_FAILURE((typed = ui.InputBox({"Name", "", ""})), "input box");
  EXPECT_EQ(typed, std::nullopt);

  int code = -1;
  // The null window does no harm here: with no answer queued, the call reports the failure and
  // returns 0.
  EXPECT_NONFATAL_FAILURE(code = ui.ShowModal(nullptr), "modal window");
  EXPECT_EQ(code, 0);

  PrintRequest printer;
  bool chosen = true;
  EXPECT_NONFATAL_FAILURE(chosen = ui.ChoosePrinter(printer), "printer dialog");
  EXPECT_FALSE(chosen);
  // Two message boxes, an input box, a modal window and a printer dialog make five.
  EXPECT_EQ(ui.Asked().size(), 5u) << "unexpected prompts are recorded too";
}

TEST(ScriptedUi, PromptOfAnotherKindFailsAndKeepsTheAnswerQueued) {
  ScriptedUi ui;
  ui.ExpectInput(QString("5"));
  EXPECT_NONFATAL_FAILURE(ui.MsgBox(Box("Sure?", MsgButtons::YesNo)), "next scripted answer is a input box");
  // The failed message box did not use up the input answer, so "5" is still at the front for the
  // prompt it was meant for.
  EXPECT_EQ(ui.InputBox({"How many?", "", ""}), QString("5"));
  EXPECT_TRUE(ui.Unused().isEmpty());
}

TEST(ScriptedUi, MismatchedTextOrImpossibleAnswerFails) {
  ScriptedUi ui;
  ui.ExpectMsgBox(MsgResult::Yes, "Delete");
  MsgResult result = MsgResult::Yes;
  EXPECT_NONFATAL_FAILURE(result = ui.MsgBox(Box("Print now?", MsgButtons::YesNo)), "Print now?");
  // The scripted Yes is withheld when the text does not match, and the box gets its dismissal, No.
  EXPECT_EQ(result, MsgResult::No);

  // The third argument is the title the box must carry. The box below is titled "Orders", so the
  // failure names "Approval".
  ui.ExpectMsgBox(MsgResult::Yes, "", "Approval");
  EXPECT_NONFATAL_FAILURE(ui.MsgBox(Box("Approve?", MsgButtons::YesNo, "Orders")), "Approval");

  ui.ExpectMsgBox(MsgResult::Yes);  // the program shows only OK: a Yes cannot be the answer
  EXPECT_NONFATAL_FAILURE(result = ui.MsgBox(Box("Done.", MsgButtons::OK)), "no such button");
  // OK is the only button, so it is also what dismissing the box gives.
  EXPECT_EQ(result, MsgResult::OK);
}

TEST(ScriptedUi, ModalHandlerWorksTheWindow) {
  // Qt needs its application object before any widget is built, so this comes before the dialog.
  test::EnsureQtApp();
  ScriptedUiScope ui;
  NoteDialog dialog;
  // The handler runs inside ShowModal, on the very window passed in, and its return value becomes
  // ShowModal's result. Here cmdSave_Click sets result() to 1, so ShowModal returns 1.
  ui->ExpectModalOf<NoteDialog>([&](NoteDialog& window) {
    EXPECT_EQ(&window, &dialog);
    window.note->setText("urgent");
    window.cmdSave_Click();
    return window.result();
  });
  EXPECT_EQ(Ui().ShowModal(&dialog), 1);
  EXPECT_EQ(dialog.saved, "urgent");
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_EQ(ui->Asked()[0].kind, PromptKind::Modal);
  EXPECT_EQ(ui->Asked()[0].title, "Note");

  // A plain QDialog is not a NoteDialog, so the mismatch is reported and the result is 0, not the
  // handler's 1.
  QDialog other;
  ui->ExpectModalOf<NoteDialog>([](NoteDialog&) { return 1; });
  int code = -1;
  EXPECT_NONFATAL_FAILURE(code = Ui().ShowModal(&other), "not of the expected class");
  EXPECT_EQ(code, 0);
}

TEST(ScriptedUi, PrinterAnswerFillsTheRequest) {
  ScriptedUi ui;
  PrintRequest answer;
  answer.outputFile = "/tmp/po.pdf";
  answer.copies = 2;
  ui.ExpectPrinter(answer);
  // An answer of nullopt means the printer dialog was cancelled; the second ChoosePrinter call
  // then returns false.
  ui.ExpectPrinter(std::nullopt);

  PrintRequest request;
  request.title = "Print order";
  request.printerName = "Office";
  ASSERT_TRUE(ui.ChoosePrinter(request));
  EXPECT_EQ(request.outputFile, "/tmp/po.pdf");
  // "Office" gives way to the answer's unset printer name, so the printer choice comes from the
  // answer, while the title stays the caller's.
  EXPECT_EQ(request.printerName, "");
  EXPECT_EQ(request.copies, 2);
  EXPECT_EQ(request.title, "Print order");
  EXPECT_FALSE(ui.ChoosePrinter(request));
}

// Tolerant mode takes the scripted answers first, then answers what is left
// with the box's default button (not the dismissal) and fails nothing; a
// scripted answer of the wrong kind still fails.
TEST(ScriptedUi, TolerantModeAnswersTheRestWithTheDefaults) {
  ScriptedUi ui;
  ui.SetTolerant(true);
  ui.ExpectMsgBox(MsgResult::No, "Delete");
  EXPECT_EQ(ui.MsgBox(Box("Delete order 7?", MsgButtons::YesNo)), MsgResult::No);
  MessageRequest retry = Box("Could not update database.", MsgButtons::RetryCancel, "RM159");
  EXPECT_EQ(ui.MsgBox(retry), MsgResult::Retry);
  MessageRequest keep = Box("Keep the changes?", MsgButtons::YesNoCancel);
  // Buttons count from 1, so 2 is No in YesNoCancel. That differs from the dismissal, Cancel, and
  // shows which rule was applied.
  keep.defaultButton = 2;
  EXPECT_EQ(ui.MsgBox(keep), MsgResult::No);
  // The default for an input box is no entry at all, not the "1" it was offered.
  EXPECT_EQ(ui.InputBox({"Quantity", "Receive", "1"}), std::nullopt);
  EXPECT_EQ(ui.ShowModal(nullptr), 0);
  ASSERT_EQ(ui.Asked().size(), 5u);
  EXPECT_EQ(ui.Asked()[1].title, "RM159");
  EXPECT_EQ(ui.Asked()[3].kind, PromptKind::Input);

  ui.ExpectInput(QString("3"));
  EXPECT_NONFATAL_FAILURE(ui.MsgBox(Box("Saved.", MsgButtons::OK)), "the next scripted answer is a input box");
  // As in strict mode, the answer of the wrong kind stayed queued and serves the next input box.
  EXPECT_EQ(ui.InputBox({"Quantity", "Receive", "1"}), QString("3"));
}

// Dismissing mode also takes the scripted answers first; what is left is
// closed without a choice, whatever the default: a question that would
// delete on its default Yes gets No.
TEST(ScriptedUi, DismissingModeClosesTheRestWithoutAChoice) {
  ScriptedUi ui;
  ui.SetDismissing(true);
  ui.ExpectMsgBox(MsgResult::Yes, "Submit");
  EXPECT_EQ(ui.MsgBox(Box("Submit requisition 7?", MsgButtons::YesNo)), MsgResult::Yes);
  struct Case {
    MsgButtons buttons;
    int defaultButton;
    MsgResult dismissed;
  };
  // Button 1 is Yes or OK in these boxes, so a No or Cancel can only come from dismissal. The OK
  // box has nothing else to give.
  for (const Case& c : {Case{MsgButtons::YesNo, 1, MsgResult::No}, Case{MsgButtons::OKCancel, 1, MsgResult::Cancel},
                        Case{MsgButtons::YesNoCancel, 1, MsgResult::Cancel}, Case{MsgButtons::OK, 1, MsgResult::OK}}) {
    MessageRequest box = Box("Delete order 7?", c.buttons);
    box.defaultButton = c.defaultButton;
    EXPECT_EQ(ui.MsgBox(box), c.dismissed);
  }
  EXPECT_EQ(ui.ShowModal(nullptr), 0);
  // One scripted box, four dismissed ones and the modal window.
  EXPECT_EQ(ui.Asked().size(), 6u);
  // Switching the mode off makes an unscripted prompt a failure again.
  ui.SetDismissing(false);
  EXPECT_NONFATAL_FAILURE(ui.MsgBox(Box("Saved.", MsgButtons::OK)), "no scripted answer left");
}

TEST(ScriptedUiScope, RestoresThePreviousServiceAndFailsOnUnusedAnswers) {
  test::EnsureQtApp();
  SetUi(std::make_unique<QtUiService>());
  // Only the address is kept, to compare with Ui() once the scopes have ended.
  UiService* program = &Ui();
  {
    ScriptedUiScope outer;
    EXPECT_NE(&Ui(), program);
    // The inner scope reports its leftovers when it ends, in queue order and joined by semicolons,
    // and then puts the outer script back.
    EXPECT_NONFATAL_FAILURE(
        {
          ScriptedUiScope inner;
          inner->ExpectOk("Saved");
          inner->ExpectInput(std::nullopt);
        },
        "left unused: message box answered OK with text containing \"Saved\"; input box");
    EXPECT_EQ(&Ui(), &outer.ui());
  }
  EXPECT_EQ(&Ui(), program);
  // Takes out the service installed above, now that the outer scope has put it back.
  TakeUi();
}

TEST(MsgButtons, OrderDefaultAndDismissal) {
  // A default button outside the box's range falls back to the first button: 5 in YesNo gives Yes,
  // and 0 in RetryCancel gives Retry. AbortRetryIgnore has no Cancel, and its dismissal is Abort.
  const struct {
    MsgButtons buttons;
    QList<MsgResult> results;
    int defaultButton;
    MsgResult expectedDefault;
    MsgResult dismissed;
  } cases[] = {
      {MsgButtons::OK, {MsgResult::OK}, 1, MsgResult::OK, MsgResult::OK},
      {MsgButtons::OKCancel, {MsgResult::OK, MsgResult::Cancel}, 2, MsgResult::Cancel, MsgResult::Cancel},
      {MsgButtons::AbortRetryIgnore,
       {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore},
       3,
       MsgResult::Ignore,
       MsgResult::Abort},
      {MsgButtons::YesNoCancel,
       {MsgResult::Yes, MsgResult::No, MsgResult::Cancel},
       2,
       MsgResult::No,
       MsgResult::Cancel},
      {MsgButtons::YesNo, {MsgResult::Yes, MsgResult::No}, 5, MsgResult::Yes, MsgResult::No},
      {MsgButtons::RetryCancel, {MsgResult::Retry, MsgResult::Cancel}, 0, MsgResult::Retry, MsgResult::Cancel},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MsgButtonResults(c.buttons), c.results);
    EXPECT_EQ(MsgDefaultResult(c.buttons, c.defaultButton), c.expectedDefault);
    EXPECT_EQ(MsgDismissResult(c.buttons), c.dismissed);
  }
}

}  // namespace

// The program's own reminder window writes its dates in the user's
// preferred date format, and gives back what was typed into it.
TEST(QtUiServiceReminder, DatesReadInThePreferredFormat) {
  test::EnsureQtApp();
  test::TestScope scope;
  // The scope above restores the program's state when the test ends, so this format does not reach
  // other tests.
  State().PreferredDateFormat = QStringLiteral("DD/MM/YYYY");
  QtUiService ui;
  ReminderRequest request{"Reminder", "Marco Ortega",    "MR0000011",       "Rejected requisition",
                          {},         QDate(2026, 3, 5), QDate(2026, 3, 12)};
  QStringList shown;
  // EditReminder blocks until its window closes, so the timer is set first and fires inside the
  // window's event loop.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    for (QDateEdit* box : dialog->findChildren<QDateEdit*>()) shown << box->text();
    auto* text = dialog->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    text->setPlainText(QStringLiteral("Split the order."));
    // Accepting closes the window, which lets EditReminder return true with the edited text in the
    // request.
    static_cast<QDialog*>(dialog)->accept();
  });
  ASSERT_TRUE(ui.EditReminder(request));
  // A day of 5 and a month of 3 would read 03/05/2026 if the two were swapped.
  EXPECT_EQ(shown, (QStringList{"05/03/2026", "12/03/2026"}));
  EXPECT_EQ(request.text, "Split the order.");
  EXPECT_EQ(request.due, QDate(2026, 3, 12));
}
