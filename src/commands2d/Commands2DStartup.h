// The start-up of the drafting commands: the 2D documents' start-up first,
// then the command framework in place of the 2D window's minimal command
// machinery (the routines, the status line on the host) and every command
// class of the library registered under its name. Called once by the
// program's start-up, after StartUpDoc2D (no static initializers); calling
// it again changes nothing.
#pragma once

namespace orv {

void StartUpCommands2D();

} // namespace orv
