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

// `status` is the process's exit status: 0 for an end the user or the host
// asked for, non-zero for a start that was refused, so that whoever started
// the program can tell the two apart.
void EndProgram(int status = 0);

// Work that must happen before the process goes (releasing the single-
// instance lock); runs in the order registered, failures ignored.
void AtEndProgram(std::function<void()> cleanup);

// Replaces the ending (nullptr restores it). The handler runs after the
// cleanups.
void SetEndProgramHandler(std::function<void()> handler);

}  // namespace veltrane
