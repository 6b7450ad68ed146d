/*
 * Runs the program from its command line to the window. The first start takes the instance lock,
 * makes the main window, sets the receiver for later starts and gives its own parameters to the
 * window; a later start encodes its parameters and folder, sends them and ends. The instance
 * object must outlive the window, so teardown goes in the reverse order of the start.
 */
#include "tavlo/forms/TavloApp.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

#include "base/MessageDialogs.h"
#include "base/forms/Localization.Forms.h"
#include "base/forms/ProgramRun.h"
#include "platform/CodePages.h"
#include "platform/InstanceHandover.h"
#include "platform/qt/QtSingleInstance.h"
#include "platform/qt/QtUserFolders.h"
#include "tavlo/forms/FrmMainTavlo.h"

namespace orv::tavlo {

// Joins two bytes at a time, low byte first: 41 00 42 00 00 00 gives "AB". The loop also ends at
// the end of the data when no zero comes, and an odd last byte is left out.
std::string HandOverCommandText(const std::vector<uint8_t>& text) {
  std::u16string s;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(text[i] | (text[i + 1] << 8));
    if (c == 0) break;
    s.push_back(c);
  }
  return Utf16ToUtf8(s);
}

void RaiseAndActivate(QWidget* window) {
  // Only the minimised bit is cleared, so a window that was maximised before comes back maximised.
  if (window->isMinimized()) window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window->show();
  window->raise();
  window->activateWindow();
}

TTavloApp::TTavloApp(TTavloOptions options) : TProgramApp(std::move(options)) {}

TTavloApp::~TTavloApp() {
  Finish();
}

int TTavloApp::Start() {
  try {
    FInstance = std::make_unique<TSingleInstance>(TavloInstanceName, FOptions.InstanceFolder);
    if (!FInstance->CheckSingleInstance())
      return HandOverAndEnd(
          [this] { return FInstance->SendHandover(EncodeHandover(FOptions.Params, FOptions.WorkingFolder)); });
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  Trace("first instance");
  SetTitle("Орвел-Тавло");
  try {
    FMainForm =
        FOptions.CreateMainForm
            ? FOptions.CreateMainForm(FOptions)
            : std::make_unique<TfrmMainTavlo>(TfrmMainTavloParams{FOptions.ProgramFolder, FOptions.SettingsFolder});
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // Every start's text takes one way: later ones through the socket, this
  // one directly, before the window is shown.
  QPointer<QWidget> window(FMainForm.get());
  // The QPointer turns null by itself once the window is destroyed, so a late hand-over raises
  // nothing. The window comes to the front first, then gets the text.
  FInstance->SetReceiver([this, window](const THandover& h) {
    Trace("handover received");
    if (window) RaiseAndActivate(window);
    if (FMainForm) FMainForm->HandOverText(HandOverCommandText(h.Text));
  });
  if (FMainForm->Main().Design().WindowState == 2)
    FMainForm->showMaximized();
  else
    FMainForm->show();
  FMainForm->FirstShown(FOptions.Params);
  return -1;
}

void TTavloApp::Finish() {
  // The receiver captures this and reads FMainForm, so it is taken away before the window goes. A
  // second call, as from the destructor after an explicit Finish, finds both pointers null and
  // does nothing.
  if (FInstance) FInstance->SetReceiver({});
  FMainForm.reset();
  FInstance.reset();
}

std::function<void(TTavloOptions&)> SetTavloOptionsHook(std::function<void(TTavloOptions&)> hook) {
  return TProgramHooks<TTavloApp, TTavloOptions>::SetOptions(std::move(hook));
}

std::function<void(TTavloApp&)> SetTavloStartedHook(std::function<void(TTavloApp&)> hook) {
  return TProgramHooks<TTavloApp, TTavloOptions>::SetStarted(std::move(hook));
}

} // namespace orv::tavlo

namespace orv {

int RunTavlo8(int argc, char** argv) {
  using namespace tavlo;
  TProgramQtApp app(argc, argv);
  TTavloOptions options;
  options.Params = ProgramParams(argc, argv);
  options.WorkingFolder = QDir::currentPath().toStdString();
  return RunProgramLoop<TTavloApp>("tavlo8", "TAVLO8_TRACE", std::move(options));
}

} // namespace orv
