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
#include <QInputDialog>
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

}  // namespace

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

  box.exec();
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
