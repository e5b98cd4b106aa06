#include "common/ui/qt_ui_service.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QHash>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/formats.h"
#include "common/msg_buttons.h"
#include "common/process_state.h"
#include "common/ui/stored_color.h"

namespace veltrane {
namespace {

// The window a dialog belongs to: the active window, else the modal dialog
// on top, else the visible main window. Splash and tool windows are never
// parents: the start-up hides its wait window at will, which would take a
// dialog parented to it along.
bool MayParent(const QWidget* window) {
  if (!window || !window->isVisible()) return false;
  const Qt::WindowType type = window->windowType();
  return type != Qt::SplashScreen && type != Qt::Tool && type != Qt::ToolTip && type != Qt::Popup;
}

QWidget* DialogParent() {
  if (QWidget* active = QApplication::activeWindow(); MayParent(active)) return active;
  if (QWidget* modal = QApplication::activeModalWidget(); MayParent(modal)) return modal;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && qobject_cast<QMainWindow*>(top)) return top;
  }
  return nullptr;
}

QString TitleOrAppName(const QString& title) {
  return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

QMessageBox::Icon ToQt(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToQt(MsgResult result) {
  switch (result) {
    case MsgResult::OK: return QMessageBox::Ok;
    case MsgResult::Cancel: return QMessageBox::Cancel;
    case MsgResult::Abort: return QMessageBox::Abort;
    case MsgResult::Retry: return QMessageBox::Retry;
    case MsgResult::Ignore: return QMessageBox::Ignore;
    case MsgResult::Yes: return QMessageBox::Yes;
    case MsgResult::No: return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

// Waits for a plain widget shown modally: ends when it is hidden or destroyed.
class CloseWatcher : public QObject {
 public:
  CloseWatcher(QWidget* widget, QEventLoop* loop) : loop_(loop) {
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, loop, &QEventLoop::quit);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) loop_->quit();
    return QObject::eventFilter(watched, event);
  }

 private:
  QEventLoop* loop_;
};

// When each key last came up, wherever it went, with or without a prompt up:
// the release of a repeat may come just before a prompt is shown and the
// press just after.
QHash<int, quint64>& LastRelease() {
  static QHash<int, quint64> times;
  return times;
}

void NoteRelease(const QKeyEvent& key) { LastRelease().insert(key.key(), key.timestamp()); }

class ReleaseRecorder : public QObject {
 public:
  explicit ReleaseRecorder(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) NoteRelease(*static_cast<QKeyEvent*>(event));
    return false;
  }
};

// Keys reach a prompt only as whole keystrokes made while it is up. A key
// held down from before the prompt was shown (the Return that answered the
// box before, still down and repeating; a key held while the program
// started) would otherwise answer the prompt before anyone has read it. So
// a key acts when it comes up again, and only when the prompt saw it go
// down: the repeats of a key held since then are dropped. A key whose first
// event in the prompt is a repeat or a release, or that goes down a second
// time without coming up (repeats the window system did not mark), was held
// from before: it is dropped until it is let go.
class KeystrokeGuard : public QObject {
 public:
  // Which keys wait for their release: every key of a message box (its
  // buttons answer to letters too), or only the keys that end a prompt
  // holding a text box, whose other keys type and repeat as usual.
  enum class Keys { All, Ending };

  KeystrokeGuard(QWidget* prompt, Keys keys) : prompt_(prompt), keys_(keys) { qApp->installEventFilter(this); }
  ~KeystrokeGuard() override { qApp->removeEventFilter(this); }
  KeystrokeGuard(const KeystrokeGuard&) = delete;
  KeystrokeGuard& operator=(const KeystrokeGuard&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (replaying_ || (type != QEvent::KeyPress && type != QEvent::KeyRelease)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = key->key();
    // Noted here too: a prompt's filter runs before the recorder's and may
    // keep the release from it.
    if (type == QEvent::KeyRelease) NoteRelease(*key);
    if (!Guarded(watched, *key)) return false;
    if (type == QEvent::KeyPress) {
      const bool repeat = key->isAutoRepeat() || RepeatAfterRelease(*key);
      if (held_.contains(code) || (repeat && down_.contains(code))) return Drop(event);
      if (repeat || down_.contains(code)) {
        // Repeats of a key the prompt never saw go down, or a second press
        // without a release: held since before the prompt.
        down_.remove(code);
        held_.insert(code);
      } else {
        down_.insert(code, Press{watched, key->modifiers(), key->text(), key->nativeScanCode(), key->nativeVirtualKey(),
                                 key->nativeModifiers()});
      }
      return Drop(event);
    }
    if (key->isAutoRepeat()) return Drop(event);
    if (held_.remove(code)) return Drop(event);
    if (!down_.contains(code)) return Drop(event);
    const Press press = down_.take(code);
    QObject* target = press.receiver ? press.receiver.data() : watched;
    QKeyEvent replay(QEvent::KeyPress, code, press.modifiers, press.scanCode, press.virtualKey, press.nativeModifiers,
                     press.text);
    replaying_ = true;
    QCoreApplication::sendEvent(target, &replay);
    replaying_ = false;
    return false;
  }

 private:
  struct Press {
    QPointer<QObject> receiver;
    Qt::KeyboardModifiers modifiers;
    QString text;
    quint32 scanCode = 0;
    quint32 virtualKey = 0;
    quint32 nativeModifiers = 0;
  };

  bool Guarded(QObject* watched, const QKeyEvent& key) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!prompt_ || !widget || (widget != prompt_ && !prompt_->isAncestorOf(widget))) return false;
    if (keys_ == Keys::All) return true;
    const int code = key.key();
    return code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Escape;
  }

  // The window system repeats a held key as a release and a press at one
  // moment; when it did not mark them as a repeat, the press follows the
  // release within a few milliseconds, faster than any hand.
  static bool RepeatAfterRelease(const QKeyEvent& press) {
    constexpr quint64 kRepeatPairMs = 5;
    const auto released = LastRelease().constFind(press.key());
    return press.timestamp() != 0 && released != LastRelease().constEnd() && press.timestamp() >= *released &&
           press.timestamp() - *released <= kRepeatPairMs;
  }

  static bool Drop(QEvent* event) {
    event->accept();
    return true;
  }

  QPointer<QWidget> prompt_;
  Keys keys_;
  QHash<int, Press> down_;  // went down inside the prompt; acts when it comes up
  QSet<int> held_;          // repeating: dropped until the key is let go
  bool replaying_ = false;
};

}  // namespace

QtUiService::QtUiService() {
  // Key releases are noted from the start: a key held since before the
  // first prompt is then known as held when that prompt comes up.
  if (qApp) qApp->installEventFilter(new ReleaseRecorder(qApp));
}

MsgResult QtUiService::MsgBox(const MessageRequest& request) {
  QMessageBox box(DialogParent());
  box.setIcon(ToQt(request.icon));
  box.setWindowTitle(TitleOrAppName(request.title));
  // Plain text: the program's messages may hold "<" and line breaks.
  box.setTextFormat(Qt::PlainText);
  box.setText(request.text);

  const QList<MsgResult> results = MsgButtonResults(request.buttons);
  for (MsgResult r : results) box.addButton(ToQt(r));
  box.setDefaultButton(ToQt(MsgDefaultResult(request.buttons, request.defaultButton)));
  const MsgResult dismissed = MsgDismissResult(request.buttons);
  box.setEscapeButton(ToQt(dismissed));

  {
    KeystrokeGuard keys(&box, KeystrokeGuard::Keys::All);
    box.exec();
  }
  QAbstractButton* clicked = box.clickedButton();
  if (!clicked) return dismissed;
  const QMessageBox::StandardButton chosen = box.standardButton(clicked);
  for (MsgResult r : results) {
    if (ToQt(r) == chosen) return r;
  }
  return dismissed;
}

std::optional<QString> QtUiService::InputBox(const InputRequest& request) {
  QInputDialog dialog(DialogParent());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(TitleOrAppName(request.title));
  dialog.setLabelText(request.prompt);
  dialog.setTextValue(request.defaultText);
  KeystrokeGuard keys(&dialog, KeystrokeGuard::Keys::Ending);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

int QtUiService::ShowModal(QObject* window) {
  if (auto* dialog = qobject_cast<QDialog*>(window)) return dialog->exec();
  auto* widget = qobject_cast<QWidget*>(window);
  if (!widget) return 0;

  QPointer<QWidget> guard(widget);
  QEventLoop loop;
  CloseWatcher watcher(widget, &loop);
  widget->setWindowModality(Qt::ApplicationModal);
  widget->show();
  if (widget->isVisible()) loop.exec(QEventLoop::DialogExec);
  if (guard) guard->removeEventFilter(&watcher);
  return 1;
}

std::optional<QString> QtUiService::FileDialog(const FileRequest& request) {
  QString start = request.directory;
  if (!request.fileName.isEmpty()) {
    start = start.isEmpty() ? request.fileName : QDir(start).filePath(request.fileName);
  }
  const QString path = request.save
                           ? QFileDialog::getSaveFileName(DialogParent(), request.title, start, request.filter)
                           : QFileDialog::getOpenFileName(DialogParent(), request.title, start, request.filter);
  if (path.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(path);
}

std::optional<QDate> QtUiService::PickDate(const DateRequest& request) {
  QDialog dialog(DialogParent());
  dialog.setWindowTitle(TitleOrAppName(request.title));
  auto* calendar = new QCalendarWidget(&dialog);
  calendar->setGridVisible(true);
  calendar->setSelectedDate(request.initial.isValid() ? request.initial : Today());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(calendar);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // A double click (or Enter) on a day picks it.
  QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
  KeystrokeGuard keys(&dialog, KeystrokeGuard::Keys::Ending);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return calendar->selectedDate();
}

void ApplyPrintRequest(QPrinter& printer, const PrintRequest& request) {
  if (!request.outputFile.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(request.outputFile);
  } else if (!request.printerName.isEmpty()) {
    printer.setPrinterName(request.printerName);
  }
  printer.setCopyCount(request.copies > 0 ? request.copies : 1);
}

bool QtUiService::ChoosePrinter(PrintRequest& request) {
  QPrinter printer(QPrinter::HighResolution);
  ApplyPrintRequest(printer, request);

  QPrintDialog dialog(&printer, DialogParent());
  dialog.setWindowTitle(TitleOrAppName(request.title));
  if (dialog.exec() != QDialog::Accepted) return false;

  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    request.outputFile = printer.outputFileName();
    request.printerName.clear();
  } else {
    request.outputFile.clear();
    const QString name = printer.printerName();
    request.printerName = name == QPrinterInfo::defaultPrinterName() ? QString() : name;
  }
  request.copies = printer.copyCount();
  return true;
}

std::optional<int> QtUiService::PickColor(const ColorRequest& request) {
  const QColor chosen = QColorDialog::getColor(Qt::white, DialogParent(), TitleOrAppName(request.title));
  if (!chosen.isValid()) return std::nullopt;
  return StoredColorNumber(chosen);
}

bool QtUiService::EditReminder(ReminderRequest& request) {
  QDialog dialog(DialogParent());
  dialog.setWindowTitle(TitleOrAppName(request.title));
  auto* form = new QFormLayout();
  auto* forWhom = new QLabel(request.forWhom, &dialog);
  forWhom->setTextFormat(Qt::PlainText);
  form->addRow(QStringLiteral("For:"), forWhom);
  if (!request.regarding.isEmpty()) {
    auto* regarding = new QLabel(request.regarding, &dialog);
    regarding->setTextFormat(Qt::PlainText);
    form->addRow(QStringLiteral("Regarding:"), regarding);
  }
  auto* subject = new QLineEdit(request.subject, &dialog);
  subject->setMinimumWidth(360);
  subject->setCursorPosition(0);
  form->addRow(QStringLiteral("Subject:"), subject);
  auto* text = new QPlainTextEdit(request.text, &dialog);
  text->setTabChangesFocus(true);
  text->setMinimumHeight(120);
  form->addRow(QStringLiteral("Text:"), text);
  const auto dateBox = [&](const QDate& date) {
    auto* box = new QDateEdit(date.isValid() ? date : Today(), &dialog);
    // The dates read as every other date of the program does.
    box->setDisplayFormat(QtDatePattern(State().PreferredDateFormat));
    box->setCalendarPopup(true);
    return box;
  };
  QDateEdit* start = dateBox(request.start);
  QDateEdit* due = dateBox(request.due);
  form->addRow(QStringLiteral("Start date:"), start);
  form->addRow(QStringLiteral("Due date:"), due);
  // A reminder falls due on or after the day it starts.
  due->setMinimumDate(start->date());
  QObject::connect(start, &QDateEdit::dateChanged, due, [due](const QDate& date) { due->setMinimumDate(date); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  // A reminder says what it is about.
  const auto allowOk = [ok, subject] { ok->setEnabled(!subject->text().trimmed().isEmpty()); };
  allowOk();
  QObject::connect(subject, &QLineEdit::textChanged, ok, allowOk);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // The subject is prefilled: the user writes the text.
  (request.subject.trimmed().isEmpty() ? static_cast<QWidget*>(subject) : text)->setFocus();
  if (dialog.exec() != QDialog::Accepted) return false;
  request.subject = subject->text().trimmed();
  request.text = text->toPlainText();
  request.start = start->date();
  request.due = due->date();
  return true;
}

void QtUiService::WaitCursor(bool on) {
  if (on) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

}  // namespace veltrane
