// The program's prompts answer only keystrokes made while they are up: a key
// held down from before a box was shown (the Return that answered the box
// before, still down and repeating) must not answer the box before it is read.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <vector>

#include "common/ui/qt_ui_service.h"
#include "support/qt_app.h"
#include "support/test_scope.h"

using namespace veltrane;

namespace {

// One key event as the window system delivers it: press or release, the key,
// whether it is marked as an automatic repeat, and its time in milliseconds.
struct Key {
  QEvent::Type type;
  int key;
  bool repeat;
  quint64 time;
};

Key Down(int key, quint64 time, bool repeat = false) { return {QEvent::KeyPress, key, repeat, time}; }
Key Up(int key, quint64 time, bool repeat = false) { return {QEvent::KeyRelease, key, repeat, time}; }

QString KeyText(int key) {
  switch (key) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    default: return key >= Qt::Key_0 && key <= Qt::Key_Z ? QString(QChar(key)).toLower() : QString();
  }
}

// The window system's clock: each case starts on a moment of its own, far
// from the keys of the cases before.
quint64 timeBase = 0;
void NewMoment() { timeBase += 100000; }

// Sends the keys to the prompt on top, where the keyboard's events go.
void Press(const std::vector<Key>& keys) {
  for (const Key& k : keys) {
    QWidget* prompt = QApplication::activeModalWidget();
    ASSERT_NE(prompt, nullptr) << "no prompt is up";
    QWidget* target = prompt->focusWidget() ? prompt->focusWidget() : prompt;
    QKeyEvent event(k.type, k.key, Qt::NoModifier, KeyText(k.key), k.repeat);
    event.setTimestamp(timeBase + k.time);
    QCoreApplication::sendEvent(target, &event);
  }
}

// Shows the message box, sends it the keys and looks whether it is still up;
// a box still up is then closed with its escape button by a click.
struct Outcome {
  bool stillUp = false;
  MsgResult result = MsgResult::OK;
};

Outcome ShowBox(MsgButtons buttons, const std::vector<Key>& keys) {
  QtUiService ui;
  Outcome outcome;
  QTimer::singleShot(0, [&] {
    QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    Press(keys);
    QCoreApplication::processEvents();
    outcome.stillUp = box && box->isVisible();
    if (outcome.stillUp) box->escapeButton()->click();
  });
  MessageRequest request;
  request.text = QStringLiteral("Could not retrieve data from database.");
  request.title = QStringLiteral("Retrieval Error");
  request.icon = MsgIcon::Critical;
  request.buttons = buttons;
  outcome.result = ui.MsgBox(request);
  return outcome;
}

TEST(PromptKeys, AMessageBoxTakesOnlyKeystrokesMadeWhileItIsUp) {
  test::EnsureQtApp();
  test::TestScope scope;
  const int ret = Qt::Key_Return, esc = Qt::Key_Escape;
  struct Case {
    const char* name;
    MsgButtons buttons;
    std::vector<Key> keys;
    std::optional<MsgResult> answer;  // nullopt: the box stays up
  };
  const Case cases[] = {
      {"a Return held from before the box, repeating",
       MsgButtons::OK,
       {Down(ret, 100, true), Up(ret, 133, true), Down(ret, 133, true)},
       std::nullopt},
      {"the release of the Return that answered the box before", MsgButtons::OK, {Up(ret, 100)}, std::nullopt},
      {"repeats the window system did not mark: a release and a press at one moment",
       MsgButtons::OK,
       {Up(ret, 100), Down(ret, 100), Up(ret, 133), Down(ret, 134), Up(ret, 166), Down(ret, 166)},
       std::nullopt},
      {"presses without releases of a held key, then the key let go",
       MsgButtons::OK,
       {Down(ret, 100), Down(ret, 133), Down(ret, 166), Up(ret, 180)},
       std::nullopt},
      {"a held Escape on a question", MsgButtons::YesNo, {Down(esc, 100, true), Down(esc, 133, true)}, std::nullopt},
      {"a Return pressed and let go in the box", MsgButtons::OK, {Down(ret, 100), Up(ret, 190)}, MsgResult::OK},
      {"a Return pressed in the box, held and let go there",
       MsgButtons::OK,
       {Down(ret, 100), Up(ret, 600, true), Down(ret, 600, true), Up(ret, 640, true), Down(ret, 640, true),
        Up(ret, 700)},
       MsgResult::OK},
      {"a held Return let go, then pressed again in the box",
       MsgButtons::OK,
       {Down(ret, 100, true), Up(ret, 120), Down(ret, 400), Up(ret, 470)},
       MsgResult::OK},
      {"an Escape pressed and let go on a question", MsgButtons::YesNo, {Down(esc, 100), Up(esc, 170)}, MsgResult::No},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewMoment();
    const Outcome outcome = ShowBox(c.buttons, c.keys);
    EXPECT_EQ(outcome.stillUp, !c.answer.has_value());
    if (c.answer) { EXPECT_EQ(outcome.result, *c.answer); }
  }
}

// The Return that answers a box and is still held: its repeats come to the
// next box, the first of them as a press right after the release that the
// box before took as its answer.
TEST(PromptKeys, TheRepeatsOfTheReturnThatAnsweredABoxDoNotAnswerTheNext) {
  test::EnsureQtApp();
  test::TestScope scope;
  const int ret = Qt::Key_Return;
  NewMoment();
  const Outcome first = ShowBox(MsgButtons::OK, {Down(ret, 100), Up(ret, 700)});
  EXPECT_FALSE(first.stillUp);
  const Outcome next =
      ShowBox(MsgButtons::OK, {Down(ret, 701), Up(ret, 740, true), Down(ret, 740, true), Up(ret, 760)});
  EXPECT_TRUE(next.stillUp);
}

// An input box types every key as usual; only the keys that end it wait for
// a whole keystroke.
TEST(PromptKeys, AnInputBoxIsNotEndedByAHeldReturnAndTypesAsUsual) {
  test::EnsureQtApp();
  test::TestScope scope;
  QtUiService ui;
  const int ret = Qt::Key_Return;
  bool upAfterHeldReturn = false;
  QTimer::singleShot(0, [&] {
    QPointer<QWidget> dialog = QApplication::activeModalWidget();
    ASSERT_TRUE(dialog);
    auto* line = dialog->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->clear();
    NewMoment();
    Press({Down(ret, 100, true), Up(ret, 133, true), Down(ret, 133, true), Up(ret, 150)});
    QCoreApplication::processEvents();
    upAfterHeldReturn = dialog && dialog->isVisible();
    // Repeats of a typed key still type.
    Press({Down(Qt::Key_4, 300), Down(Qt::Key_4, 340, true), Up(Qt::Key_4, 360), Down(Qt::Key_2, 400),
           Up(Qt::Key_2, 450), Down(ret, 500), Up(ret, 560)});
  });
  const std::optional<QString> typed = ui.InputBox({QStringLiteral("Quantity"), QStringLiteral("Receive"), "1"});
  EXPECT_TRUE(upAfterHeldReturn);
  EXPECT_EQ(typed, QString("442"));
}

}  // namespace
