/*
 * Builds a complete sample installation in an empty folder: the folder tree, the host's databases,
 * the sibling add-ins' databases, Veltrane's own data folder and four context files for different
 * users. CreateSampleEnvironment drives the steps in order, and each fill function writes one area
 * from the constant tables. Those tables refer to one another by index or by repeated text, so a
 * change in one may need a change in others. One Picker runs through the main database and then
 * the inventory, so the order of its draws decides the content. Dates are counted from today, and
 * the secrets come from the system's random source.
 */
#include "host/sample_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/pg_backend.h"
#include "host/startup_rules.h"
#include "platform/automation.h"
#include "platform/platform_databases.h"
#include "receiving/receipts.h"
#include "records/item_types.h"
#include "schema/schema.h"

namespace veltrane {
namespace {

// ---------------------------------------------------------------------------
// Fixed sample content.

struct Company {
  const char* name;
  const char* category;
  const char* address1;
  const char* city;
  const char* state;
  const char* zip;
  const char* telephone;
  const char* fax;
  const char* email;
  // Ties a company's Listing row to its contact in matrix_t, and ends the supplier's own part
  // numbers, as in "BRG-6205-2RS-V1001".
  const char* vendorNumber;
  const char* rating;
  const char* contact;
  const char* contactTitle;
};

// Other tables and FillInventory refer to these rows by index, so inserting a row in the middle
// would hand parts and equipment to the wrong companies.
const Company kCompanies[] = {
    {"NORTHFIELD BEARING CO", "BEARINGS", "1180 INDUSTRIAL PKWY", "DAYTON", "OH", "45414", "937-555-0142",
     "937-555-0143", "orders@northfieldbearing.example", "V1001", "5", "KAREN HOLT", "INSIDE SALES"},
    {"HARBORLINE ELECTRIC SUPPLY", "ELECTRICAL", "42 WHARF ST", "PORTLAND", "ME", "04101", "207-555-0110",
     "207-555-0111", "sales@harborline.example", "V1002", "4", "PETE LANGLOIS", "COUNTER SALES"},
    {"GRANITE STATE FASTENERS", "FASTENERS", "9 MILL POND RD", "NASHUA", "NH", "03060", "603-555-0177", "603-555-0178",
     "quotes@gsfasteners.example", "V1003", "4", "ANNE MARSH", "ACCOUNT MANAGER"},
    {"TRI-COUNTY HYDRAULICS", "HYDRAULICS", "3300 ROUTE 9", "ALBANY", "NY", "12205", "518-555-0190", "518-555-0191",
     "service@tricountyhyd.example", "V1004", "3", "LUIS ROMERO", "SERVICE MANAGER"},
    {"BLUE RIVER SAFETY PRODUCTS", "SAFETY", "615 RIVERFRONT DR", "KANSAS CITY", "MO", "64105", "816-555-0123",
     "816-555-0124", "orders@blueriversafety.example", "V1005", "5", "JOAN PRICE", "CUSTOMER SERVICE"},
    {"MIDLAND MOTOR & DRIVE", "MOTORS", "2207 COMMERCE BLVD", "FORT WAYNE", "IN", "46808", "260-555-0155",
     "260-555-0156", "drives@midlandmotor.example", "V1006", "4", "OMAR HADDAD", "APPLICATIONS ENGINEER"},
    {"CASCADE FILTRATION INC", "FILTERS", "88 CEDAR WAY", "TACOMA", "WA", "98402", "253-555-0166", "253-555-0167",
     "sales@cascadefilt.example", "V1007", "3", "TUYET ARLING", "SALES REPRESENTATIVE"},
    {"KESTREL WELDING SUPPLY", "WELDING", "451 FOUNDRY ST", "PITTSBURGH", "PA", "15222", "412-555-0133", "412-555-0134",
     "counter@kestrelweld.example", "V1008", "4", "DAVE KOWALSKI", "BRANCH MANAGER"},
    {"SUMMIT PIPE & VALVE", "PIPING", "1500 SUMMIT AVE", "DENVER", "CO", "80204", "303-555-0188", "303-555-0189",
     "orders@summitpv.example", "V1009", "5", "RITA GOMEZ", "INSIDE SALES"},
    {"OAKRIDGE JANITORIAL SUPPLY", "JANITORIAL", "77 OAK RIDGE RD", "KNOXVILLE", "TN", "37902", "865-555-0119",
     "865-555-0120", "service@oakridgejan.example", "V1010", "3", "CORIN ASHBY", "ROUTE SALES"},
    {"PRAIRIE PNEUMATICS", "PNEUMATICS", "640 GRAIN ELEVATOR RD", "OMAHA", "NE", "68102", "402-555-0161",
     "402-555-0162", "air@prairiepneu.example", "V1011", "4", "GRETA LUND", "TECHNICAL SALES"},
    {"LAKESHORE LUMBER & HARDWARE", "HARDWARE", "12 SHORELINE DR", "MILWAUKEE", "WI", "53202", "414-555-0105",
     "414-555-0106", "desk@lakeshorelumber.example", "V1012", "3", "MIKE ZIELINSKI", "CONTRACTOR DESK"},
    {"OLD MILL TOOL CO", "INACTIVE", "5 MILL ST", "LOWELL", "MA", "01852", "978-555-0100", "978-555-0101",
     "info@oldmilltool.example", "V1013", "1", "NED FARLEY", "OWNER"},
};
// Draws below this number give indices 0 to 11, so OLD MILL TOOL CO gets a listing but never
// supplies a sample item. A new active company has to stand before it, and this count has to grow
// with it.
constexpr int kActiveCompanies = 12;  // the last company is inactive

struct Part {
  const char* item;
  const char* desc;
  const char* unit;
  const char* costCenter;
  // "YES" also gives the part 365 in its DAR column; other parts get "0".
  const char* expires;
  // The price of the first supplier. Each further supplier's link is 7% of this dearer than the
  // one before.
  double cost;
  // The order counts: the first supplier gets link type "1" and the shortest lead time, the next
  // ones type "2".
  int suppliers[3];  // indices into kCompanies, -1 for none
  const char* notes;
};

// The item texts are repeated in the equipment, the work orders, the rising prices, the part
// states and pictures, and some fixed inventory rows. Renaming a part here means renaming it there
// too, or those rows point at nothing.
const Part kParts[] = {
    {"BRG-6205-2RS",
     "BALL BEARING 6205 2RS SEALED",
     "EA",
     "MAINT-100",
     "NO",
     8.75,
     {0, 5, -1},
     "ORDER IN BOXES OF 10 WHEN POSSIBLE."},
    {"BRG-UCP208", "PILLOW BLOCK BEARING UCP208 1-1/2 IN", "EA", "MAINT-100", "NO", 42.10, {0, -1, -1}, ""},
    {"BELT-A48", "V-BELT A48 CLASSIC", "EA", "MAINT-100", "NO", 11.20, {5, 0, -1}, "MATCHED SETS FOR DRIVE 4."},
    {"FLT-HYD-10M", "HYDRAULIC RETURN FILTER 10 MICRON", "EA", "MAINT-200", "NO", 36.40, {6, 3, -1}, ""},
    {"FLT-AIR-20X20", "PLEATED AIR FILTER 20X20X2 MERV 8", "EA", "FACILITIES", "NO", 6.95, {6, 9, -1}, "CASE OF 12."},
    {"GLV-NIT-L",
     "NITRILE GLOVES LARGE BOX OF 100",
     "BOX",
     "SAFETY",
     "YES",
     14.50,
     {4, 9, -1},
     "KEEP 20 BOXES ON HAND."},
    {"GLS-SAFE-CLR", "SAFETY GLASSES CLEAR ANTI-FOG", "PR", "SAFETY", "NO", 4.25, {4, -1, -1}, ""},
    {"MTR-5HP-TEFC",
     "MOTOR 5 HP 1800 RPM TEFC 184T",
     "EA",
     "PRODUCTION",
     "NO",
     612.00,
     {5, 1, -1},
     "LEAD TIME 3 WEEKS."},
    {"FUSE-30A-J", "FUSE CLASS J 30 AMP TIME DELAY", "EA", "MAINT-100", "NO", 9.80, {1, -1, -1}, ""},
    {"LAMP-LED-4FT", "LED TUBE 4 FT 18W 4000K", "EA", "FACILITIES", "NO", 7.60, {1, 11, -1}, ""},
    {"HOSE-HYD-050",
     "HYDRAULIC HOSE 1/2 IN 2-WIRE",
     "FT",
     "MAINT-200",
     "NO",
     3.15,
     {3, -1, -1},
     "CUT TO LENGTH AT THE COUNTER."},
    {"VLV-BALL-100", "BALL VALVE 1 IN FULL PORT BRASS", "EA", "MAINT-100", "NO", 24.90, {8, 11, -1}, ""},
    {"GRS-EP2-14", "EP2 LITHIUM GREASE CARTRIDGE 14 OZ", "EA", "MAINT-100", "YES", 5.40, {0, 9, -1}, ""},
    {"SEAL-CYL-2", "CYLINDER SEAL KIT 2 IN BORE", "SET", "MAINT-200", "NO", 48.00, {3, 10, -1}, ""},
    {"PMP-IMP-3", "PUMP IMPELLER 3 IN BRONZE", "EA", "PRODUCTION", "NO", 186.00, {8, -1, -1}, ""},
    {"CHN-60-10", "ROLLER CHAIN #60 10 FT", "EA", "MAINT-100", "NO", 58.30, {0, 5, -1}, ""},
    {"SPR-60B18", "SPROCKET 60B18 1 IN BORE", "EA", "MAINT-100", "NO", 33.75, {0, -1, -1}, ""},
    {"CTR-40A-3P", "CONTACTOR 40 A 3 POLE 120V COIL", "EA", "MAINT-100", "NO", 74.20, {1, 5, -1}, ""},
    {"BLT-HX-050-2", "HEX BOLT 1/2-13 X 2 GR 8 BOX OF 50", "BOX", "MAINT-100", "NO", 21.60, {2, 11, -1}, ""},
    {"WIRE-12-500", "THHN WIRE 12 AWG BLACK 500 FT", "ROLL", "FACILITIES", "NO", 96.00, {1, -1, -1}, ""},
    {"OIL-ISO68-5", "HYDRAULIC OIL ISO 68 5 GAL", "EA", "MAINT-200", "NO", 64.50, {3, 10, -1}, ""},
    {"ROD-7018-10", "WELDING ROD 7018 1/8 IN 10 LB", "EA", "MAINT-100", "NO", 38.90, {7, -1, -1}, ""},
    {"FIT-PNU-025", "PUSH-IN FITTING 1/4 IN TUBE X 1/4 NPT", "EA", "MAINT-200", "NO", 2.35, {10, -1, -1}, ""},
    {"TRASH-55-GAL", "TRASH LINERS 55 GAL CASE OF 100", "BOX", "FACILITIES", "NO", 29.00, {9, -1, -1}, ""},
};

struct GeneralLine {
  const char* desc;
  const char* unit;
  double cost;
};

const GeneralLine kGeneralLines[] = {
    {"ON-SITE SERVICE CALL - HYDRAULIC PRESS", "EA", 450.00},
    {"MOTOR REWIND 10 HP", "EA", 875.00},
    {"CALIBRATION OF PRESSURE GAUGES", "EA", 65.00},
    {"FABRICATED GUARD PER DRAWING G-114", "EA", 320.00},
    {"STEEL PLATE 1/4 IN 4X8 SHEET", "EA", 210.00},
    {"FORKLIFT RENTAL ONE WEEK", "EA", 540.00},
    {"INFRARED THERMOGRAPHY SURVEY", "EA", 1200.00},
    {"REPLACEMENT DOOR SEAL WALK-IN COOLER", "EA", 145.00},
    {"SAFETY SIGNAGE PACKAGE", "SET", 88.00},
    {"PAINT INDUSTRIAL ENAMEL GRAY 1 GAL", "GAL", 42.00},
};

struct Account {
  int empno;
  const char* account;
  const char* name;
  const char* title;
  const char* userClass;
  // Written to the user database and, as item 14 of the user list, into the context file as the
  // access level.
  const char* role;
  const char* workPhone;
  const char* cellPhone;
  const char* email;
  // The role at the first site, kept apart from the general role: the last account has -1 here but
  // "0" there.
  int siteRole;
};

// The constants below and the work orders use indices into this table, not the empno, which is one
// higher. Items are created by the first seven accounts only, because the creator is drawn with
// Below(7).
const Account kAccounts[] = {
    {1, "DWHITFIELD", "Dana Whitfield", "Maintenance Manager", "MANAGEMENT", "2", "555-0101", "555-0201",
     "dana.whitfield@riverside.example", 2},
    {2, "MORTEGA", "Marco Ortega", "Maintenance Planner", "PLANNING", "1", "555-0102", "555-0202",
     "marco.ortega@riverside.example", 1},
    {3, "LCHEN", "Lin Chen", "Purchasing Agent", "PURCHASING", "1", "555-0103", "555-0203",
     "lin.chen@riverside.example", 1},
    {4, "RBAKER", "Ruth Baker", "Storeroom Clerk", "STORES", "0", "555-0104", "555-0204",
     "ruth.baker@riverside.example", 0},
    {5, "TNAKAMURA", "Toshi Nakamura", "Electrician", "TRADES", "1", "555-0105", "555-0205",
     "toshi.nakamura@riverside.example", 1},
    {6, "AOKAFOR", "Ada Okafor", "Millwright", "TRADES", "1", "555-0106", "555-0206", "ada.okafor@riverside.example",
     1},
    {7, "JMERROW", "Jonas Merrow", "Plant Engineer", "ENGINEERING", "2", "555-0107", "555-0207",
     "jonas.merrow@riverside.example", 2},
    {8, "SPATEL", "Sunita Patel", "Controller", "FINANCE", "0", "555-0108", "555-0208",
     "sunita.patel@riverside.example", -1},
};
constexpr int kAdminAccount = 0;
constexpr int kRegularAccount = 1;
constexpr int kReadOnlyAccount = 3;
constexpr int kLimitedApproverAccount = 6;
constexpr int kReceivingAccount = 2;  // the purchasing agent receives the goods

const char* const kProjects[] = {
    "BOILER ROOM REFIT",           "LINE 2 CONVEYOR UPGRADE", "ROOF DRAIN REPAIR",
    "WAREHOUSE LIGHTING RETROFIT", "COMPRESSOR OVERHAUL",     "SAFETY AUDIT CORRECTIONS",
};

struct Equipment {
  const char* id;
  const char* description;
  int maker;  // index into kCompanies
  const char* model;
  const char* location;
  // Unused places are nullptr. Each name has to be an item of kParts, since FillInventory links
  // part and equipment by these texts.
  const char* parts[3];
};

const Equipment kEquipment[] = {
    {"PMP-001",
     "CENTRIFUGAL PUMP #1 COOLING WATER",
     8,
     "CW-300",
     "BOILER ROOM",
     {"PMP-IMP-3", "BRG-6205-2RS", nullptr}},
    {"PMP-002", "CENTRIFUGAL PUMP #2 COOLING WATER", 8, "CW-300", "BOILER ROOM", {"PMP-IMP-3", nullptr, nullptr}},
    {"CNV-201", "LINE 2 INFEED CONVEYOR", 5, "BX-24", "LINE 2", {"BELT-A48", "CHN-60-10", "SPR-60B18"}},
    {"CNV-202", "LINE 2 OUTFEED CONVEYOR", 5, "BX-24", "LINE 2", {"BRG-UCP208", "CHN-60-10", nullptr}},
    {"HPR-010", "HYDRAULIC PRESS 150 TON", 3, "HP-150", "PRESS SHOP", {"FLT-HYD-10M", "SEAL-CYL-2", "OIL-ISO68-5"}},
    {"CMP-001", "AIR COMPRESSOR 50 HP ROTARY SCREW", 10, "RS-50", "COMPRESSOR ROOM", {"FIT-PNU-025", nullptr, nullptr}},
    {"AHU-003", "AIR HANDLER ROOF 3", 6, "AH-12", "ROOF", {"FLT-AIR-20X20", "BELT-A48", nullptr}},
    {"WLD-004", "MIG WELDER 250 A", 7, "MW-250", "FAB SHOP", {"ROD-7018-10", nullptr, nullptr}},
    {"MCC-002", "MOTOR CONTROL CENTER 2", 1, "MCC-2", "ELECTRICAL ROOM", {"CTR-40A-3P", "FUSE-30A-J", nullptr}},
    {"MTR-118", "MIXER DRIVE MOTOR", 5, "M5-184T", "BATCH ROOM", {"MTR-5HP-TEFC", nullptr, nullptr}},
};

// This list and the next three fill the lookup tables of the main database and also supply the
// headers' values, so a sample header never holds a term its lookup table lacks.
const char* const kShipMethods[] = {"UPS GROUND", "NEXT DAY AIR", "BEST WAY", "WILL CALL", "LTL FREIGHT"};
const char* const kPaymentTerms[] = {"NET 30", "NET 45", "2% 10 NET 30", "CREDIT CARD", "COD"};
const char* const kFobTerms[] = {"ORIGIN", "DESTINATION", "SHIPPING POINT"};
const char* const kCodes[] = {"MRO", "CAPITAL", "SAFETY", "PROJECT"};
// Fills the equipment add-in's CostCenters table and is drawn from for order lines. The parts and
// warehouses name their cost centers as texts, which have to appear here as well.
const char* const kCostCenters[] = {"MAINT-100", "MAINT-200", "FACILITIES", "PRODUCTION", "SAFETY"};
const char* const kCurrencies[] = {"USD", "CAD", "EUR", "GBP"};
// Holds each unit that the parts and general lines use; a new unit there belongs here too.
const char* const kUnits[] = {"EA", "BOX", "FT", "GAL", "LB", "PR", "SET", "ROLL", "CASE"};
const char* const kStates[] = {"CO", "IN", "MA", "ME", "MO", "NE", "NH", "NY", "OH", "PA", "TN", "WA", "WI"};
const char* const kCountries[] = {"CANADA", "MEXICO", "UNITED KINGDOM", "UNITED STATES"};

// The site and company the host knows.
const char* const kSiteName = "MAIN PLANT";
// Read by position: the headers take entries 0 to 7 as name, two address lines, city, state, zip,
// telephone and fax. The ninth goes to CompInfo alone.
const char* const kCompanyLines[9] = {
    "RIVERSIDE PROCESSING CO.",
    "400 RIVER ROAD",
    "BUILDING 2",
    "CEDAR FALLS",
    "IA",
    "50613",
    "319-555-0100",
    "319-555-0199",
    "www.riverside.example",
};
const char* const kSupportLines[4] = {"DANA WHITFIELD", "319-555-0101", "319-555-0150", "support@riverside.example"};

// The twelve kinds of sample items.
struct ItemKind {
  const char* type;
  const char* status;
  const char* approval;
  bool ordered;     // marked ordered
  // A half share is rounded down to whole units per line, so a line of one unit receives nothing.
  double received;  // share of each line received
};

// Item n takes row n % 12, so twelve items in a row hold one of each kind. The type has to be one
// that ItemTypeCodeOf knows, because its code indexes the item types and the counters. The
// approval texts are compared literally when the header's dates and names are chosen.
const ItemKind kKinds[] = {
    {"REQUISITION", "OPEN", "NOT APPROVED", false, 0.0},
    {"REQUISITION", "OPEN", "SUBMITTED", false, 0.0},
    {"PURCHASE ORDER", "OPEN", "NOT APPROVED", false, 0.0},
    {"PURCHASE ORDER", "OPEN", "SUBMITTED", false, 0.0},
    {"PURCHASE ORDER", "OPEN", "APPROVED", false, 0.0},
    {"PURCHASE ORDER", "OPEN", "APPROVED", true, 0.5},
    {"PURCHASE ORDER", "CLOSED", "COMPLETE", true, 1.0},
    {"PURCHASE ORDER", "CLOSED", "INCOMPLETE", true, 0.5},
    {"PURCHASE ORDER", "CLOSED", "CANCELLED", false, 0.0},
    {"QUOTE", "OPEN", "NOT APPROVED", false, 0.0},
    {"INVOICE", "OPEN", "APPROVED", false, 0.0},
    {"INVOICE", "CLOSED", "COMPLETE", false, 1.0},
};

// ---------------------------------------------------------------------------

// A small fixed-seed generator, so the sample is the same every time.
class Picker {
 public:
  // Returns 0 to n-1, or 0 when n is not positive; the state moves on in either case. The upper
  // bits are used because the low bits of such a generator repeat after short periods. The
  // unsigned arithmetic wraps by definition, so the sequence is the same on each platform.
  int Below(int n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return n <= 0 ? 0 : static_cast<int>((state_ >> 33) % static_cast<uint64_t>(n));
  }
  template <class T, size_t N>
  const T& From(const T (&list)[N]) {
    // The list's length comes from its type, so adding an entry widens the draw, which can change
    // the values picked from it.
    return list[Below(static_cast<int>(N))];
  }

 private:
  uint64_t state_ = 0x5EEDF00DULL;
};

// Negative numbers lie in the past: Stored(-5) is the date five days ago.
QString Stored(int daysFromToday) { return ToStoredDate(Today().addDays(daysFromToday)); }

// The host's order of dates, as the sample's contexts give it to the users.
QString SampleDateFormat() {
  return MonthFirstFromPattern(SystemShortDatePattern()) ? QStringLiteral("MM/DD/YYYY") : QStringLiteral("DD/MM/YYYY");
}

// Parts whose unit cost rose over the sample's months, so their cost
// history has more than one point: a line of an item created more than
// `kPriceStepDays` days ago paid 5% less per step, rounded to cents.
const char* const kRisingParts[] = {"FLT-AIR-20X20", "BRG-6205-2RS", "GLV-NIT-L"};
constexpr int kPriceStepDays = 60;

double SampleUnitCost(const Part& p, int age) {
  // The names are compared as texts; comparing the two char pointers would compare addresses.
  const bool rising = std::any_of(std::begin(kRisingParts), std::end(kRisingParts),
                                  [&p](const char* item) { return QString(item) == QLatin1String(p.item); });
  if (!rising) return p.cost;
  return std::round(p.cost * (1.0 - 0.05 * (age / kPriceStepDays)) * 100.0) / 100.0;
}

// The receipt history of a line that received `received`, as receiving
// writes it: in the host's date order, from `firstDay` to `lastDay` (days
// from today). Every other line with more than one unit received got it in
// two receipts; `endsOnLastDay` puts the last receipt on the last day (an
// order received in full and closed that day).
QString SampleReceipts(double received, int firstDay, int lastDay, bool endsOnLastDay, int n, int line,
                       const QString& receiver) {
  // Lines that received nothing have an empty history, not an entry of zero.
  if (received <= 0) return QString();
  const bool split = received >= 2 && line % 2 == 0;
  // The first receipt takes the rounded-down half and the second the rest, so 5 units arrive as 2
  // and 3 and the quantities add up to what the line received.
  const double first = split ? std::floor(received / 2) : received;
  // Neither receipt may fall after lastDay. With firstDay -15 and lastDay -1, the first is on day
  // -13 and the second on day -6, or on day -1 when the order closes with it.
  const int firstOn = std::min(firstDay + 2, lastDay);
  const int secondOn = endsOnLastDay ? lastDay : std::min(firstDay + 9, lastDay);
  struct Receipt {
    int day;
    double qty;
    QTime at;
  };
  std::vector<Receipt> receipts;
  if (split) {
    // The remainders keep hours and minutes in range (8 to 10 o'clock, minutes 10 to 49) while
    // varying them by item and line. The second receipt falls between 13 and 15 o'clock, so the
    // two stay in order even on the same day.
    receipts.push_back({firstOn, first, QTime(8 + line % 3, 10 + n % 40, 5)});
    receipts.push_back({secondOn, received - first, QTime(13 + line % 3, 5 + n % 50, 40)});
  } else {
    receipts.push_back({endsOnLastDay ? lastDay : firstOn, received, QTime(10 + n % 5, 20 + line, 15)});
  }
  QString history;
  for (const Receipt& r : receipts) {
    const QDateTime when(Today().addDays(r.day), r.at);
    const QString stamp = FormatDate(when, SampleDateFormat()) + ' ' + FormatDate(when, "hh:nn:ss AM/PM");
    const QString slip = (n + line) % 2 == 0 ? QString("PS-%1").arg(4000 + n * 10 + line) : QString();
    // Each entry is added to the history built so far, so the receipts have to come oldest first.
    history = HistoryWithReceipt(history, ReceiptLineText(stamp, receiver, r.qty, slip));
  }
  return history;
}
// The pattern asks for at least one decimal and at most three.
QString Quantity(double qty) { return FormatNumber(qty, "0.0##"); }
// Up to six decimals, so a supplier's price of 8.75 * 1.07 = 9.3625 is not cut to cents.
QString UnitCost(double cost) { return FormatNumber(cost, "0.00####"); }

// Draws from the system's generator, not from Picker: the secrets differ from run to run, and
// their length has no effect on the sample rows. The alphabet may not be empty.
QString RandomSecret(const QString& alphabet, int length) {
  QString text;
  for (int i = 0; i < length; ++i) text += alphabet.at(QRandomGenerator::system()->bounded(alphabet.size()));
  return text;
}

void MakeFolder(const QString& path) {
  // mkpath creates missing parents and also succeeds when the folder exists, so an error here
  // means the folder cannot be had at all.
  if (!QDir().mkpath(path)) throw std::runtime_error(("Cannot create folder " + path).toStdString());
}

struct Folders {
  QString root, program, data, backup;
  QString hostSystem, hostUser, hostLog, hostMail, hostReminders;
  QString contactsProgram, contactsData, equipmentProgram, equipmentData, maintenanceProgram, maintenanceData,
      inventoryProgram, inventoryData, mailerProgram, mailerData;
};

// Only works out the paths. CreateSampleEnvironment creates the folders from a list of its own, so
// a folder added here has to be added there too.
Folders LayOut(const QString& root) {
  const QDir r(root);
  Folders f;
  f.root = root;
  f.program = r.filePath("program");
  f.data = r.filePath("data");
  f.backup = r.filePath("backup");
  f.hostSystem = r.filePath("host/system");
  f.hostUser = r.filePath("host/user");
  f.hostLog = r.filePath("host/log");
  f.hostMail = r.filePath("host/mail");
  f.hostReminders = r.filePath("host/reminders");
  f.contactsProgram = r.filePath("addins/contacts/program");
  f.contactsData = r.filePath("addins/contacts/data");
  f.equipmentProgram = r.filePath("addins/equipment/program");
  f.equipmentData = r.filePath("addins/equipment/data");
  f.maintenanceProgram = r.filePath("addins/maintenance/program");
  f.maintenanceData = r.filePath("addins/maintenance/data");
  f.inventoryProgram = r.filePath("addins/inventory/program");
  f.inventoryData = r.filePath("addins/inventory/data");
  f.mailerProgram = r.filePath("addins/mailer/program");
  f.mailerData = r.filePath("addins/mailer/outbox");
  return f;
}

// --- Host databases -----------------------------------------------------------

void FillHostSystem(const QString& path) {
  platform::CreateHostSystemDatabase(path);
  Database db = Database::Open(path);
  Transaction unit(db);
  db.Execute("INSERT INTO tKeys (KeyName, KeyValue) VALUES ('Retry_Count', '10')");
  // Site 1 is the site the users' roles refer to and the one their contexts name.
  db.Execute("INSERT INTO tSites (SiteID, SiteName, SitePath) VALUES (1, ?, '')", {kSiteName});
  db.Execute("INSERT INTO tSites (SiteID, SiteName, SitePath) VALUES (2, 'NORTH WAREHOUSE', '')");
  for (int i = 0; i < 9; ++i) {
    // InfoNo counts from 1 while the arrays count from 0.
    db.Execute("INSERT INTO CompInfo (InfoNo, InfoText) VALUES (?, ?)", {i + 1, kCompanyLines[i]});
  }
  for (int i = 0; i < 4; ++i) {
    db.Execute("INSERT INTO SupportInfo (InfoNo, InfoText) VALUES (?, ?)", {i + 1, kSupportLines[i]});
  }
  unit.Commit();
}

void FillHostUser(const QString& path) {
  platform::CreateHostUserDatabase(path);
  Database db = Database::Open(path);
  Transaction unit(db);
  for (const Account& a : kAccounts) {
    db.Execute(
        "INSERT INTO EMPS (empno, Account, EmpName, Title, Class, Role, WorkPhone, CellPhone, EMail) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {a.empno, a.account, a.name, a.title, a.userClass, a.role, a.workPhone, a.cellPhone, a.email});
    // empno joins this row to the one in EMPS just written; the fixed 1 is the site MAIN PLANT.
    db.Execute("INSERT INTO usites (empno, siteid, role) VALUES (?, 1, ?)", {a.empno, a.siteRole});
  }
  unit.Commit();
}

// --- Sibling databases --------------------------------------------------------

void FillContacts(const Folders& f) {
  // The contacts add-in has two databases with the same file name: the listing in its data folder,
  // and the state and country lists in its program folder. The inner block lets go of the first
  // before the second is created.
  const QString data = QDir(f.contactsData).filePath(kContactsDb);
  platform::CreateContactsDataDatabase(data);
  {
    Database db = Database::Open(data);
    Transaction unit(db);
    for (const Company& c : kCompanies) {
      db.Execute(
          "INSERT INTO Listing (Company_Name, Category, Address1, Address2, City, State, ZipCode, Country, "
          "Telephone, Fax, EMail, Vendor_Number, Rating) VALUES (?, ?, ?, '', ?, ?, ?, 'UNITED STATES', ?, ?, ?, ?, ?)",
          {c.name, c.category, c.address1, c.city, c.state, c.zip, c.telephone, c.fax, c.email, c.vendorNumber,
           c.rating});
      db.Execute("INSERT INTO matrix_t (vnum, \"E-Mail\", Name, Title) VALUES (?, ?, ?, ?)",
                 {c.vendorNumber, QString(c.email).replace("orders@", "contact@"), c.contact, c.contactTitle});
    }
    unit.Commit();
  }
  const QString program = QDir(f.contactsProgram).filePath(kContactsDb);
  platform::CreateContactsProgramDatabase(program);
  Database db = Database::Open(program);
  Transaction unit(db);
  // Holds the states of the sample companies; a company in a new state needs its state added to
  // kStates.
  for (const char* state : kStates) db.Execute("INSERT INTO tStateTbl (State) VALUES (?)", {state});
  for (const char* country : kCountries) db.Execute("INSERT INTO tCountryTbl (Country) VALUES (?)", {country});
  unit.Commit();
}

void FillEquipment(const Folders& f) {
  const QString path = QDir(f.equipmentData).filePath(kEquipmentDb);
  platform::CreateEquipmentDatabase(path);
  Database db = Database::Open(path);
  Transaction unit(db);
  // Currencies, units and cost centers are kept in the equipment database, so these lists are
  // filled here and not with the inventory that uses their values.
  for (const char* c : kCurrencies) db.Execute("INSERT INTO Curr (CurrType) VALUES (?)", {c});
  for (const char* u : kUnits) db.Execute("INSERT INTO Units (Unit) VALUES (?)", {u});
  for (const char* a : kCostCenters) db.Execute("INSERT INTO CostCenters (Account) VALUES (?)", {a});
  for (const Equipment& e : kEquipment) {
    // The manufacturer is stored by name, taken from the company table, so it matches the name in
    // the contacts listing.
    db.Execute("INSERT INTO Equip (e_ID, eDescription, eManufacturer, eModel, eLocation) VALUES (?, ?, ?, ?, ?)",
               {e.id, e.description, kCompanies[e.maker].name, e.model, e.location});
  }
  unit.Commit();
}

void FillMaintenance(const Folders& f) {
  const QString path = QDir(f.maintenanceData).filePath(kMaintenanceDb);
  platform::CreateMaintenanceDatabase(path);
  Database db = Database::Open(path);
  Transaction unit(db);
  for (const char* p : kProjects) {
    // The same project names are linked to items in the main database, so each of those links
    // finds its project here.
    db.Execute("INSERT INTO Projects (PrjName, PrjDescription, PrjStatus) VALUES (?, ?, 'OPEN')",
               {p, QString(p) + " - PLANT PROJECT"});
  }
  struct WorkOrder {
    const char* number;
    // An index into kAccounts: 4 is TNAKAMURA, although that account's empno is 5.
    int account;
    const char* status;
    const char* desc;
    const char* parts[2];
  };
  const WorkOrder orders[] = {
      {"WO-10421", 4, "W", "REPLACE CONTACTOR MCC-2 BUCKET 4", {"CTR-40A-3P", "FUSE-30A-J"}},
      {"WO-10433", 5, "W", "REBUILD PRESS CYLINDER", {"SEAL-CYL-2", "OIL-ISO68-5"}},
      {"WO-10440", 1, "O", "INSPECT CONVEYOR DRIVE CHAIN", {"CHN-60-10", nullptr}},
      {"WO-10452", 5, "W", "REPLACE PUMP IMPELLER PMP-001", {"PMP-IMP-3", nullptr}},
  };
  for (const WorkOrder& o : orders) {
    db.Execute("INSERT INTO OPENWO (WONum, wUser, wSTAT, wDesc) VALUES (?, ?, ?, ?)",
               {o.number, kAccounts[o.account].account, o.status, o.desc});
    for (const char* part : o.parts) {
      // The second place is nullptr for an order with one part, and no row is written for it.
      if (part) db.Execute("INSERT INTO WOParts (WONum, PART, Qty) VALUES (?, ?, '1.0')", {o.number, part});
    }
  }
  unit.Commit();
}

// Consumables and one part no longer stocked, so the inventory shows every
// state a part can be in.
QString PartState(const Part& p) {
  // The answer goes into the ACTIVE column, which holds "CON", "NO" or "YES", not a plain yes or
  // no.
  const QString item = p.item;
  if (item == "GLV-NIT-L" || item == "GRS-EP2-14") return "CON";
  if (item == "TRASH-55-GAL") return "NO";
  return "YES";
}

// A few parts have a picture; one names a file that is not there.
QString PartImage(const Folders& f, const Part& p) {
  // Besides returning the path for the ImagePath column, this writes the picture file itself for
  // two parts. Parts without a picture get an empty path.
  const QString item = p.item;
  const QDir images(QDir(f.inventoryData).filePath("images"));
  if (item == "PMP-IMP-3" || item == "BRG-6205-2RS") {
    const QString path = images.filePath(item + ".svg");
    // Opening a file does not create its folder, so the images folder is made first; making it
    // again for the second picture does no harm.
    QDir().mkpath(images.path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(QStringLiteral(
                     "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='80'>"
                     "<rect width='120' height='80' fill='#dfe6ee'/>"
                     "<circle cx='60' cy='40' r='30' fill='#7a8ea3'/><circle cx='60' cy='40' r='10' fill='#dfe6ee'/>"
                     "<text x='4' y='76' font-size='10' fill='#223'>%1</text></svg>")
                     .arg(item)
                     .toUtf8());
    }
    return path;
  }
  // This file is deliberately not written, so the inventory also has a part whose picture cannot
  // be found.
  if (item == "MTR-5HP-TEFC") return images.filePath("MTR-5HP-TEFC.png");
  return QString();
}

void FillInventory(const Folders& f, Picker& pick) {
  const QString path = QDir(f.inventoryData).filePath(kInventoryDb);
  platform::CreateInventoryDatabase(path);
  {
    Database db = Database::Open(path);
    Transaction unit(db);
    // The stock rows further down name these two warehouses literally.
    db.Execute("INSERT INTO tWH (Warehouse, CostCenter) VALUES ('MAIN', 'MAINT-100')");
    db.Execute("INSERT INTO tWH (Warehouse, CostCenter) VALUES ('NORTH', 'MAINT-200')");
    int partIndex = 0;
    for (const Part& p : kParts) {
      // partIndex % 3 switches UseWHCC on for the first, fourth, seventh part and so on, so both
      // settings occur.
      db.Execute(
          "INSERT INTO tItems (Item, \"Desc\", OrderDetails, UnitofMeasure, Currency, costcenter, UseWHCC, Expires, "
          "DAR, "
          "ACTIVE, ImagePath) VALUES (?, ?, ?, ?, 'USD', ?, ?, ?, ?, ?, ?)",
          {p.item, p.desc, p.notes, p.unit, p.costCenter, partIndex % 3 == 0 ? "YES" : "NO", p.expires,
           QString(p.expires) == "YES" ? "365" : "0", PartState(p), PartImage(f, p)});
      // Counts the suppliers actually written, not the places in the array, so a skipped -1 does
      // not raise the price or lead time of the next one.
      int rank = 0;
      for (int supplier : p.suppliers) {
        if (supplier < 0) continue;
        // For BRG-6205-2RS the first link costs 8.75 with a lead time of 3, and the second 8.75 *
        // 1.07 = 9.3625 with a lead time of 7.
        const double cost = p.cost * (1.0 + 0.07 * rank);
        db.Execute(
            "INSERT INTO MfgVend (mItem, CompName, OrgPartNo, Model, CPU, Type, LeadTime, Active) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, '1')",
            {p.item, kCompanies[supplier].name, QString(p.item) + "-" + kCompanies[supplier].vendorNumber, "",
             UnitCost(cost), rank == 0 ? "1" : "2", QString::number(3 + 4 * rank)});
        ++rank;
      }
      // Parts at even positions are stocked in MAIN only, those at odd positions in MAIN and
      // NORTH.
      const int places = 1 + partIndex % 2;
      for (int place = 0; place < places; ++place) {
        // 0 to 39 units against a reorder point of 5 to 14 leaves some parts below their reorder
        // point and others well above it.
        const int quantity = pick.Below(40);
        // A location reads like "C-07-02": a letter A to F, then two numbers padded to two digits.
        // The values in braces are evaluated from left to right, so the draws happen in a fixed
        // order; reordering them would change the sample.
        db.Execute(
            "INSERT INTO Inventory (Item, Warehouse, StockLoc, Quantity, ReOrderPT, DateReceived) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {p.item, place == 0 ? "MAIN" : "NORTH",
             QString("%1-%2-%3")
                 .arg(QChar('A' + pick.Below(6)))
                 .arg(1 + pick.Below(12), 2, 10, QChar('0'))
                 .arg(1 + pick.Below(5), 2, 10, QChar('0')),
             QString::number(quantity), QString::number(5 + pick.Below(10)), Stored(-pick.Below(200))});
      }
      ++partIndex;
    }
    // Links the line editor treats specially: one no longer active, one
    // without a price, one of a kind that is neither maker nor vendor, and
    // one that names a model.
    db.Execute(
        "INSERT INTO MfgVend (mItem, CompName, OrgPartNo, Model, CPU, Type, LeadTime, Active) "
        "VALUES ('BRG-UCP208', ?, 'UCP208-OLD', '', '39.00', '2', '10', '0')",
        {kCompanies[5].name});
    db.Execute(
        "INSERT INTO MfgVend (mItem, CompName, OrgPartNo, Model, CPU, Type, LeadTime, Active) "
        "VALUES ('FUSE-30A-J', ?, 'J30-QUOTE', '', '', '2', '5', '1')",
        {kCompanies[5].name});
    db.Execute(
        "INSERT INTO MfgVend (mItem, CompName, OrgPartNo, Model, CPU, Type, LeadTime, Active) "
        "VALUES ('LAMP-LED-4FT', ?, 'T8-18-40', '', '7.15', '3', '5', '1')",
        {kCompanies[5].name});
    // Changes the link that the loop over the parts wrote, so it has to come after it. CW-300 is
    // also the model of the two cooling water pumps that use this impeller.
    db.Execute("UPDATE MfgVend SET Model = 'CW-300' WHERE mItem = 'PMP-IMP-3'");
    // Parts nobody supplies yet.
    db.Execute(
        "INSERT INTO tItems (Item, \"Desc\", OrderDetails, UnitofMeasure, Currency, costcenter, UseWHCC, Expires, DAR, "
        "ACTIVE, ImagePath) VALUES ('RAG-SHOP-25', 'SHOP RAGS 25 LB BALE', '', 'BOX', 'USD', 'FACILITIES', 'NO', "
        "'NO', '0', 'CON', '')");
    // The one sample part priced in CAD. Like the shop rags it is not in kParts, so it has no
    // stock rows, no equipment and no order lines either.
    db.Execute(
        "INSERT INTO tItems (Item, \"Desc\", OrderDetails, UnitofMeasure, Currency, costcenter, UseWHCC, Expires, DAR, "
        "ACTIVE, ImagePath) VALUES ('KEY-BLANK-SC1', 'KEY BLANKS SC1 BOX OF 50', '', 'BOX', 'CAD', 'SAFETY', 'NO', "
        "'NO', '0', 'YES', '')");
    for (const Equipment& e : kEquipment) {
      for (const char* part : e.parts) {
        // One row per pair of part and equipment: PMP-IMP-3 gets two, for PMP-001 and PMP-002.
        if (part) db.Execute("INSERT INTO tAssoc (aItem, AssocItem) VALUES (?, ?)", {part, e.id});
      }
    }
    unit.Commit();
  }
  // The inventory's control settings are in a second database, created only once the block above
  // has let go of the first.
  const QString control = QDir(f.inventoryData).filePath(kInventoryControlDb);
  platform::CreateInventoryControlDatabase(control);
  Database db = Database::Open(control);
  db.Execute("INSERT INTO eKeys (Variable, Value) VALUES ('REQOPT', '0')");
}

// --- Veltrane's own databases -------------------------------------------------

void FillSettings(const QString& dataFolder) {
  // The settings database has to exist with its rows already in it: the UPDATE statements below
  // change existing keys, and one that matches no row changes nothing and reports nothing.
  Database db = Database::Open(QDir(dataFolder).filePath(kSettingsDb));
  Transaction unit(db);
  // Regular accounts may add, edit and receive; requisitions are required
  // and submitted for approval; everyone may print and reach the reports.
  for (int k : {2, 4, 5, 7, 9, 10, 12, 14, 15, 16, 17}) {
    db.Execute("UPDATE ParmKey SET ParmVal = '1' WHERE ParmName = ?", {"K" + QString::number(k)});
  }
  // The name is stored in capitals, "LIN CHEN", the form in which the headers hold OrderedBy and
  // DeliverToName.
  db.Execute("INSERT INTO SUser (Suser) VALUES (?)", {QString(kAccounts[2].name).toUpper()});
  db.Execute("UPDATE eKeys SET Value = 'USD' WHERE Variable = 'DefCurr'");
  // The same text as kSiteName, written out here; the two have to be changed together.
  db.Execute("UPDATE eKeys SET Value = 'MAIN PLANT' WHERE Variable = 'LC1N'");
  unit.Commit();
}

struct SampleItem {
  QString number;
  QString type;
};

void FillMainDatabase(const QString& dataFolder, const SampleOptions& options, Picker& pick) {
  Database db = Database::Open(QDir(dataFolder).filePath(kMainDb));
  Transaction unit(db);
  for (const char* v : kShipMethods) db.Execute("INSERT INTO LShipMethod (ShipMthd) VALUES (?)", {v});
  for (const char* v : kPaymentTerms) db.Execute("INSERT INTO LPmtTerms (LPmtTerms) VALUES (?)", {v});
  for (const char* v : kFobTerms) db.Execute("INSERT INTO LFOB (LFOB) VALUES (?)", {v});
  for (const char* v : kCodes) db.Execute("INSERT INTO LCode (Code) VALUES (?)", {v});

  // The next number for each type code: requisition, purchase order, quote, invoice. They start at
  // 1 and end one past the last number used.
  int counters[4] = {1, 1, 1, 1};
  // A request for fewer than one item per kind still gives one, so each kind is always present.
  const int perKind = std::max(1, options.itemsPerKind);
  const int kindCount = static_cast<int>(std::size(kKinds));

  for (int n = 0; n < perKind * kindCount; ++n) {
    const ItemKind& kind = kKinds[n % kindCount];
    const int t = ItemTypeCodeOf(kind.type);
    // The number is the type's prefix and the counter padded to seven digits, so the third
    // requisition ends in 0000003. The counter rises only after its value is taken.
    const QString number = ItemTypes()[t].shippedPrefix + QString("%1").arg(counters[t]++, 7, 10, QChar('0'));
    const Company& supplier = kCompanies[pick.Below(kActiveCompanies)];
    const Account& creator = kAccounts[pick.Below(7)];
    // Ages fall by 3 days per item, plus a spread of 0 to 3, so a later item is never older than
    // an earlier one. With one item per kind, the first is 41 to 44 days old and the last 8 to 11,
    // which leaves room for the dates of approval and ordering before today.
    const int age = 5 + (perKind * kindCount - n) * 3 + pick.Below(4);
    const bool closed = QString(kind.status) == "CLOSED";
    // Closed within about a fortnight of its order, and never after yesterday.
    const int closedDay = std::min(-age + 20, -1);
    const bool submitted = QString(kind.approval) != "NOT APPROVED";
    // Everything past SUBMITTED counts as approved, so a closed order marked COMPLETE, INCOMPLETE
    // or CANCELLED also gets an approver and an approval date.
    const bool approved = submitted && QString(kind.approval) != "SUBMITTED";
    // Accounts 0 and 6 are the two with role "2". The draw is made for every item, whether it is
    // approved or not.
    const QString approverName = kAccounts[pick.Below(2) == 0 ? 0 : 6].name;
    const bool taxable = pick.Below(3) == 0;

    // The values stand in the column order of the INSERT below, so a new column needs its name,
    // its placeholder and its value at matching places. The dates follow the item's life: created
    // on -age, then one day later each for updated, submitted, approved and ordered. A step the
    // item has not reached gets an empty name and date. The list is evaluated from left to right,
    // which keeps the draws in a fixed order.
    QVariantList v = {
        kind.type,
        number,
        supplier.name,
        supplier.address1,
        "",
        supplier.city,
        supplier.state,
        supplier.zip,
        "UNITED STATES",
        supplier.telephone,
        supplier.fax,
        supplier.contact,
        kCompanyLines[0],
        kCompanyLines[1],
        kCompanyLines[2],
        kCompanyLines[3],
        kCompanyLines[4],
        kCompanyLines[5],
        "UNITED STATES",
        kCompanyLines[6],
        kCompanyLines[7],
        "ACCOUNTS PAYABLE",
        kCompanyLines[0],
        kCompanyLines[1],
        "RECEIVING DOCK 3",
        kCompanyLines[3],
        kCompanyLines[4],
        kCompanyLines[5],
        "UNITED STATES",
        kCompanyLines[6],
        kCompanyLines[7],
        "RECEIVING",
        QString(creator.name).toUpper(),
        creator.workPhone,
        kind.status,
        kind.approval,
        pick.From(kPaymentTerms),
        pick.From(kShipMethods),
        pick.From(kFobTerms),
        pick.From(kCodes),
        Stored(-age + 14 + pick.Below(30)),
        taxable ? "1" : "0",
        taxable ? "6.5" : "0",
        "0",
        n % 4 == 0 ? "PLEASE REFERENCE OUR ORDER NUMBER ON ALL PACKING SLIPS." : "",
        n % 4 == 0 ? "DELIVER TO RECEIVING DOCK 3 BETWEEN 7 AM AND 3 PM." : "",
        "",
        "",
        creator.name,
        Stored(-age),
        n % 3 == 0 ? QVariant(creator.name) : QVariant(""),
        n % 3 == 0 ? QVariant(Stored(-age + 1)) : QVariant(""),
        submitted ? QVariant(creator.name) : QVariant(""),
        submitted ? QVariant(Stored(-age + 2)) : QVariant(""),
        approved ? QVariant(approverName) : QVariant(""),
        approved ? QVariant(Stored(-age + 3)) : QVariant(""),
        closed ? QVariant(approverName) : QVariant(""),
        closed ? QVariant(Stored(closedDay)) : QVariant(""),
        t == 1 && approved ? QVariant(number) : QVariant(""),
        pick.Below(3) == 0 ? "25.00" : "0.00",
        kind.ordered ? QVariant(Stored(-age + 4)) : QVariant(""),
        kind.ordered ? QVariant(QString(kAccounts[2].name).toUpper()) : QVariant(""),
        !closed && pick.Below(6) == 0 ? "1" : "",
    };
    db.Execute(
        "INSERT INTO Header (ItemType, ItemNumber, Supplier, SAddress1, SAddress2, SCity, SState, SZip, SCountry, "
        "STele, SFax, SAttention, BillTo, BAddress1, BAddress2, BCity, BState, BZip, BCountry, BTele, BFax, "
        "BAttention, ShipTo, HAddress1, HAddress2, HCity, HState, HZip, HCountry, HTele, HFax, HAttention, "
        "DeliverToName, DeliverToTele, Status, ApprovalStatus, PaymentTerms, ShippingMethod, FOB, Code, DateNeeded, "
        "Tax, TaxRate, ShipSameBill, Notes1, Notes2, Notes3, Notes4, CreatedBy, CreatedOn, LastUpdatedBy, "
        "LastUpdatedOn, SubmittedBy, SubmittedOn, ApprovedBy, ApprovedOn, ClosedBy, ClosedOn, OrgReqNum, MiscCost, "
        "OrderedOn, OrderedBy, PTY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?)",
        v);
    // Read before any other insert on this connection, since the lines and the project link would
    // replace it with ids of their own.
    const qint64 id = db.LastInsertId();

    // Lines: inventoried parts the supplier carries first, then general lines.
    std::vector<int> parts;
    // Collects the positions of the parts this supplier carries. One side of the comparison is a
    // QString, so the names are compared as text.
    for (int p = 0; p < static_cast<int>(std::size(kParts)); ++p) {
      for (int s : kParts[p].suppliers) {
        if (s >= 0 && kCompanies[s].name == QString(supplier.name)) parts.push_back(p);
      }
    }
    const int lineCount = 1 + pick.Below(5);
    int line = 0;
    std::vector<QString> usedNumbers;
    for (int i = 0; i < lineCount; ++i) {
      QString itemType, itemPn, mfgPn, desc1, desc2, unit, vm;
      double cost = 0;
      // The index test comes before the draw: once the supplier's parts are used up, no number is
      // drawn and the line is a general one. Otherwise two out of three lines take a part.
      if (!parts.empty() && i < static_cast<int>(parts.size()) && pick.Below(3) != 0) {
        // Adding n starts each item at a different part. Because i stays below the number of
        // parts, the remainder gives each line of the item a different one.
        const Part& p = kParts[parts[(i + n) % parts.size()]];
        itemType = "INVENTORIED ITEM";
        itemPn = p.item;
        // Built like OrgPartNo in FillInventory, so the line's part number matches the supplier's
        // link there.
        mfgPn = QString(p.item) + "-" + supplier.vendorNumber;
        // As the line editor writes a part picked from the inventory.
        desc1 = QString(p.item) + " : " + p.desc;
        unit = p.unit;
        // The line pays the part's base price whichever supplier it is, without the 7% that a
        // second supplier's link adds.
        cost = SampleUnitCost(p, age);
        vm = "V";
      } else {
        // Steps of 3 through ten entries give five lines the offsets 0, 3, 6, 9 and 2, so an item
        // does not repeat a general line.
        const GeneralLine& g = kGeneralLines[(n + i * 3) % std::size(kGeneralLines)];
        itemType = "GENERAL ITEM";
        // The second line of the seventh item gets "GEN-007-2", so general lines have numbers of
        // their own across the sample.
        mfgPn = QString("GEN-%1-%2").arg(n + 1, 3, 10, QChar('0')).arg(i + 1);
        desc1 = g.desc;
        desc2 = i == 0 ? "SEE ATTACHED SCOPE OF WORK" : "";
        unit = g.unit;
        cost = g.cost;
        vm = "M";
      }
      // An item may not list one maker's part number twice. The repeat is left out before the line
      // number rises, so line numbers run on without a gap.
      if (std::find(usedNumbers.begin(), usedNumbers.end(), mfgPn) != usedNumbers.end()) continue;
      usedNumbers.push_back(mfgPn);
      const double qty = 1 + pick.Below(12);
      double received = qty * kind.received;
      // Half of 5 units is 2.5 and becomes 2. Full and zero shares are already whole numbers.
      if (kind.received > 0 && kind.received < 1) received = std::floor(received);
      // Received from the day after the order (or the approval) until the
      // closing, or until yesterday while the item is open.
      const QString history =
          SampleReceipts(received, -age + (kind.ordered ? 5 : 4), closed ? closedDay : -1, closed && kind.received >= 1,
                         n, line + 1, kAccounts[kReceivingAccount].name);
      // `line` rises inside this list of values, which is why the receipt history above was built
      // with line + 1. About one line in four has the cost center NONE.
      db.Execute(
          "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, ItemPN, ItemMFGPN, Desc1, Desc2, Desc3, Desc4, Qty, "
          "UOM, CPU, Curr, CostCenter, RQty, VM, RecvHist) VALUES (?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, ?, 'USD', ?, "
          "?, ?, ?)",
          {id, ++line, itemType, itemPn, mfgPn, desc1, desc2, Quantity(qty), unit, UnitCost(cost),
           pick.Below(4) == 0 ? QString("NONE") : QString(pick.From(kCostCenters)), Quantity(received), vm, history});
    }
    // Every third item belongs to a project; the others have no row in Assoc.
    if (n % 3 == 1) {
      db.Execute("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, ?)", {number, pick.From(kProjects)});
    }
  }
  // Approval limits: a capped administrator and a regular planner (who
  // approves once regular accounts may).
  db.Execute("INSERT INTO AppLimits (Account, AppLimit) VALUES (?, '250,000.00')",
             {kAccounts[kLimitedApproverAccount].name});
  // The Account column of AppLimits takes the person's name as the headers' ApprovedBy holds it,
  // "Marco Ortega", not the account MORTEGA. The limit is text with thousands separators.
  db.Execute("INSERT INTO AppLimits (Account, AppLimit) VALUES (?, '5,000.00')", {kAccounts[kRegularAccount].name});
  // Stores one past the last number used for each type. With one item per kind that is 0000003 for
  // requisitions and 0000008 for purchase orders, so numbers continue without meeting a sample
  // item.
  db.Execute("UPDATE Counters SET ReqCounter = ?, POCounter = ?, QuoteCounter = ?, InvoiceCounter = ?",
             {QString("%1").arg(counters[0], 7, 10, QChar('0')), QString("%1").arg(counters[1], 7, 10, QChar('0')),
              QString("%1").arg(counters[2], 7, 10, QChar('0')), QString("%1").arg(counters[3], 7, 10, QChar('0'))});
  unit.Commit();
}

// The print templates live in the templates folder of the program folder,
// where the printouts look for them.
void CopyTemplates(const QString& from, const QString& programFolder) {
  // Templates are optional: an empty or absent source leaves the program folder without them, and
  // the environment is still built.
  if (from.isEmpty()) return;
  const QDir source(from);
  if (!source.exists()) return;
  const QString target = QDir(programFolder).filePath(QStringLiteral("templates"));
  QDir().mkpath(target);
  // Files directly in the source folder are copied, its subfolders are not. QFile::copy does not
  // overwrite, which is no limit here because the program folder is new.
  for (const QFileInfo& file : source.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
    QFile::copy(file.absoluteFilePath(), QDir(target).filePath(file.fileName()));
  }
}

HostEnvironment ContextFor(const Folders& f, const Account& a, const HostEnvironment& shared) {
  HostEnvironment env = shared;
  // Positions 1 to 8 as R_PATH reads them. Position 7, the host information, shares the system
  // folder, and position 8, the site data folder, stays empty so that the data folder is found
  // through the locator.
  env.paths = {f.hostSystem, f.hostReminders, f.hostMail, f.hostLog, f.hostUser, "", f.hostSystem, ""};
  // All 17 places exist before the assignments, each at its position less one: user[13] is item
  // 14, the access level. Places not assigned stay empty.
  env.user = QStringList(17, QString());
  env.user[0] = a.account;
  env.user[1] = a.name;
  env.user[2] = a.title;
  env.user[3] = a.userClass;
  env.user[11] = a.workPhone;
  env.user[12] = a.cellPhone;
  env.user[13] = a.role;
  env.user[15] = a.email;
  // By position: reminders are not disabled (5), level 0 may create them (6), they fall due in 7
  // days (8), then the date format (10) and the site name (11).
  env.flags = {"0", "0", "0", "0", "0", "1", "1", "7", "0", SampleDateFormat(), kSiteName};
  return env;
}

}  // namespace

SampleEnvironment CreateSampleEnvironment(const QString& folder, const SampleOptions& options) {
  // Made absolute because these paths go into the locator and the context files, which may be used
  // from another working folder.
  const QString root = QDir::cleanPath(QDir(folder).absolutePath());
  const QDir rootDir(root);
  // A missing or empty folder is accepted; even a hidden file makes it count as used, so nothing
  // of the user's is mixed with the sample. Folders made by a run that failed also count, and have
  // to be removed before the next try.
  if (rootDir.exists() && !rootDir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
    throw std::runtime_error(("The folder " + root + " is not empty.").toStdString());
  }
  const Folders f = LayOut(root);
  for (const QString& path :
       {f.program, f.data, f.backup, f.hostSystem, f.hostUser, f.hostLog, f.hostMail, f.hostReminders,
        f.contactsProgram, f.contactsData, f.equipmentProgram, f.equipmentData, f.maintenanceProgram, f.maintenanceData,
        f.inventoryProgram, f.inventoryData, f.mailerProgram, f.mailerData}) {
    MakeFolder(path);
  }

  Picker pick;
  // Copied before CreateDataFolder, so the server file is already in place when the data folder's
  // databases are created and filled.
  if (!options.serverFile.isEmpty() && !QFile::copy(options.serverFile, QDir(f.data).filePath(kServerFile))) {
    throw std::runtime_error(("Could not read the server file " + options.serverFile + ".").toStdString());
  }
  CreateDataFolder(f.data);
  FillSettings(f.data);
  // Draws from `pick` before FillInventory does, so a different itemsPerKind also changes the
  // stock quantities and locations.
  FillMainDatabase(f.data, options, pick);
  // The locator lies in the program folder and points to the data and backup folders, which is how
  // the program gets from the one to the others.
  CreateLocatorDatabase(QDir(f.program).filePath(kLocatorDb), f.data, f.backup);
  CopyTemplates(options.templatesFolder, f.program);

  FillHostSystem(QDir(f.hostSystem).filePath(kHostSystemDb));
  FillHostUser(QDir(f.hostUser).filePath(kHostUserDb));
  FillContacts(f);
  FillEquipment(f);
  FillMaintenance(f);
  FillInventory(f, pick);

  // What the four contexts have in common: program folder, secrets and add-ins. ContextFor adds
  // the user, folders and flags to a copy. No mail relay is set, so the files are written with
  // that section commented out.
  HostEnvironment shared;
  shared.programFolder = f.program;
  shared.databasePassword = options.databasePassword;
  // A password is made up only when no server file was given. With a server file and no password
  // it stays empty, since an invented one could not match the server's.
  if (shared.databasePassword.isEmpty() && options.serverFile.isEmpty()) {
    shared.databasePassword = RandomSecret("abcdefghijklmnopqrstuvwxyz", 6);
  }
  // The alphabet leaves out I, O, 0 and 1, which are easily misread.
  shared.hostLibraryToken = RandomSecret("ABCDEFGHJKLMNPQRSTUVWXYZ23456789", 5);
  shared.overrideKey = "$" + RandomSecret("0123456789", 6);
  shared.addIns = {
      {platform::kContactsProgId, f.contactsProgram, f.contactsData},
      {platform::kEquipmentProgId, f.equipmentProgram, f.equipmentData},
      {platform::kMaintenanceProgId, f.maintenanceProgram, f.maintenanceData},
      {platform::kInventoryProgId, f.inventoryProgram, f.inventoryData},
      {platform::kMailerProgId, f.mailerProgram, f.mailerData},
  };

  SampleEnvironment sample;
  sample.root = root;
  sample.contextFile = rootDir.filePath(kSampleContextFile);
  sample.regularContextFile = rootDir.filePath(kSampleRegularContextFile);
  sample.readOnlyContextFile = rootDir.filePath(kSampleReadOnlyContextFile);
  sample.limitedApproverContextFile = rootDir.filePath(kSampleLimitedApproverContextFile);
  // The administrator's environment is also returned in memory, so a caller can install it without
  // reading the file back.
  sample.environment = ContextFor(f, kAccounts[kAdminAccount], shared);
  WriteHostContext(sample.regularContextFile, ContextFor(f, kAccounts[kRegularAccount], shared));
  WriteHostContext(sample.readOnlyContextFile, ContextFor(f, kAccounts[kReadOnlyAccount], shared));
  WriteHostContext(sample.limitedApproverContextFile, ContextFor(f, kAccounts[kLimitedApproverAccount], shared));
  // The administrator's context last: its presence marks a complete environment.
  WriteHostContext(sample.contextFile, sample.environment);
  return sample;
}

}  // namespace veltrane
