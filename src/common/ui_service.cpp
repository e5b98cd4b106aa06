#include "common/ui_service.h"

#include "common/process_state.h"

#include <cstdio>
#include <cstdlib>

namespace veltrane {
namespace {
std::unique_ptr<UiService>& Installed() {
  static std::unique_ptr<UiService> service;
  return service;
}
}  // namespace

UiService& Ui() {
  if (!Installed()) {
    std::fprintf(stderr, "veltrane: a prompt was shown before a UI service was installed\n");
    std::abort();
  }
  return *Installed();
}

bool HasUi() { return Installed() != nullptr; }

void SetUi(std::unique_ptr<UiService> service) { Installed() = std::move(service); }
std::unique_ptr<UiService> TakeUi() { return std::move(Installed()); }

MsgResult MsgBox(const QString& text, MsgIcon icon, const QString& title, MsgButtons buttons, int defaultButton) {
  return Ui().MsgBox(MessageRequest{text, title, icon, buttons, defaultButton});
}

void ConfirmSuccess(const QString& text) {
  if (!State().BypassConfirmations.On()) MsgBox(text, MsgIcon::Information, QStringLiteral("Success"));
}

}  // namespace veltrane
