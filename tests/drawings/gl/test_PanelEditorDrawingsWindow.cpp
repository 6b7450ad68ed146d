// The panel contour editor in its window with the drawings of the drawing
// generator: the band marks drawn beside the outline, and the
// full-information view brought up and taken away by Ctrl+Alt+Shift+F12
// through the window's own key handling. A picture of each state is kept in
// the test output.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../view3d/gl/GLControlTestSupport.h"
#include "contour/BodyEditors.h"
#include "contour/forms/ContourEditorForm.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "draw2d/Typebuf.h"
#include "drawings/BodyEditors.Drawings.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "view3d/qt/Control3D.h"

namespace orv {
namespace {

using test::GLWindowTest;
using test::ProcessUntil;

class PanelEditorDrawingsWindow : public GLWindowTest {
protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    StartUpDimensions();
    ResetRazmerState();
    if (!Gpr().WydBufer) InitTypebuf();
    FreeDrawingsParams();
    RegisterPanelEditorDrawings(&Drawings);
  }
  void TearDown() override {
    RegisterPanelEditorDrawings(nullptr);
    FreeDrawingsParams();
    ResetRazmerState();
    GLWindowTest::TearDown();
  }
  void Shot(TContourEditorForm& form, const std::string& name) {
    form.View()->update();
    ProcessUntil([] { return false; }, 200);
    std::filesystem::create_directories(ORV_TEST_OUTPUT_DIR);
    const QImage image = form.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QString::fromStdString(std::string(ORV_TEST_OUTPUT_DIR) + "/" + name)));
  }
  static void Press(QWidget* target) {
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F12, all);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F12, all);
    QApplication::sendEvent(target, &release);
  }

  TPanelEditorDrawings Drawings;
};

TEST_F(PanelEditorDrawingsWindow, MarksAreDrawnAndTheKeysBringTheFullViewAndTakeItAway) {
  TContourEditorForm form;
  form.resize(720, 560);
  form.show();
  form.activateWindow();
  TControl3D* view = form.View();
  ASSERT_TRUE(ProcessUntil([&] { return view->RCAvailable() && view->DS()->Width() == view->width(); }));
  TFurnPanel* panel = TFurnPanel::CreateOwned(view->DS()->Model());
  panel->SetThickness(16);
  panel->MakeRectangleContour(600, 400);
  for (int32_t e : {0, 2}) {
    TFurnButt* b = panel->Butts()->Add();
    b->SetElemIndex(e);
    b->SetMaterial("Кромка 0.4");
    b->SetThickness(0.4);
  }
  panel->Build();
  view->SetActionClass(&TFurnPanelCustomEditor::Class());
  auto* editor = dynamic_cast<TFurnPanelCustomEditor*>(view->CurAction());
  ASSERT_NE(editor, nullptr);
  editor->SetAnimateCamera(false);
  editor->EditPanel(panel);
  EXPECT_EQ(editor->ButtData()->Count(), 2);
  EXPECT_FALSE(editor->ShowFullInfo());
  Shot(form, "panel_editor_band_marks.png");

  form.activateWindow();
  ASSERT_TRUE(ProcessUntil([&] { return form.isActiveWindow(); }));
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(view);
  Press(target);
  ASSERT_TRUE(ProcessUntil([&] { return editor->ShowFullInfo(); }));
  EXPECT_EQ(editor->ButtData()->Count(), 0);
  EXPECT_GT(editor->InfoData()->Count(), 0);
  EXPECT_EQ(DrawingsParams()->Mode(), dmDefault);
  Shot(form, "panel_editor_full_information.png");

  Press(target);
  ASSERT_TRUE(ProcessUntil([&] { return !editor->ShowFullInfo(); }));
  EXPECT_EQ(editor->ButtData()->Count(), 2);
  EXPECT_EQ(editor->InfoData()->Count(), 0);
}

} // namespace
} // namespace orv
