#pragma once
// Every prompt the program shows goes through this service: message boxes,
// input boxes, modal windows, file dialogs, the calendar pick and the printer
// choice. The program installs the Qt implementation (common/ui/qt_ui_service);
// tests install a script that answers in order and records what was asked.
// Core code asks and tells through it without knowing about widgets.

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace veltrane {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// Values as VB's MsgBox returns them.
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
  QString text;
  QString title;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::OK;
  int defaultButton = 1;  // 1-based position of the default button
};

struct InputRequest {
  QString prompt;
  QString title;
  QString defaultText;
};

struct FileRequest {
  bool save = false;
  QString title;
  QString directory;
  QString fileName;  // proposed name
  QString filter;    // Qt filter text, e.g. "Databases (*.MDB *.mdb)"
};

struct DateRequest {
  QString title;
  QDate initial;
};

// The printer choice. On success the implementation fills printerName (empty
// for the default printer) or outputFile (printing to a PDF file).
struct PrintRequest {
  QString title;
  QString printerName;
  QString outputFile;
  int copies = 1;
};

// The host's reminder window: filled in by the caller, changed by the user.
// The window shows whom the reminder is for and what item it concerns, and
// lets the user write its subject and text and choose its dates.
struct ReminderRequest {
  QString title;
  QString forWhom;
  QString regarding;
  QString subject;
  QString text;
  QDate start;
  QDate due;
};

// The colour chooser. Colours are numbers as the settings store them:
// red + 256 x green + 65536 x blue.
struct ColorRequest {
  QString title;
};

class UiService {
 public:
  virtual ~UiService() = default;

  virtual MsgResult MsgBox(const MessageRequest& request) = 0;

  // The typed text, or nullopt when cancelled (VB's InputBox returns "").
  virtual std::optional<QString> InputBox(const InputRequest& request) = 0;

  // Shows a window modally and returns its result code. `window` is a QDialog
  // (or any widget) in the program; a test script receives it to set controls
  // and call handlers, then closes it with a result.
  virtual int ShowModal(QObject* window) = 0;

  // The chosen path, or nullopt when cancelled.
  virtual std::optional<QString> FileDialog(const FileRequest& request) = 0;

  virtual std::optional<QDate> PickDate(const DateRequest& request) = 0;

  // true when the user chose a printer (request filled), false when cancelled.
  virtual bool ChoosePrinter(PrintRequest& request) = 0;

  // true when the user files the reminder (request holds what was written),
  // false when cancelled.
  virtual bool EditReminder(ReminderRequest& request) = 0;

  // The chosen colour, or nullopt when cancelled. A service without a
  // chooser answers as a cancel.
  virtual std::optional<int> PickColor(const ColorRequest& request) { return std::nullopt; }

  // The wait cursor while an operation waits for a database that another
  // user holds; nothing to answer.
  virtual void WaitCursor(bool on) {}
};

// The installed service. Without one installed, every prompt is a programming
// error and aborts loudly rather than being answered silently.
UiService& Ui();
bool HasUi();
void SetUi(std::unique_ptr<UiService> service);
// Takes the installed service back (tests restore the previous one).
std::unique_ptr<UiService> TakeUi();

// Shorthand for the common message box.
MsgResult MsgBox(const QString& text, MsgIcon icon = MsgIcon::None, const QString& title = QString(),
                 MsgButtons buttons = MsgButtons::OK, int defaultButton = 1);

// A success confirmation: the information box titled "Success", not shown in
// quiet mode (BypassConfirmations).
void ConfirmSuccess(const QString& text);

}  // namespace veltrane
