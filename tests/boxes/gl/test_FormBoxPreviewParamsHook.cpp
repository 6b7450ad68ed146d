// The preview window's "Параметры предпросмотра" connected to the preview
// parameters dialog: the dialog edits the window's own setup parameters,
// its "Применить" and its OK ask the window for a rebuild.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "../../view3d/gl/GLControlTestSupport.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Params.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/FormBoxPreview.h"
#include "boxes/forms/FormBoxPreviewParams.h"
#include "view3d/qt/Control3D.h"

namespace orv {
namespace {

// Updates counts the window's requests for a rebuild: each one runs the callback given to
// SetOnUpdateView, which hands the same Drawer back to UpdateBox. The tests compare this count
// instead of looking at the built model.
class PreviewParamsHook : public test::GLWindowTest {
protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the window
    // would still be made on a machine with no display.
    if (IsSkipped()) return;
    TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES);
    Drawer.SetDefaults();
    Drawer.FBoxConstruction = bctFPVertFront;
    // The test expects 440 in EditGBok: the 450 of the active width entry less these 10.
    Drawer.FBoxDepthMinus = 10;
    Drawer.BoxWidthList().Clear();
    Drawer.BoxWidthList().AddNew().FWidth = 450;
    Drawer.BoxWidthList().SetActiveIndex(0);
    for (auto* rule : {Drawer.FFastSetupBox.get(), Drawer.FFastSetupBottom.get(), Drawer.FFastSetupFacadeHor.get(),
                       Drawer.FFastSetupFacadeVert.get()})
      rule->FSetupFastener = false;
    Main = std::make_unique<QWidget>();
    Main->show();
    Form = std::make_unique<TFormPreviewBox>(nullptr, Main.get());
    Form->SetOnUpdateView([this] {
      ++Updates;
      Form->UpdateBox(&Drawer);
    });
    Form->show();
    test::ProcessUntil([this] { return Form->Control()->RCAvailable(); });
  }
  // The hook is static and would outlive the test whose locals it captures. Form goes before Main,
  // its parent, which would otherwise delete it a first time.
  void TearDown() override {
    TFrmBoxPreviewParams::ExecHook = nullptr;
    Form.reset();
    Main.reset();
  }
  bool WaitIdle() {
    return test::ProcessUntil([this] { return Form->Logic().RunningBuilds() == 0; }, 20000);
  }

  TBoxParamsStandart Drawer;
  std::unique_ptr<QWidget> Main;
  std::unique_ptr<TFormPreviewBox> Form;
  int Updates = 0;
};

TEST_F(PreviewParamsHook, TheItemOpensTheDialogOnTheWindowsSetup) {
  Form->ButtonApply()->trigger();
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(Form->ItemSetupParams()->isEnabled());
  ConnectBoxPreviewParams(*Form);
  const int before = Updates;
  bool applyShown = false;
  TFrmBoxPreviewParams::ExecHook = [&](TFrmBoxPreviewParams& f) {
    // isHidden asks about the button alone; isVisible would also be false while the dialog itself
    // is not on screen.
    applyShown = !f.ButtonApply->isHidden();
    EXPECT_EQ(f.EditGBok->text().toStdString(), "440");
    // The index counts from 0, so 2 stands for the three drawers expected in FBoxCount below.
    f.ComboBoxKol->setCurrentIndex(2);
    f.ButtonApply->click(); // a rebuild without closing
    f.OkClick();
    return f.result();
  };
  Form->ItemSetupParams()->trigger();
  EXPECT_TRUE(applyShown);
  EXPECT_EQ(Form->BoxesSetupParams().FBoxCount, 3);
  EXPECT_EQ(Form->BoxesSetupParams().FBox->FSetupSelectType, bsstPanPan);
  EXPECT_EQ(Updates, before + 2); // "Применить", then OK
  ASSERT_TRUE(WaitIdle());

  // Cancelled: no rebuild.
  TFrmBoxPreviewParams::ExecHook = [](TFrmBoxPreviewParams& f) {
    f.reject();
    return f.result();
  };
  // The count stays at before + 2, so only the two earlier requests remain.
  Form->ItemSetupParams()->trigger();
  EXPECT_EQ(Updates, before + 2);
}

} // namespace
} // namespace orv
