#include <gtest/gtest.h>

#include "host/end_program.h"
#include "mainwindow/ui/frm_main.h"
#include "support/qt_app.h"
#include "support/test_scope.h"

using namespace veltrane;

TEST(frmMainClose, ClosingTheWindowEndsTheProcess) {
  test::EnsureQtApp();
  // The window stores its sizing bar as it is sized: in the test's own
  // preferences.
  test::TestScope scope;
  int ended = 0;
  SetEndProgramHandler([&] { ++ended; });
  {
    frmMain w;
    w.show();
    w.close();
  }
  SetEndProgramHandler(nullptr);
  EXPECT_EQ(ended, 1);
}
