#pragma once
// One clean process for every test. TestScope puts back, on entry and on
// exit, everything a test may change that outlives it: the process state,
// the pinned clock, injected faults, the database wait budget and kept
// connections, and every hook the program offers tests (the end of the
// program, the host's stand-ins and secrets, the preferences file, the
// instance lock, start-up and print windows, screen size and DPI). It
// installs a ScriptedUi for its lifetime, so an unexpected prompt fails, and
// an EndProgram that the test did not expect (with a handler of its own)
// fails it too instead of ending the test program.
//
//   class MyTest : public ScopedTest { ... };   // ui->ExpectOk(...)
//   TEST(Plain, Case) { TestScope scope; scope.ui->ExpectOk(); ... }
//
// A test that sets a new hook adds its reset to ResetTestState.

#include <gtest/gtest.h>

#include "support/qstring_print.h"
#include "support/scripted_ui.h"

namespace veltrane::test {

// Returns every process-wide setting and hook to the program's default and
// lets the databases go. The UI service is left alone (TestScope owns it).
void ResetTestState();

class TestScope {
 public:
  TestScope();
  ~TestScope();
  TestScope(const TestScope&) = delete;
  TestScope& operator=(const TestScope&) = delete;

  ScriptedUiScope ui;
};

// Base of the test fixtures: a TestScope for each test, its script as `ui`.
// TearDown resets before the fixture's own members (its temporary folder)
// go; a fixture that overrides it calls ScopedTest::TearDown() last.
class ScopedTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetTestState(); }

  TestScope scope;
  ScriptedUiScope& ui = scope.ui;
};

}  // namespace veltrane::test
