#pragma once
// Every failure code the program shows, in one table: the code, the title
// it is shown under and what sort of failure it is. A call site names its
// code once, as failure::RM122, and every text that carries the code (the
// box's title "RM122 : Update Failed", the log line "ERROR: RM122 : Update
// Failed") is built from the code's row, so the text is written only here.
// A code that is not in the table does not compile.
//
// Numbers are never reused: a new code takes the next number after the
// highest in the table, even where an older number is free.

#include <QString>
#include <span>

namespace veltrane::failure {

// What failed, for a reader and for the checks of the table.
enum class Kind {
  Read,      // a database read
  Write,     // a database write
  HostCall,  // a call into the host's libraries (its calendar, its alerts)
  File,      // a file made, copied, repaired or opened outside the databases
  Print,     // a printout or its template
};

struct Code {
  const char* id = "";     // "RM122"
  const char* title = "";  // "Update Failed"
  Kind kind = Kind::Read;
  // What stands between the code and its title in every text.
  const char* gap = " : ";

  QString Id() const { return QString::fromLatin1(id); }
  QString Title() const { return QString::fromLatin1(title); }
  // "RM122 : Update Failed": the title of the failure's message box.
  QString Message() const { return Id() + QString::fromLatin1(gap) + Title(); }
  // "ERROR: RM122 : Update Failed": the failure's line in the activity log.
  QString LogLine() const { return QStringLiteral("ERROR: ") + Message(); }

  // The same code as one call site has always shown it.
  constexpr Code ShownAs(const char* otherTitle) const { return {id, otherTitle, kind, gap}; }
  constexpr Code WithGap(const char* otherGap) const { return {id, title, kind, otherGap}; }
};

// code, title, kind
#define VELTRANE_FAILURE_CODES(X)          \
  X(RM103, "DLL Call Failure", HostCall)   \
  X(RM104, "Retrieval Error", Read)        \
  X(RM105, "Retrieval Error", Read)        \
  X(RM106, "Retrieval Error", Read)        \
  X(RM107, "Retrieval Error", Read)        \
  X(RM108, "Retrieval Error", Read)        \
  X(RM109, "Retrieval Error", Read)        \
  X(RM110, "Retrieval Error", Read)        \
  X(RM111, "Retrieval Error", Read)        \
  X(RM112, "Update Failed", Write)         \
  X(RM113, "Retrieval Error", Read)        \
  X(RM114, "Update Failed", Write)         \
  X(RM115, "Retrieval Error", Read)        \
  X(RM116, "Retrieval Error", Read)        \
  X(RM117, "Retrieval Error", Read)        \
  X(RM118, "Update Failed", Write)         \
  X(RM119, "Retrieval Error", Read)        \
  X(RM120, "Retrieval Error", Read)        \
  X(RM122, "Update Failed", Write)         \
  X(RM123, "Retrieval Error", Read)        \
  X(RM124, "Update Failed", Write)         \
  X(RM126, "Activity Failed", File)        \
  X(RM127, "Update Failed", Write)         \
  X(RM128, "Retrieval Error", Read)        \
  X(RM129, "Update Failed", Write)         \
  X(RM130, "Update Failed", Write)         \
  X(RM131, "Retrieval Error", Read)        \
  X(RM132, "Update Failed", Write)         \
  X(RM133, "Conversion Error", Print)      \
  X(RM134, "Update Failed", Write)         \
  X(RM135, "Retrieval Error", Read)        \
  X(RM136, "Repair Failed", File)          \
  X(RM137, "Retrieval Error", Read)        \
  X(RM138, "Retrieval Error", Read)        \
  X(RM139, "Update Failed", Write)         \
  X(RM140, "Update Failed", Write)         \
  X(RM141, "Retrieval Failed", Read)       \
  X(RM142, "Retrieval Failed", Read)       \
  X(RM143, "Retrieval Failed", Read)       \
  X(RM144, "Retrieval Failed", Read)       \
  X(RM145, "Retrieval Failed", Read)       \
  X(RM146, "Retrieval Failed", Read)       \
  X(RM147, "Retrieval Failed", Read)       \
  X(RM148, "Retrieval Failed", Read)       \
  X(RM149, "Retrieval Failed", Read)       \
  X(RM150, "Retrieval Failed", Read)       \
  X(RM151, "Retrieval Failed", Read)       \
  X(RM152, "Retrieval Error", Read)        \
  X(RM153, "Retrieval Error", Read)        \
  X(RM154, "Update Failed", Write)         \
  X(RM155, "Retrieval Error", Read)        \
  X(RM156, "Update Failed", Write)         \
  X(RM157, "Retrieval Error", Read)        \
  X(RM158, "Retrieval Error", Read)        \
  X(RM159, "Update Failed", Write)         \
  X(RM160, "Retrieval Error", Read)        \
  X(RM161, "Retrieval Error", Read)        \
  X(RM162, "Retrieval Error", Read)        \
  X(RM163, "Retrieval Error", Read)        \
  X(RM164, "Retrieval Error", Read)        \
  X(RM165, "Retrieval Error", Read)        \
  X(RM166, "Retrieval Error", Read)        \
  X(RM167, "Retrieval Error", Read)        \
  X(RM168, "Retrieval Error", Read)        \
  X(RM169, "Update Failed", Write)         \
  X(RM170, "Update Failed", Write)         \
  X(RM171, "Update Failed", Write)         \
  X(RM172, "Update Failed", Write)         \
  X(RM173, "Update Failed", Write)         \
  X(RM174, "Update Failed", Write)         \
  X(RM175, "Retrieval Error", Read)        \
  X(RM176, "Retrieval Error", Read)        \
  X(RM177, "Update Failed", Write)         \
  X(RM178, "Retrieval Error", Read)        \
  X(RM179, "Retrieval Error", Read)        \
  X(RM180, "Retrieval Error", Read)        \
  X(RM181, "Update Failed", Write)         \
  X(RM182, "Retrieval Error", Read)        \
  X(RM183, "Update Failed", Write)         \
  X(RM184, "Update Failed", Write)         \
  X(RM185, "Retrieval Error", Read)        \
  X(RM186, "Retrieval Error", Read)        \
  X(RM187, "Update Failed", Write)         \
  X(RM188, "Update Failed", Write)         \
  X(RM189, "Retrieval Error", Read)        \
  X(RM190, "Update Failed", Write)         \
  X(RM191, "Update Failed", Write)         \
  X(RM192, "Retrieval Error", Read)        \
  X(RM193, "Update Failed", Write)         \
  X(RM194, "Retrieval Error", Read)        \
  X(RM195, "Update Failed", Write)         \
  X(RM196, "Retrieval Error", Read)        \
  X(RM197, "Update Failed", Write)         \
  X(RM198, "Update Failed", Write)         \
  X(RM199, "Retrieval Error", Read)        \
  X(RM200, "Retrieval Error", Read)        \
  X(RM201, "Retrieval Error", Read)        \
  X(RM202, "Retrieval Error", Read)        \
  X(RM203, "Update Failed", Write)         \
  X(RM204, "Update Failed", Write)         \
  X(RM205, "Retrieval Error", Read)        \
  X(RM206, "Retrieval Error", Read)        \
  X(RM208, "Retrieval Failed", Read)       \
  X(RM209, "Update Failed", Write)         \
  X(RM210, "File Error", File)             \
  X(RM211, "Retrieval Failed", Read)       \
  X(RM212, "Update Failed", Write)         \
  X(RM213, "Retrieval Error", Read)        \
  X(RM214, "Retrieval Failed", Read)       \
  X(RM215, "Update Failed", Write)         \
  X(RM216, "Retrieval Error", Read)        \
  X(RM217, "Update Failed", Write)         \
  X(RM218, "Retrieval Failed", Read)       \
  X(RM219, "Update Failed", Write)         \
  X(RM220, "Printing Failure", Print)      \
  X(RM221, "Update Failed", Write)         \
  X(RM222, "Retrieval Error", Read)        \
  X(RM223, "Retrieval Error", Read)        \
  X(RM224, "Retrieval Error", Read)        \
  X(RM225, "Retrieval Error", Read)        \
  X(RM226, "Update Failed", Write)         \
  X(RM227, "Retrieval Error", Read)        \
  X(RM228, "Update Failed", Write)         \
  X(RM229, "Retrieval Error", Read)        \
  X(RM230, "Retrieval Error", Read)        \
  X(RM231, "Retrieval Error", Read)        \
  X(RM232, "Update Failed", Write)         \
  X(RM233, "Printing Failure", Print)      \
  X(RM234, "Update Failed", Write)         \
  X(RM235, "Retrieval Error", Read)        \
  X(RM236, "Archive Process Failed", File) \
  X(RM237, "Incompatible Format", File)    \
  X(RM238, "Retrieval Error", Read)        \
  X(RM239, "Retrieval Error", Read)        \
  X(RM240, "Retrieval Error", Read)        \
  X(RM241, "Update Failed", Write)         \
  X(RM242, "Retrieval Error", Read)        \
  X(RM243, "Update Failed", Write)         \
  X(RM244, "Update Failed", Write)         \
  X(RM245, "Retrieval Error", Read)        \
  X(RM246, "Update Failed", Write)         \
  X(RM247, "Retrieval Error", Read)        \
  X(RM251, "Retrieval Error", Read)        \
  X(RM268, "Update Failed", Write)         \
  X(RM400, "DLL Call Failure", HostCall)   \
  X(RM401, "DLL Call Failure", HostCall)   \
  X(RM402, "DLL Call Failure", HostCall)   \
  X(RM403, "DLL Call Failure", HostCall)   \
  X(RM404, "Object Creation Error", File)  \
  X(RM405, "Conversion Error", Print)      \
  X(RM406, "Object Creation Error", File)  \
  X(RM408, "Conversion Error", Print)      \
  X(RM410, "Printer Error", Print)         \
  X(RM411, "DLL Call Failure", HostCall)   \
  X(RM412, "Object Creation Error", File)  \
  X(RM413, "Conversion Error", Print)      \
  X(RM415, "Generation Error", Read)       \
  X(RM416, "DLL Call Failure", HostCall)   \
  X(RM417, "DLL Call Failure", HostCall)   \
  X(RM418, "Update Failed", Write)         \
  X(RM420, "Retrieval Error", Read)

#define VELTRANE_FAILURE_CODE(name, title, kind) inline constexpr Code name{#name, title, Kind::kind};
VELTRANE_FAILURE_CODES(VELTRANE_FAILURE_CODE)
#undef VELTRANE_FAILURE_CODE

// Codes that one call site shows otherwise than their row; users have always
// seen them so.
// The host's accounts read for the role overrides, as the other account reads.
inline constexpr Code RM208Accounts = RM208.ShownAs("Retrieval Error");
// The notice to an item's submitter, whose read of the submitter fails so.
inline constexpr Code RM232Read = RM232.ShownAs("Retrieval Error");
// The alert listing, with two spaces before the colon.
inline constexpr Code RM218Listing = RM218.WithGap("  : ");

// Every row of the table, in the table's order.
std::span<const Code> AllCodes();

}  // namespace veltrane::failure
