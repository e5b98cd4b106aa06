#include "mainwindow/ui/show_item.h"

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/ui/stored_color.h"
#include "display/command_rules.h"
#include "display/item_display.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/listing.h"
#include "records/attachment_rows.h"
#include "siblings/stock_locations.h"

namespace veltrane {
namespace {

void SetBoth(QAction* a, QAction* twin, bool enabled) {
  a->setEnabled(enabled);
  twin->setEnabled(enabled);
}

void SetButton(QPushButton* b, const CommandState& state) {
  b->setEnabled(state.enabled);
  b->setVisible(state.visible);
}

CommandState StateOf(const QPushButton* b) { return {b->isEnabled(), !b->isHidden()}; }

ItemCommandStates CurrentCommands(const frmMain& m) {
  ItemCommandStates s;
  s.cmdAdd = StateOf(m.cmdAdd);
  s.cmdEdit = StateOf(m.cmdEdit);
  s.Command3 = StateOf(m.Command3);
  s.cmdDelete = StateOf(m.cmdDelete);
  s.cmdApprove = StateOf(m.cmdApprove);
  s.cmdSubmit = StateOf(m.cmdSubmit);
  s.cmdMerge = StateOf(m.cmdMerge);
  s.cmdReceive = StateOf(m.cmdReceive);
  s.menBulk = m.menBulk1->isEnabled();
  s.menForcedDelete = m.menForcedDelete->isEnabled();
  s.mnuPRS = m.mnuPRS->isEnabled();
  s.menUrgentOn = m.menUrgentOn->isEnabled();
  s.menUrgentOff = m.menUrgentOff->isEnabled();
  s.menOrdered = m.menOrdered->isEnabled();
  s.menUnapprovePO = m.menUnapprovePO->isEnabled();
  s.statusCaption = m.lblShowStat->text();
  return s;
}

void ApplyCommands(frmMain& m, const ItemCommandStates& s) {
  SetButton(m.cmdAdd, s.cmdAdd);
  SetButton(m.cmdEdit, s.cmdEdit);
  SetButton(m.Command3, s.Command3);
  SetButton(m.cmdDelete, s.cmdDelete);
  SetButton(m.cmdApprove, s.cmdApprove);
  SetButton(m.cmdSubmit, s.cmdSubmit);
  SetButton(m.cmdMerge, s.cmdMerge);
  SetButton(m.cmdReceive, s.cmdReceive);
  SetBoth(m.menBulk1, m.menBulk2, s.menBulk);
  SetBoth(m.menForcedDelete, m.menForcedDelete2, s.menForcedDelete);
  SetBoth(m.mnuPRS, m.mnuPRS2, s.mnuPRS);
  SetBoth(m.menUrgentOn, m.menUrgentOn2, s.menUrgentOn);
  SetBoth(m.menUrgentOff, m.menUrgentOff2, s.menUrgentOff);
  SetBoth(m.menOrdered, m.menOrdered2, s.menOrdered);
  SetBoth(m.menUnapprovePO, m.menUnapprovePO2, s.menUnapprovePO);
  m.lblShowStat->setText(s.statusCaption);
}

void FillBlock(const std::array<QLabel*, 10>& boxes, const AddressBlock& lines) {
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(lines[i]);
}

void FillHeader(frmMain& m, const DisplayHeader& h) {
  m.picSysGen->setVisible(h.systemGenerated);
  m.lblOriginator->setText(h.createdBy);
  m.lblCreateDate->setText(h.createdOn);
  m.lblApprovedBy->setText(h.approvedBy);
  m.lblApprovedDate->setText(h.approvedOn);
  m.lblSubmittedBy->setText(h.submittedBy);
  m.lblSubmittedOn->setText(h.submittedOn);
  FillBlock(m.txtSupp, h.supplier);
  FillBlock(m.txtBillTo, h.billTo);
  FillBlock(m.txtShipTo, h.shipTo);
  m.txtPayment->setText(h.payment);
  m.txtShipMethod->setText(h.shipMethod);
  m.txtFOB->setText(h.fob);
  m.txtCode->setText(h.code);
  m.txtDateNeeded->setText(h.dateNeeded);
  if (!h.orderedOnStored.isEmpty()) m.txtDateOrderedUS->setText(h.orderedOnStored);
  m.txtDeliverTo->setText(h.deliverTo);
}

void ShowMissingItem(frmMain& m) {
  ItemCommandStates s = CurrentCommands(m);
  DisableForMissingItem(s);
  ApplyCommands(m, s);
  m.lblShowStat->setText(QStringLiteral("INVALID"));
  m.lblShowStat->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
  for (QWidget* w :
       {static_cast<QWidget*>(m.Text2), static_cast<QWidget*>(m.txtDateApproved), static_cast<QWidget*>(m.Shape3)}) {
    w->hide();
  }
  for (const auto* block : {&m.txtSupp, &m.txtBillTo, &m.txtShipTo}) {
    for (QLabel* box : *block) box->clear();
  }
  m.txtSupp[1]->setText(QStringLiteral("DELETED OR RENAMED ITEM."));
  m.txtSupp[3]->setText(QStringLiteral("Please click on the REFRESH button"));
  m.txtSupp[4]->setText(QStringLiteral("to update your item listing."));
  for (QLabel* l : {m.txtPayment, m.txtShipMethod, m.txtFOB, m.txtCode, m.txtDateNeeded, m.txtDeliverTo}) l->clear();
  m.grdLineItems->Clear();
  m.lineItemParts.clear();
}

// Appends a row to the grid and makes it current.
int AppendRow(FlexGrid* g) {
  g->SetRows(g->Rows() + 1);
  g->SetRow(g->Rows() - 1);
  return g->Row();
}

void ShadeRow(FlexGrid* g, const QColor& color) {
  for (int c = 0; c < 6; ++c) {
    g->SetCol(c);
    g->SetCellBackColor(color);
  }
}

// A description-like row under a line: its number, then small text.
void AppendSubRow(FlexGrid* g, const QColor& color, const QString& number, const QString& text) {
  AppendRow(g);
  ShadeRow(g, color);
  g->SetCol(0);
  g->SetCellAlignment(flexAlignLeftTop);
  g->SetText(number);
  g->SetCol(1);
  g->SetCellAlignment(flexAlignLeftTop);
  g->SetCellFontSize(7);
  g->SetText(text);
}

void FillLineGrid(frmMain& m, const std::vector<DisplayLine>& lines, const DisplayHeader& h) {
  ProcessState& st = State();
  FlexGrid* g = m.grdLineItems;
  g->hide();
  g->SetRedraw(false);
  SetLineItemGrid(m);
  const QIcon reorderMark(m.picSwirl->pixmap());
  const QIcon costCentreMark(m.picCC->pixmap());
  int shadeCounter = 1;
  double subTotal = 0;
  for (const DisplayLine& line : lines) {
    if (++shadeCounter > 1) shadeCounter = 0;
    const QColor lineColor = ColorSetting(shadeCounter == 1 ? st.LineItemColor1 : st.LineItemColor2);
    QString number = Format(QVariant(line.lineItem), st.LineNumberFormat);
    if (line.inventoried) number += QLatin1Char('*');

    const int mainRow = AppendRow(g);
    m.lineItemParts.resize(size_t(mainRow) + 1);
    m.lineItemParts[size_t(mainRow)] = line.itemPN.trimmed();
    const QString cells[6] = {number,
                              line.mfgPN,
                              Format(QVariant(line.qty), QStringLiteral("#,###,##0.0##")),
                              line.uom,
                              Format(QVariant(line.cpu), kUnitCostPattern),
                              FormatNumber(LineExtendedCost(line), QStringLiteral("#,###,##0.00"))};
    static const int alignments[6] = {flexAlignLeftTop,    flexAlignLeftTop,  flexAlignLeftTop,
                                      flexAlignLeftCenter, flexAlignRightTop, flexAlignRightTop};
    for (int c = 0; c < 6; ++c) {
      g->SetCol(c);
      g->SetCellBackColor(lineColor);
      g->SetCellFontBold(true);
      g->SetCellAlignment(alignments[c]);
      g->SetText(cells[c]);
    }
    if (line.hasReorderRequest) {
      g->SetCol(0);
      g->SetCellPicture(reorderMark);
    }
    subTotal += LineRoundedAmount(line);

    for (const QString& desc : line.desc) {
      if (desc.isEmpty()) continue;
      AppendSubRow(g, lineColor, number, QString(desc).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    }
    if (st.InventoryDataPath.trimmed().isEmpty()) st.ShowLocations = false;
    if (!st.ShowLocations.On()) continue;
    if (!line.itemPN.trimmed().isEmpty()) {
      const QString places = GetPartStockLocations(line.itemPN, false);
      if (!places.trimmed().isEmpty()) AppendSubRow(g, lineColor, number, places);
    }
    if (st.ShowCostCenterOnView.On() && !line.costCenter.isEmpty()) {
      AppendSubRow(g, lineColor, number, QString(25, QLatin1Char(' ')) + line.costCenter);
      g->SetCol(1);
      g->SetCellForeColor(QColor(0, 0, 200));
      g->SetCellPicture(costCentreMark);
      g->SetCellPictureAlignment(flexAlignLeftCenter);
    }
  }

  const DisplayTotals totals = ComputeDisplayTotals(subTotal, h.isTaxable, h.taxRate, h.shippingCostText);
  const QColor totalsColor = ColorSetting(st.LineTotalsColor);
  const QString rows[4][2] = {
      {QStringLiteral("SUB-TOTAL:"), Format(QVariant(totals.subTotalText), QStringLiteral("#,###,##0.00"))},
      {QStringLiteral("TAX:"), Format(QVariant(totals.taxText), QStringLiteral("#,###,##0.00"))},
      {QStringLiteral("SHIPPING:"), Format(QVariant(totals.shippingText), QStringLiteral("#,###,##0.00"))},
      {QStringLiteral("TOTAL:"), FormatNumber(totals.total, QStringLiteral("#,###,##0.00"))}};
  for (int i = 0; i < 4; ++i) {
    AppendRow(g);
    g->SetColWidth(0, 600);
    g->SetCol(4);
    g->SetCellAlignment(flexAlignLeftTop);
    g->SetCellBackColor(totalsColor);
    g->SetText(rows[i][0]);
    g->SetCol(5);
    g->SetCellAlignment(flexAlignRightTop);
    g->SetCellBackColor(totalsColor);
    g->SetCellFontBold(i == 3);
    g->SetText(rows[i][1]);
  }
  st.DisplayedItemTotal = totals.totalText;

  g->SetMergeCol(0, true);
  g->SetDefaultRowHeight(220);
  g->SetRowHeight(0, 220);
  g->SetRedraw(true);
}

struct Banner {
  const char* status;
  QColor color;
  QLabel* frmMain::*picture;
};

void ShowStatusMarks(frmMain& m, const DisplayHeader& h) {
  const QString caption = m.lblShowStat->text();
  static const Banner banners[] = {
      {"CANCELLED", QColor(255, 110, 0), &frmMain::Picture11},
      {"COMPLETE", QColor(200, 200, 200), &frmMain::Picture13},
      {"INCOMPLETE", QColor(0, 255, 255), &frmMain::Picture12},
      {"SUBMITTED", QColor(255, 255, 100), &frmMain::Picture10},
      {"APPROVED", QColor(255, 255, 255), &frmMain::Picture8},
  };
  QColor color(200, 200, 200);
  QLabel* picture = m.Picture9;
  for (const Banner& b : banners) {
    if (caption == QLatin1String(b.status)) {
      color = b.color;
      picture = m.*b.picture;
    }
  }
  m.lblShowStat->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
  m.Picture6->setPixmap(picture->pixmap());

  const bool approvedMark = caption == QLatin1String("APPROVED") || caption == QLatin1String("COMPLETE") ||
                            caption == QLatin1String("INCOMPLETE");
  m.Text2->setVisible(approvedMark);
  m.Shape3->setVisible(approvedMark);
  m.txtDateApproved->setVisible(approvedMark);
  m.txtDateApproved->setText(approvedMark ? h.approvedOnText : QString());
  m.txtDateApproved->setToolTip(approvedMark ? QStringLiteral("Approved by: ") + h.approvedByText : QString());

  m.PlaceUrgentMark();
  m.picUrgent->setVisible(h.isUrgent);

  const bool orderedMark = !h.orderedOnText.trimmed().isEmpty();
  for (QWidget* w : {static_cast<QWidget*>(m.Shape4), static_cast<QWidget*>(m.Picture14),
                     static_cast<QWidget*>(m.Text3), static_cast<QWidget*>(m.txtDateOrdered)}) {
    w->setVisible(orderedMark);
  }
  m.txtDateOrdered->setText(orderedMark ? h.orderedOnText : QString());
  m.txtDateOrdered->setToolTip(orderedMark ? QStringLiteral("Ordered by: ") + h.orderedByText : QString());
}

void ApplyStatusAndCommands(frmMain& m, const DisplayHeader& h) {
  CommandInputs in = CommandInputsFromState();
  in.originator = m.lblOriginator->text();
  in.status = h.displayedApprovalStatus;
  m.MF1->SetCol(4);
  in.typeCode = m.MF1->Text();
  m.MF1->SetCol(0);
  in.listingRows = m.MF1->Rows();
  in.countCaption = m.lblCount->text();
  ItemCommandStates s = CurrentCommands(m);
  ApplyCommandRules(in, s);
  ApplyCommands(m, s);
  ShowStatusMarks(m, h);
}

// What a display that failed for good leaves: no total of another item, and
// no command that would act on an item the pane does not show.
void DisableAfterFailure(frmMain& m) {
  ItemCommandStates s = CurrentCommands(m);
  DisableForMissingItem(s);
  s.cmdSubmit.enabled = false;
  ApplyCommands(m, s);
}

}  // namespace

void ShowMainAttachmentState(frmMain& m, const QString& itemNumber) {
  const QPushButton* source = ItemHasAttachments(itemNumber) ? m.Command50 : m.Command45;
  m.Command5->setIcon(source->icon());
}

void ShowItem(frmMain& m, const QString& itemNumber) {
  State().DisplayedItemTotal.clear();
  const bool shown = RetryRead(failure::RM175, [&] {
    try {
      m.picUrgent->hide();
      m.picUrgent->repaint();
      m.lblNumber->setText(itemNumber);
      const bool forcedDelete = ForcedDeleteAllowed(State().UserAccessLevel.Text());
      SetBoth(m.menForcedDelete, m.menForcedDelete2, forcedDelete);

      std::optional<DisplayHeader> header;
      std::vector<DisplayLine> lines;
      {
        Database db = OpenMainDb();
        header = ReadDisplayHeader(db, itemNumber, State().UserName);
        if (!header) {
          if (m.isVisible() && itemNumber.toUpper().trimmed() != QLatin1String("NO.")) {
            ShowMissingItem(m);
            return;
          }
          // Hidden at start-up: the header stays, the rest runs without a row.
          header = DisplayHeader{};
        } else {
          FillHeader(m, *header);
        }
        lines = ReadDisplayLines(db, header->headerId, m.lblNumber->text());
      }
      FillLineGrid(m, lines, *header);
      m.lblShowStat->setText(header->displayedApprovalStatus.toUpper());
      ShowMainAttachmentState(m, m.lblNumber->text());
      m.grdLineItems->show();
      ApplyStatusAndCommands(m, *header);
    } catch (...) {
      m.grdLineItems->SetRedraw(true);
      m.grdLineItems->show();
      throw;
    }
  });
  if (!shown) DisableAfterFailure(m);
}

}  // namespace veltrane
