// The kernel's optional diagnostic log. It is written only when its file
// already exists when the program starts (a user places it beside the
// program to switch logging on): the file is then emptied, begins with a
// "Start: " line and ends with a "Finish: " line, each entry being one line
// of text in the ANSI code page. Writers on several threads are serialised;
// the log never raises to its callers.
#pragma once

#include <string>

namespace orv {

// The program's own file path without its extension, followed by "DS.log".
std::string DefaultDebugLogFileName();

// Starts logging into the file when it exists (emptying it); otherwise, or
// when the file cannot be emptied, logging stays off. The program's start-up
// (view3d/Startup.h) starts the log with the default file name.
void StartDebugLog();
void StartDebugLog(const std::string& logFileName);

// Appends one line. An empty text (after conversion) adds nothing; a file
// that cannot be opened loses the entry; any other failure switches logging
// off for the rest of the run.
void WriteDebugLog(const std::string& text);

// Writes the "Finish: " line and switches logging off. The program's start-up
// arranges for it to run when the program ends.
void FinishDebugLog();

// Whether entries are currently written.
bool DebugLogActive();

// Counts the logs started in this run (0 before the first): what a log
// should hold once, such as the driver's name, is written once per log.
int DebugLogNumber();

} // namespace orv
