#pragma once
// The main window's start-up size as the administrator sets it (settings
// _WSIZ and _HSIZ, in twips).

#include <QString>

namespace veltrane {

inline constexpr int kStartupMinWidth = 13875;
inline constexpr int kStartupMinHeight = 8190;
inline constexpr int kStartupDefaultWidth = 13875;
inline constexpr int kStartupDefaultHeight = 9360;

// The refusal of a size, one limit at a time, width first: the message and
// the corrected width and height. Empty message: the size may be saved.
struct StartupSizeCheck {
  QString message;
  int width = 0;
  int height = 0;
};
StartupSizeCheck CheckStartupSize(int width, int height);

// Stores both rows in one unit, a missing row added; one try. A failure is
// reported (RM268) and false returned; nothing is then stored.
bool SaveStartupSize(int width, int height);

}  // namespace veltrane
