// OrvPropertyEditors: the in-place editors of property grids. A grid shows
// one row per object property; to edit a value it asks the editor class
// registered for the property's class (RegisteredPropertyEditors) for an
// editor, which puts a control over the value cell, loads the property's
// value into it and writes the user's choice back through the property.
//
// An editor follows the grid's edit protocol: PrepareEdit (creates the
// control) -> SetBounds -> BeginEdit (shows it) -> EndEdit or CancelEdit;
// then the grid frees the editor. The control is a TEditorControl: the
// state a toolkit widget mirrors (text, items, selection, slider position)
// with the events the widget forwards (keys, typed characters, changes).
// The Qt side (view3d/forms/PropertyEditorDelegate) builds the widgets from
// it; tests drive the state directly.
//
// Besides editing, an editor class paints a value cell that is not being
// edited: GetItemText and DrawItem are class operations of its descriptor.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "view3d/ActionControl.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {

class TUndo3D;
class TActionDataStorage;
class TVTPropertyEditor;

// Virtual key codes the editors handle.
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;
constexpr int VK_UP = 38;
constexpr int VK_DOWN = 40;

struct TEditRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TEditRect&) const = default;
};

enum class TEditorControlKind { Edit, ComboBox, SpinEdit, Slider, Panel, Button };

// The state of one editing control and the events its widget reports.
class TEditorControl {
public:
  explicit TEditorControl(TEditorControlKind kind) : Kind(kind) {}
  virtual ~TEditorControl() = default;

  TEditorControlKind Kind;
  bool Visible = false;
  bool Focused = false;
  TEditRect Bounds;
  std::string Text;
  // List controls: the items, the colour each carries (colour boxes) and
  // the selected index (-1: none).
  std::vector<std::string> Items;
  std::vector<uint32_t> ItemColors;
  int ItemIndex = -1;
  bool DroppedDown = false;
  int DropDownCount = 8;
  // A drop-down list that also takes typed text.
  bool Editable = false;
  bool AutoComplete = true;
  bool OwnerDraw = false;
  int ItemHeight = 0;
  bool ReadOnly = false;
  // Spin edits and sliders.
  int Min = 0, Max = 0, Position = 0;
  // Edits inside a panel: aligned to the panel's left side with this width.
  int AlignLeftWidth = 0;
  bool Bordered = true;
  // The control that takes the focus given to this one (panels).
  TEditorControl* FocusControl = nullptr;
  // Children placed inside this control (the slider panel's edit and slider).
  std::vector<TEditorControl*> Children;

  // Key-down: true when the handler consumed the key.
  std::function<bool(int key, TShiftState shift)> OnKeyDown;
  // A typed character: the character to insert, 0 to swallow it.
  std::function<char32_t(char32_t key)> OnKeyPress;
  // The text, the selection or the position changed.
  std::function<void()> OnChange;
  // A click in a list or on a button.
  std::function<void()> OnClick;
  // The drop-down list closed (by the mouse when byMouse).
  std::function<void(bool byMouse)> OnCloseUp;

  // ---- What the widget reports ----
  // A key press: true when consumed by the handler.
  virtual bool KeyDown(int key, TShiftState shift = {});
  // A typed character, filtered by OnKeyPress and appended to the text.
  void TypeChar(char32_t key);
  void TypeText(const std::string& text);
  // The user set the text, chose a list item, moved the slider, clicked.
  void UserSetText(const std::string& text);
  void UserSelect(int index);
  void UserSetPosition(int position);
  void UserClick();
  void SetFocus();
};

// A borderless container that passes the focus it receives on to
// FocusControl.
class TFocusPanel : public TEditorControl {
public:
  TFocusPanel() : TEditorControl(TEditorControlKind::Panel) { Bordered = false; }
};

// The grid hosting an editor.
class IPropertyEditorHost {
public:
  virtual ~IPropertyEditorHost() = default;
  // Posts a key-down message to the grid (Escape closes the editor, Up and
  // Down move the focused row).
  virtual void PostKeyDown(int key) = 0;
  // Gives the focus back to the grid.
  virtual void FocusGrid() = 0;
  // Repaints a row.
  virtual void InvalidateRow(int node) = 0;
};

// A surface that value cells are painted on.
class IEditorCanvas {
public:
  virtual ~IEditorCanvas() = default;
  // Colours are Windows colour values (red in the low byte).
  virtual void FillRect(const TEditRect& r, uint32_t color) = 0;
  virtual void FrameRect(const TEditRect& r, uint32_t color) = 0;
  virtual void TextOut(int x, int y, const std::string& text, uint32_t color) = 0;
  virtual int TextHeight(const std::string& text) = 0;
  virtual uint32_t BackgroundColor() = 0;
  virtual uint32_t WindowTextColor() = 0;
};

// The descriptor of an editor class: its name, virtual constructor and
// class operations.
class TPropertyEditorClassInfo {
public:
  explicit TPropertyEditorClassInfo(const char* className) : FClassName(className) {}
  virtual ~TPropertyEditorClassInfo() = default;
  TPropertyEditorClassInfo(const TPropertyEditorClassInfo&) = delete;
  TPropertyEditorClassInfo& operator=(const TPropertyEditorClassInfo&) = delete;

  const char* ClassName() const { return FClassName; }
  virtual std::unique_ptr<TVTPropertyEditor> Create(TCustomObjectProperty* prop, TUndo3D* undo) const = 0;
  // Creates a property of the class holding the one object; the editor owns
  // it.
  std::unique_ptr<TVTPropertyEditor> Create(TPropObjectRef obj, TObjectPropertyClass propClass, TUndo3D* undo) const;
  // The value cell's text: the display text of the common value.
  virtual std::string GetItemText(const TCustomObjectProperty& prop) const;
  // Paints the value cell when it is not being edited; nothing here.
  virtual void DrawItem(IEditorCanvas& canvas, const TEditRect& r, const TCustomObjectProperty& prop) const {}

private:
  const char* FClassName;
};
using TPropertyEditorClass = const TPropertyEditorClassInfo*;

// The descriptor of an editor class E constructible from (prop, undo).
template <class E, class Base = TPropertyEditorClassInfo> class TEditorClassOf : public Base {
public:
  using Base::Base;
  using TPropertyEditorClassInfo::Create;
  std::unique_ptr<TVTPropertyEditor> Create(TCustomObjectProperty* prop, TUndo3D* undo) const override {
    return std::make_unique<E>(prop, undo);
  }
};

// The settings store of the main window that editors take (remembered
// names); nil when there is none.
TActionDataStorage* MainActionData();
void SetMainActionData(TActionDataStorage* storage);

// The base editor.
class TVTPropertyEditor {
public:
  TVTPropertyEditor(TCustomObjectProperty* prop, TUndo3D* undo);
  virtual ~TVTPropertyEditor();
  TVTPropertyEditor(const TVTPropertyEditor&) = delete;
  TVTPropertyEditor& operator=(const TVTPropertyEditor&) = delete;

  TCustomObjectProperty* Prop() const { return FProperty; }
  TActionDataStorage* ActionData() const { return FActionData; }
  TUndo3D* Undo() const { return FUndo; }
  TEditorControl* Control() const { return FControl.get(); }

  // ---- The edit protocol ----
  bool PrepareEdit(IPropertyEditorHost* tree, int node, int column);
  virtual bool BeginEdit();
  bool EndEdit();
  virtual bool CancelEdit();
  virtual void SetBounds(const TEditRect& r);
  TEditRect GetBounds() const;
  // Repaints the row.
  void Update();

  // The common key handling: Enter accepts; Escape goes to the grid; Up and
  // Down without shift accept and go to the grid. True when consumed.
  virtual bool HandleKey(int key, TShiftState shift);

  // Gives the editor a property of its own (the one-object constructor).
  void AdoptProperty(std::unique_ptr<TCustomObjectProperty> prop);

protected:
  virtual void CreateControl() = 0;
  virtual void AcceptValue() = 0;
  virtual void HideControl();
  virtual void InitControl() {}

  TCustomObjectProperty* FProperty;
  std::unique_ptr<TCustomObjectProperty> FTempProp;
  std::unique_ptr<TEditorControl> FControl;
  IPropertyEditorHost* FParent = nullptr;
  int FNode = -1;
  TUndo3D* FUndo;
  TActionDataStorage* FActionData;
};

// ---- The registry ----
class TRegisteredEditorsList {
public:
  void RegisterEditor(TObjectPropertyClass propClass, TPropertyEditorClass editorClass);
  // The editor of exactly that property class (no inheritance), or nil.
  TPropertyEditorClass FindEditor(TObjectPropertyClass propClass) const;
  int Count() const { return static_cast<int>(FProperties.size()); }
  TObjectPropertyClass Properties(int i) const { return FProperties.at(static_cast<size_t>(i)); }
  TPropertyEditorClass Editors(int i) const { return FEditors.at(static_cast<size_t>(i)); }

private:
  std::vector<TObjectPropertyClass> FProperties;
  std::vector<TPropertyEditorClass> FEditors;
};

// The registry of the process, created on first use (with the 3D pairs
// registered, see PropertyEditors3D).
TRegisteredEditorsList& RegisteredPropertyEditors();
void RegisterPropertyEditor(TObjectPropertyClass propClass, TPropertyEditorClass editorClass);

// ---- Generic editors ----

// A drop-down list; descendants fill its items.
class TVTEditorComboBox : public TVTPropertyEditor {
public:
  using TVTPropertyEditor::TVTPropertyEditor;

protected:
  void CreateControl() override;
  void InitControl() override;
  void AcceptValue() override;
  virtual void FillItems(std::vector<std::string>& items) = 0;

  int ItemIndex() const { return FComboBox->ItemIndex; }
  const std::string& Text() const { return FComboBox->Text; }
  void SetText(const std::string& text) { FComboBox->Text = text; }
  void SetEditable(bool editable) { FComboBox->Editable = editable; }

  TEditorControl* FComboBox = nullptr;
};

// An integer spin edit.
class TVTEditorSpinEdit : public TVTPropertyEditor {
public:
  using TVTPropertyEditor::TVTPropertyEditor;

protected:
  void CreateControl() override;
  void InitControl() override;
  void AcceptValue() override;

  TEditorControl* FSpinEdit = nullptr;
};

// A number edit taking formulas, with a slider when MinValue < MaxValue.
class TVTEditorFloat : public TVTPropertyEditor {
public:
  using TVTPropertyEditor::TVTPropertyEditor;
  // A waiting slider step enters the history.
  ~TVTEditorFloat() override;

  TEditorControl* Edit() const { return FEdit; }
  TEditorControl* Track() const { return FTrack.get(); }

protected:
  void CreateControl() override;
  void AcceptValue() override;
  bool EditKeyDown(int key, TShiftState shift);
  void TrackChange();

  TEditorControl* FEdit = nullptr;
  // The panel holding edit and slider (FControl when there is a slider).
  TEditorControl* FPanel = nullptr;
  std::unique_ptr<TEditorControl> FTrack;
  std::unique_ptr<TEditorControl> FOwnEdit;
  bool FAddedToUndo = false;

public:
  int32_t MinValue = 0;
  int32_t MaxValue = 0;
};

// The display text of a property value (empty without a common value).
std::string PropValueText(const TPropValue& value);

} // namespace orv
