#include "boxes/forms/TessalornApp.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>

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

TTessalornApp::TTessalornApp(TTessalornOptions options) : FOptions(std::move(options)) {
  FSequence.OnTrace = [this](const std::string& line) {
    if (FOptions.Trace) FOptions.Trace(line);
  };
  AddSteps();
}

TTessalornApp::~TTessalornApp() {
  Finish();
}

void TTessalornApp::Trace(const std::string& line) {
  FSequence.AddTrace(line);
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
    Trace(std::string("start failed: ") + e.what());
    if (FOptions.ShowError)
      FOptions.ShowError(e.what());
    else
      TDialogs::ErrBox(e.what());
    return 1;
  }
  if (!FInstance->CheckSingleInstance()) {
    std::vector<uint8_t> message;
    try {
      message = EncodeHandover(FOptions.Params, FOptions.WorkingFolder);
    } catch (const EHandoverError& e) {
      Trace(std::string("handover not sent: ") + e.what());
      return 0;
    }
    const bool sent = FInstance->SendHandover(message);
    Trace((sent ? "handover sent " : "handover not taken ") + std::to_string(message.size()));
    return 0;
  }
  Trace("first instance");
  QCoreApplication::setApplicationName(QString::fromStdString("Тесселорн 8"));
  try {
    FMainForm = CreateWithSplash(ShowsSplash(FOptions.Params), FOptions.CreateMainForm);
  } catch (const std::exception& e) {
    Trace(std::string("main window failed: ") + e.what());
    if (FOptions.ShowError)
      FOptions.ShowError(e.what());
    else
      TDialogs::ErrBox(e.what());
    return 1;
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
  std::unique_ptr<QApplication> ownApp;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    PrepareTessalornApplication();
    ownApp = std::make_unique<QApplication>(argc, argv);
  }
  TTessalornOptions options;
  for (int i = 1; i < argc; ++i)
    options.Params.push_back(argv[i]);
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
