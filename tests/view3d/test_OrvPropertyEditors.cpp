/*
 * Plays a user working in the property grid: typing into a float edit, dragging a slider and
 * choosing from a combo box, then checks the object, the history and the keys handed on to the
 * grid. An editor is found by its property's class, prepared with a host, given bounds and begun,
 * in that order. Accepted input goes through the property to the object, and the property's
 * changing callback lets the history record the old value first. The drag's undo step is held back
 * until another edit or the closing of the editor, so several tests close the editor in an inner
 * scope before they count steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/OrvParams.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.h"
#include "view3d/OrvPropertyEditors.h"
#include "view3d/PropertyClasses3D.h"
#include "view3d/PropertyEditors3D.h"
#include "view3d/UndoRedo3D.h"

namespace orv {
namespace {

// A grid host recording what the editors send it.
class TTestGrid : public IPropertyEditorHost {
public:
  // Keys are only noted, so a test sees which ones an editor passes on and in what order.
  void PostKeyDown(int key) override { Posted.push_back(key); }
  void FocusGrid() override { ++Focused; }
  void InvalidateRow(int) override {}
  std::vector<int> Posted;
  int Focused = 0;
};

class PropertyEditors : public ::testing::Test {
protected:
  void SetUp() override {
    // Three digits make 0.001 the finest shown step; the float test's numbers are chosen around
    // it.
    params.Main().DigitsCount = 3;
    // The parameters are shared by the whole program, so the previous ones are kept and put back
    // in TearDown.
    old = SetOvParams(&params);
  }
  void TearDown() override { SetOvParams(old); }
  // A property over the objects whose changes the grid records in the
  // history, as the grid does before each write.
  std::unique_ptr<TCustomObjectProperty> Prop(const TObjectPropertyClassInfo& cls, std::vector<TObject3D*> objs) {
    auto p = cls.Create();
    for (TObject3D* o : objs)
      p->Add(o);
    // The callback uses the fixture's history, so the property must not outlive the fixture.
    p->SetOnChanging([this](TCustomObjectProperty* changing) { undo.PropertyChanging(changing); });
    return p;
  }
  // The editor works on the caller's property, which therefore has to live longer than the editor;
  // tests declare the property first.
  std::unique_ptr<TVTPropertyEditor> Open(TCustomObjectProperty* prop) {
    TPropertyEditorClass cls = RegisteredPropertyEditors().FindEditor(prop->ClassType());
    EXPECT_NE(cls, nullptr);
    auto editor = cls->Create(prop, &undo);
    EXPECT_TRUE(editor->PrepareEdit(&grid, 0, 1));
    editor->SetBounds({0, 0, 200, 20});
    EXPECT_TRUE(editor->BeginEdit());
    return editor;
  }
  TOvParams params{"", false};
  TOvParams* old = nullptr;
  TDesigner3D ds;
  TUndo3D undo{&ds};
  TTestGrid grid;
};

// A float editor without a registered pair: the base class itself.
class TPlainFloat : public TVTEditorFloat {
public:
  using TVTEditorFloat::TVTEditorFloat;
};
// Created directly because the registry has no editor for the hole depth property and Open would
// fail on it.
const TEditorClassOf<TPlainFloat> kPlainFloat{"TPlainFloat"};

TEST_F(PropertyEditors, FloatEditorTakesFormulasAndIgnoresShownValue) {
  TFastenerHole* hole = TFastenerHole::CreateOwned(ds.Model());
  hole->Hole().SetRadius(4);
  hole->Hole().SetDepth(12.3454);
  auto depth = Prop(FastHoleDepthPropertyClass, {hole});
  auto editor = kPlainFloat.Create(depth.get(), &undo);
  ASSERT_TRUE(editor->PrepareEdit(&grid, 0, 1));
  ASSERT_TRUE(editor->BeginEdit());
  auto* edit = static_cast<TPlainFloat*>(editor.get())->Edit();
  EXPECT_EQ(editor->Control(), edit) << "no slider without a range";
  EXPECT_TRUE(edit->Visible);

  edit->Text.clear();
  edit->TypeText("12,345");
  // A typed comma becomes a decimal point.
  EXPECT_EQ(edit->Text, "12.345");
  EXPECT_TRUE(edit->KeyDown(VK_RETURN));
  EXPECT_EQ(hole->Hole().Depth(), 12.3454) << "0.0004 is within the shown digits";
  // An unchanged value writes nothing, so no undo step appears either.
  EXPECT_EQ(undo.UCount(), 0);

  // 12.346 is 0.0006 away from 12.3454, which is shown as 12.345. The shown digits differ, so this
  // one is written.
  edit->UserSetText("12.346");
  edit->KeyDown(VK_RETURN);
  EXPECT_EQ(hole->Hole().Depth(), 12.346);
  EXPECT_EQ(edit->Text, "12.346") << "the edit shows the value again";

  edit->Text.clear();
  // 120 / 4 = 30, and the comma is a decimal sign inside a formula too, giving 30.5.
  edit->TypeText("120/4+0,5");
  edit->KeyDown(VK_RETURN);
  EXPECT_DOUBLE_EQ(hole->Hole().Depth(), 30.5);

  edit->Text.clear();
  edit->TypeText("1a");
  EXPECT_EQ(edit->Text, "1") << "letters cannot be typed";
  // Each character may be typed, but the formula breaks off after the plus. Enter then leaves the
  // depth alone and shows the stored value again.
  edit->UserSetText("1+");
  edit->KeyDown(VK_RETURN);
  EXPECT_DOUBLE_EQ(hole->Hole().Depth(), 30.5) << "not a formula: nothing written";
  EXPECT_EQ(edit->Text, "30.5");
}

TEST_F(PropertyEditors, SliderDragIsOneUndoStep) {
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  light->SetBrightness(1.5);
  auto bright = Prop(Light3DBrightPropClass, {light});
  {
    auto editor = Open(bright.get());
    auto* fl = static_cast<TVTEditorFloat*>(editor.get());
    ASSERT_NE(fl->Track(), nullptr);
    EXPECT_EQ(fl->Track()->Min, 5);
    EXPECT_EQ(fl->Track()->Max, 100);
    // The slider runs against the brightness, and 3 * (100 - position) / 100 fits every pair used
    // here: 50 gives 1.5, 80 gives 0.6, 90 gives 0.3 and 75 gives 0.75.
    EXPECT_EQ(fl->Track()->Position, 50);
    EXPECT_EQ(fl->Edit()->AlignLeftWidth, 30);
    EXPECT_TRUE(fl->Edit()->Focused) << "the panel passes its focus to the edit";

    fl->Track()->UserSetPosition(80);
    EXPECT_NEAR(light->Brightness(), 0.6, 1e-12);
    EXPECT_EQ(fl->Edit()->Text, "80");
    fl->Track()->UserSetPosition(90);
    EXPECT_NEAR(light->Brightness(), 0.3, 1e-12);
    EXPECT_EQ(undo.UCount(), 0) << "the drag's step waits";

    // A typed value ends the drag. The history gets one step for the drag, 1.5 to 0.3, and one for
    // the typing, 0.3 to 0.75.
    fl->Edit()->UserSetText("75");
    fl->Edit()->KeyDown(VK_RETURN);
    EXPECT_NEAR(light->Brightness(), 0.75, 1e-12);
  }
  ASSERT_EQ(undo.UCount(), 2);
  EXPECT_EQ(undo.GetUndoOp(0)->Name(), "Редактирование свойства Яркость");
  // Goes back to the end of the drag. The second undo jumps straight to 1.5, so the stop at 0.6
  // left no step of its own.
  undo.Undo(1);
  EXPECT_NEAR(light->Brightness(), 0.3, 1e-12);
  undo.Undo(1);
  EXPECT_NEAR(light->Brightness(), 1.5, 1e-12);
}

TEST_F(PropertyEditors, SliderStepEntersTheHistoryWhenTheEditorCloses) {
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  light->SetBrightness(1.5);
  auto bright = Prop(Light3DBrightPropClass, {light});
  {
    auto editor = Open(bright.get());
    auto* fl = static_cast<TVTEditorFloat*>(editor.get());
    // Thirteen slider moves, from 20 to 80 by fives, that must come out as one step.
    for (int p = 20; p <= 80; p += 5)
      fl->Track()->UserSetPosition(p);
    editor->EndEdit();
  }
  ASSERT_EQ(undo.UCount(), 1);
  undo.Undo(1);
  EXPECT_NEAR(light->Brightness(), 1.5, 1e-12);
}

TEST_F(PropertyEditors, ComboKeysAndExactClassLookup) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->MakeRectangleContour(600, 400);
  panel->SetThickness(16);
  panel->Build();
  auto kind = Prop(FurnPanelKindPropertyClass, {panel});
  auto editor = Open(kind.get());
  TEditorControl* combo = editor->Control();
  EXPECT_EQ(combo->Items, (std::vector<std::string>{"Не задан", "Дверь", "Столешница"}));
  EXPECT_EQ(combo->ItemIndex, 0);
  EXPECT_EQ(combo->DropDownCount, 10);

  // With the list open the list handles Enter itself.
  combo->DroppedDown = true;
  // Setting the index only moves the selection, and nothing is written until a key or a click
  // accepts it. A false return from KeyDown leaves the key to the combo box.
  combo->ItemIndex = 2;
  EXPECT_FALSE(combo->KeyDown(VK_RETURN));
  EXPECT_EQ(PropToInt(kind->Value()), 0);
  // Closed: Enter accepts and keeps the editor.
  combo->DroppedDown = false;
  EXPECT_TRUE(combo->KeyDown(VK_RETURN));
  EXPECT_EQ(PropToInt(kind->Value()), 2);
  EXPECT_TRUE(grid.Posted.empty());
  // Down accepts and moves on; with shift it stays with the list.
  combo->ItemIndex = 1;
  EXPECT_FALSE(combo->KeyDown(VK_DOWN, {ssShift}));
  EXPECT_EQ(PropToInt(kind->Value()), 2);
  // The choice is written and the same key is posted to the grid, which can then move to the next
  // row.
  EXPECT_TRUE(combo->KeyDown(VK_DOWN));
  EXPECT_EQ(PropToInt(kind->Value()), 1);
  EXPECT_EQ(grid.Posted, (std::vector<int>{VK_DOWN}));
  EXPECT_TRUE(combo->KeyDown(VK_ESCAPE));
  EXPECT_EQ(grid.Posted, (std::vector<int>{VK_DOWN, VK_ESCAPE}));
  // A click in the list accepts too.
  combo->UserSelect(0);
  EXPECT_EQ(PropToInt(kind->Value()), 0);
  EXPECT_TRUE(editor->EndEdit());
  EXPECT_EQ(grid.Focused, 1);

  // Objects that disagree start with nothing selected.
  TFurnPanel* door = TFurnPanel::CreateOwned(ds.Model());
  door->MakeRectangleContour(600, 400);
  door->Build();
  // Written straight through the property class, without a property object, so the history records
  // nothing. Panel now has kind 0 and door has kind 1.
  FurnPanelKindPropertyClass.SetValue(door, TPropValue{int32_t{1}});
  auto both = Prop(FurnPanelKindPropertyClass, {panel, door});
  auto second = Open(both.get());
  EXPECT_EQ(second->Control()->ItemIndex, -1);
}

// A class derived from a registered one needs its own pair.
class TDerivedBright : public TObjectPropertyClassInfo {
public:
  // The second argument names the brightness class as parent, so a lookup that climbed to parents
  // would find the brightness editor.
  TDerivedBright() : TObjectPropertyClassInfo("TDerivedBright", &Light3DBrightPropClass) {}
};

TEST_F(PropertyEditors, FindEditorMatchesTheExactClass) {
  const TDerivedBright derived;
  TRegisteredEditorsList& list = RegisteredPropertyEditors();
  EXPECT_EQ(list.FindEditor(&Light3DBrightPropClass), &VTEditorBrightnessClass);
  // The lookup compares the class itself and gives null for a class without its own pair, even if
  // its parent has one.
  EXPECT_EQ(list.FindEditor(&derived), nullptr);
  EXPECT_EQ(list.FindEditor(&FastHoleDepthPropertyClass), nullptr);
  EXPECT_EQ(list.FindEditor(&Body3DMaterialPropertyClass), &TVTEditorMaterial::ClassInfo);
  EXPECT_EQ(list.Properties(0), &Body3DMaterialPropertyClass) << "the material pair comes first";

  // The one-object constructor makes and owns its property.
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  light->SetBrightness(1.5);
  auto editor = VTEditorBrightnessClass.Create(light, &Light3DBrightPropClass, &undo);
  ASSERT_NE(editor->Prop(), nullptr);
  EXPECT_EQ(editor->Prop()->Count(), 1);
  // The text uses the slider's scale: 100 - 1.5 / 3 * 100 = 50.
  EXPECT_EQ(VTEditorBrightnessClass.GetItemText(*editor->Prop()), "50");
}

} // namespace
} // namespace orv
