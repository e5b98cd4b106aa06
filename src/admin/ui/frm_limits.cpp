/*
 * Lets an administrator sort accounts into three lists by dragging: no override, create/edit only,
 * and receive only. OpenRoleOverrides gathers the super users and calls LoadAccounts before
 * showing the window. An event filter on the list viewports turns mouse and drag events into
 * ListMouseDown and ListDragDrop, which share dragSource_, the number of the list where the last
 * press fell. Moves change only the widgets until the save passes on the two override lists, and
 * the save is refused unless listsRead_ says that the load succeeded.
 */
#include "admin/ui/frm_limits.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "admin/role_overrides.h"
#include "admin/ui/frm_admin.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "host/ui/settings_ui.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"

namespace veltrane {
namespace {

// A format of the window's own, so that text or files dragged in from elsewhere are not taken for
// accounts. Only its presence is checked on a drop; the source list comes from dragSource_, not
// from the number in the data.
const QString kDragFormat = QStringLiteral("application/x-veltrane-override-account");

QStringList Entries(const QListWidget* list) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
  return entries;
}

QLabel* CountLabel(QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("0"), parent);
  label->setAlignment(Qt::AlignCenter);
  label->setFrameShape(QFrame::Box);
  label->setFixedSize(TwipsToPx(735), TwipsToPx(255));
  label->setStyleSheet(QStringLiteral("color: white; background: rgb(0, 0, 128);"));
  return label;
}

QLabel* Heading(const QString& text, QWidget* parent) {
  QLabel* label = BoldLabel(parent, text);
  label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
  return label;
}

}  // namespace

frmLimits::frmLimits(frmMain* main, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Role Limitation Override"));
  // With CustomizeWindowHint only the hints named here apply. No close button is requested, which
  // leaves SAVE, EXIT and Esc as the ways out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("ROLE OVERRIDES"));
  Picture1 = band.logo;
  Picture4 = band.title;
  Picture2 = band.fade;
  CopyMainLogo(main, Picture1);
  CopyMainFade(main, Picture2);

  Label5 = new QLabel(QStringLiteral("Role Overrides will supercede any set security parameters. This includes those "
                                     "applied to administrator-level accounts. Changes will not take effect until "
                                     "add-in is restarted."),
                      this);
  Label5->setWordWrap(true);
  QFont bold = Label5->font();
  bold.setBold(true);
  Label5->setFont(bold);
  Label5->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
  Label5->setContentsMargins(8, 0, 8, 0);
  outer->addWidget(Label5);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  outer->addWidget(rule);

  auto* grid = new QGridLayout();
  grid->setContentsMargins(8, 0, 8, 0);
  grid->setHorizontalSpacing(TwipsToPx(585));
  Label1 = Heading(QStringLiteral("Accounts with NO Overrides:"), this);
  Label2 = Heading(QStringLiteral("Accounts that may create/edit but NOT receive:"), this);
  Label3 = Heading(QStringLiteral("Accounts that may receive but NOT create/edit:"), this);
  List2 = new QListWidget(this);
  // Only the list without overrides sorts itself. The other two show accounts in the order loaded,
  // with dropped ones added at the end.
  List2->setSortingEnabled(true);
  List1 = new QListWidget(this);
  List3 = new QListWidget(this);
  // Item views receive mouse and drop events on their viewport, so the filter goes there and not
  // on the list. All three lists must exist before the first filter is installed, because NumberOf
  // dereferences each of them.
  for (QListWidget* list : {List1, List2, List3}) {
    list->setMinimumWidth(TwipsToPx(4215));
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    list->viewport()->installEventFilter(this);
  }
  List1->setFixedHeight(TwipsToPx(1530));
  List3->setFixedHeight(TwipsToPx(1530));
  Label20 = CountLabel(this);
  Label4 = CountLabel(this);
  Label6 = CountLabel(this);
  grid->addWidget(Label1, 0, 0);
  // The left list spans rows 1 to 5, next to both right-hand lists with their headings and the
  // spacer in row 3; its count shares row 6 with that of List3.
  grid->addWidget(List2, 1, 0, 5, 1);
  grid->addWidget(Label20, 6, 0, Qt::AlignLeft);
  grid->addWidget(Label2, 0, 1);
  grid->addWidget(List1, 1, 1);
  grid->addWidget(Label4, 2, 1, Qt::AlignLeft);
  grid->addWidget(Label3, 4, 1);
  grid->addWidget(List3, 5, 1);
  grid->addWidget(Label6, 6, 1, Qt::AlignLeft);
  grid->setRowMinimumHeight(3, TwipsToPx(120));
  outer->addLayout(grid);

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 0, 8, 6);
  cmdSave = Button(this, QStringLiteral("SAVE"), QStringLiteral("Save overrides."));
  cmdExit = Button(this, QStringLiteral("EXIT"), QStringLiteral("Close the role overrides menu."));
  bottom->addWidget(cmdSave);
  bottom->addStretch(1);
  bottom->addWidget(cmdExit);
  outer->addLayout(bottom);
  // The twips size is a minimum: where fonts need more room than that, the layout's own hint wins.
  setFixedSize(QSize(TwipsToPx(9270), TwipsToPx(6840)).expandedTo(sizeHint()));

  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

// Maps the numbers used by the drag code to the lists. Any other number, including the 0 that
// dragSource_ holds after a load, gives null, and callers test for that.
QListWidget* frmLimits::ListOf(int n) const {
  switch (n) {
    case 1: return List1;
    case 2: return List2;
    case 3: return List3;
    default: return nullptr;
  }
}

// The reverse of ListOf; 0 means that the object is none of the three viewports.
int frmLimits::NumberOf(const QObject* viewport) const {
  for (int n = 1; n <= 3; ++n) {
    if (ListOf(n)->viewport() == viewport) return n;
  }
  return 0;
}

// Forgets any earlier drag source and replaces the content of all lists. After a failed read the
// window still shows whatever was returned, but listsRead_ stays false and blocks the save.
void frmLimits::LoadAccounts(const QStringList& superUsers) {
  dragSource_ = 0;
  RoleOverrideLists lists;
  listsRead_ = ReadRoleOverrideLists(superUsers, lists);
  List1->clear();
  List2->clear();
  List3->clear();
  List2->addItems(lists.offered);
  List1->addItems(lists.createOnly);
  List3->addItems(lists.receiveOnly);
  RefreshCount();
}

// The counts do not follow the lists by themselves, so every change to a list has to end with this
// call.
void frmLimits::RefreshCount() {
  Label6->setText(QString::number(List3->count()));
  Label20->setText(QString::number(List2->count()));
  Label4->setText(QString::number(List1->count()));
}

// Notes the source for any mouse button; the condition that only the left one drags is in
// eventFilter.
void frmLimits::ListMouseDown(int n, Qt::MouseButton button) {
  if (!ListOf(n)) return;
  dragSource_ = n;
  Q_UNUSED(button);
}

// Moves the current account of the source list to list n, so an account leaves one list as it
// enters the other. With 5 accounts in List2 and 2 in List3, a drop on List3 leaves 4 and 3. A
// drop on the source list, or with no source or no current account, changes nothing.
void frmLimits::ListDragDrop(int n) {
  QListWidget* target = ListOf(n);
  QListWidget* source = ListOf(dragSource_);
  if (!target || !source || source == target) return;
  QListWidgetItem* item = source->currentItem();
  if (!item || item->text().isEmpty()) return;
  const QString text = item->text();
  // The text is copied above because the item dies here: takeItem hands ownership to the caller,
  // which must delete it.
  delete source->takeItem(source->row(item));
  target->addItem(text);
  // A sorted target may place the new entry anywhere, so its row is looked up by text and not
  // assumed to be the last.
  target->setCurrentRow(target->row(target->findItems(text, Qt::MatchExactly).value(0)));
  RefreshCount();
}

// Returning true keeps an event from the list, while the breaks let it through. The press must get
// through, since the list itself then makes the clicked account the current item, which the move
// and the drop rely on.
bool frmLimits::eventFilter(QObject* watched, QEvent* event) {
  const int n = NumberOf(watched);
  if (n == 0) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* press = static_cast<QMouseEvent*>(event);
      ListMouseDown(n, press->button());
      pressAt_ = press->position().toPoint();
      break;
    }
    case QEvent::MouseMove: {
      auto* move = static_cast<QMouseEvent*>(event);
      QListWidget* list = ListOf(n);
      // A drag starts only with the left button held, from the list where the press fell, on a
      // named account and beyond the platform's drag distance. If that is 10, a move of 6 across
      // and 3 down counts as 9 and is still a click.
      if (!(move->buttons() & Qt::LeftButton) || dragSource_ != n || !list->currentItem() ||
          list->currentItem()->text().isEmpty() ||
          (move->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
        break;
      auto* drag = new QDrag(list);
      auto* data = new QMimeData();
      data->setData(kDragFormat, QByteArray::number(n));
      drag->setMimeData(data);
      // Blocks until the button is released; the drop reaches the target's viewport during this
      // call, so ListDragDrop has already run when it returns. Qt disposes of the drag object,
      // which owns its data.
      drag->exec(Qt::MoveAction);
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // One cast serves both events, as QDragEnterEvent derives from QDragMoveEvent. Both must be
      // accepted, or Qt does not deliver the drop.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!drag->mimeData()->hasFormat(kDragFormat)) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!drop->mimeData()->hasFormat(kDragFormat)) return false;
      drop->acceptProposedAction();
      ListDragDrop(n);
      return true;
    }
    default: break;
  }
  return QDialog::eventFilter(watched, event);
}

void frmLimits::cmdSave_Click() {
  if (!listsRead_) {
    // Saving lists that were never read would replace every stored
    // override with whatever the window happens to hold.
    MsgBox(QStringLiteral("The accounts or the stored overrides could not be read, so the overrides cannot be "
                          "saved. Close this window and open it again."),
           MsgIcon::Critical, QStringLiteral("Overrides Not Saved"));
    return;
  }
  // Accounts in List2 are not passed on. If the save reports failure, the window stays open with
  // the lists as arranged.
  if (!SaveRoleOverrides(Entries(List1), Entries(List3))) return;
  MsgBox(QStringLiteral("Override settings successfully saved."), MsgIcon::Information,
         QStringLiteral("Overrides Updated"));
  done(QDialog::Accepted);
}

void frmLimits::cmdExit_Click() { done(QDialog::Rejected); }

// Esc ends here and takes the same way as EXIT: the moves made since the load are dropped with the
// window.
void frmLimits::reject() { cmdExit_Click(); }

void OpenRoleOverrides(frmMain* main, QWidget* parent) {
  QStringList superUsers;
  // An open administrator window takes precedence, so its list counts as it stands on screen;
  // otherwise the loaded settings supply the names.
  if (frmAdmin* admin = LoadedAdminForm()) {
    for (int i = 0; i < admin->List2->count(); ++i) superUsers << admin->List2->item(i)->text();
  } else {
    superUsers = LoadedAdminSettings().List2;
  }
  frmLimits window(main, parent);
  window.LoadAccounts(superUsers);
  Ui().ShowModal(&window);
}

}  // namespace veltrane
