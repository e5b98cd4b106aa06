#include "support/scripted_ui.h"

#include <QVariant>

#include "common/msg_buttons.h"

namespace veltrane::test {
namespace {

QString IconName(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None: return "None";
    case MsgIcon::Critical: return "Critical";
    case MsgIcon::Question: return "Question";
    case MsgIcon::Exclamation: return "Exclamation";
    case MsgIcon::Information: return "Information";
  }
  return "?";
}

QString ButtonsName(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::OK: return "OK";
    case MsgButtons::OKCancel: return "OKCancel";
    case MsgButtons::AbortRetryIgnore: return "AbortRetryIgnore";
    case MsgButtons::YesNoCancel: return "YesNoCancel";
    case MsgButtons::YesNo: return "YesNo";
    case MsgButtons::RetryCancel: return "RetryCancel";
  }
  return "?";
}

QString ResultName(MsgResult result) {
  switch (result) {
    case MsgResult::OK: return "OK";
    case MsgResult::Cancel: return "Cancel";
    case MsgResult::Abort: return "Abort";
    case MsgResult::Retry: return "Retry";
    case MsgResult::Ignore: return "Ignore";
    case MsgResult::Yes: return "Yes";
    case MsgResult::No: return "No";
  }
  return "?";
}

std::string Std(const QString& s) { return s.toStdString(); }

AskedPrompt Prompt(PromptKind kind, const QString& text, const QString& title) {
  AskedPrompt prompt;
  prompt.kind = kind;
  prompt.text = text;
  prompt.title = title;
  return prompt;
}

}  // namespace

QString PromptKindName(PromptKind kind) {
  switch (kind) {
    case PromptKind::MsgBox: return "message box";
    case PromptKind::Input: return "input box";
    case PromptKind::Modal: return "modal window";
    case PromptKind::File: return "file dialog";
    case PromptKind::Date: return "date pick";
    case PromptKind::Printer: return "printer dialog";
    case PromptKind::Reminder: return "reminder window";
    case PromptKind::Color: return "colour dialog";
  }
  return "?";
}

QString AskedPrompt::Describe() const {
  QString s = PromptKindName(kind) + " \"" + text + "\" titled \"" + title + "\"";
  if (kind == PromptKind::MsgBox) {
    s += QString(" (icon %1, buttons %2, default %3)").arg(IconName(icon), ButtonsName(buttons)).arg(defaultButton);
  }
  return s;
}

QString ScriptedUi::Answer::Describe() const {
  QString s = PromptKindName(kind);
  if (kind == PromptKind::MsgBox) s += " answered " + ResultName(msgResult);
  if (!textContains.isEmpty()) s += " with text containing \"" + textContains + "\"";
  if (!titleContains.isEmpty()) s += " with title containing \"" + titleContains + "\"";
  return s;
}

ScriptedUi::~ScriptedUi() = default;

void ScriptedUi::ExpectMsgBox(MsgResult answer, const QString& textContains, const QString& titleContains) {
  Answer a;
  a.kind = PromptKind::MsgBox;
  a.msgResult = answer;
  a.textContains = textContains;
  a.titleContains = titleContains;
  script_.push_back(std::move(a));
}

void ScriptedUi::ExpectInput(std::optional<QString> answer, const QString& promptContains) {
  Answer a;
  a.kind = PromptKind::Input;
  a.text = std::move(answer);
  a.textContains = promptContains;
  script_.push_back(std::move(a));
}

void ScriptedUi::ExpectModal(std::function<int(QObject*)> handler) {
  Answer a;
  a.kind = PromptKind::Modal;
  a.handler = std::move(handler);
  script_.push_back(std::move(a));
}

void ScriptedUi::ExpectFile(std::optional<QString> answer) {
  Answer a;
  a.kind = PromptKind::File;
  a.text = std::move(answer);
  script_.push_back(std::move(a));
}

void ScriptedUi::ExpectDate(std::optional<QDate> answer) {
  Answer a;
  a.kind = PromptKind::Date;
  a.date = answer;
  script_.push_back(std::move(a));
}

void ScriptedUi::ExpectPrinter(std::optional<PrintRequest> answer) {
  Answer a;
  a.kind = PromptKind::Printer;
  a.printer = std::move(answer);
  script_.push_back(std::move(a));
}

void ScriptedUi::ExpectReminder(std::function<bool(ReminderRequest&)> handler) {
  Answer a;
  a.kind = PromptKind::Reminder;
  a.reminder = std::move(handler);
  script_.push_back(std::move(a));
}

void ScriptedUi::ExpectColor(std::optional<int> answer) {
  Answer a;
  a.kind = PromptKind::Color;
  a.color = answer;
  script_.push_back(std::move(a));
}

QStringList ScriptedUi::Unused() const {
  QStringList out;
  for (const Answer& a : script_) out << a.Describe();
  return out;
}

bool ScriptedUi::Matches(const Answer& answer, const AskedPrompt& prompt) const {
  return prompt.text.contains(answer.textContains, Qt::CaseSensitive) &&
         prompt.title.contains(answer.titleContains, Qt::CaseSensitive);
}

bool ScriptedUi::TakeTolerated(const AskedPrompt& prompt) {
  if (!tolerant_ || !script_.empty()) return false;
  asked_.push_back(prompt);
  return true;
}

std::optional<ScriptedUi::Answer> ScriptedUi::Take(const AskedPrompt& prompt) {
  if (TakeTolerated(prompt)) return std::nullopt;
  asked_.push_back(prompt);
  if (script_.empty()) {
    ADD_FAILURE() << "unexpected " << Std(prompt.Describe()) << ": no scripted answer left";
    return std::nullopt;
  }
  if (script_.front().kind != prompt.kind) {
    ADD_FAILURE() << "unexpected " << Std(prompt.Describe()) << ": the next scripted answer is a "
                  << Std(script_.front().Describe());
    return std::nullopt;
  }
  Answer answer = std::move(script_.front());
  script_.pop_front();
  if (!Matches(answer, prompt)) {
    ADD_FAILURE() << "the program showed " << Std(prompt.Describe()) << " where the script expected a "
                  << Std(answer.Describe());
    return std::nullopt;
  }
  return answer;
}

MsgResult ScriptedUi::MsgBox(const MessageRequest& request) {
  AskedPrompt prompt = Prompt(PromptKind::MsgBox, request.text, request.title);
  prompt.icon = request.icon;
  prompt.buttons = request.buttons;
  prompt.defaultButton = request.defaultButton;
  if (TakeTolerated(prompt)) {
    return dismissing_ ? MsgDismissResult(request.buttons) : MsgDefaultResult(request.buttons, request.defaultButton);
  }
  const std::optional<Answer> answer = Take(prompt);
  const MsgResult harmless = MsgDismissResult(request.buttons);
  if (!answer) return harmless;
  if (!MsgButtonResults(request.buttons).contains(answer->msgResult)) {
    ADD_FAILURE() << "the script answers " << Std(ResultName(answer->msgResult)) << " to " << Std(prompt.Describe())
                  << ", which has no such button";
    return harmless;
  }
  return answer->msgResult;
}

std::optional<QString> ScriptedUi::InputBox(const InputRequest& request) {
  AskedPrompt prompt = Prompt(PromptKind::Input, request.prompt, request.title);
  const std::optional<Answer> answer = Take(prompt);
  if (!answer) return std::nullopt;
  return answer->text;
}

int ScriptedUi::ShowModal(QObject* window) {
  AskedPrompt prompt = Prompt(PromptKind::Modal, QString(), QString());
  if (window) {
    prompt.text = window->metaObject()->className();
    prompt.title = window->property("windowTitle").toString();
  }
  const std::optional<Answer> answer = Take(prompt);
  if (!answer || !answer->handler) return 0;
  return answer->handler(window);
}

std::optional<QString> ScriptedUi::FileDialog(const FileRequest& request) {
  QString proposed = request.directory;
  if (!request.fileName.isEmpty()) {
    proposed = proposed.isEmpty() ? request.fileName : proposed + "/" + request.fileName;
  }
  AskedPrompt prompt = Prompt(PromptKind::File, proposed, request.title);
  const std::optional<Answer> answer = Take(prompt);
  if (!answer) return std::nullopt;
  return answer->text;
}

std::optional<QDate> ScriptedUi::PickDate(const DateRequest& request) {
  AskedPrompt prompt = Prompt(PromptKind::Date, request.initial.toString(Qt::ISODate), request.title);
  const std::optional<Answer> answer = Take(prompt);
  if (!answer) return std::nullopt;
  return answer->date;
}

bool ScriptedUi::ChoosePrinter(PrintRequest& request) {
  AskedPrompt prompt = Prompt(PromptKind::Printer, request.printerName, request.title);
  const std::optional<Answer> answer = Take(prompt);
  if (!answer || !answer->printer) return false;
  request.printerName = answer->printer->printerName;
  request.outputFile = answer->printer->outputFile;
  request.copies = answer->printer->copies;
  return true;
}

bool ScriptedUi::EditReminder(ReminderRequest& request) {
  AskedPrompt prompt = Prompt(PromptKind::Reminder, request.subject, request.title);
  const std::optional<Answer> answer = Take(prompt);
  if (!answer || !answer->reminder) return false;
  return answer->reminder(request);
}

std::optional<int> ScriptedUi::PickColor(const ColorRequest& request) {
  AskedPrompt prompt = Prompt(PromptKind::Color, QString(), request.title);
  const std::optional<Answer> answer = Take(prompt);
  if (!answer) return std::nullopt;
  return answer->color;
}

ScriptedUiScope::ScriptedUiScope() : previous_(TakeUi()) {
  auto ui = std::make_unique<ScriptedUi>();
  ui_ = ui.get();
  SetUi(std::move(ui));
}

ScriptedUiScope::~ScriptedUiScope() {
  const QStringList unused = ui_->Unused();
  if (!unused.isEmpty()) { ADD_FAILURE() << "scripted answers left unused: " << Std(unused.join("; ")); }
  TakeUi();  // destroys the script
  SetUi(std::move(previous_));
}

}  // namespace veltrane::test
