/*
 * Follows a drawing from its creation to a 2D window owned by a host, and checks that the window
 * outlives the drawing. The test replaces process-wide hooks (parameters, main form, window maker)
 * with its own, draws, opens the window, and then puts the hooks back.
 */
#include <gtest/gtest.h>

#include "../../support/WidgetTestApp.h"
#include "../../view3d/ChildTestHost.h"
#include "base/OrvParams.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/SheetWindows.h"
#include "doc2d/forms/Child2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawgen/forms/DrawgenForms.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"

namespace orv::test {
namespace {

// The smallest possible drawing: one line put on the current layer of the shared drawing state.
class Drawing : public TCustomDrawing2DForm {
public:
  using TCustomDrawing2DForm::TCustomDrawing2DForm;
  void MakeDrawing() override { NewLin(Gpr().TablSloev[Gpr().TekSloy], TPColor{}, 1, 0, 0, 0, LIN{0, 0, 200, 100}); }
};

// A drawing shown on the screen goes into a real 2D window of the host,
// which keeps it after the drawing is gone.
TEST(DrawgenForms, ADrawingGoesIntoANewTwoDimensionalWindowOfTheHost) {
  WidgetApp();
  StartUpDoc2D();
  Gpr().Reset();
  TOvParams params("", false);
  TOvParams* old = SetOvParams(&params);
  TRecordingHost host;
  SetMainFormIntf(&host);
  // Clearing the maker first proves that RegisterDrawgenForms installs one.
  const TSheetWindowMaker before = SetSheetWindowMaker(nullptr);
  RegisterDrawgenForms();
  ASSERT_TRUE(HasSheetWindowMaker());

  TDesigner3D ds;
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->SetName("Полка");
  TDrawingObj obj(panel);
  obj.SetDrawingObjType(dotDrawing);
  auto drawing = std::make_unique<Drawing>(&obj);
  drawing->DrawAction();
  drawing->CreateWindow("Полка 1/2");
  auto* window = dynamic_cast<TChild2DWindow*>(drawing->Window());
  ASSERT_NE(window, nullptr);
  // The slash of the requested title is replaced by an underscore.
  EXPECT_EQ(window->Caption(), "Полка 1_2");
  EXPECT_EQ(host.Children.size(), 1u);
  EXPECT_EQ(TDrawingForms::GetChildObjectID(window), panel->UID());
  EXPECT_EQ(TDrawingForms::GetChildDrawingObjType(window), dotDrawing);
  // The drawing goes first, so the line counted next must belong to the window.
  drawing.reset();
  EXPECT_EQ(window->Core().OknObl()->CountElems()[1], 1);
  EXPECT_EQ(Gpr().TekOkn, window->Core().OknObl());

  // The window is freed while its host is still registered. host and params are locals, so the
  // global pointers to them must be replaced before the test returns.
  window->Free();
  SetSheetWindowMaker(before);
  SetMainFormIntf(nullptr);
  SetOvParams(old);
  Gpr().Reset();
}

} // namespace
} // namespace orv::test
