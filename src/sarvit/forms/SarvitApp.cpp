#include "sarvit/forms/SarvitApp.h"

#include <QApplication>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/forms/Localization.Forms.h"
#include "base/forms/ProgramRun.h"
#include "druvok/DrvGlobals.h"
#include "sarvit/forms/FormView.h"

namespace orv::sarvit {

TSarvitApp::TSarvitApp(TSarvitOptions options) : FOptions(std::move(options)) {}

TSarvitApp::~TSarvitApp() {
  Finish();
}

void TSarvitApp::Trace(const std::string& line) {
  if (FOptions.Trace) FOptions.Trace(line);
}

int TSarvitApp::Fail(const std::string& message) {
  Trace("start failed: " + message);
  if (FOptions.ShowError)
    FOptions.ShowError(message);
  else
    TDialogs::ErrBox(message);
  return 1;
}

int TSarvitApp::Start() {
  const std::string title = TranslateStr(SarvitTitle);
  try {
    TDialogs::Translate();
    druvok::InitDrawingGlobals();
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  QCoreApplication::setApplicationName(QString::fromStdString(title));
  TDialogs::SetApplicationTitle(title);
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
  std::unique_ptr<QApplication> ownApp;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    ownApp = std::make_unique<QApplication>(argc, argv);
    RegisterQtForms();
  }
  TSarvitOptions options;
  for (int i = 1; i < argc; ++i)
    options.Params.push_back(argv[i]);
  return RunProgramLoop<TSarvitApp>("sarvit", "SARVIT_TRACE", std::move(options));
}

} // namespace orv
