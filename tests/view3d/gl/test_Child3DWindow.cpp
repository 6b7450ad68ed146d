// The 3D document window with the OpenGL view control, under the virtual X
// server: the control fills the window, pictures and the ray-traced
// rendering of the view.
#include <gtest/gtest.h>

#include <QMdiArea>

#include <filesystem>
#include <fstream>

#include "../ChildTestHost.h"
#include "GLControlTestSupport.h"
#include "kernel/Kernel3D.h"
#include "view3d/FileDialogHooks.h"
#include "view3d/UndoRedo3D.h"
#include "view3d/qt/Child3DWindow.h"

using namespace orv;
using namespace orv::test;
namespace fs = std::filesystem;

namespace {

class Child3DGLWindow : public GLWindowTest {
protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    if (IsSkipped()) return;
    // Must come before a document is created, because its view is made by the registered factory.
    // The factory is global, so TearDown takes it out again.
    RegisterChild3DQtSide();
  }
  void TearDown() override {
    SetChild3DViewFactory(nullptr);
    SetDefaultSaveDialogRunner(nullptr);
  }
};

// Gives at most n bytes: the string is cut to what was really read, so a short or absent file
// yields a shorter string and the comparison fails cleanly.
std::string Head(const std::string& file, size_t n) {
  std::ifstream in(file, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), static_cast<std::streamsize>(n));
  s.resize(static_cast<size_t>(in.gcount()));
  return s;
}

} // namespace

TEST_F(Child3DGLWindow, TheViewControlFillsTheWindowAndMakesPicturesAndRenderings) {
  TRecordingHost host;
  auto* child = TCustomChild::Create<TCustomChild3D>(&host);
  auto* view = dynamic_cast<TChild3DGLView*>(child->GL());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(child->GL()->Name(), "Viewer3D");
  EXPECT_EQ(view->Control()->objectName().toStdString(), "Viewer3D");

  QMdiArea area;
  area.resize(500, 400);
  area.show();
  auto* window = new TChild3DWindow(child);
  window->SetCaption(child->Caption());
  QMdiSubWindow* sub = window->Show(&area);
  sub->resize(320, 260);
  // The context, the layout of the control and the designer's width all settle through events, so
  // the test waits for the three together before it draws anything.
  ASSERT_TRUE(ProcessUntil([&] {
    return view->Control()->RCAvailable() && view->Control()->size() == window->size() &&
           child->DS()->Width() == window->width();
  }));
  EXPECT_EQ(view->Control()->parentWidget(), window);

  TSolidBody* body = TSolidBody::CreateOwned(child->Model());
  child->Undo()->Added(body);
  const std::string dir = (fs::temp_directory_path() / "orv_child3d_gl").string() + "/";
  fs::create_directories(dir);
  ASSERT_TRUE(child->SaveToPicture(dir + "view.jpg"));
  // FF D8 FF opens a JPEG file and "BM" a Windows bitmap, so the format is judged by content and
  // not by the file name.
  EXPECT_EQ(Head(dir + "view.jpg", 3), "\xFF\xD8\xFF");
  ASSERT_TRUE(child->SaveToPicture(dir + "view.bmp"));
  EXPECT_EQ(Head(dir + "view.bmp", 2), "BM");
  ASSERT_TRUE(child->SaveToPicture(dir + "view.png")); // any other name is a JPEG file
  EXPECT_EQ(Head(dir + "view.png", 3), "\xFF\xD8\xFF");

  // Empties the record, so that front() below is the first call the rendering makes.
  host.Take();
  child->Render();
  EXPECT_TRUE(child->GL()->Rendering());
  // Ray tracing takes much longer than a repaint, hence the larger time limit.
  EXPECT_TRUE(ProcessUntil([&] { return host.Called("Progress 101"); }, 20000));
  EXPECT_EQ(host.Calls.front(), "ShowProgress Тонирование изображения");
  child->CancelRender();
  EXPECT_FALSE(child->GL()->Rendering());

  // The document goes first while its window still stands, so the control must leave the widget
  // tree together with the document.
  child->Free(); // the window's widget keeps no dangling control
  EXPECT_EQ(window->findChild<TGLControl*>(), nullptr);
  fs::remove_all(dir);
}
