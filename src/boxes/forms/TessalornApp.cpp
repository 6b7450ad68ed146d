#include "boxes/forms/TessalornApp.h"

#include <QApplication>
#include <QDir>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.Paths.h"
#include "base/OrvUtils.h"
#include "base/forms/Localization.Forms.h"
#include "base/forms/ProgramRun.h"
#include "boxes/TessalornCommandLine.h"
#include "boxes/forms/BoxPageServices.h"
#include "boxes/forms/FormSplashScreen.h"
#include "boxes/forms/FormTessalorn.h"
#include "contour/forms/ContourFormHooks.h"
#include "contour/forms/FormBentPanelMaterialList.h"
#include "furniture/ParamFasteners.h"
#include "furniture/forms/FormParamFastenerEditor.h"
#include "platform/qt/QtSingleInstance.h"
#include "view3d/FormFastenerSelector.h"
#include "view3d/Startup.h"

namespace orv {

TTessalornApp::TTessalornApp(TTessalornOptions options) : TProgramApp(std::move(options)) {
  // Every line of the start, the steps' own and the program's, is kept in
  // the sequence's trace and then goes on to the caller's.
  FSequence.OnTrace = std::move(FOptions.Trace);
  FOptions.Trace = [this](const std::string& line) { FSequence.AddTrace(line); };
  AddSteps();
}

TTessalornApp::~TTessalornApp() {
  Finish();
}

// The modules of the program in the order of their initializations; the
// modules of subsystems still to come take their places between these.
void TTessalornApp::AddSteps() {
  FSequence.Add({1, "MessageDialogs", [this] {
                   if (FOptions.ConnectWindows) RegisterQtForms();
                   if (FOptions.ConnectWindows) RegisterContourFormHooks();
                   TDialogs::Translate();
                 }});
  FSequence.Add({7, "ProgramFolders", [] {
                   if (QCoreApplication::instance())
                     TOvFolders::SetProgramFolder(QCoreApplication::applicationDirPath().toStdString());
                   SettingsFolder();
                 }});
  FSequence.Add({17, "FileFormatX3D", [] { StartUp(); }});
  FSequence.Add({29, "InitDX",
                 [this] {
                   FInitDX = std::make_unique<TInitDX>(FOptions.Resolver);
                   try {
                     FInitDX->Initialize();
                   } catch (...) {
                     for (const std::string& c : FInitDX->Calls())
                       Trace("call " + c);
                     FInitDX.reset();
                     throw;
                   }
                   for (const std::string& c : FInitDX->Calls())
                     Trace("call " + c);
                 },
                 [this] {
                   if (!FInitDX) return;
                   // The cached interface of Mebrin goes before the library.
                   ReleaseMebrinDll();
                   const size_t before = FInitDX->Calls().size();
                   FInitDX->Finalize();
                   for (size_t i = before; i < FInitDX->Calls().size(); ++i)
                     Trace("call " + FInitDX->Calls()[i]);
                   FInitDX.reset();
                 }});
  FSequence.Add(
      {33, "multinst",
       [this] { FInstance = std::make_unique<TSingleInstance>(TessalornInstanceName, FOptions.InstanceFolder); },
       [this] { FInstance.reset(); }});
}

std::unique_ptr<TFrmTessalorn>
TTessalornApp::CreateWithSplash(bool showSplash, const std::function<std::unique_ptr<TFrmTessalorn>()>& create,
                                const std::function<void(TFormSplash*)>& onSplash) {
  std::unique_ptr<TFormSplash> splash;
  try {
    splash = std::make_unique<TFormSplash>();
  } catch (const EResNotFound&) {
    // Without its picture the splash is left out; the program still starts.
  }
  if (splash && showSplash) {
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();
  }
  if (onSplash) onSplash(splash.get());
  std::unique_ptr<TFrmTessalorn> form = create ? create() : std::make_unique<TFrmTessalorn>();
  return form; // the splash window goes here, also when create raised
}

int TTessalornApp::Start() {
  try {
    FSequence.Run();
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  if (!FInstance->CheckSingleInstance())
    return HandOverAndEnd(
        [this] { return FInstance->SendHandover(EncodeHandover(FOptions.Params, FOptions.WorkingFolder)); });
  Trace("first instance");
  QCoreApplication::setApplicationName(QString::fromStdString("Тесселорн 8"));
  try {
    FMainForm = CreateWithSplash(ShowsSplash(FOptions.Params), FOptions.CreateMainForm);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  FMainForm->OnLibraryOpened = [this](const std::string& fileName) { Trace("open " + fileName); };
  FInstance->SetReceiver([this](const THandover& h) {
    Trace("handover received " + std::to_string(h.Text.size()));
    if (FMainForm) FMainForm->HandleHandover(h);
  });
  FMainForm->show();
  const std::string library = LibraryParam(FOptions.Params, FOptions.WorkingFolder);
  if (!library.empty()) FMainForm->OpenLibrary(library);
  return -1;
}

void TTessalornApp::Finish() {
  if (FInstance) FInstance->SetReceiver({});
  FMainForm.reset();
  FSequence.Finish();
}

std::function<void(TTessalornOptions&)> SetTessalornOptionsHook(std::function<void(TTessalornOptions&)> hook) {
  return TProgramHooks<TTessalornApp, TTessalornOptions>::SetOptions(std::move(hook));
}

std::function<void(TTessalornApp&)> SetTessalornStartedHook(std::function<void(TTessalornApp&)> hook) {
  return TProgramHooks<TTessalornApp, TTessalornOptions>::SetStarted(std::move(hook));
}

int RunTessalorn8(int argc, char** argv) {
  // The application of a test that runs the program in its own process
  // serves; else the program makes its own.
  TProgramQtApp app(argc, argv, false, PrepareTessalornApplication, false);
  TTessalornOptions options;
  options.Params = ProgramParams(argc, argv);
  SetCommandLineParams(options.Params);
  options.WorkingFolder = QDir::currentPath().toStdString();
  // The fastener editors and selector, the file dialogs of the parameter
  // pages and the selector as their fastener chooser.
  RegisterFastenerEditorWindows();
  RegisterBentPanelMaterialsWindow();
  InstallBoxPageServices(
      [](const std::string&, const std::string& active, TBoxFastFilter filter) -> std::unique_ptr<TParamFastener> {
        std::string path = active;
        TParamFastener* chosen = TFrmFastenerSelector::ChooseParamFastener(path, filter);
        return chosen ? chosen->MakeCopy() : nullptr;
      });
  const int code = RunProgramLoop<TTessalornApp>("tessalorn8", "TESSALORN8_TRACE", std::move(options));
  FreeBoxPageServices();
  return code;
}

} // namespace orv
