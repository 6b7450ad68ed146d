// Startup: what every program of the suite does once, first thing in main(),
// before it reads any document. Registration is explicit: the libraries have
// no start-up code of their own that runs by being linked.
#pragma once

namespace orv {

// Runs the start-up of the libraries up to the 3D view, in this order:
//   kernel  StartDebugLog() (the debug log beside the program, when its file
//           exists), finished by FinishDebugLog() when the program ends;
//   view3d  RegisterPersistentClasses() (the persistent model classes with
//           their stream identifiers and XML names, in the order of the
//           stored formats).
// A program with windows calls RegisterQtForms() of base/forms after it.
// Test programs call it from their main. Calling it again does nothing.
void StartUp();

} // namespace orv
