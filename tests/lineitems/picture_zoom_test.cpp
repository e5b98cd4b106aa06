/*
 * Checks that releasing the left button on the line window's part picture opens the zoom window
 * with the picture at its own size.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "line_fixture.h"
#include "printing/ui/frm_big_logo.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

TEST_F(LineItemTest, AClickOnThePartPictureZoomsItAtItsNaturalSize) {
  auto w = Open(0);
  const QPixmap shown = w->Image3->pixmap();
  ASSERT_FALSE(shown.isNull());  // the placeholder picture
  // Scripted before the event, because the checks run while the zoom is open.
  ui->ExpectModalOf<frmBigLogo>([&](frmBigLogo& zoom) {
    EXPECT_EQ(zoom.windowTitle(), "Image Zoom");
    EXPECT_EQ(zoom.Image1->pixmap().size(), shown.size());
    EXPECT_TRUE(zoom.menNormal->isChecked());
    return 0;
  });
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(w->Image3, &release);
  // Without this the test would also pass if no zoom had opened.
  EXPECT_EQ(ui->Unused(), QStringList());
}

}  // namespace
