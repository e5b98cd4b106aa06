// The main window's geometry as numbers: the resize routine's rectangles for
// a window size, the sizing bar's placement, drag and stored fraction.

#include <gtest/gtest.h>

#include <QLocale>

#include "mainwindow/main_layout.h"
#include "support/qstring_print.h"

using namespace veltrane;

namespace {

// A window of the given outer size with a 4-pixel frame (60 twips) on every
// side and a 330-twip title bar, so that T = 330.
MainLayout Framed(int W, int H, double density = 15) {
  MainLayoutInput in;
  in.outerWidth = W;
  in.outerHeight = H;
  in.clientWidth = W - 120;
  in.clientHeight = H - 120 - 330;
  in.twipsPerPixel = density;
  return ComputeMainLayout(in);
}

}  // namespace

TEST(MainLayout, TheCommandRowAtTheDesignWidth) {
  const MainLayout l = Framed(13875, 9360);
  struct Case {
    const char* name;
    int left;
  };
  const Case cases[] = {
      {"Command2", 120},    {"cmdAdd", 780},      {"cmdEdit", 1440},    {"Command3", 2100},   {"cmdDelete", 2760},
      {"cmdApprove", 3420}, {"cmdSubmit", 3420},  {"cmdMerge", 4080},   {"cmdReceive", 4740}, {"Command21", 5400},
      {"Command31", 7815},  {"Command46", 8475},  {"Command5", 9135},   {"Command44", 9795},  {"Command6", 10455},
      {"Command20", 11115}, {"Command52", 11775}, {"Command19", 12435}, {"Command43", 13095},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // H - 695 - T, T being the title bar's 330.
    EXPECT_EQ(l.at(c.name), (TwipRect{c.left, 8335, 580, 480}));
  }
  EXPECT_EQ(CommandRowNames().size(), std::size(cases));
}

TEST(MainLayout, TheFilterRowsHangFromTheRightEdge) {
  for (int W : {13875, 20000}) {
    SCOPED_TRACE(W);
    const MainLayout l = Framed(W, 9360);
    EXPECT_EQ(l.at("Command32").left, W - 550);
    EXPECT_EQ(l.at("Command4").left, W - 550);
    EXPECT_EQ(l.at("cboReqStatus").left, W - 3890);
    EXPECT_EQ(l.at("cboStatus").left, W - 3890);
    EXPECT_EQ(l.at("Label46").left, W - 5385);
    EXPECT_EQ(l.at("Label45").left, W - 5385);
    EXPECT_EQ(l.at("cboStatus").top, 510);  // tops and widths as designed
    EXPECT_EQ(l.at("cboStatus").width, 3240);
  }
  EXPECT_EQ(Framed(13875, 9360).at("cboReqStatus").left, 9985);
}

TEST(MainLayout, PanesStretchWithTheWindow) {
  const int W = 15000, H = 10000;
  const MainLayout l = Framed(W, H);
  EXPECT_EQ(l.at("Picture5"), (TwipRect{60, 1080, W - 210, H - 2300}));
  EXPECT_EQ(l.at("Picture2"), (TwipRect{3840, 480, W - 4250, H - 2900}));
  EXPECT_EQ(l.at("Picture4").height, H - 3310);
  EXPECT_EQ(l.at("MF1").height, H - 3410);
  EXPECT_EQ(l.at("Picture39").height, H - 3310);
  EXPECT_EQ(l.at("TV1").height, H - 3860);
  EXPECT_EQ(l.at("Label2").width, W - 4150);
  EXPECT_EQ(l.at("picHeader").width, W - 4250);
  EXPECT_EQ(l.at("picBotFrame").width, W - 4250);
  EXPECT_EQ(l.at("grdLineItems").width, W - 4270);
  EXPECT_EQ(l.at("picSizer").width, W - 4250);
  EXPECT_EQ(l.at("VScroll1").left, W - 4565);
  EXPECT_EQ(l.lineRightEnd, W - 4670);
  EXPECT_EQ(l.at("picFade").width, W + 500);
  EXPECT_EQ(l.at("Shape1").width, W + 1500);
  // The row under the listing follows the body pane's height.
  EXPECT_EQ(l.at("Check1").top, H - 2700);
  EXPECT_EQ(l.at("picLock"), (TwipRect{3520, H - 2670, 150, 195}));
  EXPECT_EQ(l.at("lblCount").top, H - 2700);
  EXPECT_EQ(l.at("cmdFilter").top, H - 2700);
  EXPECT_EQ(l.at("Command53").top, H - 2700);
  EXPECT_EQ(l.at("Command54").top, H - 2700);
  // Centred pictures.
  EXPECT_EQ(l.at("picNoItems").top, std::lround((H - 2900) / 2.0 - 3885 / 2.0));
  EXPECT_EQ(l.at("picNoItems").left, std::lround((W - 4250) / 2.0 - 3915 / 2.0 + 200));
  EXPECT_EQ(l.at("Picture40").top, std::lround((H - 3310) / 2.0 - 1125 / 2.0));
  EXPECT_EQ(l.at("Picture7").top, std::lround((H - 3310) / 2.0 - 705 / 2.0 + 150));
  EXPECT_EQ(l.at("Picture7").left, 768);  // 3555 / 2 - 2220 / 2 + 100, rounded
  // Locale indicator at the body pane's right.
  EXPECT_EQ(l.at("Shape5").left, W - 2215);
  EXPECT_EQ(l.at("Shape6").left, W - 2735);
  EXPECT_EQ(l.at("Picture16").left, W - 2675);
  EXPECT_EQ(l.at("Label3").left, W - 2105);
  EXPECT_EQ(l.at("Label4").left, W - 2105);
  // The ITEM(S) column takes what the other five columns (4300) and 320 leave.
  EXPECT_EQ(l.itemColumnWidth, W - 4250 - 4620);
}

TEST(MainLayout, TheHeaderIsWideOnlyAbove16200Twips) {
  struct Case {
    int W;
    bool wide;
  };
  // The header is W - 4250 wide.
  for (const Case c : {Case{20450, false}, Case{20451, true}, Case{20465, true}, Case{13875, false}}) {
    SCOPED_TRACE(c.W);
    const MainLayout l = Framed(c.W, 9360);
    EXPECT_EQ(l.wideHeader, c.wide);
    if (c.wide) {
      EXPECT_EQ(l.at("Picture18").top, 570);
      EXPECT_EQ(l.at("Picture18").left, 7000);
      EXPECT_EQ(l.at("Picture19").left, 11500);
      EXPECT_EQ(l.at("Shape2").left, 7000);
      EXPECT_EQ(l.at("Shape3").left, 8695);
      EXPECT_EQ(l.at("Shape4").left, 10390);
      EXPECT_EQ(l.at("Shape4").top, 3380);
      EXPECT_EQ(l.line3Y, 4040);
      EXPECT_EQ(l.at("Picture20").top, 3380);
      EXPECT_EQ(l.at("txtDeliverTo").top, 3620);
      EXPECT_EQ(l.at("txtBillTo1"), (TwipRect{7240, 845, 3160, 210}));
      EXPECT_EQ(l.at("txtBillTo10").top, 2825);
      EXPECT_EQ(l.at("txtShipTo1").left, 11740);
    } else {
      EXPECT_EQ(l.at("Picture18").top, 3300);
      EXPECT_EQ(l.at("Picture18").left, 100);
      EXPECT_EQ(l.at("Picture19").left, 3600);
      EXPECT_EQ(l.at("Shape2").left, 3600);
      EXPECT_EQ(l.at("Shape3").left, 5295);
      EXPECT_EQ(l.at("Shape4").left, 6990);
      EXPECT_EQ(l.at("Shape4").top, 2625);
      EXPECT_EQ(l.line3Y, 5880);
      EXPECT_EQ(l.at("Picture20").top, 6000);
      EXPECT_EQ(l.at("txtDeliverTo").top, 6240);
      EXPECT_EQ(l.at("txtBillTo1"), (TwipRect{340, 3575, 3160, 210}));
      EXPECT_EQ(l.at("txtBillTo10").top, 5555);
      EXPECT_EQ(l.at("txtShipTo1").left, 3840);
    }
    // The captions and values sit on their boxes in both arrangements.
    for (auto [box, caption, value] :
         {std::tuple{"Shape2", "Text17", "txtDateNeeded"}, std::tuple{"Shape3", "Text2", "txtDateApproved"},
          std::tuple{"Shape4", "Text3", "txtDateOrdered"}}) {
      EXPECT_EQ(l.at(caption).top, l.at(box).top + 35);
      EXPECT_EQ(l.at(caption).left, l.at(box).left + 120);
      EXPECT_EQ(l.at(value).top, l.at(box).top + 255);
      EXPECT_EQ(l.at(value).left, l.at(box).left + 120);
    }
    EXPECT_EQ(l.at("Picture14").top, l.at("Shape4").top - 160);
    EXPECT_EQ(l.at("Picture14").left, l.at("Shape4").left + 1200);
  }
}

TEST(MainLayout, LargeFontsHideTheStatusPictureAndRaiseTheCaptions) {
  const MainLayout normal = Framed(13875, 9360, 15);
  EXPECT_TRUE(normal.statusPictureShown);
  EXPECT_EQ(normal.at("Picture6").left, 13875 - 6740);
  EXPECT_EQ(normal.at("lblTypeNumber").top, 105);
  EXPECT_EQ(normal.at("Command1").top, 70);
  EXPECT_EQ(normal.at("picSysGen"), (TwipRect{(13875 - 4250) - 1940, 410, 1650, 300}));

  const MainLayout large = Framed(13875, 9360, 12);
  EXPECT_FALSE(large.statusPictureShown);
  struct Case {
    const char* name;
    int top;
  };
  for (const Case c : {Case{"lblTypeNumber", 50}, Case{"lblTypeNumber2", 70}, Case{"lblNumber", 50},
                       Case{"Command1", 19}, Case{"Label1", 20}, Case{"Label2", 20}, Case{"picSysGen", 340}}) {
    EXPECT_EQ(large.at(c.name).top, c.top) << c.name;
  }
  EXPECT_EQ(large.at("picSysGen").left, (13875 - 4250) - 1670);
}

TEST(MainLayout, ATooSmallWindowGivesNegativeSizesButStillMovesTheRows) {
  // 2000 x 1500 twips: every fixed offset is larger than the window.
  const MainLayout l = Framed(2000, 1500);
  EXPECT_LT(l.at("Picture5").height, 0);
  EXPECT_LT(l.at("Picture2").width, 0);
  EXPECT_LT(l.at("Picture2").height, 0);
  EXPECT_LT(l.at("MF1").height, 0);
  EXPECT_LT(l.itemColumnWidth, 0);
  // Positions may be negative and are kept as computed.
  EXPECT_EQ(l.at("cboReqStatus").left, 2000 - 3890);
  EXPECT_EQ(l.at("Command2").top, 1500 - 695 - 330);
}

TEST(MainLayout, TheTwoCommandGroupsNeverOverlap) {
  // Below 12120 twips the right group would lie on the left one; it starts
  // after the left group instead. From there up, the right group hangs from
  // the edge as designed.
  for (int W : {12000, 12119, 12120, 13875, 25000}) {
    SCOPED_TRACE(W);
    const MainLayout l = Framed(W, 9000);
    const std::vector<QString>& names = CommandRowNames();
    for (size_t i = 1; i < names.size(); ++i) {
      if (names[i] == "cmdSubmit") continue;  // shares cmdApprove's place by design
      EXPECT_GE(l.at(names[i]).left, l.at(names[i - 1]).left + 580) << names[i].toStdString();
    }
    EXPECT_EQ(l.at("Command31").left, std::max(W - 6060, 6060));
    // At 800 pixels (12000 twips) the last button still ends inside.
    EXPECT_LE(l.at("Command43").left + 580, W);
  }
}

TEST(SizingBar, PlacementFollowsTheBarsTop) {
  struct Case {
    double top;
    int pane;
    SizerPlacement want;
  };
  const Case cases[] = {
      {3180, 6430, {3180, 3200, 3220, 3210, 3150, 3180, 3480}},
      {3215, 6430, {3215, 3235, 3255, 3175, 3115, 3215, 3445}},
      {6660, 6430, {6660, 6680, 6700, -270, -330, 6660, 0}},  // below the pane: heights refused
      {700, 900, {700, 720, 740, 160, 100, 700, 5960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    const SizerPlacement p = PlaceSizer(c.top, c.pane);
    EXPECT_EQ(p.top, c.want.top);
    EXPECT_EQ(p.headerFrameHeight, c.want.headerFrameHeight);
    EXPECT_EQ(p.botFrameTop, c.want.botFrameTop);
    EXPECT_EQ(p.botFrameHeight, c.want.botFrameHeight);
    EXPECT_EQ(p.gridHeight, c.want.gridHeight);
    EXPECT_EQ(p.scrollHeight, c.want.scrollHeight);
    EXPECT_EQ(p.scrollMax, c.want.scrollMax);
  }
  // A stored half of a 6430-twip pane.
  EXPECT_EQ(PlaceSizer(6430 * 0.5, 6430).top, 3215);
}

TEST(SizingBar, ADragKeepsTheBarWithinItsLimits) {
  struct Case {
    int top;
    double y;
    int pane;
    int want;
  };
  const Case cases[] = {
      {3180, 500 - 3180, 6430, 700},                             // above the lower limit
      {3180, 6300 - 3180, 6430, 6230},                           // below the upper limit
      {3180, 100, 6430, 3280},         {1000, 0.5, 6430, 1000},  // halves go to the even neighbour
      {1000, 1.5, 6430, 1002},         {700, 50, 800, 600},      // a pane under 900: the upper limit wins
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DragSizerTop(c.top, c.y, c.pane), c.want) << c.top << " + " << c.y << " in " << c.pane;
  }
}

TEST(SizingBar, TheFractionIsStoredWithAPeriodWhateverTheLocale) {
  const QLocale before;
  for (const char* locale : {"C", "de_DE", "fr_FR"}) {
    SCOPED_TRACE(locale);
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    EXPECT_EQ(SizerFractionText(3180, 6430), QString("0.4945568"));
    EXPECT_EQ(SizerFractionText(3180, 7000), QString("0.4542857"));
    EXPECT_EQ(SizerFractionText(3215, 6430), QString("0.5"));
    EXPECT_EQ(ReadSizerFraction("0.4945568"), 0.4945568);
    EXPECT_EQ(ReadSizerFraction("0.5"), 0.5);
  }
  QLocale::setDefault(before);
  // No fraction of a pane without height: nothing is stored.
  EXPECT_EQ(SizerFractionText(3180, 0), std::nullopt);
  EXPECT_EQ(SizerFractionText(3180, -15), std::nullopt);
}

TEST(SizingBar, OnlyTheNumberAtTheStartOfAStoredTextCounts) {
  struct Case {
    const char* text;
    double want;
  };
  const Case cases[] = {
      {"", 0},          {"abc", 0},      {"0.45abc", 0.45},
      {"1,5", 1},       {" 0.25", 0.25}, {"1.2", 1.2},  // above 1: below the pane, not clamped
      {"4.5e-1", 0.45}, {".5", 0.5},     {"-", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadSizerFraction(c.text), c.want) << c.text;
}

TEST(MainLayout, TheWindowOpensNoLargerThanTheScreen) {
  EXPECT_EQ(FitToScreen({925, 624}, {1280, 1024}), QSize(925, 624));
  EXPECT_EQ(FitToScreen({1455, 624}, {1280, 800}), QSize(1280, 624));
  EXPECT_EQ(FitToScreen({925, 624}, {800, 600}), QSize(800, 600));
  EXPECT_EQ(FitToScreen({925, 624}, {}), QSize(925, 624));  // no screen known
}

TEST(MainLayout, TheUsersWindowSizeCountsOnlyUnderTheStartupSizeItWasChosenUnder) {
  const QSize standard(13875, 9360), set(16500, 10500);
  EXPECT_EQ(WindowSizeText(QSize(15000, 10000), set), "15000,10000,16500,10500");
  EXPECT_EQ(ReadWindowSize("15000,10000,16500,10500", set), QSize(15000, 10000));
  EXPECT_EQ(ReadWindowSize(" 15000 , 10500 , 16500 , 10500 ", set), QSize(15000, 10500));
  // A start-up size set since wins over the user's older one.
  EXPECT_EQ(ReadWindowSize("15000,10000,16500,10500", standard), std::nullopt);
  // Stored by an older version: chosen under the default start-up size.
  EXPECT_EQ(ReadWindowSize("15000,10500", standard), QSize(15000, 10500));
  EXPECT_EQ(ReadWindowSize("15000,10500", set), std::nullopt);
  for (const char* bad : {"", "13875", "0,9360", "13875,-1", "a,b", "1,2,3", "13875;9360", "1,2,0,9360"}) {
    EXPECT_EQ(ReadWindowSize(bad, standard), std::nullopt) << bad;
  }
}
