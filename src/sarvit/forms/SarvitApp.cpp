/*
 * Starts the viewer: RunSarvit packs the command line into options and passes them to the common
 * program loop for TSarvitApp. Start readies the translations and drawing globals before it builds
 * the main window and shows it maximized; a standard exception at either stage ends in Fail. The
 * two hook setters pass straight through to TProgramHooks.
 */
#include "sarvit/forms/SarvitApp.h"

#include <QApplication>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/forms/Localization.Forms.h"
#include "base/forms/ProgramRun.h"
#include "druvok/DrvGlobals.h"
#include "sarvit/forms/FormView.h"

namespace orv::sarvit {

TSarvitApp::TSarvitApp(TSarvitOptions options) : TProgramApp(std::move(options)) {}

// Harmless after an earlier Finish, since resetting an empty pointer does nothing.
TSarvitApp::~TSarvitApp() {
  Finish();
}

int TSarvitApp::Start() {
  const std::string title = TranslateStr(SarvitTitle);
  try {
    TDialogs::Translate();
    druvok::InitDrawingGlobals();
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  SetTitle(title);
  // Calling front() on an empty list is undefined, so a start without parameters passes an empty
  // name.
  const std::string first = FOptions.Params.empty() ? std::string() : FOptions.Params.front();
  try {
    FMainForm = FOptions.CreateMainForm ? FOptions.CreateMainForm(first)
                                        : std::make_unique<TFormView>(TFormViewParams{first, {}});
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  Trace("main window");
  FMainForm->showMaximized();
  return -1;
}

void TSarvitApp::Finish() {
  FMainForm.reset();
}

std::function<void(TSarvitOptions&)> SetSarvitOptionsHook(std::function<void(TSarvitOptions&)> hook) {
  return TProgramHooks<TSarvitApp, TSarvitOptions>::SetOptions(std::move(hook));
}

std::function<void(TSarvitApp&)> SetSarvitStartedHook(std::function<void(TSarvitApp&)> hook) {
  return TProgramHooks<TSarvitApp, TSarvitOptions>::SetStarted(std::move(hook));
}

} // namespace orv::sarvit

namespace orv {

int RunSarvit(int argc, char** argv) {
  using namespace sarvit;
  TProgramQtApp app(argc, argv, false);
  TSarvitOptions options;
  options.Params = ProgramParams(argc, argv);
  return RunProgramLoop<TSarvitApp>("sarvit", "SARVIT_TRACE", std::move(options));
}

} // namespace orv
