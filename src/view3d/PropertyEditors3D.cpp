/*
 * Supplies the in-place editors of 3D object properties and the class objects that create them and
 * give the text or picture of a property cell. Registration pairs a property class with an editor
 * class object; that object draws the idle cell and, on editing, makes an editor bound to the
 * property and the undo manager. Values go back through the property's SetValue, except materials,
 * which are written straight to the objects as one undo operation. The list editors share static
 * text tables in which a text's position is the property value. The name editor also keeps entered
 * names in lists of the action data storage.
 */
#include "view3d/PropertyEditors3D.h"

#include <cmath>
#include <cstdio>

#include "base/FormatArgs.h"
#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnPanelBent.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Model.h"
#include "view3d/ActionDataStorage.h"
#include "view3d/PropertyClasses3D.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

// Values hold red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue. Two values occur
// twice, 0x808080 and 0xC0C0C0, and searches run from the front, so 0x808080 is always shown as
// "Темно-серый" and 0xC0C0C0 as "Серебристый".
const std::array<TVTColorMapEntry, 21> VTColorMap{{
    {"Черный", 0x000000},      {"Каштановый", 0x000080},   {"Темно-зелёный", 0x008000},   {"Оливковый", 0x008080},
    {"Темно-синий", 0x800000}, {"Пурпурный", 0x800080},    {"Тёмно-бирюзовый", 0x808000}, {"Серебристый", 0xC0C0C0},
    {"Красный", 0x0000FF},     {"Ярко-зелёный", 0x00FF00}, {"Желтый", 0x00FFFF},          {"Оранжевый", 0x00A5FF},
    {"Синий", 0xFF0000},       {"Голубой", 0xFFAA42},      {"Пурпурный", 0xFF00FF},       {"Фиолетовый", 0xFF008B},
    {"Бирюзовый", 0xFFFF00},   {"Темно-серый", 0x808080},  {"Серый", 0x808080},           {"Светло-серый", 0xC0C0C0},
    {"Белый", 0xFFFFFF},
}};

namespace {

bool IsNumber(const TPropValue& v) {
  // Tests by exclusion: whatever is neither null, empty nor a string counts as a number, so a new
  // alternative added to TPropValue would pass as well. Callers rely on this check before
  // PropToInt.
  return !PropIsNull(v) && !PropIsEmpty(v) && !std::holds_alternative<std::string>(v);
}

// The table name of the first entry with the colour, or "Заданный цвет".
std::string ColorName(uint32_t color) {
  for (const TVTColorMapEntry& e : VTColorMap)
    if (e.Value == color) return TranslateStr(e.Name);
  return TranslateStr("Заданный цвет");
}

} // namespace

// ---------------------------------------------------------------------------
// TVTColorBox

TVTColorBox::TVTColorBox() : TEditorControl(TEditorControlKind::ComboBox) {
  OwnerDraw = true;
  Populate();
}

void TVTColorBox::Populate() {
  // Without a window only the wish to fill the list is noted; CreateWnd calls back here later. The
  // flag starts as true, so the constructor fills the list at once.
  if (!FHandleAllocated) {
    FNeedToPopulate = true;
    return;
  }
  FNeedToPopulate = false;
  Items.clear();
  ItemColors.clear();
  // Items and ItemColors run in parallel and must grow together: index 0 is the default colour, 1
  // to 21 the table, 22 the custom entry. Other methods address the custom entry as the last one,
  // so nothing may be added after it.
  Items.push_back(TranslateStr("По умолчанию"));
  ItemColors.push_back(clDefaultColor);
  for (const TVTColorMapEntry& e : VTColorMap) {
    Items.push_back(TranslateStr(e.Name));
    ItemColors.push_back(e.Value);
  }
  Items.push_back(TranslateStr("Другой..."));
  ItemColors.push_back(0);
  // Comes last because SetSelected searches the colours just added; it restores a colour that was
  // set before the list existed.
  SetSelected(FSelectedColor);
}

void TVTColorBox::CreateWnd() {
  // Has to be set before Populate, which would otherwise only postpone itself again.
  FHandleAllocated = true;
  if (FNeedToPopulate) Populate();
}

uint32_t TVTColorBox::Selected() const {
  if (!FHandleAllocated) return FSelectedColor;
  // With no item chosen the answer is clNoneSelected, not the remembered colour; the remembered
  // one counts only while there is no window.
  if (ItemIndex < 0 || ItemIndex >= static_cast<int>(ItemColors.size())) return clNoneSelected;
  return ItemColors[static_cast<size_t>(ItemIndex)];
}

void TVTColorBox::SetSelected(uint32_t color) {
  if (FHandleAllocated && !ItemColors.empty()) {
    int found = -1;
    for (size_t i = 0; i < ItemColors.size(); ++i)
      if (ItemColors[i] == color) {
        found = static_cast<int>(i);
        break;
      }
    // A colour not in the list takes over the custom entry. For example 0x123456 matches none of
    // the entries, so it is stored in entry 22 and that entry is selected. Black is found at index
    // 1 first, so it never lands on the custom entry, whose starting value is also 0.
    if (found < 0) {
      found = static_cast<int>(ItemColors.size()) - 1;
      ItemColors.back() = color;
    }
    ItemIndex = found;
    Text = Items[static_cast<size_t>(found)];
  }
  // Stored even when there is no list yet, so that Populate can select it later.
  FSelectedColor = color;
}

std::string TVTColorBox::CustomColorText(uint32_t color) {
  char buf[32];
  // The mask drops the top byte, so the eight digits start with 00: 0xFF8000 gives
  // "ColorA=00ff8000", and clDefaultColor gives "ColorA=00ffffff".
  std::snprintf(buf, sizeof buf, "ColorA=%.8x", color & 0xFFFFFF);
  return buf;
}

bool TVTColorBox::PickCustomColor() {
  // The dialog starts from the colour now in the custom entry and changes the local copy; a
  // cancelled dialog leaves the entry as it was.
  uint32_t color = ItemColors.back() & 0xFFFFFF;
  if (!TDialogs::ColorDialog(color)) return false;
  ItemColors.back() = color;
  return true;
}

bool TVTColorBox::UserChooseItem(int index, bool byMouse) {
  if (index < 0 || index >= static_cast<int>(Items.size())) return false;
  FListSelected = byMouse;
  DroppedDown = false;
  // Only a mouse choice of the last item opens the dialog. Reaching it by keyboard selects the
  // stored custom colour as it is, and Enter in KeyDown then opens the dialog.
  if (FListSelected && index == static_cast<int>(Items.size()) - 1) {
    FListSelected = false;
    // Leaves before ItemIndex, Text and FSelectedColor are touched, so a cancelled dialog keeps
    // the former selection and calls no handler.
    if (!PickCustomColor()) return false;
  }
  FListSelected = false;
  // The selection must be complete before the handlers run, because the colour editor's OnSelect
  // reads it back through Selected().
  ItemIndex = index;
  Text = Items[static_cast<size_t>(index)];
  FSelectedColor = ItemColors[static_cast<size_t>(index)];
  if (OnChange) OnChange();
  if (OnSelect) OnSelect();
  return true;
}

bool TVTColorBox::KeyDown(int key, TShiftState shift) {
  FListSelected = false;
  // ItemIndex already stands on the custom entry here, so after the dialog only the remembered
  // colour needs updating. Enter is consumed even when the dialog is cancelled.
  if (key == 13 && ItemIndex == static_cast<int>(Items.size()) - 1) {
    if (PickCustomColor()) {
      FSelectedColor = ItemColors.back();
      if (OnChange) OnChange();
      if (OnSelect) OnSelect();
    }
    return true;
  }
  return TEditorControl::KeyDown(key, shift);
}

void TVTColorBox::DrawColorItem(IEditorCanvas& canvas, const TEditRect& r, const std::string& name, uint32_t color,
                                bool selected) {
  canvas.FillRect(r, canvas.BackgroundColor());
  // The swatch is a square inset by one pixel: in a row 20 high it measures 18 by 18. Its width
  // comes from the height, not from the width of the row.
  TEditRect sq{r.Left + 1, r.Top + 1, r.Left + r.Height() - 1, r.Bottom - 1};
  uint32_t fill = color == clDefaultColor ? 0xFFFFFF : color & 0xFFFFFF;
  canvas.FillRect(sq, fill);
  // A fill with any channel above 192 gets a black frame so that it stands out from a pale
  // background. Darker fills get a white frame when selected, otherwise one in their own colour,
  // which does not show. Silver, with all channels at exactly 192, counts as dark.
  bool light = (fill & 0xFF) > 192 || ((fill >> 8) & 0xFF) > 192 || ((fill >> 16) & 0xFF) > 192;
  canvas.FrameRect(sq, light ? 0x000000 : selected ? 0xFFFFFF : fill);
  int th = canvas.TextHeight(name);
  canvas.TextOut(sq.Right + 5, r.Top + (r.Height() - th) / 2, name, canvas.WindowTextColor());
}

// ---------------------------------------------------------------------------
// TVTEditorColor

std::string DefaultColorText(const TCustomObjectProperty& prop, uint32_t color) {
  if (color != clDefaultColor) return std::string();
  // Only the first object decides, even when several are selected. An empty property and an object
  // that is not a TObject3D end in the same general text.
  TObject3D* obj = prop.Count() > 0 ? prop.Objects(0).As<TObject3D>() : nullptr;
  if (!obj) return TranslateStr("По умолчанию");
  T3DObjectList* owner = obj->Owner();
  if (dynamic_cast<TModel3D*>(owner)) return TranslateStr("Цвет модели");
  if (dynamic_cast<TFurnBlock*>(owner)) return TranslateStr("Цвет блока");
  if (dynamic_cast<TFurnAsm*>(owner)) return TranslateStr("Цвет сборки");
  return std::string();
}

namespace {
// The two overrides complement each other: the default colour appears as text only, any other
// colour as a swatch with its name, and a value that is not a number as an empty cell.
class TColorEditorClass : public TEditorClassOf<TVTEditorColor> {
public:
  using TEditorClassOf::TEditorClassOf;
  std::string GetItemText(const TCustomObjectProperty& prop) const override {
    TPropValue v = prop.Value();
    if (!IsNumber(v)) return std::string();
    return DefaultColorText(prop, static_cast<uint32_t>(PropToInt(v)));
  }
  void DrawItem(IEditorCanvas& canvas, const TEditRect& r, const TCustomObjectProperty& prop) const override {
    TPropValue v = prop.Value();
    if (!IsNumber(v)) return;
    uint32_t color = static_cast<uint32_t>(PropToInt(v));
    if (color == clDefaultColor) return;
    TEditRect inner{r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3};
    TVTColorBox::DrawColorItem(canvas, inner, ColorName(color), color, false);
  }
};
const TColorEditorClass kColorEditor{"TVTEditorColor"};
} // namespace

const TPropertyEditorClassInfo& TVTEditorColor::ClassInfo = kColorEditor;

void TVTEditorColor::CreateControl() {
  auto box = std::make_unique<TVTColorBox>();
  // The raw pointer serves typed access while FControl owns the box, so it is valid only as long
  // as FControl keeps this control.
  FColorComboBox = box.get();
  FColorComboBox->OnKeyDown = [this](int key, TShiftState shift) {
    // While the list is open the editor's own key handling is skipped, so keys meant for the list
    // do not reach HandleKey.
    if (FColorComboBox->DroppedDown) return false;
    return HandleKey(key, shift);
  };
  FControl = std::move(box);
}

void TVTEditorColor::InitControl() {
  // Done before SetSelected, which copies the item's caption into Text; in the other order a
  // default colour would show the general caption instead of the owner's.
  FColorComboBox->Items[0] = DefaultColorText(*FProperty, clDefaultColor);
  TPropValue v = FProperty->Value();
  if (IsNumber(v)) FColorComboBox->SetSelected(static_cast<uint32_t>(PropToInt(v)));
  FColorComboBox->OnSelect = [this] {
    // The value is written at the moment of choice, which is why AcceptValue does nothing for this
    // editor. The colour travels as a signed 32-bit number and is cast back to unsigned on
    // reading.
    FProperty->SetValue(TPropValue{static_cast<int32_t>(FColorComboBox->Selected())});
  };
}

// ---------------------------------------------------------------------------
// TVTEditorMaterial

namespace {
TBentPanelMaterialsWindowFactory& BentWindowFactory() {
  // A function-local static is created on first use, so the window can be registered even from
  // another unit's static initialisation, whatever order the units start in.
  static TBentPanelMaterialsWindowFactory factory;
  return factory;
}
const TEditorClassOf<TVTEditorMaterial> kMaterialEditor{"TVTEditorMaterial"};
} // namespace

void SetBentPanelMaterialsWindow(TBentPanelMaterialsWindowFactory factory) {
  BentWindowFactory() = std::move(factory);
}

const TPropertyEditorClassInfo& TVTEditorMaterial::ClassInfo = kMaterialEditor;

TVTEditorMaterial::~TVTEditorMaterial() = default;

void TVTEditorMaterial::CreateControl() {
  FBtn = std::make_unique<TEditorControl>(TEditorControlKind::Button);
  FBtn->Text = "...";
  FBtn->OnClick = [this] { ChooseMaterial(); };
  auto edit = std::make_unique<TEditorControl>(TEditorControlKind::Edit);
  // The text can't be typed, since a material has to come from the selection window; Enter opens
  // that window instead of going to HandleKey.
  edit->ReadOnly = true;
  edit->OnKeyDown = [this](int key, TShiftState shift) {
    if (key == VK_RETURN) {
      ChooseMaterial();
      return true;
    }
    return HandleKey(key, shift);
  };
  FEdit = edit.get();
  FControl = std::move(edit);
}

bool TVTEditorMaterial::BeginEdit() {
  // Success of the inherited call has to mean that CreateControl has run, as the button and the
  // edit are used right after it.
  if (!TVTPropertyEditor::BeginEdit()) return false;
  FBtn->Visible = true;
  // Asks the editor class for the text, so the open editor shows the same as the idle cell.
  FEdit->Text = kMaterialEditor.GetItemText(*FProperty);
  return true;
}

void TVTEditorMaterial::SetBounds(const TEditRect& r) {
  // The button takes the right 25 pixels and the edit the rest: for a cell from 0 to 200 the edit
  // ends at 175. The null checks allow a call before the controls exist.
  if (FBtn) FBtn->Bounds = {r.Right - 25, r.Top, r.Right, r.Bottom};
  if (FEdit) FEdit->Bounds = {r.Left, r.Top, r.Right - 25, r.Bottom};
}

void TVTEditorMaterial::ChooseMaterial() {
  // The layered route is taken only for a single selected panel with a Bent() part. Several
  // selected panels, bent ones included, go through the ordinary replacement below.
  TFurnPanel* bent = nullptr;
  if (FProperty->Count() == 1)
    if (auto* p = FProperty->Objects(0).As<TFurnPanel>(); p && p->Bent()) bent = p;
  TIntf<IMebrinerialBase> base;
  GetMebrinerialBase(base);
  if (bent) {
    // With no registered window the click has no effect. The material base is not checked on this
    // route; the window receives whatever pointer there is, possibly null.
    if (!BentWindowFactory()) return;
    std::unique_ptr<IBentPanelMaterialsWindow> window = BentWindowFactory()();
    if (!window) return;
    window->Load(bent, base.Get());
    if (!window->ShowModal(TranslateStr("Выбор материалов гнутой панели"))) return;
    // Undo must be told before Apply changes the panel, and Build comes last so that the geometry
    // is made from the new materials.
    if (FUndo) FUndo->Changing(bent, TranslateStr("Редактирование материалов гнутой панели"));
    window->Apply(bent);
    bent->Build();
    return;
  }
  if (!base) return;
  TIntf<IMebrinerial> mat = base->SelectMaterial(false);
  if (!mat) return;
  ReplaceMaterial(mat->Name(), mat->GetThickness(), mat->GetWidth());
  if (FEdit) FEdit->Text = MaterialCaption(mat->Name());
}

void TVTEditorMaterial::ReplaceMaterial(const std::string& name, double thickness, double width) {
  if (FUndo) FUndo->BeginOper(TranslateStr("Замена материала"));
  // Holds the last answer, but only the two "to all" answers suppress further questions; after a
  // plain Yes or No the next differing panel asks again.
  int32_t remembered = mrNone;
  try {
    const bool many = FProperty->Count() > 1;
    for (int32_t i = 0; i < FProperty->Count(); ++i) {
      TObject3D* obj = FProperty->Objects(i).As<TObject3D>();
      if (!obj) continue;
      if (FUndo) FUndo->Changing(obj);
      auto* body = dynamic_cast<TSolidBody*>(obj);
      if (!body) continue;
      if (auto* panel = dynamic_cast<TFurnPanel*>(obj)) {
        // Differences under 0.001 count as equal: 16 against 16.0005 asks nothing, 16 against 18
        // does. With three panels of 16 and a material of 18, "yes to all" on the first sets all
        // three to 18 without asking again.
        if (std::fabs(panel->Thickness() - thickness) >= 0.001) {
          int32_t answer = remembered;
          if (answer != mrYesToAll && answer != mrNoToAll) {
            std::string msg =
                FormatArgs(TranslateStr("Толщина панели \"%s\" = %g\r\nТолщина материала = %g\r\nИзменить толщину?"),
                           {TFormatArg(panel->Name()), TFormatArg(panel->Thickness()), TFormatArg(thickness)});
            TMsgDlgButtons buttons = many ? TMsgDlgButtons{mbYes, mbNo, mbCancel, mbNoToAll, mbYesToAll}
                                          : TMsgDlgButtons{mbYes, mbNo, mbCancel};
            answer = TDialogs::MessageDlg(msg, mtConfirmation, buttons);
            remembered = answer;
          }
          // Cancel skips just this object, leaving its material, width and thickness alone, and
          // the loop goes on. No keeps the thickness but still changes material and width.
          if (answer == mrCancel) continue;
          if (answer == mrYes || answer == mrYesToAll) panel->SetThickness(thickness);
        }
        panel->SetMaterialWidth(width);
      }
      if (auto* old = dynamic_cast<TObsoleteBentPanel*>(obj)) {
        // Taken before SetMaterialName below, since only layers that carry the body's former
        // material are switched; layers with another material keep it.
        const std::string current = body->MaterialName();
        for (const auto& layer : *old->BentMaterials())
          if (layer->Material() == current) layer->SetMaterial(name);
      }
      body->SetMaterialName(name);
      // Rebuilds after all settings of the object are in place, so thickness, width and material
      // take effect together.
      body->Build();
    }
  } catch (...) {
    // Closes the operation opened by BeginOper before passing the exception on; otherwise later
    // changes would fall into an operation that never ended.
    if (FUndo) FUndo->EndOper();
    throw;
  }
  if (FUndo) FUndo->EndOper();
}

// ---------------------------------------------------------------------------
// TVTEditorObjName

namespace {
const TEditorClassOf<TVTEditorObjName> kNameEditor{"TVTEditorObjName"};
}
const TPropertyEditorClassInfo& TVTEditorObjName::ClassInfo = kNameEditor;

void TVTEditorObjName::CreateControl() {
  TVTEditorComboBox::CreateControl();
  // Free typing is allowed because the list only offers suggestions; any text can become the name.
  FComboBox->Editable = true;
  FComboBox->AutoComplete = false;
}

void TVTEditorObjName::FillItems(std::vector<std::string>& items) {
  // The list name is chosen before the storage check and kept in the field, because AcceptValue
  // later adds the new name to the same list. The first matching class wins, with "BodyNames" as
  // the fallback.
  if (FProperty->CheckObjClass<TFurnPanel>())
    FSrcListName = "PanelNames";
  else if (FProperty->CheckObjClass<TFurnBlock>())
    FSrcListName = "BlockNames";
  else if (FProperty->CheckObjClass<TFurnAsm>())
    FSrcListName = "AssemblyNames";
  else
    FSrcListName = "BodyNames";
  if (!FActionData) return;
  TActionDataStorageList* list = FActionData->GetStringList(FSrcListName);
  for (int i = 0; i < list->Count(); ++i)
    items.push_back(list->Strings(i));
}

void TVTEditorObjName::InitControl() {
  TVTEditorComboBox::InitControl();
  TPropValue v = FProperty->Value();
  // Overrides the text left by the inherited set-up with the current name; a null or empty value
  // leaves that text as it is.
  if (!PropIsNull(v) && !PropIsEmpty(v)) FComboBox->Text = PropToStr(v);
}

void TVTEditorObjName::AcceptValue() {
  std::string text = FComboBox->Text;
  FProperty->SetValue(TPropValue{text});
  // An empty name is still written to the property but is not remembered as a suggestion.
  if (!text.empty() && FActionData && !FSrcListName.empty()) {
    TActionDataStorageList* list = FActionData->GetStringList(FSrcListName);
    list->Add(text);
    list->Flush();
  }
}

// ---------------------------------------------------------------------------
// List editors

void TVTEditorFixedList::FillItems(std::vector<std::string>& items) {
  // Items keep the table's order, so an item's index equals the value that the class object turns
  // into cell text.
  for (const char* t : *FTexts)
    items.push_back(TranslateStr(t));
}

namespace {

// In these tables the position is the value: 1 here shows "Сложение". Inserting or reordering
// texts would change what existing values mean.
const std::vector<const char*> kCSGTexts{"Вычитание", "Сложение", "Пересечение"};
const std::vector<const char*> kAnimTexts{"Нет",
                                          "По умолчанию",
                                          "Дверь левая",
                                          "Дверь правая",
                                          "Дверь откидная",
                                          "Дверь подъемная",
                                          "Дверь купе левая",
                                          "Дверь купе правая",
                                          "Ящик",
                                          "Опора",
                                          "Ручка",
                                          "Фасад"};
const std::vector<const char*> kFastTypeTexts{"Не задан", "По умолчанию", "Ручка", "Опора"};
const std::vector<const char*> kDrillTexts{"Автоматически", "Сквозное", "Глухое"};
const std::vector<const char*> kTextureTexts{"Не задана", "По горизонтали", "По вертикали"};
const std::vector<const char*> kBentDirTexts{"Снаружи", "Внутри"};
const std::vector<const char*> kPanelKindTexts{"Не задан", "Дверь", "Столешница"};

std::string TableText(const std::vector<const char*>& texts, int index) {
  // A value outside the table yields an empty text instead of reading past its end.
  if (index < 0 || index >= static_cast<int>(texts.size())) return std::string();
  return TranslateStr(texts[static_cast<size_t>(index)]);
}

// A fixed-list editor class; cell text: the item of the value, or the
// fallback (computed from the value) outside the table.
class TFixedListClass : public TPropertyEditorClassInfo {
public:
  // Only the address of the table is kept, and it is handed on to each editor, so the table must
  // live as long as both; the static tables above do.
  TFixedListClass(const char* name, const std::vector<const char*>* texts, std::string (*cell)(int) = nullptr)
      : TPropertyEditorClassInfo(name), FTexts(texts), FCell(cell) {}
  std::unique_ptr<TVTPropertyEditor> Create(TCustomObjectProperty* prop, TUndo3D* undo) const override {
    return std::make_unique<TVTEditorFixedList>(prop, undo, FTexts);
  }
  std::string GetItemText(const TCustomObjectProperty& prop) const override {
    TPropValue v = prop.Value();
    // A custom cell function also decides what a missing number looks like and receives -1 for it;
    // without one the cell is empty.
    if (!IsNumber(v)) return FCell ? FCell(-1) : std::string();
    int i = PropToInt(v);
    return FCell ? FCell(i) : TableText(*FTexts, i);
  }

private:
  const std::vector<const char*>* FTexts;
  std::string (*FCell)(int);
};

std::string BentDirCell(int index) {
  // Every value except 0 reads as "Внутри", including the -1 that stands for a missing number.
  return TranslateStr(index == 0 ? "Снаружи" : "Внутри");
}
std::string FastTypeCell(int index) {
  // Differs from the plain table in one point: values outside it show "Неизвестно" instead of
  // nothing.
  return GetFastTypeText(index);
}

const TFixedListClass kCSGEditor{"TVTEditorCSGFunction", &kCSGTexts};
const TFixedListClass kAnimEditor{"TVTEditorAnimType", &kAnimTexts};
const TFixedListClass kFastTypeEditor{"TVTEditorFalvisFastType", &kFastTypeTexts, FastTypeCell};
const TFixedListClass kDrillEditor{"TVTEditorDrillMode", &kDrillTexts};
const TFixedListClass kTextureEditor{"TVTEditorPanelTexture", &kTextureTexts};
const TFixedListClass kBentDirEditor{"TVTEditorPanelBentDir", &kBentDirTexts, BentDirCell};
const TFixedListClass kPanelKindEditor{"TVTEditorPanelKind", &kPanelKindTexts};

// The layers directly in the model.
class TVTEditorLayer : public TVTEditorComboBox {
public:
  using TVTEditorComboBox::TVTEditorComboBox;

protected:
  void FillItems(std::vector<std::string>& items) override {
    TModel3D* model = FUndo && FUndo->DS() ? FUndo->DS()->Model() : nullptr;
    if (!model) return;
    // Only direct children are looked at; layers nested deeper are not offered.
    for (int32_t i = 0; i < model->Count(); ++i)
      if (auto* layer = dynamic_cast<TLayer3D*>(model->Objects(i))) items.push_back(layer->Name());
  }
  void AcceptValue() override {
    // Builds the list afresh to turn the index into a name. It works because FillItems yields the
    // same order as the one on display, as long as the model's layers stay the same during
    // editing.
    std::vector<std::string> items;
    FillItems(items);
    int i = FComboBox->ItemIndex;
    if (i < 0 || i >= static_cast<int>(items.size())) return;
    FProperty->SetValue(TPropValue{items[static_cast<size_t>(i)]});
  }
};
const TEditorClassOf<TVTEditorLayer> kLayerEditor{"TVTEditorLayer"};

// Number editors with a fixed slider range.
template <int Min, int Max> class TSliderEditor : public TVTEditorFloat {
public:
  TSliderEditor(TCustomObjectProperty* prop, TUndo3D* undo) : TVTEditorFloat(prop, undo) {
    MinValue = Min;
    MaxValue = Max;
  }
};
class TLightDistanceEditor : public TVTEditorFloat {
public:
  TLightDistanceEditor(TCustomObjectProperty* prop, TUndo3D* undo) : TVTEditorFloat(prop, undo) {
    MinValue = 5;
    TModel3D* model = undo && undo->DS() ? undo->DS()->Model() : nullptr;
    // The range follows the model: the upper limit is the diameter of its bounding sphere,
    // rounded, so a radius of 750.3 gives 1501.
    MaxValue = model ? static_cast<int32_t>(std::lround(2 * model->SphereRad())) : 0;
  }
};
const TEditorClassOf<TSliderEditor<5, 85>> kConeSizeEditor{"TVTEditorConeSize"};
const TEditorClassOf<TSliderEditor<5, 95>> kShadowSoftEditor{"TVTEditorShadowSoft"};
const TEditorClassOf<TSliderEditor<5, 100>> kBrightnessEditor{"TVTEditorBrightness"};
const TEditorClassOf<TLightDistanceEditor> kLightDistanceEditor{"TVTEditorLightDistance"};
const TEditorClassOf<TSliderEditor<0, 100>> kConeAttenuationEditor{"TVTEditorConeAttenuation"};

} // namespace

std::string GetAnimTypeText(int index) {
  return TableText(kAnimTexts, index);
}
void FillAnimTypeItems(std::vector<std::string>& items) {
  // Appends to the given list without clearing it, so the caller starts with an empty one if item
  // index and value are to match.
  for (int i = 0; i < static_cast<int>(kAnimTexts.size()); ++i)
    items.push_back(GetAnimTypeText(i));
}
std::string GetFastTypeText(int index) {
  // Checks the range itself because TableText would answer with an empty text, while an unknown
  // fastener type needs a visible one.
  if (index < 0 || index >= static_cast<int>(kFastTypeTexts.size())) return TranslateStr("Неизвестно");
  return TableText(kFastTypeTexts, index);
}
void FillFastTypeItems(std::vector<std::string>& items) {
  for (int i = 0; i < static_cast<int>(kFastTypeTexts.size()); ++i)
    items.push_back(GetFastTypeText(i));
}
std::string GetPanelKindText(int index) {
  return TableText(kPanelKindTexts, index);
}
void FillPanelKindItems(std::vector<std::string>& items) {
  for (int i = 0; i < static_cast<int>(kPanelKindTexts.size()); ++i)
    items.push_back(GetPanelKindText(i));
}

// The class objects have internal linkage; these references are how other units reach them.
const TPropertyEditorClassInfo& VTEditorCSGFunctionClass = kCSGEditor;
const TPropertyEditorClassInfo& VTEditorAnimTypeClass = kAnimEditor;
const TPropertyEditorClassInfo& VTEditorFalvisFastTypeClass = kFastTypeEditor;
const TPropertyEditorClassInfo& VTEditorDrillModeClass = kDrillEditor;
const TPropertyEditorClassInfo& VTEditorPanelTextureClass = kTextureEditor;
const TPropertyEditorClassInfo& VTEditorPanelBentDirClass = kBentDirEditor;
const TPropertyEditorClassInfo& VTEditorPanelKindClass = kPanelKindEditor;
const TPropertyEditorClassInfo& VTEditorLayerClass = kLayerEditor;
const TPropertyEditorClassInfo& VTEditorConeSizeClass = kConeSizeEditor;
const TPropertyEditorClassInfo& VTEditorShadowSoftClass = kShadowSoftEditor;
const TPropertyEditorClassInfo& VTEditorBrightnessClass = kBrightnessEditor;
const TPropertyEditorClassInfo& VTEditorLightDistanceClass = kLightDistanceEditor;
const TPropertyEditorClassInfo& VTEditorConeAttenuationClass = kConeAttenuationEditor;

void RegisterPropertyEditors3D(TRegisteredEditorsList& list) {
  // Addresses are passed, so the editor objects must have static storage, as the ones above do. A
  // new editor needs a line here to be paired with its property class.
  list.RegisterEditor(&Body3DMaterialPropertyClass, &kMaterialEditor);
  list.RegisterEditor(&CSGFunctionPropertyClass, &kCSGEditor);
  list.RegisterEditor(&FalvisAnimTypePropertyClass, &kAnimEditor);
  list.RegisterEditor(&FalvisFastTypePropertyClass, &kFastTypeEditor);
  list.RegisterEditor(&Obj3DColorPropertyClass, &kColorEditor);
  list.RegisterEditor(&FastHoleDrillModePropertyClass, &kDrillEditor);
  list.RegisterEditor(&FurnPanelTexturePropertyClass, &kTextureEditor);
  list.RegisterEditor(&FurnPanelBentDirPropertyClass, &kBentDirEditor);
  list.RegisterEditor(&FurnPanelKindPropertyClass, &kPanelKindEditor);
  list.RegisterEditor(&Obj3DLayerPropertyClass, &kLayerEditor);
  list.RegisterEditor(&Obj3DNamePropertyClass, &kNameEditor);
  list.RegisterEditor(&Light3DConeSizePropClass, &kConeSizeEditor);
  list.RegisterEditor(&Light3DShadowSoftPropClass, &kShadowSoftEditor);
  list.RegisterEditor(&Light3DBrightPropClass, &kBrightnessEditor);
  list.RegisterEditor(&Light3DDistancePropClass, &kLightDistanceEditor);
  list.RegisterEditor(&Light3DConeAttenuationPropClass, &kConeAttenuationEditor);
}

} // namespace orv
