#pragma once
// Layouts of the databases that belong to the host and to the sibling add-ins.
// Those programs are outside the system; their stand-ins keep their data in
// SQLite files under the same names, with the tables and fields the system
// reads. A part of the system that reads a further table adds it here.
//
// Each creator makes a new, empty file (its folder when missing) and throws
// DbError when the file exists or cannot be made.

#include <QString>

namespace veltrane::platform {

// Host system database t_sdat.mdb:
//   tKeys (KeyName, KeyValue): system keys, e.g. "Retry_Count";
//   tSites (SiteID, SiteName, SitePath): the host's sites;
//   CompInfo, SupportInfo (InfoNo, InfoText): the company lines 1-9 and the
//   support lines 1-4 the host library answers.
void CreateHostSystemDatabase(const QString& path);

// Host user database t_udat.mdb:
//   EMPS (empno, Account, EmpName, Title, Class, Role, WorkPhone, CellPhone, EMail);
//   usites (empno, siteid, role): an account's role at a site;
//   tReminders, tAlerts: what the host library's RemCreate and CAlert file.
void CreateHostUserDatabase(const QString& path);

// Contacts add-in: the data folder's tMatrix.mdb (Listing, matrix_t) and the
// program folder's tMatrix.mdb (tStateTbl, tCountryTbl).
void CreateContactsDataDatabase(const QString& path);
void CreateContactsProgramDatabase(const QString& path);

// Equipment add-in tEInfo.mdb: Curr, Units, CostCenters, Equip.
void CreateEquipmentDatabase(const QString& path);

// Maintenance add-in tTasks.mdb: Projects (with the saved query qryProjects),
// OPENWO, WOParts.
void CreateMaintenanceDatabase(const QString& path);

// Inventory add-in tHspr.mdb (tItems, MfgVend, Inventory, tWH, tAssoc, tRecv: the
// receipts booked into stock) and
// tCtrl.mdb (eKeys).
void CreateInventoryDatabase(const QString& path);
void CreateInventoryControlDatabase(const QString& path);

}  // namespace veltrane::platform
