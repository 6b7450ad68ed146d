// The panel contour editor in its window with the drawings of the drawing
// generator: the band marks drawn beside the outline, and the
// full-information view brought up and taken away by Ctrl+Alt+Shift+F12
// through the window's own key handling; a mark picked with the mouse and
// deleted with its band. A picture of each state is kept in the test output.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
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
  static void Press(QWidget* target, int key = Qt::Key_F12,
                    Qt::KeyboardModifiers modifiers = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
  }
  // A mouse event given to the top-level window at the view's point, so
  // that Qt finds the widget under it.
  static void Mouse(TContourEditorForm& form, QWidget* view, QEvent::Type type, Qt::MouseButton button,
                    Qt::MouseButtons buttons, QPoint local) {
    const QPointF inWindow = view->mapTo(&form, local);
    QMouseEvent e(type, inWindow, inWindow, view->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &e);
  }
  // The middle of the mark's line farthest from the edge at y = edge (the
  // strokes near the edge are the edge's own to pick).
  static bool FarPoint(const T2DElemList& mark, double edge, T2DPoint& at, double& far) {
    bool found = false;
    for (const T2DElement* e : mark) {
      if (e->IsList()) {
        found = FarPoint(e->AsList(), edge, at, far) || found;
      } else if (e->IsLine()) {
        const T2DPoint mid{(e->AsLine().Pos1.x + e->AsLine().Pos2.x) / 2,
                           (e->AsLine().Pos1.y + e->AsLine().Pos2.y) / 2};
        if (std::fabs(mid.y - edge) > far) far = std::fabs(mid.y - edge), at = mid, found = true;
      }
    }
    return found;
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
    b->SetSign("К" + std::to_string(e + 1));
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

  // The first mark (element 0's band) clicked in the window and Delete
  // pressed: the band goes with its mark; undone, both are back.
  T2DPoint at;
  double far = 0;
  ASSERT_TRUE(FarPoint(editor->ButtData()->Objects(0)->AsList(), 0, at, far));
  const T2DPoint s = editor->WorkingToScreen(at);
  const QPoint local(int(std::lround(s.x - 0.5)), int(std::lround(s.y - 0.5)));
  Mouse(form, view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, local + QPoint(1, 0));
  Mouse(form, view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, local);
  Mouse(form, view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, local);
  Mouse(form, view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, local);
  ASSERT_TRUE(ProcessUntil([&] { return editor->GetElemSelected(editor->ButtData()->Objects(0)); }));
  Press(target, Qt::Key_Delete, Qt::NoModifier);
  ASSERT_TRUE(ProcessUntil([&] { return editor->ButtData()->Count() == 1; }));
  EXPECT_EQ(editor->ElemData(editor->EditContour()->Objects(0))->Butts()->Count(), 0);
  EXPECT_EQ(editor->ElemData(editor->EditContour()->Objects(2))->Butts()->Count(), 1);
  Shot(form, "panel_editor_band_deleted.png");
  editor->UndoLast();
  EXPECT_EQ(editor->ElemData(editor->EditContour()->Objects(0))->Butts()->Count(), 1);
  EXPECT_EQ(editor->ButtData()->Count(), 2);
}

} // namespace
} // namespace orv
