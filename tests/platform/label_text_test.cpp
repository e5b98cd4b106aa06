// Labels show stored text as typed; the few design captions written as
// markup keep their formatting.

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/controls.h"
#include "support/qt_app.h"

namespace veltrane::test {
namespace {

TEST(LabelText, StoredTextShowsAsTypedWhileMarkupCaptionsKeepTheirFormat) {
  EnsureQtApp();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* caption = new QLabel(QStringLiteral("<b>Supplier:</b>"), &window);
  auto* filledEarly = new QLabel(&window);
  layout->addWidget(caption);
  layout->addWidget(filledEarly);
  KeepMarkupCaptions(&window);

  // A value put in before the window is shown, and one after.
  filledEarly->setText(QStringLiteral("<B>ACME</B>"));
  window.show();
  auto* filledLate = new QLabel(&window);
  layout->addWidget(filledLate);
  filledLate->show();
  filledLate->setText(QStringLiteral("<font size=7>O'NEIL & SONS</font>"));

  EXPECT_TRUE(DrawsMarkup(*caption));
  EXPECT_FALSE(DrawsMarkup(*filledEarly));
  EXPECT_FALSE(DrawsMarkup(*filledLate));
}

}  // namespace
}  // namespace veltrane::test
