/*
 * Starts and ends the wizard inside the shared program loop. RunTramsel7 makes the Qt application
 * and default options; Start binds the import if none was given and creates the form, and closing
 * the form ends the loop. Finish releases both and may run twice, since the destructor calls it
 * again.
 */
#include "tramsel/forms/TramselApp.h"

#include <QApplication>

#include "base/MessageDialogs.h"
#include "base/OrvParams.Paths.h"
#include "base/forms/Localization.Forms.h"
#include "base/forms/ProgramRun.h"
#include "platform/qt/QtUserFolders.h"
#include "tramsel/StoverkImport.h"

namespace orv::tramsel {

TTramselApp::TTramselApp(TTramselOptions options) : TProgramApp(std::move(options)) {}

TTramselApp::~TTramselApp() {
  Finish();
}

int TTramselApp::Start() {
  QCoreApplication::setApplicationName("Tramsel7");
  const std::string folder = FOptions.ProgramFolder.empty() ? TOvFolders::ProgramFolder() : FOptions.ProgramFolder;
  TFormConverterParams params = FOptions.FormParams;
  if (params.ProgramFolder.empty()) params.ProgramFolder = folder;
  try {
    if (!params.ImportBase) {
      FStoverk = std::make_unique<TStoverkImport>(folder);
      params.ImportBase = FStoverk->Function();
      Trace("Stoverk bound");
    }
    FMainForm = std::make_unique<TFormConverter>(std::move(params));
  } catch (const std::exception& e) {
    // A failed binding or form lands here; an FStoverk already made stays until Finish.
    return Fail(e.what());
  }
  // Queued, so that a form finished before the loop runs still ends it: a direct quit() would have
  // no effect then.
  QObject::connect(FMainForm.get(), &QDialog::finished, QCoreApplication::instance(), &QCoreApplication::quit,
                   Qt::QueuedConnection);
  FMainForm->show();
  Trace("wizard shown");
  return -1;
}

void TTramselApp::Finish() {
  // The form goes first because it was given a function obtained from FStoverk.
  FMainForm.reset();
  FStoverk.reset();
}

std::function<void(TTramselOptions&)> SetTramselOptionsHook(std::function<void(TTramselOptions&)> hook) {
  return TProgramHooks<TTramselApp, TTramselOptions>::SetOptions(std::move(hook));
}

std::function<void(TTramselApp&)> SetTramselStartedHook(std::function<void(TTramselApp&)> hook) {
  return TProgramHooks<TTramselApp, TTramselOptions>::SetStarted(std::move(hook));
}

} // namespace orv::tramsel

namespace orv {

int RunTramsel7(int argc, char** argv) {
  using namespace tramsel;
  TProgramQtApp app(argc, argv);
  return RunProgramLoop<TTramselApp>("tramsel7", "TRAMSEL7_TRACE", TTramselOptions{});
}

} // namespace orv
