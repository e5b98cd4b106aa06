/*
 * Lets an administrator define two locales and lets the user switch between them. The set-up
 * dialog fills its boxes from the shared ProcessState, checks them on save and hands them to
 * SaveLocaleSetup, then brings the main window's locale labels into line. The switch dialog writes
 * the choice to the main window and to ProcessState, closes itself, then reloads the settings and
 * the listing. The openers at the end decide whether a dialog may open at all. The set-up dialog
 * relies on that check, because it shows the active path as the folder of locale 1.
 */
#include "admin/ui/frm_locales.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "admin/locales.h"
#include "admin/ui/frm_sizing.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "host/host_paths.h"
#include "host/ui/settings_ui.h"
#include "mainwindow/ui/frm_loading.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/header_band.h"
#include "mainwindow/ui/main_commands.h"
#include "platform/ui/controls.h"

namespace veltrane {
namespace {

// Marks the boxes that cannot be edited at the moment; Text2 keeps it in both modes.
const QColor kGreyBox(224, 224, 224);

QPixmap LocalePicture(bool second) {
  QPixmap picture = QIcon(QStringLiteral(":/icons/cmd/locale.svg")).pixmap(20, 20);
  if (!second) return picture;
  // The second locale's picture: the same globe, tinted blue as its fill.
  QPixmap tinted(picture.size());
  // A new QPixmap starts with undefined content, so it has to be cleared before the globe is
  // drawn, or stray pixels would be tinted too.
  tinted.fill(Qt::transparent);
  QPainter painter(&tinted);
  painter.drawPixmap(0, 0, picture);
  // SourceIn keeps the alpha already in the pixmap and takes the colour from the fill. The blue
  // therefore lands only where the globe was drawn, and the transparent surround stays
  // transparent.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(tinted.rect(), QColor(0, 0, 255));
  return tinted;
}

}  // namespace

// --- Set-up -----------------------------------------------------------------------

frmLocalesSetup::frmLocalesSetup(frmMain* main, QWidget* parent) : QDialog(parent), main_(main) {
  setWindowTitle(QStringLiteral("Set Up Locales"));
  // CustomizeWindowHint with only the title hint gives a title bar without a close button, so the
  // user leaves through SAVE, CANCEL or Esc.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("LOCALES"));
  Picture1 = band.logo;
  Picture8 = band.title;
  Picture2 = band.fade;
  CopyMainLogo(main, Picture1);
  CopyMainFade(main, Picture2);

  auto* body = new QVBoxLayout();
  body->setContentsMargins(8, 0, 8, 0);
  Option1 = new QRadioButton(QStringLiteral("DISABLE - Use default site only."), this);
  Option2 = new QRadioButton(QStringLiteral("ENABLE - Use additional locales:"), this);
  body->addWidget(Option1);
  body->addWidget(Option2);

  // Builds one locale's group and hands its widgets back through the reference parameters, so the
  // members are null until the calls below have run. The folder box is read-only: a path gets in
  // only from Form_Load or from the browse button's check.
  auto frame = [&](QGroupBox*& box, QCheckBox*& check, const QString& caption, QLineEdit*& name, QLineEdit*& folder,
                   QPushButton*& browse, bool second) {
    box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    check = new QCheckBox(caption, box);
    auto* picture = new QLabel(box);
    picture->setPixmap(LocalePicture(second));
    grid->addWidget(picture, 0, 0);
    grid->addWidget(check, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), box), 1, 0, 1, 2);
    name = new QLineEdit(box);
    name->setMaxLength(17);
    name->setFixedWidth(TwipsToPx(2200));
    grid->addWidget(name, 1, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Location:"), box), 2, 0, 1, 2);
    folder = new QLineEdit(box);
    folder->setReadOnly(true);
    folder->setMinimumWidth(TwipsToPx(4455));
    grid->addWidget(folder, 2, 2);
    browse = Button(box, QStringLiteral("..."),
                    QStringLiteral("Click here to select the database locations for this locale."));
    grid->addWidget(browse, 2, 3);
    grid->setColumnStretch(2, 1);
    body->addWidget(box);
  };
  frame(Picture4, Check1, QStringLiteral("Enable Locale 1 (Default)"), Text1, Text2, Command1, false);
  // The numbering is crossed in this group: Text4 is the name and Text3 the folder, while in the
  // first group the name is Text1 and the folder Text2.
  frame(Picture5, Check2, QStringLiteral("Enable Locale 2"), Text4, Text3, Command2, true);
  // These widgets are disabled in their own right, not just through their group. Qt remembers
  // that, so they stay off when EnableForm enables the group again.
  Check1->setChecked(true);
  Check1->setEnabled(false);
  Command1->setEnabled(false);
  SetBoxColor(Text2, kGreyBox);

  Label5 = new QLabel(QStringLiteral("NOTE: If using the Korbeth add-in to perform system backups, your other locals, "
                                     "other than the default locale, will NOT be backed up. You will need to use your "
                                     "own backup process to ensure the other locales are backed up."),
                      this);
  Label5->setWordWrap(true);
  Label5->setAutoFillBackground(true);
  Label5->setStyleSheet(QStringLiteral("background: rgb(192, 192, 192); padding: 6px;"));
  body->addWidget(Label5);
  outer->addLayout(body, 1);

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 0, 8, 6);
  cmdSave = Button(this, QStringLiteral("SAVE"), QStringLiteral("Save locales."));
  cmdCancel = Button(this, QStringLiteral("CANCEL"), QStringLiteral("Cancel."));
  bottom->addWidget(cmdSave);
  bottom->addStretch(1);
  bottom->addWidget(cmdCancel);
  outer->addLayout(bottom);
  // Takes the larger of the nominal size and the layout's hint in each direction. It must follow
  // the last addWidget, since the hint counts only what the layout already holds.
  setFixedSize(QSize(TwipsToPx(7200), TwipsToPx(6300)).expandedTo(sizeHint()));

  connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
  connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // Comes last because it writes to the boxes and runs the option handlers, which touch widgets
  // from both groups.
  Form_Load();
}

void frmLocalesSetup::Form_Load() {
  const ProcessState& s = State();
  if (s.LocalesEnabled.On()) {
    // setChecked does not emit clicked, so the connected handler would not run; it is called by
    // hand to bring the groups into the matching state.
    Option2->setChecked(true);
    Option2_Click();
  } else {
    Option1->setChecked(true);
    Option1_Click();
  }
  // The active path stands for locale 1's folder here because OpenLocalesSetup opens the window
  // only while the default locale is active.
  Text2->setText(s.ActivePath.trimmed());
  Text1->setText(s.Locale1Name);
  Text4->setText(s.Locale2Name);
  Text3->setText(s.Locale2Path);
  Check2->setChecked(s.Locale2Enabled.On());
}

void frmLocalesSetup::Option1_Click() { DisableForm(); }
void frmLocalesSetup::Option2_Click() { EnableForm(); }

void frmLocalesSetup::DisableForm() {
  // Disabling a group box disables the widgets inside it, but their contents stay. The names, the
  // folder and the tick remain visible and are still passed on by a save with locales disabled.
  Picture4->setEnabled(false);
  Picture5->setEnabled(false);
  Check2->setEnabled(false);
  for (QLineEdit* box : {Text1, Text3, Text4}) SetBoxColor(box, kGreyBox);
}

void frmLocalesSetup::EnableForm() {
  Picture4->setEnabled(true);
  Picture5->setEnabled(true);
  // DisableForm turned this box off explicitly, so enabling its group alone would not bring it
  // back.
  Check2->setEnabled(true);
  for (QLineEdit* box : {Text1, Text3, Text4}) SetBoxColor(box, Qt::white);
  // Locale 1's own check box and browse button never change.
  Check1->setEnabled(false);
  Command1->setEnabled(false);
}

void frmLocalesSetup::Command2_Click() {
  FileRequest request;
  request.title = QStringLiteral("Select Database:");
  request.directory = FolderPath(State().ProgramPath);
  request.fileName = QStringLiteral("*.MDB");
  request.filter = QStringLiteral("TWXMAIN.MDB (%1)").arg(QString::fromLatin1(kMainDb));
  const std::optional<QString> chosen = Ui().FileDialog(request);
  // Both a cancelled dialog and one that returns the untouched pattern count as no choice, and
  // Text3 keeps its old folder.
  if (!chosen || chosen->trimmed().toUpper() == QLatin1String("*.MDB")) return;
  const QString file = chosen->trimmed();
  // Two checks follow each other: the extension in any case, then the whole file name exactly as
  // kMainDb spells it. Another .mdb file passes the first and is stopped by the second with its
  // own message.
  if (!file.toUpper().endsWith(QLatin1String(".MDB"))) {
    MsgBox(QStringLiteral("Invalid database selected."), MsgIcon::Critical, QStringLiteral("Invalid Selection"));
    return;
  }
  // The file name as the file system spells it: another case is another file.
  if (QFileInfo(file).fileName() != QLatin1String(kMainDb)) {
    MsgBox(QStringLiteral("Invalid Database. You must select a TWXMAIN.MDB file."), MsgIcon::Critical,
           QStringLiteral("Invalid Database"));
    return;
  }
  // Only the folder is kept; the chosen file served to prove that the folder holds a main
  // database.
  Text3->setText(FolderPath(QFileInfo(file).path()));
}

// Checks from top to bottom and stops at the first failure with the focus on the box concerned,
// leaving the window open. The name and path checks apply only when additional locales are
// enabled; the folder check further down runs in both modes.
void frmLocalesSetup::cmdSave_Click() {
  if (Option2->isChecked()) {
    if (Text1->text().trimmed().isEmpty()) {
      Text1->setFocus();
      return;
    }
    // The second name may stay empty as long as locale 2 is not ticked; the same holds for its
    // path below.
    if (Text4->text().trimmed().isEmpty() && Check2->isChecked()) {
      Text4->setFocus();
      return;
    }
    // Compares without regard to case or outer spaces: "North " and "north" both become "NORTH"
    // and are refused. This runs even with locale 2 unticked, but an empty second name cannot
    // match, because the first is known to be filled by now.
    if (Text4->text().trimmed().toUpper() == Text1->text().trimmed().toUpper()) {
      MsgBox(QStringLiteral("Locale names are identical, but must be unique. Please rename one of the locales."),
             MsgIcon::Critical, QStringLiteral("Duplicate Names"));
      Text4->setFocus();
      return;
    }
    if (Text3->text().trimmed().isEmpty() && Check2->isChecked()) {
      MsgBox(QStringLiteral("No path has been defined for your 2nd locale. This path must be set before saving."),
             MsgIcon::Critical, QStringLiteral("Invalid Path"));
      Text3->setFocus();
      return;
    }
  }
  // An empty text in the result means that the pair of folders is accepted; otherwise it carries
  // the message and its title.
  const LocaleRefusal refusal = RefuseLocaleFolder(Text2->text(), Text3->text());
  if (!refusal.text.isEmpty()) {
    MsgBox(refusal.text, MsgIcon::Critical, refusal.title);
    Text3->setFocus();
    return;
  }
  LocaleSetup setup;
  setup.enabled = Option2->isChecked();
  setup.name1 = Text1->text();
  setup.name2 = Text4->text();
  setup.path2 = Text3->text();
  setup.locale2Enabled = Check2->isChecked();
  // On failure the window stays open with the entries intact, and the main window has not been
  // touched yet.
  if (!SaveLocaleSetup(setup)) return;
  if (main_) {
    if (setup.enabled)
      main_->ShowLocaleLabels();
    else
      main_->HideLocaleLabels();
    // Taken from the state after the save, not from Text1, so the label shows the name the program
    // now holds.
    main_->Label4->setText(State().Locale1Name);
  }
  if (!State().BypassConfirmations.On()) {
    MsgBox(QStringLiteral("Locale settings successfully saved."), MsgIcon::Information,
           QStringLiteral("Locales Updated"));
  }
  done(QDialog::Accepted);
}

void frmLocalesSetup::cmdCancel_Click() { done(QDialog::Rejected); }
// Esc arrives here. done() does not call reject(), so passing it on to the cancel handler cannot
// loop.
void frmLocalesSetup::reject() { cmdCancel_Click(); }

// --- Switch ------------------------------------------------------------------------

frmLocales::frmLocales(frmMain* main, QWidget* parent) : QDialog(parent), main_(main) {
  // Without a frame there is no system title bar; Label1 at the top takes its place.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 6);
  Label1 = new QLabel(QStringLiteral("LOCALE CHANGE"), this);
  Label1->setAlignment(Qt::AlignCenter);
  QFont title(QStringLiteral("Courier New"), 12);
  title.setBold(true);
  Label1->setFont(title);
  Label1->setAutoFillBackground(true);
  Label1->setStyleSheet(QStringLiteral("background: rgb(0, 0, 128); color: rgb(128, 255, 255); padding: 3px;"));
  outer->addWidget(Label1);
  picFade = new QLabel(this);
  picFade->setFixedHeight(TwipsToPx(135));
  picFade->setScaledContents(true);
  // The strip stretches to the window; its picture must not widen it.
  picFade->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  CopyMainFade(main, picFade);
  outer->addWidget(picFade);
  auto* grid = new QGridLayout();
  grid->setContentsMargins(8, 4, 8, 4);
  Picture1 = new QLabel(this);
  Picture1->setPixmap(LocalePicture(false));
  Option1 = new QRadioButton(QStringLiteral("Locale 1"), this);
  Option1->setChecked(true);
  Picture2 = new QLabel(this);
  Picture2->setPixmap(LocalePicture(true));
  Option2 = new QRadioButton(QStringLiteral("Locale 2"), this);
  grid->addWidget(Picture1, 0, 0);
  grid->addWidget(Option1, 0, 1);
  grid->addWidget(Picture2, 1, 0);
  grid->addWidget(Option2, 1, 1);
  grid->setColumnStretch(1, 1);
  outer->addLayout(grid);
  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 0, 8, 0);
  Command2 = Button(this, QStringLiteral("CHANGE"), QStringLiteral("Change to selected locale."));
  Command2->setDefault(true);
  cmdClose = Button(this, QStringLiteral("CANCEL"), QStringLiteral("Cancel changes."));
  bottom->addWidget(Command2);
  bottom->addStretch(1);
  bottom->addWidget(cmdClose);
  outer->addLayout(bottom);
  setFixedSize(QSize(TwipsToPx(4140), TwipsToPx(2250)).expandedTo(sizeHint()));
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// The order matters: the main window and the state get the new choice first, then this dialog
// closes, and only then are settings and listing loaded. Without a main window the indicator and
// the listing are skipped, but the switch itself still takes place.
void frmLocales::Command2_Click() {
  const bool first = Option1->isChecked();
  if (main_) {
    (first ? main_->Option1 : main_->Option2)->setChecked(true);
    // Black and blue match the two globes that LocalePicture makes.
    main_->Shape5->SetBackColor(first ? QColor(0, 0, 0) : QColor(0, 0, 255));
    main_->Picture16->setPixmap((first ? Picture1 : Picture2)->pixmap());
    // The captions hold the locale names only because Label3_Click put them there; the
    // constructor's own captions are "Locale 1" and "Locale 2".
    main_->Label4->setText((first ? Option1 : Option2)->text());
  }
  State().Locale1Selected = first;
  // Closes the dialog before the loading window appears. The object itself lives on in
  // Label3_Click, so its members remain usable below.
  done(QDialog::Accepted);
  // A local object, so the loading window lasts until this method returns, after the listing has
  // been refreshed.
  frmLoading loading(main_);
  loading.ShowOverOwner();
  LoadSettings();
  if (main_) RefreshListing(*main_);
}

void frmLocales::cmdClose_Click() { done(QDialog::Rejected); }
void frmLocales::reject() { cmdClose_Click(); }

// --- Openers -------------------------------------------------------------------------

void frmMain::Label3_Click() {
  if (!LocaleChooserAllowed()) return;
  frmLocales window(this, this);
  // Below the indicator, left of the name; kept on the screen.
  const QRect frame = frameGeometry();
  QPoint at(frame.left() + Label4->mapTo(this, QPoint(0, 0)).x() - TwipsToPx(2270), frame.top() + TwipsToPx(1800));
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With left 0, right 1919 and a 300 pixel window, x ends between 0 and 1619; on an
    // area only 200 pixels wide the bound would be -101 and is raised to 0.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - window.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - window.height())));
  }
  window.move(at);
  // Preselects the locale that is not active and disables the active one, so CHANGE always means a
  // real switch. If locale 1 is active, Option2 is ticked and Option1 greyed; the tick set in the
  // constructor goes away because radio buttons of one parent exclude each other.
  const bool first = Option1->isChecked();
  (first ? window.Option2 : window.Option1)->setChecked(true);
  (first ? window.Option1 : window.Option2)->setEnabled(false);
  window.Option1->setText(State().Locale1Name);
  window.Option2->setText(State().Locale2Name);
  // Nothing is read back afterwards: Command2_Click has already applied the choice.
  Ui().ShowModal(&window);
}

void OpenLocalesSetup(frmMain* main, QWidget* parent) {
  if (!DefaultLocaleActive()) {
    MsgBox(QStringLiteral("You are not in the DEFAULT locale. Editing locales can only be performed when you are "
                          "currently using to the DEFAULT locale."),
           MsgIcon::Critical, QStringLiteral("Option Denied"));
    return;
  }
  frmLocalesSetup window(main, parent);
  Ui().ShowModal(&window);
}

void OpenStartupSizing(QWidget* parent) {
  if (!DefaultLocaleActive()) {
    MsgBox(QStringLiteral("This option is only available when the default locale is active."), MsgIcon::Critical,
           QStringLiteral("Option not Available"));
    return;
  }
  // Needs no main window: the dialog reads the current size from the state and stores the new one
  // through SaveStartupSize.
  frmSizing window(parent);
  Ui().ShowModal(&window);
}

}  // namespace veltrane
