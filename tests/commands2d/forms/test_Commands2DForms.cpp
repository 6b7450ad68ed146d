/*
 * Runs a real 2D document widget against a host that starts commands itself, and follows each
 * request all the way round. RequestCommand reaches the host's StartCommand2D, which logs the
 * class name and starts the command; the current class, the status line and the panel buttons then
 * show the result. The command state, the scripts, the settings and the main-form pointer are
 * shared globals, so the fixture sets them before the window is created and clears or restores
 * them afterwards.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "../../support/WidgetTestApp.h"
#include "../Commands2DTestSupport.h"
#include "base/OrvParams.h"
#include "commands2d/forms/Commands2DForms.h"
#include "doc2d/forms/Child2D.h"

namespace orv::test {
namespace {

// A host that starts the requested 2D commands itself (its own method 6).
class THost2D : public TCommandTestHost, public IMainForm2D {
public:
  std::vector<std::string> Started;
  void StartCommand2D(const std::string& className) override {
    Started.push_back(className);
    // The start happens inside the request, so the tests can read the current command as soon as
    // RequestCommand returns.
    StartCommand(className);
  }
  void OrtoGridChanged2D() override {}
  bool PropertiesShown2D() override { return false; }
  void ShowProperties2D(bool) override {}
};

class Commands2DWindow : public ::testing::Test {
protected:
  void SetUp() override {
    WidgetApp();
    RegisterCommands2DForms();
    Gpr().Reset();
    FParams = std::make_unique<TOvParams>("", false);
    FOld = SetOvParams(FParams.get());
    FOldHost = MainFormIntf();
    SetMainFormIntf(&Host);
    RegisterCommandDoubles2D({"TcmTestCmd"});
    CommandScripts2D().clear();
    CommandLog2D().clear();
    Window = TCustomChild::Create<TChild2DWindow>(&Host);
    Widget = std::make_unique<TChild2DWidget>(Window);
    Widget->resize(400, 300);
    Widget->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The widget was built on Window and goes first. The main-form and settings pointers are put
    // back here, while Host and FParams still exist, since both are destroyed with the fixture.
    Widget.reset();
    Window->Free();
    CommandState2D().Current.reset();
    CommandState2D().Host = {};
    SetMainFormIntf(FOldHost);
    SetOvParams(FOld);
    Gpr().Reset();
  }
  void Key(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(Widget.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(Widget.get(), &release);
  }

  THost2D Host;
  TChild2DWindow* Window = nullptr;
  std::unique_ptr<TChild2DWidget> Widget;

private:
  std::unique_ptr<TOvParams> FParams;
  TOvParams* FOld = nullptr;
  IMainForm* FOldHost = nullptr;
};

TEST_F(Commands2DWindow, TheHostStartsRequestedCommandsAndShowsTheirPrompts) {
  // The window's activation asked for the default command.
  ASSERT_FALSE(Host.Started.empty());
  // Only the last entry is compared, so the number of requests made by the activation does not
  // matter.
  EXPECT_EQ(Host.Started.back(), cmDefault);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_TRUE(Host.Panel.Button("Отмена"));

  CommandScripts2D()["TcmTestCmd"].Prompts = {{1, "Укажите первую точку"}};
  RequestCommand("TcmTestCmd");
  EXPECT_EQ(Host.Started.back(), "TcmTestCmd");
  EXPECT_EQ(CurrentCommandClass(), "TcmTestCmd");
  EXPECT_EQ(Host.Status, "Укажите первую точку");
  EXPECT_EQ(Host.StatusKind, imkInfo);
  EXPECT_TRUE(Host.Panel.Button("Закончить"));

  // Esc in the window at the first step: back to the default command,
  // started by the host.
  Key(Qt::Key_Escape);
  EXPECT_EQ(Host.Started.back(), cmDefault);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_FALSE(Host.Panel.Button("Закончить"));
}

} // namespace
} // namespace orv::test
