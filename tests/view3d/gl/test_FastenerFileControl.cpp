// A converted legacy fastener's model file opened by the 3D control.
#include <gtest/gtest.h>

#include "../../support/FileTestSupport.h"
#include "GLControlTestSupport.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/OrvFastenerImport.h"
#include "view3d/FastenerFileWriter.h"
#include "view3d/qt/Control3D.h"

namespace orv {
namespace {

class FastenerFileControl : public test::GLWindowTest {};

// The thumbnail drawn in a window's context.
class TWidgetContext : public IGLContext {
public:
  // Lends an existing control as a drawing context. The control is not owned and must outlive the
  // adapter.
  explicit TWidgetContext(TGLControl* control) : FControl(control) {}
  bool MakeCurrent() override { return FControl->MakeCurrent(); }
  int32_t Width() const override { return FControl->width(); }
  int32_t Height() const override { return FControl->height(); }

private:
  TGLControl* FControl;
};

TEST_F(FastenerFileControl, TheControlOpensTheFile) {
  if (IsSkipped()) return;
  const std::string file = test::FreshTestDir("FastenerFileControl") + "/cam.f3d";
  QWidget window;
  window.resize(140, 140);
  // Deleted by the window, its Qt parent, at the end of the test.
  auto* control = new TControl3D(&window);
  control->setGeometry(10, 10, 120, 120);
  window.show();
  // The import below draws its thumbnail in this control's context, so the context must exist
  // first.
  ASSERT_TRUE(test::ProcessUntil([&] { return control->RCAvailable(); }));

  // The maker is global, so the old one is kept. The new one ignores the requested size; the
  // adapter reports the control's own.
  const TGLContextMaker old = SetFastenerThumbnailContext(
      [control](int32_t, int32_t) -> std::unique_ptr<IGLContext> { return std::make_unique<TWidgetContext>(control); });
  TParamKrepej cam(7);
  cam.SetParams({15, 34, 8, 9.5, 11, 5, 10});
  cam.imj = "Эксцентрик";
  TFastenerImporter importer;
  const bool written = importer.ImportFastener(&cam, file);
  // Put back before any assertion: a failing ASSERT leaves the test at once, and the maker would
  // then hold a pointer to a deleted control.
  SetFastenerThumbnailContext(old);
  ASSERT_TRUE(written) << importer.LastError();
  ASSERT_TRUE(control->OpenFile(file));
  EXPECT_EQ(control->Article()->Name(), "Эксцентрик");
  EXPECT_EQ(control->Article()->DatumMode(), fdmFaceFace);
  // Counts the holes among the model's top-level objects by their dynamic type.
  int holes = 0;
  for (int32_t i = 0; i < control->Model()->Count(); ++i)
    if (dynamic_cast<TFastenerHole*>(control->Model()->Objects(i))) ++holes;
  EXPECT_EQ(holes, 3);
}

} // namespace
} // namespace orv
