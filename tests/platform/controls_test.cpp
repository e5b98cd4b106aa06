// The small shared controls: a shape's colours, the width of an amount box,
// and the faces that show every script a name is written in.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>

#include "platform/ui/controls.h"
#include "support/qt_app.h"
#include "support/test_scope.h"

namespace veltrane {
namespace {

class Controls : public test::ScopedTest {
 protected:
  void SetUp() override { test::EnsureQtApp(); }
};

// Windows name their shapes (the main window after their places): a shape
// keeps its border and fill whatever its name.
TEST_F(Controls, AShapeShowsItsColoursWhateverItIsNamed) {
  QWidget window;
  window.resize(120, 60);
  auto* shape = new ShapeFrame(&window);
  shape->setObjectName("Shape5");
  shape->setGeometry(10, 10, 100, 40);
  shape->SetBackColor(QColor(0, 0, 255));
  shape->SetBorderColor(QColor(255, 0, 0));
  window.show();
  const QImage shown = window.grab().toImage();
  EXPECT_EQ(shown.pixelColor(60, 30), QColor(0, 0, 255));
  EXPECT_EQ(shown.pixelColor(10, 30), QColor(255, 0, 0));
  // The window around it keeps its own colour.
  EXPECT_NE(shown.pixelColor(5, 5), QColor(0, 0, 255));
}

// An amount box shows the longest value it holds whole: no digit scrolls out
// of view ("250,000.00" once showed as "50,000.00").
TEST_F(Controls, AnAmountBoxShowsItsLongestValueWhole) {
  for (int length : {5, 12, 20}) {
    QWidget window;
    QLineEdit box(&window);
    box.setMaxLength(length);
    ShowWholeAmounts(&box);
    box.resize(box.minimumWidth(), box.sizeHint().height());
    window.show();
    box.setText(QString(length, QLatin1Char('8')));
    // With the cursor at the end, the first digit is still in view.
    box.setCursorPosition(length);
    box.grab();  // the box scrolls its text as it paints
    EXPECT_EQ(box.cursorPositionAt(QPoint(4, box.height() / 2)), 0) << length;
  }
}

// Names in Chinese, Japanese and Korean (a supplier in Tokyo) show in a face
// that has their letters, not as empty boxes.
TEST_F(Controls, AnInstalledFaceShowsChineseJapaneseAndKoreanNames) {
  for (QFontDatabase::WritingSystem script :
       {QFontDatabase::SimplifiedChinese, QFontDatabase::Japanese, QFontDatabase::Korean}) {
    EXPECT_FALSE(QFontDatabase::families(script).isEmpty()) << int(script);
  }
}

}  // namespace
}  // namespace veltrane
