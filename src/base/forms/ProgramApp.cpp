/*
 * Holds the start-up steps that the programs share: trace lines, the failure report with exit code
 * 1, the hand-over that ends with 0, and the QApplication of the run. The trace and the error
 * report go through the callbacks in TProgramOptions where these are set.
 */
#include "base/forms/ProgramApp.h"

#include <exception>

#include "base/MessageDialogs.h"
#include "base/forms/Localization.Forms.h"
#include "platform/qt/QtUserFolders.h"

namespace orv {

void ProgramTrace(const TProgramOptions& options, const std::string& line) {
  if (options.Trace) options.Trace(line);
}

int ProgramFail(const TProgramOptions& options, const std::string& message) {
  // Traced before it is shown, so the line is written even if showing the message fails.
  ProgramTrace(options, "start failed: " + message);
  if (options.ShowError)
    options.ShowError(message);
  else
    TDialogs::ErrBox(message);
  return 1;
}

void SetProgramTitle(const std::string& title) {
  QCoreApplication::setApplicationName(QString::fromStdString(title));
  TDialogs::SetApplicationTitle(title);
}

int ProgramHandOverAndEnd(const TProgramOptions& options, const std::function<bool()>& send) {
  bool sent = false;
  try {
    sent = send();
  } catch (const std::exception& e) {
    ProgramTrace(options, std::string("handover not sent: ") + e.what());
    return 0;
  }
  ProgramTrace(options, sent ? "handover sent" : "handover not taken");
  return 0;
}

TProgramQtApp::TProgramQtApp(int& argc, char** argv, bool specialFolders, const std::function<void()>& prepare,
                             bool registerForms) {
  // With an application already there FOwn stays empty: prepare does not run, nothing is
  // registered, and the destructor leaves that application alone.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (prepare) prepare();
  FOwn = std::make_unique<QApplication>(argc, argv);
  if (registerForms) RegisterQtForms();
  if (specialFolders) RegisterQtSpecialFolders();
}

TProgramQtApp::~TProgramQtApp() = default;

std::vector<std::string> ProgramParams(int argc, char** argv) {
  std::vector<std::string> params;
  // Entry 0 is the program's name; "app -x file" gives "-x" and "file".
  for (int i = 1; i < argc; ++i)
    params.push_back(argv[i]);
  return params;
}

} // namespace orv
