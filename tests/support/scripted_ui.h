#pragma once
// The UI service tests install: it answers prompts from a script queued in
// advance, in order, and records every prompt it was shown. A prompt with no
// scripted answer, or of another kind than the next answer, fails the test and
// gets a harmless answer (Cancel/No, nothing typed, no file, result 0).
// In tolerant mode (fault loops, where whether a run reports depends on the
// fault point) a prompt with no scripted answer left is only recorded: a
// message box gets its default button, anything else the harmless answer.
// In dismissing mode (a walk over every command, which only looks at what
// each click asks) a prompt with no scripted answer left is recorded and
// dismissed: a message box closed without a choice (Cancel, else No), a modal
// window closed at once, anything else the harmless answer.
//
//   ScriptedUiScope ui;
//   ui->ExpectMsgBox(MsgResult::Yes, "Delete this order?");
//   ui->ExpectModalOf<frmAdd>([](frmAdd& w) { w.cmdSave_Click(); return 1; });
//   ... run the code under test ...
//   EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Question);

#include <gtest/gtest.h>

#include <QDate>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/ui_service.h"

namespace veltrane::test {

enum class PromptKind { MsgBox, Input, Modal, File, Date, Printer, Reminder, Color };
QString PromptKindName(PromptKind kind);

// One prompt as the program showed it. `text` is the message, the input
// prompt, the proposed file (directory/name) or the window's class name.
struct AskedPrompt {
  PromptKind kind = PromptKind::MsgBox;
  QString text;
  QString title;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::OK;
  int defaultButton = 1;
  QString Describe() const;
};

class ScriptedUi : public UiService {
 public:
  ~ScriptedUi() override;

  // Answers the next message box. When given, the box's text and title must
  // contain these substrings; the answer must be one of the box's buttons.
  void ExpectMsgBox(MsgResult answer, const QString& textContains = {}, const QString& titleContains = {});
  void ExpectOk(const QString& textContains = {}) { ExpectMsgBox(MsgResult::OK, textContains); }
  // nullopt answers as Cancel.
  void ExpectInput(std::optional<QString> answer, const QString& promptContains = {});
  // The handler gets the window, may set its controls and call its handlers,
  // and returns the result code the modal call returns.
  void ExpectModal(std::function<int(QObject*)> handler);
  // The same, failing the test unless the window is a W.
  template <class W, class F>
  void ExpectModalOf(F handler) {
    ExpectModal([handler = std::move(handler)](QObject* window) -> int {
      auto* typed = dynamic_cast<W*>(window);
      if (!typed) {
        ADD_FAILURE() << "modal window is not of the expected class, it is "
                      << (window ? window->metaObject()->className() : "null");
        return 0;
      }
      return handler(*typed);
    });
  }
  void ExpectFile(std::optional<QString> answer);
  void ExpectDate(std::optional<QDate> answer);
  // A filled request answers with its printerName/outputFile/copies; nullopt
  // cancels the printer dialog.
  void ExpectPrinter(std::optional<PrintRequest> answer);
  // The handler sees the reminder window as it opens (what it was filled
  // with), writes into it as the user would, and returns true to file it or
  // false to cancel.
  void ExpectReminder(std::function<bool(ReminderRequest&)> handler);
  // A colour number (red + 256 x green + 65536 x blue); nullopt cancels.
  void ExpectColor(std::optional<int> answer);

  void SetTolerant(bool on) { tolerant_ = on; }
  void SetDismissing(bool on) {
    tolerant_ = on;
    dismissing_ = on;
  }

  const std::vector<AskedPrompt>& Asked() const { return asked_; }
  // The wait cursor: how often it was shown, and whether it is still up.
  int WaitCursorShown() const { return waitCursorShown_; }
  bool WaitCursorUp() const { return waitCursorUp_; }
  // Scripted answers not used yet, described.
  QStringList Unused() const;

  MsgResult MsgBox(const MessageRequest& request) override;
  std::optional<QString> InputBox(const InputRequest& request) override;
  int ShowModal(QObject* window) override;
  std::optional<QString> FileDialog(const FileRequest& request) override;
  std::optional<QDate> PickDate(const DateRequest& request) override;
  bool ChoosePrinter(PrintRequest& request) override;
  bool EditReminder(ReminderRequest& request) override;
  std::optional<int> PickColor(const ColorRequest& request) override;
  void WaitCursor(bool on) override {
    if (on) ++waitCursorShown_;
    waitCursorUp_ = on;
  }

 private:
  struct Answer {
    PromptKind kind = PromptKind::MsgBox;
    MsgResult msgResult = MsgResult::OK;
    QString textContains;
    QString titleContains;
    std::optional<QString> text;
    std::optional<QDate> date;
    std::optional<PrintRequest> printer;
    std::optional<int> color;
    std::function<int(QObject*)> handler;
    std::function<bool(ReminderRequest&)> reminder;
    QString Describe() const;
  };

  // Records the prompt and takes the next answer when it is of this kind;
  // otherwise fails the test and returns nullopt (the answer stays queued).
  std::optional<Answer> Take(const AskedPrompt& prompt);
  // In tolerant mode with the script used up: records the prompt, true.
  bool TakeTolerated(const AskedPrompt& prompt);
  int waitCursorShown_ = 0;
  bool waitCursorUp_ = false;
  bool tolerant_ = false;
  bool dismissing_ = false;
  bool Matches(const Answer& answer, const AskedPrompt& prompt) const;

  std::deque<Answer> script_;
  std::vector<AskedPrompt> asked_;
};

// Installs a fresh ScriptedUi for its lifetime and puts the previous service
// back afterwards. Answers left unused at the end fail the test.
class ScriptedUiScope {
 public:
  ScriptedUiScope();
  ~ScriptedUiScope();
  ScriptedUiScope(const ScriptedUiScope&) = delete;
  ScriptedUiScope& operator=(const ScriptedUiScope&) = delete;

  ScriptedUi& ui() { return *ui_; }
  ScriptedUi* operator->() { return ui_; }

 private:
  std::unique_ptr<UiService> previous_;
  ScriptedUi* ui_ = nullptr;
};

}  // namespace veltrane::test
