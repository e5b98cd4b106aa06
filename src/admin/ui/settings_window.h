#pragma once
// What the settings windows of the defaults share: the frame of the window
// with its header band, and their navy-captioned frames.

#include <QDialog>
#include <QGroupBox>
#include <QString>
#include <QVBoxLayout>

#include "mainwindow/ui/header_band.h"

namespace veltrane {

class frmMain;

// Makes `window` a fixed dialog titled `caption` on the grey body, with the
// header band (`bandTitle`) holding the main window's logo and fade strip,
// laid out at the top of `outer`, the window's layout.
HeaderBand SettingsWindowHead(QDialog* window, frmMain* main, const QString& caption, const QString& bandTitle,
                              QVBoxLayout* outer);

QGroupBox* SettingsFrame(QWidget* parent, const char* caption);

}  // namespace veltrane
