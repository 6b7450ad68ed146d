#include "view3d/OrvPropertyEditors.h"

#include <cmath>
#include <cstdlib>

#include "base/FiltrKlawChisla.h"
#include "base/FormulaEval.h"
#include "base/OrvUtils.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

// ---------------------------------------------------------------------------
// TEditorControl

bool TEditorControl::KeyDown(int key, TShiftState shift) {
  return OnKeyDown && OnKeyDown(key, shift);
}

void TEditorControl::TypeChar(char32_t key) {
  if (OnKeyPress) key = OnKeyPress(key);
  if (key == 0 || key == 8 || key == 13) return;
  if (key < 128)
    Text += static_cast<char>(key);
  else
    return;
  if (OnChange) OnChange();
}

void TEditorControl::TypeText(const std::string& text) {
  for (unsigned char c : text)
    TypeChar(c);
}

void TEditorControl::UserSetText(const std::string& text) {
  Text = text;
  if (OnChange) OnChange();
}

void TEditorControl::UserSelect(int index) {
  ItemIndex = index;
  Text = index >= 0 && index < static_cast<int>(Items.size()) ? Items[static_cast<size_t>(index)] : std::string();
  if (OnChange) OnChange();
  if (OnClick) OnClick();
}

void TEditorControl::UserSetPosition(int position) {
  Position = position < Min ? Min : position > Max ? Max : position;
  if (OnChange) OnChange();
}

void TEditorControl::UserClick() {
  if (OnClick) OnClick();
}

void TEditorControl::SetFocus() {
  if (FocusControl)
    FocusControl->SetFocus();
  else
    Focused = true;
}

// ---------------------------------------------------------------------------
// Helpers

std::string PropValueText(const TPropValue& value) {
  if (PropIsNull(value) || PropIsEmpty(value)) return std::string();
  return VariantToText(PropToVariant(value));
}

namespace {
TActionDataStorage*& MainStore() {
  static TActionDataStorage* store = nullptr;
  return store;
}
} // namespace

TActionDataStorage* MainActionData() {
  return MainStore();
}
void SetMainActionData(TActionDataStorage* storage) {
  MainStore() = storage;
}

// ---------------------------------------------------------------------------
// TPropertyEditorClassInfo

std::unique_ptr<TVTPropertyEditor> TPropertyEditorClassInfo::Create(TPropObjectRef obj, TObjectPropertyClass propClass,
                                                                    TUndo3D* undo) const {
  std::unique_ptr<TCustomObjectProperty> prop = propClass->Create();
  prop->Add(obj);
  TCustomObjectProperty* raw = prop.get();
  std::unique_ptr<TVTPropertyEditor> editor = Create(raw, undo);
  editor->AdoptProperty(std::move(prop));
  return editor;
}

std::string TPropertyEditorClassInfo::GetItemText(const TCustomObjectProperty& prop) const {
  return PropValueText(prop.Value());
}

// ---------------------------------------------------------------------------
// TVTPropertyEditor

TVTPropertyEditor::TVTPropertyEditor(TCustomObjectProperty* prop, TUndo3D* undo)
    : FProperty(prop), FUndo(undo), FActionData(MainActionData()) {}

TVTPropertyEditor::~TVTPropertyEditor() = default;

void TVTPropertyEditor::AdoptProperty(std::unique_ptr<TCustomObjectProperty> prop) {
  FProperty = prop.get();
  FTempProp = std::move(prop);
}

bool TVTPropertyEditor::PrepareEdit(IPropertyEditorHost* tree, int node, int column) {
  if (!tree) throw EInvalidCast();
  FParent = tree;
  FNode = node;
  CreateControl();
  return true;
}

bool TVTPropertyEditor::BeginEdit() {
  if (!FControl) return false;
  InitControl();
  FControl->Visible = true;
  FControl->SetFocus();
  return true;
}

bool TVTPropertyEditor::EndEdit() {
  if (FParent) FParent->FocusGrid();
  return true;
}

bool TVTPropertyEditor::CancelEdit() {
  if (FControl) HideControl();
  return true;
}

void TVTPropertyEditor::HideControl() {
  if (FControl) FControl->Visible = false;
}

void TVTPropertyEditor::SetBounds(const TEditRect& r) {
  if (FControl) FControl->Bounds = r;
}

TEditRect TVTPropertyEditor::GetBounds() const {
  return FControl ? FControl->Bounds : TEditRect{};
}

void TVTPropertyEditor::Update() {
  if (FParent) FParent->InvalidateRow(FNode);
}

bool TVTPropertyEditor::HandleKey(int key, TShiftState shift) {
  switch (key) {
  case VK_RETURN: AcceptValue(); return true;
  case VK_ESCAPE:
    if (FParent) FParent->PostKeyDown(VK_ESCAPE);
    return true;
  case VK_UP:
  case VK_DOWN:
    if (shift.Contains(ssShift) || shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return false;
    AcceptValue();
    if (FParent) FParent->PostKeyDown(key);
    return true;
  default: return false;
  }
}

// ---------------------------------------------------------------------------
// The registry

void TRegisteredEditorsList::RegisterEditor(TObjectPropertyClass propClass, TPropertyEditorClass editorClass) {
  FProperties.push_back(propClass);
  FEditors.push_back(editorClass);
}

TPropertyEditorClass TRegisteredEditorsList::FindEditor(TObjectPropertyClass propClass) const {
  for (size_t i = 0; i < FProperties.size(); ++i)
    if (FProperties[i] == propClass) return FEditors[i];
  return nullptr;
}

void RegisterPropertyEditors3D(TRegisteredEditorsList& list); // PropertyEditors3D

TRegisteredEditorsList& RegisteredPropertyEditors() {
  static TRegisteredEditorsList* list = [] {
    auto* l = new TRegisteredEditorsList;
    RegisterPropertyEditors3D(*l);
    return l;
  }();
  return *list;
}

void RegisterPropertyEditor(TObjectPropertyClass propClass, TPropertyEditorClass editorClass) {
  RegisteredPropertyEditors().RegisterEditor(propClass, editorClass);
}

// ---------------------------------------------------------------------------
// TVTEditorComboBox

void TVTEditorComboBox::CreateControl() {
  FControl = std::make_unique<TEditorControl>(TEditorControlKind::ComboBox);
  FComboBox = FControl.get();
  FComboBox->OnKeyDown = [this](int key, TShiftState shift) {
    if (FComboBox->DroppedDown) return false;
    return HandleKey(key, shift);
  };
}

void TVTEditorComboBox::InitControl() {
  FComboBox->Items.clear();
  FillItems(FComboBox->Items);
  TPropValue v = FProperty->Value();
  FComboBox->ItemIndex = -1;
  if (std::holds_alternative<std::string>(v)) {
    const std::string& s = std::get<std::string>(v);
    for (size_t i = 0; i < FComboBox->Items.size(); ++i)
      if (FComboBox->Items[i] == s) {
        FComboBox->ItemIndex = static_cast<int>(i);
        break;
      }
  } else if (!PropIsNull(v) && !PropIsEmpty(v)) {
    int i = PropToInt(v);
    if (i >= 0 && i < static_cast<int>(FComboBox->Items.size())) FComboBox->ItemIndex = i;
  }
  if (FComboBox->ItemIndex >= 0) FComboBox->Text = FComboBox->Items[static_cast<size_t>(FComboBox->ItemIndex)];
  FComboBox->DropDownCount = 10;
  FComboBox->OnClick = [this] { AcceptValue(); };
}

void TVTEditorComboBox::AcceptValue() {
  FProperty->SetValue(TPropValue{static_cast<int32_t>(FComboBox->ItemIndex)});
}

// ---------------------------------------------------------------------------
// TVTEditorSpinEdit

void TVTEditorSpinEdit::CreateControl() {
  FControl = std::make_unique<TEditorControl>(TEditorControlKind::SpinEdit);
  FSpinEdit = FControl.get();
  FSpinEdit->OnKeyDown = [this](int key, TShiftState shift) { return HandleKey(key, shift); };
}

namespace {
bool ParseInt(const std::string& text, int32_t& v) {
  if (text.empty()) return false;
  char* end = nullptr;
  long long x = std::strtoll(text.c_str(), &end, 10);
  if (*end || x < INT32_MIN || x > INT32_MAX) return false;
  v = static_cast<int32_t>(x);
  return true;
}
} // namespace

void TVTEditorSpinEdit::InitControl() {
  TPropValue v = FProperty->Value();
  FSpinEdit->Position = PropIsNull(v) || PropIsEmpty(v) ? 0 : PropToInt(v);
  FSpinEdit->Text = std::to_string(FSpinEdit->Position);
  FSpinEdit->OnChange = [this] {
    int32_t x;
    if (!ParseInt(FSpinEdit->Text, x)) return;
    FSpinEdit->Position = x;
    FProperty->SetValue(TPropValue{x});
  };
}

void TVTEditorSpinEdit::AcceptValue() {
  int32_t x = FSpinEdit->Position;
  ParseInt(FSpinEdit->Text, x);
  FProperty->SetValue(TPropValue{x});
}

// ---------------------------------------------------------------------------
// TVTEditorFloat

TVTEditorFloat::~TVTEditorFloat() {
  if (FAddedToUndo && FUndo) FUndo->AddDelayed();
}

void TVTEditorFloat::CreateControl() {
  std::unique_ptr<TFocusPanel> panel;
  if (MinValue < MaxValue) {
    panel = std::make_unique<TFocusPanel>();
    FTrack = std::make_unique<TEditorControl>(TEditorControlKind::Slider);
    FTrack->Visible = true;
    FPanel = panel.get();
  }
  auto edit = std::make_unique<TEditorControl>(TEditorControlKind::Edit);
  FEdit = edit.get();
  FEdit->OnKeyDown = [this](int key, TShiftState shift) { return EditKeyDown(key, shift); };
  FEdit->OnKeyPress = [this](char32_t key) { return FiltrKlawChisla(key, true, FEdit->Text, true, true); };
  TPropValue v = FProperty->Value();
  FEdit->Text = PropValueText(v);
  if (!panel) {
    FControl = std::move(edit);
    return;
  }
  FEdit->AlignLeftWidth = 30;
  FEdit->Visible = true;
  FTrack->Min = MinValue;
  FTrack->Max = MaxValue;
  if (!PropIsNull(v) && !PropIsEmpty(v) && !std::holds_alternative<std::string>(v))
    FTrack->Position = static_cast<int>(std::lround(PropToFloat(v)));
  FTrack->OnChange = [this] { TrackChange(); };
  panel->FocusControl = FEdit;
  panel->Children = {FEdit, FTrack.get()};
  FOwnEdit = std::move(edit);
  FControl = std::move(panel);
}

bool TVTEditorFloat::EditKeyDown(int key, TShiftState shift) {
  if (key == VK_RETURN) {
    AcceptValue();
    FEdit->Text = PropValueText(FProperty->Value());
    return true;
  }
  return HandleKey(key, shift);
}

void TVTEditorFloat::AcceptValue() {
  double x = 0;
  if (!EvalFormula(FEdit->Text, x)) return;
  TPropValue c = FProperty->Value();
  if (!PropIsNull(c) && !PropIsEmpty(c)) {
    double cv = PropToFloat(c);
    if (std::fabs(cv - x) <= 0.5 * std::pow(10.0, -DisplayDigits())) return;
  }
  if (FAddedToUndo) {
    FAddedToUndo = false;
    if (FUndo) FUndo->AddDelayed();
  }
  FProperty->SetValue(TPropValue{x});
}

void TVTEditorFloat::TrackChange() {
  int p = FTrack->Position;
  FEdit->Text = std::to_string(p);
  if (!FAddedToUndo && FUndo) {
    FAddedToUndo = true;
    FUndo->BeginDelayed();
    try {
      FUndo->PropertyChanging(FProperty);
    } catch (...) {
      FUndo->EndDelayed();
      throw;
    }
    FUndo->EndDelayed();
  }
  FProperty->ApplyValue(TPropValue{static_cast<double>(p)});
}

} // namespace orv
