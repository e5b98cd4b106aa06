// The main window fitted to its size: the layout applied to the controls,
// the sizing bar's drag, reset and stored fraction, and the pictures and
// tooltips of its commands.

#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QWheelEvent>
#include <memory>

#include "common/process_state.h"
#include "common/twips.h"
#include "host/registry.h"
#include "mainwindow/main_layout.h"
#include "mainwindow/ui/frm_main.h"
#include "support/qt_app.h"
#include "support/test_scope.h"

namespace veltrane {
namespace {

// Builds the bare window without a data folder. ShowAt applies a size, DragTo plays a whole drag
// through the three mouse handlers, and Stored and Store reach the bar's saved fraction behind the
// window's back, so a test can compare what is on screen with what was kept.
class MainWindowLayoutTest : public test::ScopedTest {
 protected:
  void SetUp() override {
    test::EnsureQtApp();
    main = std::make_unique<frmMain>();
  }
  void TearDown() override {
    main.reset();
    ScopedTest::TearDown();
  }

  // Form_Resize is called outright because Qt sends no resize event when the size stays the same,
  // and the platform may deliver one late. On return the layout has been applied to the current
  // size.
  void ShowAt(int widthPx, int heightPx) {
    main->resize(widthPx, heightPx);
    main->show();
    main->Form_Resize();
  }
  // Read from the control, so it is a whole number of pixels turned into twips and can differ
  // slightly from the layout's H - 2900.
  int Pane() const { return PxToTwips(main->Picture2->height()); }
  // The missing flag is cleared first, or a miss from an earlier read would still count. No result
  // means that nothing is stored, which differs from a stored empty text.
  static std::optional<QString> Stored() {
    State().RegistryValueMissing = false;
    ReadRegistrySetting(kPreferencesSubKey, "Pr_VertBar");
    if (State().RegistryValueMissing.On()) return std::nullopt;
    return State().RegistryValue;
  }
  // The save takes its key, name and text from State instead of from arguments, so all three are
  // set before the call.
  static void Store(const QString& text) {
    State().RegistryKeyName = kPreferencesKeyName;
    State().RegistryValueName = "Pr_VertBar";
    State().RegistryValueData = text;
    SaveRegistrySetting();
  }
  // The move handler takes a distance from the bar's own top, not a place in the pane: from 3180
  // to 100 it is given -3080. The drag limits still apply, so the bar may stop short of the asked
  // top.
  void DragTo(int top) {
    main->picSizer_MouseDown(Qt::LeftButton);
    main->picSizer_MouseMove(Qt::LeftButton, top - main->SizerTop());
    main->picSizer_MouseUp();
  }

  std::unique_ptr<frmMain> main;
};

// Left, top, width and height are converted one by one, so rounding matches controls whose sizes
// are converted on their own, not derived from a rounded right edge. At 15 twips a pixel, a left
// of 120 gives 8 and a height of 480 gives 32.
QRect Px(int left, int top, int width, int height) {
  return {TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height)};
}

TEST_F(MainWindowLayoutTest, AResizePutsTheControlsWhereTheLayoutSays) {
  ShowAt(925, 624);  // 13875 x 9360 twips inside the frame
  // The layout's offsets count from the outer window, so W and H include the frame.
  const int W = PxToTwips(main->frameGeometry().width());
  const int H = PxToTwips(main->frameGeometry().height());
  // What the frame adds in height, less what it adds in width, leaves the title bar. With 60 twips
  // on every side and a 330 bar that is 450 - 120 = 330; a platform without decorations gives 0.
  const int T = (H - PxToTwips(main->height())) - (W - PxToTwips(main->width()));
  EXPECT_EQ(main->Command43->geometry(), Px(W - 780, H - 695 - T, 580, 480));
  EXPECT_EQ(main->Command31->geometry(), Px(W - 6060, H - 695 - T, 580, 480));
  EXPECT_EQ(main->Command2->geometry(), Px(120, H - 695 - T, 580, 480));
  EXPECT_EQ(main->cboReqStatus->geometry(), Px(W - 3890, 100, 3240, 330));
  EXPECT_EQ(main->Label46->geometry(), Px(W - 5385, 540, 1395, 225));
  EXPECT_EQ(main->Picture5->geometry(), Px(60, 1080, W - 210, H - 2300));
  EXPECT_EQ(main->Picture2->geometry(), Px(3840, 480, W - 4250, H - 2900));
  // The geometry checked above is relative to the parent, so it is right only while this pane lies
  // inside the body pane.
  EXPECT_EQ(main->Picture2->parentWidget(), main->Picture5);
  EXPECT_EQ(main->MF1->geometry(), Px(30, 30, 3440, H - 3410));
  EXPECT_EQ(main->VScroll1->x(), TwipsToPx(W - 4250 - 315));
  // The header is W - 4250 twips wide, 9625 here without a frame. That is not above 16200, so the
  // narrow arrangement applies.
  EXPECT_EQ(main->Picture18->pos(), QPoint(TwipsToPx(100), TwipsToPx(3300)));
  // The array counts from 0 and the layout's names from 1, so index 9 is the layout's txtBillTo10.
  EXPECT_EQ(main->txtBillTo[9]->pos(), QPoint(TwipsToPx(340), TwipsToPx(5555)));
  EXPECT_FALSE(main->Picture6->isHidden());
  EXPECT_EQ(main->Picture6->x(), TwipsToPx(W - 6740));

  // Wider than 4250 + 16200 twips: the wide header.
  ShowAt(1400, 800);
  // 1400 pixels are 21000 twips, which leaves the header at least 16750 and so past the 16200
  // limit.
  const int wide = PxToTwips(main->frameGeometry().width());
  EXPECT_EQ(main->Picture18->pos(), QPoint(TwipsToPx(7000), TwipsToPx(570)));
  EXPECT_EQ(main->Shape4->pos(), QPoint(TwipsToPx(10390), TwipsToPx(3380)));
  EXPECT_EQ(main->txtShipTo[0]->pos(), QPoint(TwipsToPx(11740), TwipsToPx(845)));
  // The control starts one pixel above the computed line, hence the subtraction after the
  // conversion.
  EXPECT_EQ(main->Line3->y(), TwipsToPx(4040) - 1);
  EXPECT_EQ(main->Command43->x(), TwipsToPx(wide - 780));
}

TEST_F(MainWindowLayoutTest, TheItemColumnTakesTheRestOfTheLinePane) {
  // The other columns get 5000 twips in all, yet the expected width below takes off 4620. The
  // result therefore does not depend on the widths given here.
  main->grdLineItems->SetCols(6);
  for (int c : {0, 2, 3, 4, 5}) main->grdLineItems->SetColWidth(c, 1000);
  // The widths rise and then fall, so the column has to shrink as well as grow. Without a frame it
  // goes from 5005 twips to 7630 and then to 3130.
  for (int width : {925, 1100, 800}) {
    SCOPED_TRACE(width);
    ShowAt(width, 624);
    const int W = PxToTwips(main->frameGeometry().width());
    EXPECT_EQ(TwipsToPx(main->grdLineItems->ColWidth(1)), TwipsToPx(W - 4250 - 4620));
  }
}

TEST_F(MainWindowLayoutTest, ATooSmallWindowKeepsTheSizesItCannotGiveButMovesTheRest) {
  ShowAt(925, 624);
  // These sizes are taken before the shrink, since a size that would turn negative must stay as it
  // was.
  const QSize pane = main->Picture2->size();
  const int bodyHeight = main->Picture5->height();
  main->resize(120, 90);
  main->Form_Resize();
  const int W = PxToTwips(main->frameGeometry().width());
  const int H = PxToTwips(main->frameGeometry().height());
  // The checks below hold only if the window really became this small, so a platform with a larger
  // minimum stops the test here instead of failing each of them.
  ASSERT_LT(W, 4250) << "the platform kept the window larger than asked";
  ASSERT_LT(H, 2300);
  EXPECT_EQ(main->Picture2->size(), pane);
  EXPECT_EQ(main->Picture5->height(), bodyHeight);  // H - 2300 < 0
  // Width and height are judged apart. At 1800 by 1350 twips the height would be -950 and is
  // refused, while the width of 1590 is still applied.
  EXPECT_EQ(main->Picture5->width(), TwipsToPx(W - 210));
  // Positions still follow the window, below zero too.
  EXPECT_EQ(main->cboReqStatus->x(), TwipsToPx(W - 3890));
  const int T = (H - PxToTwips(main->height())) - (W - PxToTwips(main->width()));
  EXPECT_EQ(main->Command2->y(), TwipsToPx(H - 695 - T));
}

// What is kept is the bar's share of the pane, not its twips, so the same stored text has to give
// a different top at each window size used here.
TEST_F(MainWindowLayoutTest, TheBarsFractionSurvivesAResizeAndARestart) {
  ShowAt(925, 624);
  DragTo(Pane() / 2);
  const std::optional<QString> stored = Stored();
  ASSERT_TRUE(stored.has_value());
  // Later checks use the fraction as stored, not an exact half, because pixel and twip rounding
  // can move it slightly.
  const double fraction = ReadSizerFraction(*stored);
  EXPECT_NEAR(fraction, 0.5, 0.005);

  // A taller window keeps the bar at half the taller pane.
  ShowAt(925, 900);
  // The top is rounded to whole twips, hence the tolerance of 1. A frameless window 900 pixels
  // high has a pane of about 10600 twips, which puts the bar near 5300.
  EXPECT_NEAR(main->SizerTop(), fraction * Pane(), 1);
  EXPECT_EQ(main->picSizer->y(), TwipsToPx(main->SizerTop()));
  EXPECT_EQ(main->picBotFrame->y(), TwipsToPx(main->SizerTop() + 40));

  // A new window (the next start) reads the same fraction.
  main = std::make_unique<frmMain>();
  // The size differs from both earlier ones, so a top carried over in twips would not pass.
  ShowAt(1000, 700);
  EXPECT_NEAR(main->SizerTop(), fraction * Pane(), 1);
}

TEST_F(MainWindowLayoutTest, NothingStoredPutsTheBarAtItsDefaultTop) {
  ShowAt(925, 624);
  // The window's first placement stored a fraction; without one the bar
  // goes to 3180 twips.
  QFile::remove(RegistryFile());
  main->Form_Resize();
  EXPECT_EQ(main->SizerTop(), 3180);
}

TEST_F(MainWindowLayoutTest, OnlyTheLeftButtonAloneDragsTheBar) {
  ShowAt(925, 624);
  main->PlaceSizingBar(3000);
  struct Case {
    const char* name;
    Qt::MouseButtons buttons;
    int want;
  };
  // The drag works only when the left button is the sole one held: adding the right button refuses
  // the move as surely as the right button alone.
  const Case cases[] = {
      {"right", Qt::RightButton, 3000},
      {"left and right", Qt::LeftButton | Qt::RightButton, 3000},
      {"left", Qt::LeftButton, 3400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from 3000, so the accepted move ends at 3000 + 400 whatever ran
    // before it.
    main->PlaceSizingBar(3000);
    main->picSizer_MouseDown(c.buttons);
    // The press starts the drag and changes the cursor in all three cases; it is the move that
    // looks at the buttons.
    EXPECT_TRUE(main->SizerDragging);
    EXPECT_EQ(main->picSizer->cursor().shape(), Qt::BitmapCursor);  // the grab picture
    main->picSizer_MouseMove(c.buttons, 400);
    EXPECT_EQ(main->SizerTop(), c.want);
    main->picSizer_MouseUp();
    EXPECT_FALSE(main->SizerDragging);
    EXPECT_EQ(main->picSizer->cursor().shape(), Qt::SizeVerCursor);
  }
  // A move without a press does nothing.
  main->picSizer_MouseMove(Qt::LeftButton, 400);
  // The last release ended the drag, so the bar stays at 3400 instead of going on to 3800.
  EXPECT_EQ(main->SizerTop(), 3400);
}

TEST_F(MainWindowLayoutTest, ADragStaysWithinTheLimitsAndStoresEveryStep) {
  ShowAt(925, 624);
  const int pane = Pane();
  // A top of 100 lies above the highest place allowed, so the bar stops at 700, and the fraction
  // stored is that of the stopped bar, not of the pointer.
  DragTo(100);
  EXPECT_EQ(main->SizerTop(), 700);
  EXPECT_EQ(Stored(), SizerFractionText(700, pane));
  // The lower end leaves 200 twips of the pane: in a pane of 6430 the bar would stop at 6230.
  DragTo(pane);
  EXPECT_EQ(main->SizerTop(), pane - 200);
  EXPECT_EQ(Stored(), SizerFractionText(pane - 200, pane));
}

TEST_F(MainWindowLayoutTest, ResetPutsTheBarBackAtItsDefaultTop) {
  ShowAt(925, 624);
  // The bar is first moved off its default, or the reset would have nothing to show.
  DragTo(1500);
  main->menResetSizer->trigger();
  EXPECT_EQ(main->SizerTop(), 3180);
  // The reset also stores its result, as a share of the present pane: 3180 in a pane of 6430 would
  // be kept as 0.4945568.
  EXPECT_EQ(Stored(), SizerFractionText(3180, Pane()));
}

TEST_F(MainWindowLayoutTest, APaneWithoutHeightStoresNoFraction) {
  ShowAt(925, 624);
  // Written after ShowAt, whose own placement stores a fraction and would overwrite this one.
  Store("0.3");
  // The pane is flattened directly, without Form_Resize, which would give it its height back.
  main->Picture2->resize(main->Picture2->width(), 0);
  // The bar still moves, and to 500, because the lower limit of 700 belongs to dragging and not to
  // this call. With no height to divide by, the earlier text stays stored.
  main->PlaceSizingBar(500);
  EXPECT_EQ(main->SizerTop(), 500);
  EXPECT_EQ(Stored(), QString("0.3"));
}

TEST_F(MainWindowLayoutTest, TheHeaderScrollsWithinTheBarsRange) {
  ShowAt(925, 624);
  main->PlaceSizingBar(1000);  // max 8000 - 1040 - 1300 = 5660 twips
  EXPECT_EQ(main->VScroll1->maximum(), TwipsToPx(5660));
  // Scrolling to the very end first means that the smaller range below has to pull the position
  // back.
  main->VScroll1->setValue(main->VScroll1->maximum());
  EXPECT_EQ(main->picHeader->y(), -main->VScroll1->value());
  // A lower bar lowers the range; the header follows the position down.
  main->PlaceSizingBar(5000);
  // 8000 - 5040 - 1300 = 1660. Qt cuts a scroll bar's value to a reduced maximum, and the header
  // must move with it or it would stay scrolled too far.
  EXPECT_EQ(main->VScroll1->maximum(), TwipsToPx(1660));
  EXPECT_EQ(main->VScroll1->value(), TwipsToPx(1660));
  EXPECT_EQ(main->picHeader->y(), -TwipsToPx(1660));
  main->PlaceSizingBar(6700);
  // Here the sum is 8000 - 6740 - 1300 = -40, which is taken as 0: there is nothing to scroll and
  // the header returns to its top.
  EXPECT_EQ(main->VScroll1->maximum(), 0);
  EXPECT_EQ(main->picHeader->y(), 0);
}

TEST_F(MainWindowLayoutTest, TheWheelOverTheHeaderScrollsIt) {
  ShowAt(925, 624);
  main->PlaceSizingBar(1000);
  const auto wheel = [this](int notches) {
    // Over a text of the header, as the pointer mostly is.
    QWidget* over = main->txtSupp[3];
    const QPointF at(2, 2);
    // Qt counts 120 units to one notch of a wheel. A negative count turns it towards the user,
    // which scrolls down and raises the bar's value.
    QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Delivered as the window system's is, travelling up from the text to
    // the first control that takes it.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Delivery is immediate, so the scroll bar can be read as soon as the lambda returns, and the
    // event on the stack is finished with by then.
    QApplication::instance()->notify(over, &event);
  };
  wheel(-1);
  const int down = main->VScroll1->value();
  EXPECT_GT(down, 0);
  EXPECT_EQ(main->picHeader->y(), -down);
  // Forty notches have to outrun the range of 5660 twips, about 377 pixels, so this relies on a
  // notch moving some 10 pixels or more. The surplus shows that the value stops at its end.
  for (int i = 0; i < 40; ++i) wheel(-1);
  EXPECT_EQ(main->VScroll1->value(), main->VScroll1->maximum());
  for (int i = 0; i < 40; ++i) wheel(1);
  EXPECT_EQ(main->VScroll1->value(), 0);
  EXPECT_EQ(main->picHeader->y(), 0);
}

TEST_F(MainWindowLayoutTest, CommandsArePicturesWithTheirTooltips) {
  struct Case {
    // A pointer to member names the button without a window, so the table can be constant and a
    // row can be recognised by comparing pointers.
    QPushButton* frmMain::*button;
    const char* tip;
  };
  const Case cases[] = {
      {&frmMain::Command2, "Click here to EXIT the Veltrane."},
      {&frmMain::cmdAdd, "Click to ADD a new item."},
      {&frmMain::cmdEdit, "Click to EDIT the selected item."},
      {&frmMain::Command3, "Click to COPY the selected item."},
      {&frmMain::cmdDelete, "Click to DELETE the selected item."},
      {&frmMain::cmdApprove, "Click to approve item."},
      {&frmMain::cmdSubmit, "Click to submit requisition."},
      {&frmMain::cmdMerge, "Click to Merge/Split item."},
      {&frmMain::cmdReceive, "Click to receive items."},
      {&frmMain::Command21, "Click for the Administrator's menu."},
      {&frmMain::Command31, "Refresh item listing."},
      {&frmMain::Command46, "Click to view calendar."},
      {&frmMain::Command5, "Click to view associated attachments."},
      {&frmMain::Command44, "Reporting menu."},
      {&frmMain::Command6, "Click to E-MAIL selected item."},
      {&frmMain::Command20, "Click to PRINT selected item."},
      {&frmMain::Command52, "Click to BULK PRINT entries."},
      {&frmMain::Command19, "Click to perform a detailed SEARCH."},
      {&frmMain::Command43, "Click for additional help."},
      {&frmMain::Command32, "Show all companies."},
      {&frmMain::Command4, "Show all companies."},
      {&frmMain::Command53, "Display equipment listing in hierarchy format."},
      {&frmMain::Command54, "Display equipment listing in list format."},
      {&frmMain::Command55, "Expand all nodes."},
      {&frmMain::Command56, "Collapse all nodes."},
      {&frmMain::Command57, "Print hierarchy."},
      {&frmMain::Command58, "Copy hierarchy to clipboard."},
      {&frmMain::Command1, "Click to view details about the displayed item."},
      {&frmMain::Command51, "Create a reminder."},
  };
  // Zero is the key of a null icon, which the loop rules out before comparing, so the first button
  // has no neighbour to clash with.
  qint64 previous = 0;
  for (const Case& c : cases) {
    QPushButton* b = (*main).*c.button;
    SCOPED_TRACE(c.tip);
    EXPECT_EQ(b->toolTip(), c.tip);
    EXPECT_TRUE(b->text().isEmpty());
    ASSERT_FALSE(b->icon().isNull());
    // An icon that is not null can still yield no picture, for instance when its file cannot be
    // read, so the pixmap is checked as well.
    EXPECT_FALSE(b->icon().pixmap(16, 16).isNull());
    // Neighbours never share a picture by mistake (the show-all pair does).
    if (c.button != &frmMain::Command4) EXPECT_NE(b->icon().cacheKey(), previous);
    previous = b->icon().cacheKey();
  }
  // Equal keys mean that both buttons hold copies of one QIcon; the same picture loaded twice
  // would get two keys.
  EXPECT_EQ(main->Command5->icon().cacheKey(), main->Command45->icon().cacheKey());
  EXPECT_EQ(main->cboSortType->toolTip(), "Group type.");
}

TEST_F(MainWindowLayoutTest, CaptionsReadInFullInTheirPlaces) {
  ShowAt(800, 600);
  EXPECT_EQ(main->Label45->text(), "Item Status:");
  EXPECT_EQ(main->Label46->text(), "Approval Status:");
  EXPECT_EQ(main->Label1->text(), "ITEM LISTING");
  EXPECT_EQ(main->Label2->text(), "ITEM DETAILS");
  EXPECT_EQ(main->cmdFilter->text(), "FILTER: OFF");
  EXPECT_EQ(main->Label3->text(), "ACTIVE LOCALE");
  for (QLabel* l : {main->Label45, main->Label46, main->Label1, main->Label3, main->Label4}) {
    // Each text is measured in its label's own font, so a wider substitute font on some platform
    // fails here instead of being cut off on screen.
    EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
  }
  EXPECT_LE(QFontMetrics(main->cmdFilter->font()).horizontalAdvance("FILTER: OFF"), main->cmdFilter->width());
  // The filter boxes keep their design width at the smallest screen.
  EXPECT_EQ(main->cboReqStatus->width(), TwipsToPx(3240));
  EXPECT_EQ(main->Label45->font().pointSizeF(), main->Label46->font().pointSizeF());
}

// The active locale's white caption stands on the indicator's fill, black
// for the first locale and blue for the second, never on the window's grey.
TEST_F(MainWindowLayoutTest, TheActiveLocaleCaptionStandsOnItsDarkFill) {
  ShowAt(925, 624);
  main->ShowLocaleLabels();
  main->Label4->setText("MAIN PLANT");
  for (const QColor& fill : {QColor(0, 0, 0), QColor(0, 0, 255)}) {
    main->Shape5->SetBackColor(fill);
    // The whole window is drawn into one image, so the colour found is what lies on top at that
    // place, whichever control painted it.
    const QImage shown = main->grab().toImage();
    // Just past the end of each caption's line, clear of its letters.
    for (const QLabel* caption : {main->Label3, main->Label4}) {
      // A label's geometry is relative to its parent, so the parent's origin in the window is
      // added to get a place in the grabbed image.
      const QRect at = caption->geometry().translated(caption->parentWidget()->mapTo(main.get(), QPoint(0, 0)));
      // QRect's right() is the last pixel inside, left + width - 1, so adding 2 skips one pixel
      // beyond the label and samples the next.
      const QColor behind = shown.pixelColor(at.right() + 2, at.center().y());
      EXPECT_EQ(behind, fill) << caption->objectName().toStdString();
      EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
  }
}

}  // namespace
}  // namespace veltrane
