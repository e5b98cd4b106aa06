#pragma once
// The UI service of the running program: every prompt is a real Qt dialog,
// parented to the active window.

#include "common/ui_service.h"

class QPrinter;

namespace veltrane {

// Points a printer at the chosen target: a PDF file, a named printer, or the
// default printer, with the copy count.
void ApplyPrintRequest(QPrinter& printer, const PrintRequest& request);

class QtUiService : public UiService {
 public:
  QtUiService();
  MsgResult MsgBox(const MessageRequest& request) override;
  std::optional<QString> InputBox(const InputRequest& request) override;
  // A QDialog runs through exec() and returns its result code. Any other
  // widget is shown application-modal and waited for until it is hidden or
  // destroyed; that returns 1 (it has no result code of its own). Anything
  // that is not a widget cannot be shown and returns 0.
  int ShowModal(QObject* window) override;
  std::optional<QString> FileDialog(const FileRequest& request) override;
  std::optional<QDate> PickDate(const DateRequest& request) override;
  bool ChoosePrinter(PrintRequest& request) override;
  bool EditReminder(ReminderRequest& request) override;
  std::optional<int> PickColor(const ColorRequest& request) override;
  void WaitCursor(bool on) override;
};

}  // namespace veltrane
