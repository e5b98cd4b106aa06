#include "mainwindow/main_layout.h"

#include <QStringList>
#include <cmath>

namespace veltrane {

namespace {

using Rects = std::map<QString, TwipRect>;

// The twelve-twips-per-pixel screens (120 DPI) get the large-font places.
bool LargeFonts(double twipsPerPixel) { return std::lround(twipsPerPixel) == 12; }

int Round(double v) { return static_cast<int>(std::lround(v)); }

// Bottom row: the left group keeps its design places, the right group hangs
// from the window's right edge, 660 twips apart.
struct CommandPlace {
  const char* name;
  int left;  // the left group's Left, or the right group's distance from W
};
const CommandPlace kLeftGroup[] = {
    {"Command2", 120},    {"cmdAdd", 780},     {"cmdEdit", 1440},  {"Command3", 2100},   {"cmdDelete", 2760},
    {"cmdApprove", 3420}, {"cmdSubmit", 3420}, {"cmdMerge", 4080}, {"cmdReceive", 4740}, {"Command21", 5400},
};
const CommandPlace kRightGroup[] = {
    {"Command31", 6060}, {"Command46", 5400}, {"Command5", 4740},  {"Command44", 4080}, {"Command6", 3420},
    {"Command20", 2760}, {"Command52", 2100}, {"Command19", 1440}, {"Command43", 780},
};
constexpr int kCommandTop = 8335;
constexpr int kCommandWidth = 580;
constexpr int kCommandHeight = 480;
constexpr int kCommandStep = 660;
// The right group's first button may start no further left than this, or it
// would lie on the left group's last one.
constexpr int kRightGroupMinLeft = 5400 + kCommandStep;

const Rects& Design() {
  static const Rects design = [] {
    Rects r;
    // Window level.
    r["Shape1"] = {-900, -135, 15000, 1095};
    r["Picture3"] = {0, 0, 3900, 945};
    r["picFade"] = {-60, 950, 15000, 375};
    // As wide as the caption under it, so that "Item Status:" is never cut.
    r["Label45"] = {8490, 150, 1395, 225};
    r["cboReqStatus"] = {9985, 100, 3240, 330};
    r["Command32"] = {13325, 100, 375, 330};
    r["Label46"] = {8490, 540, 1395, 225};
    r["cboStatus"] = {9985, 510, 3240, 330};
    r["Command4"] = {13325, 510, 375, 330};
    r["Picture5"] = {60, 1080, 13665, 7030};
    for (const CommandPlace& c : kLeftGroup) r[c.name] = {c.left, kCommandTop, kCommandWidth, kCommandHeight};
    for (const CommandPlace& c : kRightGroup) {
      r[c.name] = {13875 - c.left, kCommandTop, kCommandWidth, kCommandHeight};
    }
    // Body pane.
    r["Label1"] = {120, 60, 3555, 375};
    r["Label2"] = {3840, 60, 9725, 375};
    r["Command51"] = {60, 30, 300, 300};
    r["Picture4"] = {120, 480, 3555, 5175};
    r["MF1"] = {30, 30, 3440, 5920};
    r["Picture39"] = {120, 480, 3555, 6020};
    r["cboSortType"] = {23, 23, 2035, 330};
    r["Command55"] = {2135, 60, 300, 280};
    r["Command56"] = {2480, 60, 300, 280};
    r["Command57"] = {2825, 60, 300, 280};
    r["Command58"] = {3170, 60, 300, 280};
    r["TV1"] = {0, 480, 3480, 5470};
    r["Picture40"] = {-120, 1680, 3660, 1125};
    r["Picture7"] = {720, 2808, 2220, 705};
    r["lblCount"] = {120, 6630, 735, 255};
    r["cmdFilter"] = {960, 6630, 1230, 255};
    r["Command53"] = {2800, 6630, 255, 255};
    r["Command54"] = {3100, 6630, 255, 255};
    r["picLock"] = {3520, 6690, 150, 195};
    r["Check1"] = {3600, 6840, 735, 255};
    r["Picture2"] = {3840, 480, 9625, 6430};
    r["Shape6"] = {11140, 0, 3000, 375};
    r["Shape5"] = {11660, 0, 3000, 375};
    r["Picture16"] = {11200, 20, 435, 345};
    r["Label3"] = {11760, 15, 1080, 180};
    r["Label4"] = {11760, 150, 1110, 210};
    // Details pane.
    r["picHeaderFrame"] = {-20, -10, 9625, 3674};
    r["picHeader"] = {0, 0, 9625, kHeaderPanelHeight};
    r["picSizer"] = {-50, 3654, 9625, 80};
    r["picBotFrame"] = {-20, 3694, 9625, 2736};
    r["grdLineItems"] = {-15, 0, 9605, 2676};
    r["VScroll1"] = {9310, 0, 260, 3654};
    r["picNoItems"] = {2245, 1535, 3915, 3885};
    // Item header.
    r["Picture18"] = {100, 3300, 2265, 255};
    r["Picture19"] = {3600, 3300, 2250, 255};
    static const int addressTops[10] = {3575, 3795, 4020, 4245, 4470, 4695, 4920, 5145, 5370, 5595};
    for (int i = 0; i < 10; ++i) {
      r[QStringLiteral("txtBillTo%1").arg(i + 1)] = {360, addressTops[i], 3160, 210};
      r[QStringLiteral("txtShipTo%1").arg(i + 1)] = {3840, addressTops[i], 3080, 210};
    }
    r["Shape2"] = {3600, 2625, 1450, 495};
    r["Text17"] = {3720, 2660, 1155, 210};
    r["txtDateNeeded"] = {3720, 2880, 1200, 210};
    r["Shape3"] = {5295, 2625, 1480, 495};
    r["Text2"] = {5400, 2660, 1275, 210};
    r["txtDateApproved"] = {5400, 2880, 1275, 210};
    r["Shape4"] = {6990, 2625, 1485, 495};
    r["Text3"] = {7080, 2640, 1275, 210};
    r["txtDateOrdered"] = {7080, 2880, 1275, 210};
    r["Picture14"] = {8190, 2460, 450, 435};
    r["Picture20"] = {100, 6000, 2250, 255};
    r["txtDeliverTo"] = {360, 6240, 6645, 210};
    r["Line1"] = {120, 3200, 9085, 0};
    r["Line3"] = {120, 5880, 9085, 0};
    r["lblTypeNumber"] = {525, 105, 4620, 285};
    r["lblTypeNumber2"] = {540, 120, 4680, 285};
    r["lblNumber"] = {2880, 105, 2310, 330};
    r["Command1"] = {60, 70, 420, 345};
    r["Picture6"] = {7080, 70, 2040, 330};
    r["lblShowStat"] = {400, 70, 1575, 255};
    r["picSysGen"] = {7685, 410, 1650, 300};
    return r;
  }();
  return design;
}

}  // namespace

TwipRect DesignRect(const QString& name) {
  const auto it = Design().find(name);
  return it == Design().end() ? TwipRect{} : it->second;
}

const std::vector<QString>& CommandRowNames() {
  static const std::vector<QString> names = [] {
    std::vector<QString> n;
    for (const CommandPlace& c : kLeftGroup) n.push_back(QString::fromLatin1(c.name));
    for (const CommandPlace& c : kRightGroup) n.push_back(QString::fromLatin1(c.name));
    return n;
  }();
  return names;
}

MainLayout ComputeMainLayout(const MainLayoutInput& in) {
  MainLayout out;
  out.rects = Design();
  Rects& r = out.rects;
  const int W = in.outerWidth;
  const int H = in.outerHeight;
  const int T = (H - in.clientHeight) - (W - in.clientWidth);
  const bool large = LargeFonts(in.twipsPerPixel);

  // Bottom row.
  const int rowTop = H - 695 - T;
  for (const CommandPlace& c : kLeftGroup) r[c.name].top = rowTop;
  // A window narrower than the two groups side by side starts the right
  // group after the left one rather than over it.
  const int rightStart = std::max(W - 6060, kRightGroupMinLeft);
  int left = rightStart;
  for (const CommandPlace& c : kRightGroup) {
    r[c.name].top = rowTop;
    r[c.name].left = left;
    left += kCommandStep;
  }

  // Header band.
  r["picFade"].width = W + 500;
  r["Shape1"].width = W + 1500;

  // Density, first part.
  out.statusPictureShown = !large;
  if (large) {
    r["lblTypeNumber"].top = 50;
    r["lblTypeNumber2"].top = 70;
    r["lblNumber"].top = 50;
    r["Command1"].top = 19;
    r["Label1"].top = 20;
    r["Label2"].top = 20;
    r["picSysGen"].top = 340;
  } else {
    r["Picture6"].left = W - 6740;
  }

  // Filter rows.
  r["Command32"].left = W - 550;
  r["Command4"].left = W - 550;
  r["cboReqStatus"].left = r["Command32"].left - 100 - r["cboReqStatus"].width;
  r["cboStatus"].left = r["Command4"].left - 100 - r["cboStatus"].width;
  r["Label46"].left = r["cboStatus"].left - 100 - r["Label46"].width;
  r["Label45"].left = r["Label46"].left;

  // Body pane and the row under the listing.
  r["Picture5"].height = H - 2300;
  r["Check1"].top = r["Picture5"].height - 400;
  r["picLock"].top = r["Check1"].top + 30;
  r["picLock"].left = r["Command54"].left + 420;
  r["lblCount"].top = r["Check1"].top;
  r["cmdFilter"].top = r["lblCount"].top;

  // Listing pane.
  r["Picture4"].height = H - 3310;
  r["MF1"].height = r["Picture4"].height - 100;

  // Widths.
  r["Picture5"].width = W - 210;
  const int paneWidth = W - 4250;
  r["Picture2"].width = paneWidth;
  r["Label2"].width = paneWidth + 100;
  r["picHeaderFrame"].width = paneWidth;
  r["picHeader"].width = paneWidth;
  r["VScroll1"].left = paneWidth - 315;
  out.lineRightEnd = paneWidth - 420;
  r["picBotFrame"].width = paneWidth;

  // Details pane.
  r["Picture2"].height = H - 2900;
  const TwipRect& noItems = r["picNoItems"];
  r["picNoItems"].top = Round(r["Picture2"].height / 2.0 - noItems.height / 2.0);
  r["picNoItems"].left = Round(paneWidth / 2.0 - noItems.width / 2.0 + 200);
  r["grdLineItems"].width = r["picBotFrame"].width - 20;

  // Locale indicator.
  r["Shape5"].left = r["Picture5"].width - 2005;
  r["Shape6"].left = r["Shape5"].left - 520;
  r["Shape5"].width = r["Shape6"].width = 3000;
  r["Picture16"].left = r["Shape6"].left + 60;
  r["Label3"].left = r["Shape5"].left + 110;
  r["Label4"].left = r["Label3"].left;

  // Density, second part.
  r["picSysGen"].left = r["picHeader"].width - (large ? 1670 : 1940);

  // Line-item grid: column 1 takes what the other five leave.
  out.itemColumnWidth = r["picBotFrame"].width - (600 + 700 + 800 + 1100 + 1100) - 320;

  r["picSizer"].width = paneWidth;

  // Tree pane and the centred pictures.
  r["Picture39"].height = r["Picture4"].height;
  r["TV1"].height = r["Picture39"].height - 550;
  r["Command53"].top = r["Check1"].top;
  r["Command54"].top = r["Check1"].top;
  r["Picture40"].top = Round(r["Picture39"].height / 2.0 - r["Picture40"].height / 2.0);
  r["Picture7"].top = Round(r["Picture39"].height / 2.0 - r["Picture7"].height / 2.0 + 150);
  r["Picture7"].left = Round(r["Picture39"].width / 2.0 - r["Picture7"].width / 2.0 + 100);

  // Header arrangement.
  out.wideHeader = r["picHeader"].width > kWideHeaderAbove;
  TwipRect& shape2 = r["Shape2"];
  if (out.wideHeader) {
    r["Picture18"].top = 570;
    r["Picture18"].left = 7000;
    r["Picture19"].top = 570;
    r["Picture19"].left = 11500;
    shape2.top = 3380;
    shape2.left = 7000;
  } else {
    r["Picture18"].top = 3300;
    r["Picture18"].left = 100;
    r["Picture19"].top = 3300;
    r["Picture19"].left = 3600;
    shape2.top = 2625;
    shape2.left = 3600;
  }
  const auto onBox = [&r](const QString& box, const QString& caption, const QString& value) {
    r[caption].top = r[box].top + 35;
    r[caption].left = r[box].left + 120;
    r[value].top = r[caption].top + 220;
    r[value].left = r[caption].left;
  };
  onBox("Shape2", "Text17", "txtDateNeeded");
  r["Shape3"].top = shape2.top;
  r["Shape3"].left = shape2.left + 1695;
  onBox("Shape3", "Text2", "txtDateApproved");
  r["Shape4"].top = r["Shape3"].top;
  r["Shape4"].left = r["Shape3"].left + 1695;
  onBox("Shape4", "Text3", "txtDateOrdered");
  r["Picture14"].top = r["Shape4"].top - 160;
  r["Picture14"].left = r["Shape4"].left + 1200;
  if (out.wideHeader) {
    out.line3Y = r["Shape4"].top + 660;
    r["Picture20"].top = shape2.top;
    r["txtDeliverTo"].top = r["Picture20"].top + 240;
  } else {
    out.line3Y = 5880;
    r["Picture20"].top = 6000;
    r["txtDeliverTo"].top = 6240;
  }
  for (const char* line : {"Line1", "Line3"}) r[line].width = out.lineRightEnd - r[line].left;
  r["Line3"].top = out.line3Y;

  // Address lines follow their headings.
  for (int i = 0; i < 10; ++i) {
    TwipRect& bill = r[QStringLiteral("txtBillTo%1").arg(i + 1)];
    bill.left = r["Picture18"].left + 240;
    bill.top = r["Picture18"].top + 275 + 220 * i;
    TwipRect& ship = r[QStringLiteral("txtShipTo%1").arg(i + 1)];
    ship.left = r["Picture19"].left + 240;
    ship.top = r["Picture19"].top + 275 + 220 * i;
  }
  return out;
}

SizerPlacement PlaceSizer(double top, int paneHeight) {
  SizerPlacement p;
  p.top = Round(top);
  p.headerFrameHeight = p.top + 20;
  p.botFrameTop = p.top + 40;
  p.botFrameHeight = paneHeight - p.botFrameTop;
  p.gridHeight = p.botFrameHeight - 60;
  p.scrollHeight = p.headerFrameHeight - 20;
  p.scrollMax = std::max(0, kHeaderPanelHeight - p.botFrameTop - 1300);
  return p;
}

int DragSizerTop(int sizerTop, double y, int paneHeight) {
  // Halves go to the even neighbour.
  int t = static_cast<int>(std::nearbyint(sizerTop + y));
  if (t < kSizerMinTop) t = kSizerMinTop;
  if (t > paneHeight - kSizerBottomGap) t = paneHeight - kSizerBottomGap;
  return t;
}

std::optional<QString> SizerFractionText(double top, int paneHeight) {
  if (paneHeight <= 0) return std::nullopt;
  const float fraction = static_cast<float>(top) / static_cast<float>(paneHeight);
  return QString::number(fraction, 'g', 7);
}

double ReadSizerFraction(const QString& text) {
  // Only a leading decimal number counts: "0.45abc" is 0.45, "abc" is 0.
  const QString t = text.trimmed();
  int end = 0;
  if (end < t.size() && (t[end] == u'-' || t[end] == u'+')) ++end;
  while (end < t.size() && t[end].isDigit()) ++end;
  if (end < t.size() && t[end] == u'.') {
    ++end;
    while (end < t.size() && t[end].isDigit()) ++end;
  }
  if (end < t.size() && (t[end] == u'e' || t[end] == u'E')) {
    int e = end + 1;
    if (e < t.size() && (t[e] == u'-' || t[e] == u'+')) ++e;
    if (e < t.size() && t[e].isDigit()) {
      while (e < t.size() && t[e].isDigit()) ++e;
      end = e;
    }
  }
  bool ok = false;
  const double v = t.left(end).toDouble(&ok);
  return ok ? v : 0;
}

QString WindowSizeText(QSize twips, QSize startupSize) {
  return QStringLiteral("%1,%2,%3,%4")
      .arg(twips.width())
      .arg(twips.height())
      .arg(startupSize.width())
      .arg(startupSize.height());
}

std::optional<QSize> ReadWindowSize(const QString& text, QSize inForce) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 2 && parts.size() != 4) return std::nullopt;
  int v[4] = {13875, 9360, 13875, 9360};
  for (int i = 0; i < parts.size(); ++i) {
    bool ok = false;
    v[i] = parts[i].trimmed().toInt(&ok);
    if (!ok || v[i] <= 0) return std::nullopt;
  }
  if (parts.size() == 2) {
    v[2] = 13875;
    v[3] = 9360;
  }
  if (QSize(v[2], v[3]) != inForce) return std::nullopt;
  return QSize(v[0], v[1]);
}

QSize FitToScreen(QSize stored, QSize available) {
  if (available.width() <= 0 || available.height() <= 0) return stored;
  return {std::min(stored.width(), available.width()), std::min(stored.height(), available.height())};
}

}  // namespace veltrane
