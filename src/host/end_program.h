#pragma once
// The one way the process ends: closing the main window, the host's Drop, a
// refusal of the start-up rules and a completed restore all call EndProgram,
// which ends the process at once without saving or asking anything.
//
// Tests replace the ending with a handler of their own (which records the
// call); the code that calls EndProgram returns straight after it, so the
// rest of the work is skipped in tests as it is in the program.

#include <functional>

namespace veltrane {

void EndProgram();

// Work that must happen before the process goes (releasing the single-
// instance lock); runs in the order registered, failures ignored.
void AtEndProgram(std::function<void()> cleanup);

// Replaces the ending (nullptr restores it). The handler runs after the
// cleanups.
void SetEndProgramHandler(std::function<void()> handler);

}  // namespace veltrane
