// A second workstation for the road tests: the program signed in from a
// context file, as the host starts it, that receives goods on one order
// through the main window and the receiving windows, as a user at another
// desk would, and then says on its output what it was shown.
//
//   road_workstation CONTEXT ORDER LINE QTY SLIP
//
// LINE is the receiving grid's row (1 = the order's first line). Every
// message box is answered with its default button; each prompt is printed
// as one line "PROMPT <description>". The exit code is 0 when the receipt
// was taken through the windows, 1 when a window or control was missing.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <cstdio>

#include "common/ui_service.h"
#include "host/cls_main.h"
#include "host/host_environment.h"
#include "host/ui/startup.h"
#include "mainwindow/ui/frm_main.h"
#include "platform/ui/controls.h"
#include "receiving/ui/frm_rec_item.h"
#include "receiving/ui/frm_receive.h"
#include "road_controls.h"
#include "support/scripted_ui.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

void Say(const QString& line) {
  std::fputs((line + '\n').toUtf8().constData(), stdout);
  std::fflush(stdout);
}

// On the screen as a user sees it, laid out, so its grid rows can be clicked.
void Show(QWidget* window) {
  window->show();
  QApplication::processEvents();
}

int RowOf(FlexGrid* grid, const QString& number) {
  for (int r = 1; r < grid->Rows(); ++r) {
    if (grid->TextMatrix(r, 2).trimmed().compare(number, Qt::CaseInsensitive) == 0) return r;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallPlainTextLabels();
  const QStringList args = app.arguments().mid(1);
  if (args.size() != 5) {
    std::fputs("usage: road_workstation CONTEXT ORDER LINE QTY SLIP\n", stderr);
    return 2;
  }
  const QString context = args[0], order = args[1], qty = args[3], slip = args[4];
  const int line = args[2].toInt();

  ScriptedUiScope ui;
  // Whatever the start and the receipt ask is answered as its default
  // button would be, and told on the output.
  ui->SetTolerant(true);

  const HostEnvironment env = ReadCheckedHostContext(context);
  InstallHostEnvironment(env);
  InstallUserInterfaceStarter();
  clsMain host;
  HandOverHostContext(env, host);
  host.M_Execute();
  frmMain* main = MainWindowIfLoaded();
  const QDeadlineTimer deadline(20000);
  while (main && !main->isVisible() && !deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  if (!main || !main->isVisible()) {
    Say("ERROR the main window did not show");
    return 1;
  }
  // What the start-up left queued runs before the user's first click, as it
  // does while a user looks at the freshly shown window.
  const QDeadlineTimer settle(300);
  while (!settle.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);

  const int row = RowOf(main->MF1, order);
  if (row < 0) {
    Say("ERROR " + order + " is not listed");
    return 1;
  }
  ClickCell(main->MF1, row, 2);
  bool received = false;
  ui->ExpectModalOf<frmReceive>([&](frmReceive& w) {
    Show(&w);
    if (line >= w.grdReceive->Rows()) return w.result();
    ClickCell(w.grdReceive, line, 1);
    ui->ExpectModalOf<frmRecItem>([&](frmRecItem& item) {
      Show(&item);
      Type(item.txtQty, qty);
      Type(item.Text1, slip);
      Click(item.cmdSave);
      return item.result();
    });
    PressKey(w.grdReceive, Qt::Key_Return);
    if (main->lblNumber->text().trimmed() != order) Say("ERROR the main window shows " + main->lblNumber->text());
    Click(w.cmdSave);
    received = true;
    return w.result();
  });
  Click(main->cmdReceive);
  for (const AskedPrompt& p : ui->Asked()) Say("PROMPT " + p.Describe());
  UnloadStartupWindows();
  return received ? 0 : 1;
}
