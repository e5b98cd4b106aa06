/*
 * Picks one active supplier row for a part by narrowing a list of candidates in stages. The rows
 * are read from the inventory database into one vector, and the later stages work on pointers into
 * it, so the vector must not grow once they have begun. A candidate that loses is marked as struck
 * and skipped from then on, which is how one stage hands its result to the next. The whole choice
 * runs inside a retried read on local copies, so the caller's values change only after an attempt
 * has succeeded.
 */
#include "siblings/reorder_supplier.h"

#include <QDir>
#include <limits>
#include <optional>
#include <vector>

#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"

namespace veltrane {
namespace {

// An empty rating means that the contacts database has no row for the company, which is not the
// same as a rating of 0.
struct Candidate {
  QString type, company, partNumber, cost, leadTime;
  std::optional<double> rating;
  bool struck = false;
};

// Lead times at or above this never win: the add-in's "unknown" value.
constexpr double kNoLeadTime = 99999;

// Keeps the order of the rows, which later decides ties.
std::vector<Candidate*> InRunning(std::vector<Candidate>& all) {
  std::vector<Candidate*> running;
  for (Candidate& c : all) {
    if (!c.struck) running.push_back(&c);
  }
  return running;
}

void RateCandidates(std::vector<Candidate*>& running) {
  Database contacts = Database::Open(QDir(State().ContactsDataPath).filePath(kContactsDb));
  for (Candidate* c : running) {
    Recordset rs = contacts.Query("SELECT Rating FROM Listing WHERE Company_Name = ?", {c->company});
    if (rs.Next()) c->rating = RoundHalfEven(Val(rs.Field("Rating")));
  }
}

// The candidate that wins on cost and then lead time; a lead-time tie keeps
// the earlier. Every candidate dearer than the cheapest is out, whatever
// order the rows came in: the stored costs are text and sort as text. When no
// lead time is known the cost walk's pick stands: the last of the cheapest.
Candidate* CheapestThenQuickest(std::vector<Candidate*> running) {
  // Costs "10.00", "9.50" and "9.50" give 9.5 here and leave the last two rows. If both have lead
  // time "7", the first of them wins, because the second is not strictly quicker.
  double cheapest = std::numeric_limits<double>::infinity();
  for (const Candidate* c : running) cheapest = std::min(cheapest, Val(c->cost));
  std::vector<Candidate*> cheap;
  for (Candidate* c : running) {
    if (Val(c->cost) <= cheapest) cheap.push_back(c);
  }
  Candidate* choice = cheap.back();
  double quickest = kNoLeadTime;
  for (Candidate* c : cheap) {
    const double lead = Val(c->leadTime);
    if (lead < quickest) {
      choice = c;
      quickest = lead;
    }
  }
  return choice;
}

}  // namespace

QString ChooseReorderSupplier(const QString& part, ReorderSupplierChoice& choice) {
  QString supplier;
  ReorderSupplierChoice result;
  const bool read = RetryRead(failure::RM202, [&] {
    supplier.clear();
    result = choice;
    std::vector<Candidate> all;
    {
      Database inventory = Database::Open(QDir(State().InventoryDataPath).filePath(kInventoryDb));
      Recordset rs = inventory.Query(
          "SELECT Type, CompName, OrgPartNo, CPU, LeadTime FROM MfgVend WHERE mItem = ? AND Active = '1' "
          "ORDER BY Type, CPU, CompName",
          {part});
      while (rs.Next()) {
        all.push_back({rs.Field("Type").trimmed(), rs.Field("CompName").trimmed(), rs.Field("OrgPartNo").trimmed(),
                       rs.Field("CPU").trimmed(), rs.Field("LeadTime").trimmed()});
      }
    }
    if (all.empty()) {
      result.partNumber = "IPN ERR = " + part;
      result.unitCost = QStringLiteral("0.00");
      result.kind.clear();
      return;
    }
    // A single row wins without a rating, so the contacts database is not opened for it.
    if (all.size() == 1) {
      const Candidate& only = all.front();
      supplier = only.company.toUpper();
      result.partNumber = only.partNumber.toUpper();
      result.unitCost = only.cost.toUpper();
      result.kind = Val(only.type) == 1 ? QStringLiteral("M") : QStringLiteral("V");
      return;
    }

    bool makers = false, vendors = false;
    for (const Candidate& c : all) {
      makers = makers || c.type.contains('1');
      vendors = vendors || c.type.contains('2');
    }
    // Makers are struck only when a vendor is there to take their place. A type that contains '2'
    // is never equal to "1", so at least one candidate stays and front() below has an element.
    if (makers && vendors) {
      for (Candidate& c : all) c.struck = c.type == QLatin1String("1");
    }
    std::vector<Candidate*> running = InRunning(all);
    Candidate* chosen = running.front();
    if (running.size() > 1) {
      RateCandidates(running);
      // With no rated company the first running row stays chosen.
      std::optional<double> best;
      for (const Candidate* c : running) {
        if (c->rating && (!best || *c->rating > *best)) best = c->rating;
      }
      if (best) {
        // Ratings 3, 5, 5 and none leave the two fives. Makers struck earlier are not in this
        // list, so they stay struck.
        for (Candidate* c : running) c->struck = !c->rating || *c->rating < *best;
        running = InRunning(all);
        chosen = running.size() == 1 ? running.front() : CheapestThenQuickest(running);
      }
    }
    supplier = chosen->company;
    result.partNumber = chosen->partNumber;
    result.unitCost = chosen->cost;
    if (chosen->type == QLatin1String("1")) result.kind = QStringLiteral("M");
    if (chosen->type == QLatin1String("2")) result.kind = QStringLiteral("V");
  });
  if (!read) return QString();
  choice = result;
  return supplier;
}

}  // namespace veltrane
