/*
 * Brings the viewer program up and takes it down. RunQuelvin8 makes the Qt application object,
 * packs the command line into options and runs the shared program loop for TQuelvinApp. Start
 * registers the shared libraries' services before it makes the main window, and an exception in
 * either stage becomes the result of Fail. The window belongs to the application object, which
 * drops it in Finish.
 */
#include "quelvin/forms/QuelvinApp.h"

#include <QApplication>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.Paths.h"
#include "base/forms/Localization.Forms.h"
#include "base/forms/ProgramRun.h"
#include "doc2d/Doc2DStartup.h"
#include "draw2d/Typebuf.h"
#include "pricebase/PriceBaseStartup.h"
#include "quelvin/forms/ViewerForm.h"
#include "view3d/Startup.h"
#include "view3d/qt/GLControl.h"

namespace orv::quelvin {

TQuelvinApp::TQuelvinApp(TQuelvinOptions options) : TProgramApp(std::move(options)) {}

TQuelvinApp::~TQuelvinApp() {
  // Finish may have run already; resetting the empty pointer again does nothing.
  Finish();
}

int TQuelvinApp::Start() {
  const std::string title = TranslateStr(ViewerTitle);
  try {
    TDialogs::Translate();
    // applicationDirPath needs a living application object, so without one the program folder is
    // left alone.
    if (QCoreApplication::instance())
      TOvFolders::SetProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    Trace("settings folder " + SettingsFolder());
    // The suite's one registry of persistent classes and the other
    // registrations of the shared libraries.
    StartUp();
    // The drawing side: the readers of sheets and their furniture.
    StartUpDoc2D();
    // Sheets with an estimate open with it.
    StartUpPriceBase();
    InitTypebuf();
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  SetTitle(title);
  // Without parameters the name is empty, and TFrmViewer then opens no file.
  const std::string first = FOptions.Params.empty() ? std::string() : FOptions.Params.front();
  try {
    FMainForm = FOptions.CreateMainForm ? FOptions.CreateMainForm(first) : std::make_unique<TFrmViewer>(first);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  Trace("main window");
  FMainForm->show();
  return -1;
}

void TQuelvinApp::Finish() {
  FMainForm.reset();
}

std::function<void(TQuelvinOptions&)> SetQuelvinOptionsHook(std::function<void(TQuelvinOptions&)> hook) {
  return TProgramHooks<TQuelvinApp, TQuelvinOptions>::SetOptions(std::move(hook));
}

std::function<void(TQuelvinApp&)> SetQuelvinStartedHook(std::function<void(TQuelvinApp&)> hook) {
  return TProgramHooks<TQuelvinApp, TQuelvinOptions>::SetStarted(std::move(hook));
}

} // namespace orv::quelvin

namespace orv {

int RunQuelvin8(int argc, char** argv) {
  using namespace quelvin;
  // Declared first, so the Qt application object outlives the loop and every widget made in it.
  TProgramQtApp app(argc, argv, false, TGLControl::PrepareApplication);
  TQuelvinOptions options;
  options.Params = ProgramParams(argc, argv);
  return RunProgramLoop<TQuelvinApp>("quelvin8", "QUELVIN8_TRACE", std::move(options));
}

} // namespace orv
