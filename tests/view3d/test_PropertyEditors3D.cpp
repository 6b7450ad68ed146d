/*
 * Drives property editors as a user would and checks what reaches the model, the undo list and the
 * painted cells. A test builds panels or blocks in a designer's model, wraps them in a property
 * whose changing event feeds the undo object, and opens an editor on it over a fake grid. Clicks
 * and keys then go to the editor's control, while a scripted presenter answers dialogs and a
 * recording canvas keeps what is drawn. The material tests also route the material library to a
 * fake one, which has to be in place before an editor asks for it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/MaterialDB.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.h"
#include "view3d/ActionDataStorage.h"
#include "view3d/PropertyClasses3D.h"
#include "view3d/PropertyEditors3D.h"
#include "view3d/UndoRedo3D.h"

namespace orv {
namespace {

class TTestGrid : public IPropertyEditorHost {
public:
  // Keys are stored rather than dispatched, and focus and repaint requests are dropped, so editors
  // run without a real grid.
  void PostKeyDown(int key) override { Posted.push_back(key); }
  void FocusGrid() override {}
  void InvalidateRow(int) override {}
  std::vector<int> Posted;
};

// Answers task dialogs from a queue and picks a fixed colour.
class TScriptedPresenter : public TDialogPresenter {
public:
  // Installs itself as the global presenter and keeps the previous one for the destructor to put
  // back. Instances therefore have to end in the reverse order of their creation, as locals do.
  TScriptedPresenter() { FOld = TDialogs::SetPresenter(this); }
  ~TScriptedPresenter() override { TDialogs::SetPresenter(FOld); }
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig& c, int32_t& button, int32_t& radio, bool& checked) override {
    // Records one text per dialog, falling back to the main instruction when there is no content,
    // so the size of Shown is the number of questions asked.
    Shown.push_back(c.pszContent.empty() ? c.pszMainInstruction : c.pszContent);
    // An exhausted queue answers mrCancel, so a question the test did not plan for does not block
    // it but still shows up in Shown.
    button = Answers.empty() ? mrCancel : Answers.front();
    if (!Answers.empty()) Answers.erase(Answers.begin());
    radio = 0;
    checked = false;
    return S_OK;
  }
  bool ChooseColor(uint32_t& color) override {
    // Counted before the pick is decided, so cancelled colour dialogs count too.
    ++ColorDialogs;
    if (!PickColor) return false;
    color = Picked;
    return true;
  }
  std::vector<int32_t> Answers;
  std::vector<std::string> Shown;
  int ColorDialogs = 0;
  bool PickColor = true;
  uint32_t Picked = 0x123456;

private:
  IDialogPresenter* FOld = nullptr;
};

// A canvas recording what is painted.
class TRecordCanvas : public IEditorCanvas {
public:
  // Fills are kept in painting order, which lets a test address one by its position.
  void FillRect(const TEditRect& r, uint32_t color) override { Fills.push_back({r, color}); }
  void FrameRect(const TEditRect&, uint32_t color) override { Frames.push_back(color); }
  void TextOut(int x, int, const std::string& text, uint32_t) override {
    Texts.push_back(text);
    TextX = x;
  }
  // A fixed height keeps the layout independent of installed fonts.
  int TextHeight(const std::string&) override { return 10; }
  uint32_t BackgroundColor() override { return 0xFFFFFF; }
  uint32_t WindowTextColor() override { return 0; }
  std::vector<std::pair<TEditRect, uint32_t>> Fills;
  std::vector<uint32_t> Frames;
  std::vector<std::string> Texts;
  int TextX = 0;
};

class Editors3D : public ::testing::Test {
protected:
  // Wraps the objects in one property and reports its changes to undo, which is how an edit made
  // through an editor becomes an undo step. The callback captures the fixture, so the property
  // must not be used after it.
  std::unique_ptr<TCustomObjectProperty> Prop(const TObjectPropertyClassInfo& cls, std::vector<TObject3D*> objs) {
    auto p = cls.Create();
    for (TObject3D* o : objs)
      p->Add(o);
    p->SetOnChanging([this](TCustomObjectProperty* changing) { undo.PropertyChanging(changing); });
    return p;
  }
  // Finds the editor registered for the property's class and takes it through prepare, bounds and
  // begin, in that order. The editor is created on a raw pointer: callers declare the property
  // before the editor so that the editor is destroyed first.
  std::unique_ptr<TVTPropertyEditor> Open(TCustomObjectProperty* prop) {
    TPropertyEditorClass cls = RegisteredPropertyEditors().FindEditor(prop->ClassType());
    // A fatal ASSERT is not possible here, because it needs a function returning void.
    EXPECT_NE(cls, nullptr) << prop->ClassType()->ClassName();
    auto editor = cls->Create(prop, &undo);
    editor->PrepareEdit(&grid, 0, 1);
    // The 200 by 20 cell is what the expected button and edit rectangles in the material tests are
    // worked out from.
    editor->SetBounds({0, 0, 200, 20});
    editor->BeginEdit();
    return editor;
  }
  // Makes a 600 by 400 panel inside the given list. The contour, thickness and name are set before
  // Build, and tests use the returned pointer without deleting it.
  TFurnPanel* Panel(T3DObjectList* owner, const std::string& name, double thickness) {
    TFurnPanel* p = TFurnPanel::CreateOwned(owner);
    p->MakeRectangleContour(600, 400);
    p->SetThickness(thickness);
    p->SetName(name);
    p->Build();
    return p;
  }
  static void MakeBent(TFurnPanel* p) {
    auto arc = std::make_unique<T2DElemList>();
    arc->AddArc(T2DPoint{0, 0}, T2DPoint{100, 0}, T2DPoint{50, -200}, true);
    // The arc list stays owned by the local pointer and is freed on return; the panel is not given
    // ownership of it.
    p->SetBentContour(arc.get());
    p->SetBent(true);
  }
  // Declared before undo, which is constructed on its address; members are destroyed in reverse,
  // so the designer outlives the undo object.
  TDesigner3D ds;
  TUndo3D undo{&ds};
  TTestGrid grid;
};

TEST_F(Editors3D, ColorBoxItemsAndSelection) {
  TVTColorBox box;
  // One default item, the 21 entries of VTColorMap and one item for a custom colour make 23. Table
  // entry i is therefore item i + 1.
  ASSERT_EQ(box.Items.size(), 23u);
  EXPECT_EQ(box.Items[0], "По умолчанию");
  EXPECT_EQ(box.ItemColors[0], 0x1FFFFFFFu);
  EXPECT_EQ(box.Items[22], "Другой...");
  for (size_t i = 0; i < 21; ++i) {
    EXPECT_EQ(box.Items[i + 1], VTColorMap[i].Name);
    EXPECT_EQ(box.ItemColors[i + 1], VTColorMap[i].Value);
  }
  // Selection goes by value, not by name: the name occurs twice in the table, and this value
  // belongs to the later entry.
  box.SetSelected(0xFF00FF);
  EXPECT_EQ(box.ItemIndex, 15) << "the second \"Пурпурный\", entry 14";
  EXPECT_EQ(box.Selected(), 0xFF00FFu);
  box.SetSelected(0x808080);
  EXPECT_EQ(box.Items[static_cast<size_t>(box.ItemIndex)], "Темно-серый") << "the first entry of a shared value";
  // A value outside the table selects the last item and is stored in that item's colour slot,
  // which is how Selected can return it.
  box.SetSelected(0x123456);
  EXPECT_EQ(box.ItemIndex, 22);
  EXPECT_EQ(box.ItemColors[22], 0x123456u);
  EXPECT_EQ(box.Selected(), 0x123456u);
  // Without a selection the result is a value of its own, different from both the default item's
  // 0x1FFFFFFF and black.
  box.ItemIndex = -1;
  EXPECT_EQ(box.Selected(), 0xFF000000u);
  EXPECT_EQ(TVTColorBox::CustomColorText(0x123456), "ColorA=00123456");
}

TEST_F(Editors3D, ColorEditorWritesAndOffersACustomColour) {
  TScriptedPresenter dialogs;
  TFurnPanel* panel = Panel(ds.Model(), "Полка", 16);
  panel->SetColor(0x0000FF);
  auto color = Prop(Obj3DColorPropertyClass, {panel});
  auto editor = Open(color.get());
  auto* box = static_cast<TVTEditorColor*>(editor.get())->ColorBox();
  // The first item's text is replaced according to the owner of the edited object; this panel lies
  // directly in the model.
  EXPECT_EQ(box->Items[0], "Цвет модели");
  EXPECT_EQ(box->Items[static_cast<size_t>(box->ItemIndex)], "Красный");

  ASSERT_TRUE(box->UserChooseItem(21, true)); // "Белый"
  EXPECT_EQ(panel->Color(), 0xFFFFFFu);
  // "Другой..." with the mouse opens the colour dialog; cancelling keeps
  // the selection.
  dialogs.PickColor = false;
  // A refused choice must leave both the panel and the selection alone, although the dialog was
  // already shown.
  EXPECT_FALSE(box->UserChooseItem(22, true));
  EXPECT_EQ(dialogs.ColorDialogs, 1);
  EXPECT_EQ(panel->Color(), 0xFFFFFFu);
  dialogs.PickColor = true;
  ASSERT_TRUE(box->UserChooseItem(22, true));
  EXPECT_EQ(panel->Color(), 0x123456u);
  EXPECT_EQ(box->ItemColors[22], 0x123456u);

  // The value cell: the swatch with "Заданный цвет" for a colour off the table.
  TRecordCanvas canvas;
  // Painting goes through the editor class and needs only the property, so cells can be drawn
  // without an open editor.
  TVTEditorColor::ClassInfo.DrawItem(canvas, {0, 0, 100, 20}, *color);
  ASSERT_EQ(canvas.Texts.size(), 1u);
  EXPECT_EQ(canvas.Texts[0], "Заданный цвет");
  ASSERT_GE(canvas.Fills.size(), 2u);
  // The swatch is the second fill. In the 100 by 20 cell it is inset by 4 and spans 4 to 16 both
  // ways, a square of 12.
  EXPECT_EQ(canvas.Fills[1].second, 0x123456u);
  EXPECT_EQ(canvas.Fills[1].first, (TEditRect{4, 4, 16, 16}));
  // Enter on "Другой..." opens the dialog again and writes the pick.
  dialogs.Picked = 0x654321;
  // The custom item is still selected from the pick above, so Enter acts on it. This is the third
  // dialog after one cancelled and one accepted.
  EXPECT_TRUE(box->KeyDown(VK_RETURN));
  EXPECT_EQ(dialogs.ColorDialogs, 3);
  EXPECT_EQ(panel->Color(), 0x654321u);
  // The colour is set on the panel itself, past the property; the cell must still show the current
  // value.
  panel->SetColor(0x808080);
  TRecordCanvas named;
  TVTEditorColor::ClassInfo.DrawItem(named, {0, 0, 100, 20}, *color);
  EXPECT_EQ(named.Texts, (std::vector<std::string>{"Темно-серый"}));
  EXPECT_EQ(named.Frames, (std::vector<uint32_t>{0x808080}));
  // The default colour paints no text here; its wording comes from GetItemText, checked in the
  // next test.
  panel->SetColor(0x1FFFFFFF);
  TRecordCanvas none;
  TVTEditorColor::ClassInfo.DrawItem(none, {0, 0, 100, 20}, *color);
  EXPECT_TRUE(none.Texts.empty());
}

TEST_F(Editors3D, DefaultColourTexts) {
  TFurnBlock* block = TFurnBlock::CreateOwned(ds.Model());
  TFurnAsm* assembly = TFurnAsm::CreateOwned(ds.Model());
  TLayer3D* layer = TLayer3D::CreateOwned(ds.Model());
  struct Case {
    T3DObjectList* Owner;
    const char* Text;
  };
  // The wording follows the direct owner of the panel, and a layer has none.
  const Case cases[] = {{block, "Цвет блока"}, {assembly, "Цвет сборки"}, {ds.Model(), "Цвет модели"}, {layer, ""}};
  for (const Case& c : cases) {
    TFurnPanel* p = Panel(c.Owner, "p", 16);
    p->SetColor(0x1FFFFFFF);
    auto color = Prop(Obj3DColorPropertyClass, {p});
    EXPECT_EQ(TVTEditorColor::ClassInfo.GetItemText(*color), c.Text);
    // With a colour of its own the panel gives an empty text whatever its owner is.
    p->SetColor(0xFF);
    EXPECT_EQ(TVTEditorColor::ClassInfo.GetItemText(*color), "");
  }
}

// A material base offering one board of thickness 18.
class TBoard : public IMebrinerial {
public:
  // The constant count means that releasing an interface never frees the object; the board and the
  // base are members of the global gMebrin and live as long as it does.
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  std::string Name() override { return "ДСП 18"; }
  // Differs from the panels of 16, which makes the editor ask about the thickness, and equals
  // those of 18, which pass without a question.
  double GetThickness() override { return 18; }
  void SetThickness(double) override {}
  double GetWidth() override { return 2070; }
  void SetWidth(double) override {}
};
class TBase : public IMebrinerialBase {
public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  int32_t MtCount() override { return 1; }
  TIntf<IMebrinerial> GetMebrinerial(int32_t) override { return TIntf<IMebrinerial>(&Board); }
  TIntf<IMebrinerial> GetMebrinerialByName(const std::string&) override { return TIntf<IMebrinerial>(); }
  TIntf<IMebrinerial> SelectProfileMaterial() override { return TIntf<IMebrinerial>(); }
  TIntf<IMebrinerial> SelectMaterial(bool) override {
    // Counted so that the bent panel test can show that the ordinary material choice was not
    // opened.
    ++Selections;
    return TIntf<IMebrinerial>(&Board);
  }
  TIntf<IMebrinerial> GetActiveMaterial() override { return TIntf<IMebrinerial>(); }
  TBoard Board;
  int Selections = 0;
};
class TMebrin : public IMebrinDll {
public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  void GetMaterialBase(IMebrinerialBase** base) override { *base = &Base; }
  void GetButtMaterialBase(IButtMaterialBase** base) override { *base = nullptr; }
  TBase Base;
};
// Shared by the tests of this program, so SetUp has to reset the selection counter.
TMebrin gMebrin;
extern "C" void InitTestMebrin(IMebrinDll** intf, const char*, const char*, const char*, void*) {
  *intf = &gMebrin;
}

class MaterialEditor : public Editors3D {
protected:
  void SetUp() override {
    // Sends the lookup of the library's entry point to InitTestMebrin and answers null for other
    // names. The previous resolver is kept for TearDown.
    FOld = SetLibraryResolver([](const std::string& lib, const std::string& proc) -> void* {
      if (lib == "Mebrin" && proc == "InitMebrinDll") return reinterpret_cast<void*>(&InitTestMebrin);
      return nullptr;
    });
    // Drops a library connected earlier, so that the next use goes through the resolver just set.
    // TearDown releases before restoring the resolver, so the fake is not carried into other
    // tests.
    ReleaseMebrinDll();
    gMebrin.Base.Selections = 0;
  }
  void TearDown() override {
    ReleaseMebrinDll();
    SetLibraryResolver(FOld);
  }
  TLibraryResolver FOld;
};

// The exact question for a panel named "Полка" of 16 against the board of 18. Changing the name or
// thickness in the tests that compare with it means changing this text.
const char* const kQuestion = "Толщина панели \"Полка\" = 16\r\nТолщина материала = 18\r\nИзменить толщину?";

TEST_F(MaterialEditor, OneQuestionYesToAllChangesBoth) {
  TScriptedPresenter dialogs;
  // One answer is enough for three panels: the first differs from the board and asks, the second
  // already has 18, and the third is covered by the yes to all.
  dialogs.Answers = {mrYesToAll};
  TFurnPanel* shelf = Panel(ds.Model(), "Полка", 16);
  TFurnPanel* thick = Panel(ds.Model(), "Стенка", 18);
  TFurnPanel* side = Panel(ds.Model(), "Бок", 16);
  auto material = Prop(Body3DMaterialPropertyClass, {shelf, thick, side});
  auto editor = Open(material.get());
  auto* me = static_cast<TVTEditorMaterial*>(editor.get());
  // The button takes the right 25 of the 200 wide cell and the edit control gets the remaining
  // 175.
  EXPECT_EQ(me->Button()->Bounds, (TEditRect{175, 0, 200, 20}));
  EXPECT_EQ(me->EditControl()->Bounds, (TEditRect{0, 0, 175, 20}));
  me->Button()->UserClick();
  ASSERT_EQ(dialogs.Shown, (std::vector<std::string>{kQuestion}));
  EXPECT_EQ(shelf->Thickness(), 18);
  EXPECT_EQ(side->Thickness(), 18);
  EXPECT_EQ(shelf->MaterialName(), "ДСП 18");
  EXPECT_EQ(thick->MaterialName(), "ДСП 18");
  EXPECT_EQ(side->MaterialWidth(), 2070);
  EXPECT_EQ(me->EditControl()->Text, "ДСП 18");
  // Material, width and thickness of three panels form a single undo step, so one Undo brings them
  // back together.
  ASSERT_EQ(undo.UCount(), 1);
  EXPECT_EQ(undo.Last()->Name(), "Замена материала");
  undo.Undo(1);
  EXPECT_EQ(shelf->Thickness(), 16);
  EXPECT_NE(side->MaterialName(), "ДСП 18");
}

TEST_F(MaterialEditor, CancelSkipsOnePanelAndAsksAgain) {
  TScriptedPresenter dialogs;
  // Cancel applies to the current panel only: the shelf keeps its material and thickness, and the
  // loop goes on. The third panel then asks its own question, where no means the new material with
  // the old thickness.
  dialogs.Answers = {mrCancel, mrNo};
  TFurnPanel* shelf = Panel(ds.Model(), "Полка", 16);
  // A known old name lets the test tell an untouched material from one that was overwritten.
  shelf->SetMaterialName("Старый");
  TFurnPanel* thick = Panel(ds.Model(), "Стенка", 18);
  TFurnPanel* side = Panel(ds.Model(), "Бок", 16);
  auto material = Prop(Body3DMaterialPropertyClass, {shelf, thick, side});
  auto editor = Open(material.get());
  // Enter in the edit control starts the same choice as a click on the button.
  static_cast<TVTEditorMaterial*>(editor.get())->EditControl()->KeyDown(VK_RETURN);
  ASSERT_EQ(dialogs.Shown.size(), 2u);
  EXPECT_EQ(dialogs.Shown[0], kQuestion);
  EXPECT_EQ(shelf->MaterialName(), "Старый");
  EXPECT_EQ(shelf->Thickness(), 16);
  EXPECT_EQ(side->MaterialName(), "ДСП 18");
  EXPECT_EQ(side->Thickness(), 16) << "no keeps the thickness";
  EXPECT_EQ(undo.UCount(), 1);
}

class TStandInBentWindow : public IBentPanelMaterialsWindow {
public:
  // The counter lives in the test, because the window is handed over as a unique_ptr and may be
  // gone when the test looks.
  explicit TStandInBentWindow(int* shown) : FShown(shown) {}
  void Load(TFurnPanel*, IMebrinerialBase* base) override { EXPECT_NE(base, nullptr); }
  bool ShowModal(const std::string& caption) override {
    EXPECT_EQ(caption, "Выбор материалов гнутой панели");
    ++*FShown;
    // Reports the window as accepted, so the editor goes on to Apply, which leaves a recognisable
    // material name.
    return true;
  }
  void Apply(TFurnPanel* panel) override { panel->SetMaterialName("Гнутый"); }

private:
  int* FShown;
};

TEST_F(MaterialEditor, BentPanelOpensItsWindow) {
  int shown = 0;
  SetBentPanelMaterialsWindow([&shown] { return std::make_unique<TStandInBentWindow>(&shown); });
  TFurnPanel* bent = Panel(ds.Model(), "Гиб", 16);
  MakeBent(bent);
  auto material = Prop(Body3DMaterialPropertyClass, {bent});
  auto editor = Open(material.get());
  static_cast<TVTEditorMaterial*>(editor.get())->Button()->UserClick();
  // The factory is a global setting that refers to the local counter, so it is removed before the
  // counter goes out of scope.
  SetBentPanelMaterialsWindow(nullptr);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(gMebrin.Base.Selections, 0);
  EXPECT_EQ(bent->MaterialName(), "Гнутый");
  ASSERT_EQ(undo.UCount(), 1);
  EXPECT_EQ(undo.Last()->Name(), "Редактирование материалов гнутой панели");
}

TEST_F(Editors3D, NameListsAreRememberedPerKind) {
  TActionDataStorage store;
  // The global pointer refers to a local store and is cleared on the last line. The checks of this
  // test are non-fatal, so a failed one does not skip that reset.
  SetMainActionData(&store);
  TFurnBlock* block = TFurnBlock::CreateOwned(ds.Model());
  TFurnBlock* block2 = TFurnBlock::CreateOwned(ds.Model());
  TFurnPanel* a = Panel(ds.Model(), "A", 16);
  TFurnPanel* b = Panel(ds.Model(), "B", 16);
  struct Case {
    std::vector<TObject3D*> Objs;
    const char* List;
  };
  // The list depends on the whole selection: blocks only, panels only, or a mixture, which falls
  // back to the common list.
  const Case cases[] = {{{a, block}, "BodyNames"}, {{block, block2}, "BlockNames"}, {{a, b}, "PanelNames"}};
  for (const Case& c : cases) {
    auto name = Prop(Obj3DNamePropertyClass, c.Objs);
    auto editor = Open(name.get());
    EXPECT_EQ(static_cast<TVTEditorObjName*>(editor.get())->SrcListName(), c.List);
    EXPECT_TRUE(editor->Control()->Editable);
  }
  {
    auto name = Prop(Obj3DNamePropertyClass, {a, b});
    auto editor = Open(name.get());
    // Opening the editors above stored nothing, so the panel list is still empty. The text is
    // empty because the two panels have different names.
    EXPECT_TRUE(editor->Control()->Items.empty());
    EXPECT_EQ(editor->Control()->Text, "");
    // Typing alone changes nothing in the model; Enter writes the name to both panels and adds it
    // to the remembered list.
    editor->Control()->UserSetText("Полка");
    editor->Control()->KeyDown(VK_RETURN);
    EXPECT_EQ(a->Name(), "Полка");
    EXPECT_EQ(b->Name(), "Полка");
  }
  // A single panel uses the same list as a pair of panels, so the name entered above is offered
  // again.
  auto again = Prop(Obj3DNamePropertyClass, {a});
  auto editor = Open(again.get());
  EXPECT_EQ(editor->Control()->Items, (std::vector<std::string>{"Полка"}));
  EXPECT_EQ(editor->Control()->Text, "Полка");
  // The name went into the panel list only, not into the common one.
  EXPECT_EQ(store.GetStringList("BodyNames")->Count(), 0);
  SetMainActionData(nullptr);
}

TEST_F(Editors3D, ListTexts) {
  TFurnPanel* p = Panel(ds.Model(), "p", 16);
  auto csg = RegisteredPropertyEditors().FindEditor(&CSGFunctionPropertyClass);
  ASSERT_EQ(csg, &VTEditorCSGFunctionClass);
  std::vector<std::string> items;
  FillAnimTypeItems(items);
  EXPECT_EQ(items, (std::vector<std::string>{"Нет", "По умолчанию", "Дверь левая", "Дверь правая", "Дверь откидная",
                                             "Дверь подъемная", "Дверь купе левая", "Дверь купе правая", "Ящик",
                                             "Опора", "Ручка", "Фасад"}));
  // The twelve texts have the indexes 0 to 11, so 12 is the first one past the end and yields an
  // empty string. GetFastTypeText answers such indexes with a word instead, on both sides of its
  // range.
  EXPECT_EQ(GetAnimTypeText(12), "");
  EXPECT_EQ(GetFastTypeText(3), "Опора");
  EXPECT_EQ(GetFastTypeText(4), "Неизвестно");
  EXPECT_EQ(GetFastTypeText(-1), "Неизвестно");
  items.clear();
  FillPanelKindItems(items);
  EXPECT_EQ(items, (std::vector<std::string>{"Не задан", "Дверь", "Столешница"}));

  // The CSG list's items come from its editor class (shown here over a
  // panel's kind property).
  auto kind = Prop(FurnPanelKindPropertyClass, {p});
  // Created straight from the class rather than through the registry, which would choose an editor
  // by the kind property's own class.
  std::unique_ptr<TVTPropertyEditor> csgEditor = csg->Create(kind.get(), &undo);
  csgEditor->PrepareEdit(&grid, 0, 1);
  csgEditor->BeginEdit();
  EXPECT_EQ(csgEditor->Control()->Items, (std::vector<std::string>{"Вычитание", "Сложение", "Пересечение"}));

  // Cell texts of the bent direction: "Внутри" for anything but 0, and a
  // written value other than 0 stands for the inner side.
  MakeBent(p);
  auto dir = Prop(FurnPanelBentDirPropertyClass, {p});
  for (int v : {0, 1, 2, 7}) {
    dir->SetValue(v);
    EXPECT_EQ(p->BentDirection(), v == 0 ? fpfFront : fpfBack) << v;
    EXPECT_EQ(VTEditorPanelBentDirClass.GetItemText(*dir), v == 0 ? "Снаружи" : "Внутри") << v;
  }
}

} // namespace
} // namespace orv
