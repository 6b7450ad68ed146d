/*
 * Runs the print program as a single instance and takes it down again. Start takes the instance
 * lock first: a later start hands its parameters to the running one and ends, while the first
 * start makes the main window, ties the receiver to it and returns -1 so that the loop runs.
 * Parameters of this start and of later ones reach the window by the same HandOver. Finish undoes
 * this in reverse order and is also called by the destructor.
 */
#include "druvok/forms/DruvokApp.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/MessageDialogs.h"
#include "base/forms/Localization.Forms.h"
#include "base/forms/ProgramRun.h"
#include "druvok/forms/FormPrint.h"
#include "druvok/forms/MultInst.h"
#include "platform/qt/QtSingleInstance.h"
#include "platform/qt/QtUserFolders.h"

namespace orv::druvok {

TDruvokApp::TDruvokApp(TDruvokOptions options) : TProgramApp(std::move(options)) {}

TDruvokApp::~TDruvokApp() {
  Finish();
}

int TDruvokApp::Start() {
  try {
    FInstance = std::make_unique<TDrvSingleInstance>(FOptions.InstanceFolder);
    if (!FInstance->CheckSingleInstance())
      return HandOverAndEnd([this] { return FInstance->HandOver(FOptions.Params, FOptions.WorkingFolder); });
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  Trace("first instance");
  SetTitle("Орвел-Друвок");
  try {
    FMainForm = FOptions.CreateMainForm
                    ? FOptions.CreateMainForm(FOptions.Params, FOptions.WorkingFolder)
                    : std::make_unique<TForm72>(TForm72Params{FOptions.Params, FOptions.WorkingFolder, {}, {}});
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  QCoreApplication::instance()->setObjectName("Druvok");
  // One handler for every start: later ones through the socket, this one
  // directly, before the window is shown.
  FInstance->SetReceiver(FMainForm.get(), [this](const THandover& h) {
    // Runs for later starts only; the folder comes along because the other process may have been
    // started in a different one.
    Trace("handover received " + std::to_string(h.Params.size()));
    if (FMainForm) FMainForm->HandOver(h.Params, h.Folder);
  });
  if (!FOptions.Params.empty()) FMainForm->HandOver(FOptions.Params, FOptions.WorkingFolder);
  FMainForm->showMaximized();
  return -1;
}

void TDruvokApp::Finish() {
  // The receiver captures this object and uses the window, so it is taken off before the window
  // goes. On a second call the pointers are empty and nothing happens.
  if (FInstance) FInstance->SetReceiver(nullptr, {});
  FMainForm.reset();
  FInstance.reset();
}

std::function<void(TDruvokOptions&)> SetDruvokOptionsHook(std::function<void(TDruvokOptions&)> hook) {
  return TProgramHooks<TDruvokApp, TDruvokOptions>::SetOptions(std::move(hook));
}

std::function<void(TDruvokApp&)> SetDruvokStartedHook(std::function<void(TDruvokApp&)> hook) {
  return TProgramHooks<TDruvokApp, TDruvokOptions>::SetStarted(std::move(hook));
}

} // namespace orv::druvok

namespace orv {

int RunDruvok8(int argc, char** argv) {
  using namespace druvok;
  TProgramQtApp app(argc, argv);
  TDruvokOptions options;
  options.Params = ProgramParams(argc, argv);
  // Read before anything can change the current folder, as relative parameters are taken in it.
  options.WorkingFolder = QDir::currentPath().toStdString();
  return RunProgramLoop<TDruvokApp>("druvok8", "DRUVOK8_TRACE", std::move(options));
}

} // namespace orv
