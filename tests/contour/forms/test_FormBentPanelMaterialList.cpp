/*
 * Tests the dialog that edits the layers of a bent panel, first on its own and then opened from
 * the material editor of the object inspector. The form is loaded from a panel and a material
 * base, and keeps the material thickness, the gap between layers and the overall thickness in
 * step. BentPanelForm builds the panel and the base; BentPanelHook adds a small materials library
 * and replaces the static Execute, so that a lambda acts as the user and returns the dialog's
 * result. These hooks are process-wide, so TearDown has to put them back.
 */
#include "contour/forms/FormBentPanelMaterialList.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "base/OrvUtils.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "view3d/PropertyClasses3D.h"
#include "view3d/PropertyEditors3D.h"
#include "view3d/UndoRedo3D.h"

namespace orv {
namespace {

QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i)
    items << list->item(i)->text();
  return items;
}

// The form marks an invalid number through the base colour of the edit's palette, so that is where
// the test looks.
bool IsRed(const QLineEdit* edit) {
  return edit->palette().color(QPalette::Base) == QColor(255, 0, 0);
}

// The bent panel "D" 10 with the facings "E" 2, "F" 2, "G" 1 and the
// interlayer 0.25, and a base of one board and one veneer 300 wide.
class BentPanelForm : public ::testing::Test {
protected:
  void SetUp() override {
    test::WidgetApp();
    Panel = TFurnPanel::CreateOwned(ds.Model());
    Panel->MakeRectangleContour(600, 400);
    Panel->SetThickness(10);
    Panel->SetMaterialName("D");
    Panel->SetTextureOrientation(ftoHorizontal);
    Panel->SetInterlayerThickness(0.25);
    for (auto [name, thick] : {std::pair{"E", 2.0}, {"F", 2.0}, {"G", 1.0}}) {
      TFurnPlastic* facing = Panel->Plastics()->Add();
      facing->SetMaterial(name);
      facing->SetThickness(thick);
    }
    // The bending line spans the 600 of the panel's length. The list is owned here and destroyed
    // when SetUp returns.
    auto arc = std::make_unique<T2DElemList>();
    arc->AddArc(T2DPoint{0, 0}, T2DPoint{600, 0}, T2DPoint{300, -900}, true);
    Panel->SetBentContour(arc.get());
    Panel->SetBent(true);
    Base = MakeIntf<TTempMebrinerials>();
    // The third argument is the material's width: with 0 the list shows the bare name, while 300
    // is shown as [300] and limits which panels the material can cover.
    Base->Add("ДСП 16", 16, 0);
    Base->Add("Шпон", 1, 300);
  }
  TDesigner3D ds;
  TFurnPanel* Panel = nullptr;
  TIntf<TTempMebrinerials> Base;
};

TEST_F(BentPanelForm, ShowsTheLayersAndKeepsTheNumbersInStepAsTheUserTypes) {
  TFrmBentPanelMtList form;
  EXPECT_EQ(form.windowTitle(), "Выбор материалов гнутой панели");
  EXPECT_EQ(form.size(), QSize(664, 362));
  EXPECT_EQ(form.minimumSize(), QSize(500, 300));
  EXPECT_EQ(form.lbBentMtList->dragDropMode(), QAbstractItemView::InternalMove);
  EXPECT_EQ(form.GroupBoxSrc->title(), "Текущие материалы");
  EXPECT_EQ(form.GroupBoxDest->title(), "Материалы гнутой панели");
  EXPECT_EQ(form.BtnEditMaterials->text(), "Таблица материалов");
  EXPECT_TRUE(form.edMatThick->isReadOnly());

  form.LoadMaterials(Panel, Base.Get());
  EXPECT_EQ(Items(form.lbMtList), (QStringList{"ДСП 16", "Шпон [300]"}));
  // The item carries the index of its material in the base, since the shown text may have the
  // width added to the name.
  EXPECT_EQ(form.lbMtList->item(1)->data(Qt::UserRole).toInt(), 1);
  EXPECT_EQ(Items(form.lbBentMtList), (QStringList{"D", "E", "F", "G"}));
  // The layers add up to 10 + 2 + 2 + 1 = 15. Four layers have three gaps, so the whole is 15 + 3
  // * 0.25 = 15.75.
  EXPECT_EQ(form.edMatThick->text(), "15");
  EXPECT_EQ(form.edMargin->text(), "0.25");
  EXPECT_EQ(form.edThickness->text(), "15.75");
  EXPECT_TRUE(form.BtnOK->isEnabled());
  EXPECT_FALSE(form.BtnAdd->isEnabled());
  EXPECT_FALSE(form.BtnRemove->isEnabled());

  // Typing the overall thickness works out the gap: (16.5 - 15) / 3 = 0.5. The typed text stays as
  // it is.
  form.edThickness->setText("16.5");
  EXPECT_EQ(form.edMargin->text(), "0.5");
  EXPECT_EQ(form.edThickness->text(), "16.5");

  // An overall thickness below the 15 of the layers would need a negative gap, so both fields turn
  // red and OK is blocked.
  form.edThickness->setText("-1");
  EXPECT_TRUE(IsRed(form.edMargin));
  EXPECT_TRUE(IsRed(form.edThickness));
  EXPECT_FALSE(form.BtnOK->isEnabled());

  // The other direction: 15 + 3 * 0.5 = 16.5. One valid number clears the marks on both fields.
  form.edMargin->setText("0.5");
  EXPECT_EQ(form.edThickness->text(), "16.5");
  EXPECT_FALSE(IsRed(form.edMargin));
  EXPECT_FALSE(IsRed(form.edThickness));
  EXPECT_TRUE(form.BtnOK->isEnabled());
}

TEST_F(BentPanelForm, ButtonsAndDropsEditTheLayers) {
  TFrmBentPanelMtList form;
  form.LoadMaterials(Panel, Base.Get());
  // The list needs a layout, because the drop points below are taken from visualItemRect.
  form.show();

  form.lbBentMtList->setCurrentRow(1);
  EXPECT_TRUE(form.BtnRemove->isEnabled());
  form.BtnRemove->click();
  EXPECT_EQ(Items(form.lbBentMtList), (QStringList{"D", "F", "G"}));
  EXPECT_EQ(form.lbBentMtList->currentRow(), 2) << "the last layer is selected";
  // Without the 2 of E there are 13 of material and two gaps of 0.25.
  EXPECT_EQ(form.edThickness->text(), "13.5");

  // A drop below the last item moves the dragged layer to the end.
  form.lbBentMtList->setCurrentRow(0);
  const QRect last = form.lbBentMtList->visualItemRect(form.lbBentMtList->item(2));
  // DropAt moves the current row, here D at row 0. The point lies 20 pixels under the last item
  // and so hits none, which means the end of the list.
  form.lbBentMtList->DropAt(QPoint(last.center().x(), last.bottom() + 20));
  EXPECT_EQ(Items(form.lbBentMtList), (QStringList{"F", "G", "D"}));
  EXPECT_EQ(form.lbBentMtList->currentRow(), 2);
  // Dropped on an item, the layer goes in before it: D, now at row 2, returns to the front.
  form.lbBentMtList->DropAt(form.lbBentMtList->visualItemRect(form.lbBentMtList->item(0)).center());
  EXPECT_EQ(Items(form.lbBentMtList), (QStringList{"D", "F", "G"}));

  form.lbMtList->setCurrentRow(0);
  EXPECT_TRUE(form.BtnAdd->isEnabled());
  // The new layer goes in after the current one. D is current at row 0, so the board lands at row
  // 1 and becomes current itself.
  form.BtnAdd->click();
  EXPECT_EQ(Items(form.lbBentMtList), (QStringList{"D", "ДСП 16", "F", "G"})) << "after the dropped layer";
  EXPECT_EQ(form.lbBentMtList->currentRow(), 1);

  // The veneer 300 wide is refused for the panel 400 high across its
  // horizontal texture.
  test::TNotingPresenter dialogs;
  form.lbMtList->setCurrentRow(1);
  form.BtnAdd->click();
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  EXPECT_EQ(dialogs.Shown[0], "Ширина панели [400] превышает ширину материала [300]");
  EXPECT_EQ(form.lbBentMtList->count(), 4);

  // The loop ends because a removal leaves another layer selected. With none selected BtnRemove
  // would be disabled, click() would do nothing and the count would stay above 0.
  while (form.lbBentMtList->count() > 0)
    form.BtnRemove->click();
  EXPECT_FALSE(form.BtnOK->isEnabled());
  EXPECT_FALSE(form.BtnRemove->isEnabled());
}

TEST_F(BentPanelForm, TheHalvesShareWhatTheCentreLeaves) {
  TFrmBentPanelMtList form;
  form.show();
  // The starting width, the minimum width and a larger odd one. Halving may leave a pixel over,
  // hence the tolerance of 1 between the two groups.
  for (int width : {664, 500, 801}) {
    form.resize(width, 362);
    QApplication::processEvents();
    EXPECT_EQ(form.GroupBoxSrc->width(), (width - form.PanelCenter->width()) / 2) << width;
    EXPECT_LE(std::abs(form.GroupBoxDest->width() - form.GroupBoxSrc->width()), 1) << width;
  }
}

TEST_F(BentPanelForm, TheWindowSizeIsStoredAndRestored) {
  TNativeXml doc;
  TXmlNode node = doc.Root();
  {
    // The first form is gone before the second is made, so the size can reach the second one just
    // through node.
    TFrmBentPanelMtList form;
    form.setGeometry(40, 50, 700, 420);
    form.SaveWindowSize(node);
  }
  TFrmBentPanelMtList form;
  form.LoadWindowSize(node);
  EXPECT_EQ(form.geometry().size(), QSize(700, 420));
}

// The materials library of the hook tests: its sheet-material base is the
// fixture's.
class TTestMebrin : public IMebrinDll {
public:
  // gMebrin is static and not counted, so AddRef and Release give a fixed answer and free nothing.
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  void GetMaterialBase(IMebrinerialBase** base) override {
    // The caller receives a reference of its own, so the count is raised before the pointer is
    // handed out. A null Base is handed out as null.
    if (Base) Base->AddRef();
    *base = Base;
  }
  void GetButtMaterialBase(IButtMaterialBase** base) override { *base = nullptr; }
  IMebrinerialBase* Base = nullptr;
};
TTestMebrin gMebrin;
// The resolver hands this out as a void pointer, so the compiler cannot check the signature
// against the one the caller uses; the two have to be kept equal by hand.
extern "C" void InitTestMebrin(IMebrinDll** intf, const char*, const char*, const char*, void*) {
  *intf = &gMebrin;
}

// The material editor of the object inspector opens the registered dialog
// for a single bent panel and applies it when it closes with OK.
class BentPanelHook : public BentPanelForm {
protected:
  void SetUp() override {
    BentPanelForm::SetUp();
    // Borrowed without a reference; TearDown clears it before the fixture releases the base.
    gMebrin.Base = Base.Get();
    // The one known pair of library and entry point names gives InitTestMebrin. Other names give
    // null, so no real library is loaded through this resolver.
    FOldResolver = SetLibraryResolver([](const std::string& lib, const std::string& proc) -> void* {
      if (lib == "Mebrin" && proc == "InitMebrinDll") return reinterpret_cast<void*>(&InitTestMebrin);
      return nullptr;
    });
    // Called with the new resolver already in place, so that the next use of the library goes
    // through it.
    ReleaseMebrinDll();
    FOldExecute = TFrmBentPanelMtList::Execute;
    RegisterBentPanelMaterialsWindow();
  }
  void TearDown() override {
    SetBentPanelMaterialsWindow(nullptr);
    TFrmBentPanelMtList::Execute = FOldExecute;
    // The library is let go before the old resolver returns, so a later test does not go on with
    // gMebrin.
    ReleaseMebrinDll();
    SetLibraryResolver(FOldResolver);
    gMebrin.Base = nullptr;
  }
  // Walks the inspector's path: a property object for the panel, the editor class registered for
  // it, then a click on the editor's button. The ASSERT leaves just this helper and not the test,
  // which is why the test also counts the dialogs in shown.
  void ClickMaterialButton() {
    auto prop = Body3DMaterialPropertyClass.Create();
    prop->Add(Panel);
    // Passes the coming change on to Undo, which is how an edit made through the property becomes
    // an undo step here.
    prop->SetOnChanging([this](TCustomObjectProperty* changing) { Undo.PropertyChanging(changing); });
    TPropertyEditorClass cls = RegisteredPropertyEditors().FindEditor(prop->ClassType());
    ASSERT_NE(cls, nullptr);
    auto editor = cls->Create(prop.get(), &Undo);
    // Host, cell and bounds are set before BeginEdit, and the button is clicked once editing has
    // begun.
    editor->PrepareEdit(&Grid, 0, 1);
    editor->SetBounds({0, 0, 200, 20});
    editor->BeginEdit();
    // The cast is unchecked and relies on the class registered for this property being
    // TVTEditorMaterial.
    static_cast<TVTEditorMaterial*>(editor.get())->Button()->UserClick();
  }
  class TGrid : public IPropertyEditorHost {
  public:
    void PostKeyDown(int) override {}
    void FocusGrid() override {}
    void InvalidateRow(int) override {}
  };
  // ds is a member of the base fixture, so it exists before Undo and outlives it.
  TUndo3D Undo{&ds};
  TGrid Grid;
  TLibraryResolver FOldResolver;
  std::function<int(TFrmBentPanelMtList&)> FOldExecute;
};

TEST_F(BentPanelHook, OKAppliesTheLayersAsOneUndoStepAndCancelChangesNothing) {
  int shown = 0;
  TFrmBentPanelMtList::Execute = [&](TFrmBentPanelMtList& form) {
    ++shown;
    EXPECT_EQ(form.windowTitle(), "Выбор материалов гнутой панели");
    EXPECT_EQ(Items(form.lbBentMtList), (QStringList{"D", "E", "F", "G"}));
    EXPECT_EQ(Items(form.lbMtList), (QStringList{"ДСП 16", "Шпон [300]"})) << "the library's base";
    // A valid change that must be lost, since the dialog is then left with Rejected.
    form.edThickness->setText("16.5");
    return int(QDialog::Rejected);
  };
  ClickMaterialButton();
  EXPECT_EQ(shown, 1);
  EXPECT_DOUBLE_EQ(Panel->InterlayerThickness(), 0.25);
  EXPECT_EQ(Undo.UCount(), 0);

  TFrmBentPanelMtList::Execute = [&](TFrmBentPanelMtList& form) {
    ++shown;
    // Row 3 is G with thickness 1. Without it three layers and 10 + 2 + 2 = 14 of material remain.
    form.lbBentMtList->setCurrentRow(3);
    form.BtnRemove->click();
    form.edThickness->setText("16");
    return int(QDialog::Accepted);
  };
  ClickMaterialButton();
  EXPECT_EQ(shown, 2);
  EXPECT_DOUBLE_EQ(Panel->InterlayerThickness(), 1) << "(16 - 14) / 2 gaps";
  // The first layer, D, is the panel itself. The facings are the layers after it, E at 0 and F at
  // 1.
  ASSERT_EQ(Panel->Plastics()->Count(), 2);
  EXPECT_EQ(Panel->Plastics()->Plastics(1)->Material(), "F");
  // The facings were given no orientation in SetUp; after OK this one has the panel's.
  EXPECT_EQ(Panel->Plastics()->Plastics(1)->TextureOrientation(), ftoHorizontal);
  // The new gap and the removed facing share one step, so a single undo covers both.
  ASSERT_EQ(Undo.UCount(), 1);
  EXPECT_EQ(Undo.Last()->Name(), "Редактирование материалов гнутой панели");
}

} // namespace
} // namespace orv
