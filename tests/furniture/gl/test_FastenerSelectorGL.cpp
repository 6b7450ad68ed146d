/*
 * Tests the selector window's 3D preview in a real OpenGL context. Ticking the check box creates
 * the preview control, each selection replaces the model it shows, and unticking destroys it. The
 * fixture supplies one template and one modelled file, the two kinds of content the preview can
 * show. The state of the switch is kept outside the window, which lets the next window open with
 * its preview on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPointer>

#include "../../view3d/gl/GLControlTestSupport.h"
#include "../FastenerFolderSupport.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/ParamFasteners.h"
#include "furniture/forms/FormFastenerSelector.h"
#include "kernel/Kernel3D.h"
#include "view3d/qt/Control3D.h"

namespace orv {
namespace {

using test::GLWindowTest;

// Counts objects of the class or one derived from it. It looks at the model's own list and does
// not go into the objects.
int CountOf(TDesigner3D* ds, const TObject3DClass* cls) {
  int n = 0;
  for (int32_t i = 0; i < ds->Model()->Count(); ++i)
    if (ds->Model()->Objects(i)->InheritsFrom(cls)) ++n;
  return n;
}

class FastenerSelectorGL : public GLWindowTest {
protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    // Leaves Folder null when the base has skipped the test, which is why TearDown checks it
    // first.
    if (IsSkipped()) return;
    Folder = std::make_unique<test::TFastenerFolder>();
    TFrmFastenerSelector::SetLastPath("");
    TFrmFastenerSelector::SetPreviewSwitch(false);
    TParamFastDB db;
    auto* pin = static_cast<TPinFastener*>(db.AddGroup(pftPin, "Шканты")->AddNew());
    pin->SetName("Шкант 8x30");
    pin->d = 8;
    pin->h = 15;
    pin->h1 = 15;
    db.SaveToFile(Folder->File(TFastenerCache::BaseFileName));
    // A hand-modelled file with its limits box and one hole.
    File = Folder->File("Модель.f3d");
    TControl3D control;
    // The limits box is there so that the test can see the preview remove it, while the hole must
    // remain.
    TModelLimits::CreateOwned(control.DS()->Model());
    TFastenerHole* hole = TFastenerHole::CreateOwned(control.DS()->Model());
    hole->Hole().SetDiameter(5);
    hole->Hole().SetDepth(12);
    hole->Build();
    control.SaveFile(File);
  }
  void TearDown() override {
    if (!Folder) return;
    TFrmFastenerSelector::SetPreviewSwitch(false);
    TFrmFastenerSelector::SetLastPath("");
    // Destroyed here and not with the fixture, so the cache is freed and the old settings are back
    // when TearDown ends.
    Folder.reset();
  }
  // Held by pointer so that the folder is set up only once the OpenGL check has passed.
  std::unique_ptr<test::TFastenerFolder> Folder;
  std::string File;
};

TEST_F(FastenerSelectorGL, ThePreviewShowsTemplatesAndFilesAndIsFreedWhenOff) {
  TFastenerCache* cache = GetFastenerCache();
  TFrmFastenerSelector s(cache, FastFilterAll, ParamFastFilterAll, "", false);
  TMaterialList materials(nullptr);
  materials.AddMaterial("Дуб");
  // The list is handed over before the preview exists. Its material "Дуб" is later looked for in
  // the preview's own list.
  s.SetMtList(&materials);
  TFastenerSelectorWindow w(s);
  w.show();
  EXPECT_EQ(w.Preview(), nullptr);
  EXPECT_FALSE(w.PreviewPanel()->isVisible());

  // The control is created within this call, so it can be used on the next line. Nothing is
  // selected yet, so its model must be empty.
  w.PreviewCheck()->setChecked(true);
  TControl3D* preview = w.Preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(w.PreviewPanel()->isVisible());
  EXPECT_EQ(preview->Projection(), p3dIsometric);
  EXPECT_DOUBLE_EQ(preview->DS()->AngleX(), 20);
  EXPECT_DOUBLE_EQ(preview->DS()->AngleY(), -20);
  EXPECT_TRUE(preview->DS()->MtList()->MaterialExists("Дуб"));
  EXPECT_EQ(preview->DS()->Model()->Count(), 0);

  // A template: built with both thicknesses 16.
  const TCacheFast* templ = s.FindPath("Шканты\\Шкант 8x30")->Item;
  w.SelectItem(templ);
  TParamFastener* param = s.ParamFastener();
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->Thickness1(), 16);
  EXPECT_EQ(param->Thickness2(), 16);
  // The template is built as a single fastener object, so the model's count is 1 and not one per
  // part.
  ASSERT_EQ(preview->DS()->Model()->Count(), 1);
  EXPECT_EQ(CountOf(preview->DS(), &TFastener::ClassInfo), 1);

  // A file: opened, its limits removed.
  w.SelectItem(s.FindPath(File)->Item);
  EXPECT_EQ(CountOf(preview->DS(), &TModelLimits::ClassInfo), 0);
  EXPECT_EQ(CountOf(preview->DS(), &TFastenerHole::ClassInfo), 1);

  // Nothing chosen: an empty model.
  w.SelectItem(s.FindPath("Шканты")->Item);
  // A group has nothing to show, so the file displayed before it must be cleared away.
  EXPECT_EQ(preview->DS()->Model()->Count(), 0);

  // A QPointer turns null when its object is destroyed, while the plain pointer would be left
  // dangling. No events run before the check, so the control has to be deleted at once and not by
  // a deferred delete.
  QPointer<TControl3D> gone(preview);
  w.PreviewCheck()->setChecked(false);
  EXPECT_EQ(w.Preview(), nullptr);
  EXPECT_TRUE(gone.isNull());
  EXPECT_FALSE(w.PreviewPanel()->isVisible());
}

TEST_F(FastenerSelectorGL, AnOpenPreviewOpensAgainInTheNextWindow) {
  TFastenerCache* cache = GetFastenerCache();
  {
    TFrmFastenerSelector s(cache, FastFilterAll, ParamFastFilterAll, "", false);
    TFastenerSelectorWindow w(s);
    w.PreviewCheck()->setChecked(true);
    ASSERT_NE(w.Preview(), nullptr);
  }
  TFrmFastenerSelector s(cache, FastFilterAll, ParamFastFilterAll, "", false);
  TFastenerSelectorWindow w(s);
  // The second window has its preview right after construction, without being shown and without a
  // click on the check box.
  EXPECT_NE(w.Preview(), nullptr);
  EXPECT_TRUE(w.PreviewCheck()->isChecked());
}

} // namespace
} // namespace orv
