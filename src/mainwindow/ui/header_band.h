#pragma once
// The header band the program's windows share: a white band with the
// logo at the left and the window's title at the right, and the fade strip
// under it.

#include <QLabel>
#include <QString>

class QBoxLayout;

namespace veltrane {

class frmMain;

struct HeaderBand {
  QWidget* band = nullptr;
  QLabel* logo = nullptr;
  QLabel* title = nullptr;
  QLabel* fade = nullptr;
};

// Adds the band and the strip to the top of `layout`.
HeaderBand AddHeaderBand(QWidget* window, QBoxLayout* layout, const QString& title);

// The main window's logo and fade strip, where a window takes them at load
// (nothing without a main window).
void CopyMainLogo(const frmMain* main, QLabel* logo);
void CopyMainFade(const frmMain* main, QLabel* fade);

// The light grey body of the administration windows.
void PaintGreyBody(QWidget* window);

}  // namespace veltrane
