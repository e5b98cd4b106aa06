#pragma once
// The main window's geometry, in twips, as plain numbers: the design place
// of every control the layout moves, the rectangles the resize routine gives
// them for a window size, and the sizing bar between the item header and the
// line items. The window applies the result; nothing here touches a widget,
// so the whole layout is checked without a screen.

#include <QSize>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace veltrane {

// Left, top, width, height in the container's own coordinates. A width or
// height below zero means "too small to apply": the window keeps that
// control's previous size and still moves it.
struct TwipRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const TwipRect&) const = default;
};

// What the resize routine reads from the window.
struct MainLayoutInput {
  int outerWidth = 0;         // W: frame included
  int outerHeight = 0;        // H: frame and title bar included
  int clientWidth = 0;        // SW
  int clientHeight = 0;       // SH
  double twipsPerPixel = 15;  // 12 selects the large-font adjustments
};

// Where the sizing bar and what hangs from it go for a bar top t in a details
// pane of a given height.
struct SizerPlacement {
  int top = 0;                // picSizer.Top
  int headerFrameHeight = 0;  // picHeaderFrame.Height
  int botFrameTop = 0;        // picBotFrame.Top
  int botFrameHeight = 0;     // picBotFrame.Height (may be < 0: not applied)
  int gridHeight = 0;         // grdLineItems.Height (may be < 0)
  int scrollHeight = 0;       // VScroll1.Height
  int scrollMax = 0;          // VScroll1.Max, never below 0
};

struct MainLayout {
  // Every control the routine places, by its name.
  std::map<QString, TwipRect> rects;
  bool statusPictureShown = true;  // Picture6
  bool wideHeader = false;
  int lineRightEnd = 0;     // right end of Line1 and Line3 (picHeader coordinates)
  int line3Y = 0;           // vertical position of Line3
  int itemColumnWidth = 0;  // grdLineItems column 1; < 0: keep the old width
  const TwipRect& at(const QString& name) const { return rects.at(name); }
};

// The design rectangle of a control the layout knows, by name; a zero
// rectangle for any other name.
TwipRect DesignRect(const QString& name);
// The names of the bottom row's command buttons, left group then right group
// in their order on screen.
const std::vector<QString>& CommandRowNames();

// The layout for a window size. The sizing bar is not part of it: it is
// placed afterwards from the details pane's applied height (PlaceSizer).
MainLayout ComputeMainLayout(const MainLayoutInput& in);

// The header is wide when it is more than this many twips wide.
constexpr int kWideHeaderAbove = 16200;
// The bar's default top, and the limits a drag keeps it within.
constexpr int kSizerDefaultTop = 3180;
constexpr int kSizerMinTop = 700;
constexpr int kSizerBottomGap = 200;
constexpr int kHeaderPanelHeight = 8000;

SizerPlacement PlaceSizer(double top, int paneHeight);

// The bar's new top when the pointer is y twips below the bar's current top
// during a drag: at least 700, then at most paneHeight - 200.
int DragSizerTop(int sizerTop, double y, int paneHeight);

// The stored text of the bar's fraction of the pane's height: single
// precision, at most 7 significant digits, "." as decimal separator. Empty
// when the pane has no height, so no fraction is formed.
std::optional<QString> SizerFractionText(double top, int paneHeight);
// The number at the start of a stored fraction ("." as separator); 0 when the
// text does not begin with one.
double ReadSizerFraction(const QString& text);

// The user's own window size (client area, twips) as it is stored,
// "W,H,SW,SH": the size and the start-up size the administrator had set
// when the user chose it. Read back, it counts only while that start-up size
// is still `inForce`: a size the administrator sets later wins over every
// size users chose before. A text of two sizes only was chosen under the
// default start-up size. Nothing for a text that is not sizes above zero.
QString WindowSizeText(QSize twips, QSize startupSize);
std::optional<QSize> ReadWindowSize(const QString& text, QSize inForce);

// The size the window opens at: the stored size, made no larger than the
// space the screen offers (frame excluded), in pixels.
QSize FitToScreen(QSize stored, QSize available);

}  // namespace veltrane
