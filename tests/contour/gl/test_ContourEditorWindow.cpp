#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QOpenGLWidget>
#include <gtest/gtest.h>

#include <filesystem>

#include "../../view3d/gl/GLControlTestSupport.h"
#include "contour/forms/ContourEditorForm.h"
#include "furniture/FurnPanel.h"
#include "view3d/qt/Control3D.h"

namespace orv {
namespace {

using test::GLWindowTest;
using test::ProcessUntil;

class ContourEditorWindowTest : public GLWindowTest {};

TEST_F(ContourEditorWindowTest, DrawnLineIsWrittenBackOnCtrlEnter) {
  TContourEditorForm form;
  form.resize(640, 520);
  form.show();
  form.activateWindow();
  TControl3D* view = form.View();
  ASSERT_TRUE(ProcessUntil([&] { return view->RCAvailable() && view->DS()->Width() == view->width(); }));
  TFurnPanel* panel = TFurnPanel::CreateOwned(view->DS()->Model());
  panel->SetThickness(16);
  panel->MakeRectangleContour(600, 400);
  panel->Build();
  TContourEditorAction* editor = form.Edit(panel, panel->Contour());
  ASSERT_NE(editor, nullptr);
  editor->SetAnimateCamera(false);
  EXPECT_NE(form.Panel()->Find("Закончить редактирование"), nullptr);

  // A line drawn into the working copy across the panel.
  editor->EditContour()->AddLine(50, 50, 550, 350);
  editor->ContourChanged();
  view->update();
  ProcessUntil([] { return false; }, 300);

  std::filesystem::create_directories(ORV_TEST_OUTPUT_DIR);
  const std::string shot = std::string(ORV_TEST_OUTPUT_DIR) + "/contour_editor_window.png";
  const QImage image = form.grab().toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(image.save(QString::fromStdString(shot)));

  // Under a loaded X server the window may not be active yet, and the test
  // programs share one display, so another program's window may take the
  // activation: ask again until the window has it.
  bool active = false;
  for (int attempt = 0; attempt < 5 && !active; ++attempt) {
    form.raise();
    form.activateWindow();
    active = ProcessUntil([&] { return form.isActiveWindow(); });
  }
  ASSERT_TRUE(active);
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(view);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::ControlModifier);
  QApplication::sendEvent(target, &release);
  ASSERT_TRUE(ProcessUntil([&] { return form.Editor() == nullptr; }));
  EXPECT_EQ(panel->Contour()->Count(), 5);
}

} // namespace
} // namespace orv
