#pragma once
// The header band the program's windows share: a white band with the
// logo at the left and the window's title at the right, and the fade strip
// under it.

#include <QLabel>
#include <QString>

class QBoxLayout;
class QDialog;
class QVBoxLayout;

namespace veltrane {

class frmMain;

struct HeaderBand {
  QWidget* band = nullptr;
  QLabel* logo = nullptr;
  QLabel* title = nullptr;
  QLabel* fade = nullptr;

  // Hands the logo, the title and the fade strip to the window's members.
  void Into(QLabel*& logoTo, QLabel*& titleTo, QLabel*& fadeTo) const {
    logoTo = logo;
    titleTo = title;
    fadeTo = fade;
  }
};

// White: the logo and a navy title on white, the layout's margins taken
// away. Navy: the menu-style band of the report, receiving and ordering
// windows, a white title on navy beside a logo of fixed size, inside the
// layout's own margins.
enum class BandStyle { White, Navy };

// Adds the band and the strip to the top of `layout`.
HeaderBand AddHeaderBand(QWidget* window, QBoxLayout* layout, const QString& title, BandStyle style = BandStyle::White);

// The main window's logo and fade strip, where a window takes them at load
// (nothing without a main window).
void CopyMainLogo(const frmMain* main, QLabel* logo);
void CopyMainFade(const frmMain* main, QLabel* fade);

// The light grey body of the administration windows.
void PaintGreyBody(QWidget* window);

// Makes `window` a fixed dialog titled `caption` on the grey body, with the
// header band (`bandTitle`) laid out at the top of `outer`, the window's
// layout, and the main window's fade strip under it. The logo is left to
// the window.
HeaderBand DialogHead(QDialog* window, const frmMain* main, const QString& caption, const QString& bandTitle,
                      QVBoxLayout* outer);

}  // namespace veltrane
