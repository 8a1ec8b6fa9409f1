#pragma once

namespace quelda {

// Runs the program: a second start hands its file to the running one and ends; otherwise the
// main window, the pop-up host window and the message loop. Returns the exit code.
int RunProgram(int argc, char** argv);

}  // namespace quelda
