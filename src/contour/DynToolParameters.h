// DynToolParameters: the items that the contour editor and its tools put on
// the host's parameter panel (buttons, value fields, separators and context
// menu items). A panel that offers them implements IDynToolParameters beside
// the plain IDynParameters every action is given; the actions find it by a
// cast and leave the panel alone when the host has none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/OrvInterfaces.h"
#include "view3d/ActionControl.h"

namespace orv {

class IMebrinerial;
class IMebrinerialBase;

class IDynControl;
using TDynChangeEvent = std::function<void(IDynControl* sender)>;

// Every item of the panel. The panel owns its items.
class IDynControl {
public:
  virtual ~IDynControl() = default;
  virtual void SetEnabled(bool value) = 0;
  virtual bool GetEnabled() const = 0;
  virtual void SetVisible(bool value) = 0;
  virtual bool GetVisible() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual std::string GetCaption() const = 0;
  virtual void SetTag(int32_t tag) = 0;
  virtual int32_t GetTag() const = 0;
  // A key text such as "Ctrl+Enter".
  virtual void SetShortCut(const std::string& key) = 0;
  // Called after a click or an accepted typed value, with the item.
  virtual void SetOnChange(TDynChangeEvent handler) = 0;
  // The item takes the focus when the panel activates its fields and
  // receives digits typed in the view.
  virtual void SetAutoFocus(bool value) = 0;

  // What a panel need not offer; the defaults keep quiet.
  virtual bool GetAutoFocus() const { return false; }
  // The key text set with SetShortCut; empty when the item has its own none.
  virtual std::string GetShortCut() const { return std::string(); }
  // The tool tip; the caption stands in while it is empty.
  virtual void SetHint(const std::string& hint) { (void)hint; }
  virtual std::string GetHint() const { return std::string(); }
  // Width in pixels of the items that have one (combo boxes), else 0.
  virtual int32_t GetWidth() const { return 0; }
  virtual void SetWidth(int32_t value) { (void)value; }
  // Called, with the item, before an accepted value is taken over.
  virtual void SetBeforeChange(TDynChangeEvent handler) { (void)handler; }
};

class IDynButton : public IDynControl {
public:
  // A click toggles the check.
  virtual void SetAutoCheck(bool value) = 0;
  virtual bool GetChecked() const = 0;
  // Calls no handler.
  virtual void SetChecked(bool value) = 0;
  // An index of the host's image list; -1 none.
  virtual void SetImageIndex(int32_t index) = 0;
  // 0 caption only, 1 picture and caption, 2 picture only.
  virtual void SetDisplayMode(int32_t mode) = 0;
  // Makes the item a twin of the other (a menu item of a panel button):
  // caption, image, radio group, pressed, auto-check and radio state,
  // visibility, enabled state, tag and handler are copied.
  virtual void Assign(const IDynButton& other) = 0;
};

class IDynSeparator : public IDynControl {};

// A text field: the accepted text is kept and reported.
class IDynEdit : public IDynControl {
public:
  virtual std::string GetText() const = 0;
  // Shows the text; calls no handler.
  virtual void SetText(const std::string& text) = 0;
  virtual bool GetReadOnly() const = 0;
  virtual void SetReadOnly(bool value) = 0;
};

// A combo box (a drop-down list unless made editable).
class IDynCombo : public IDynControl {
public:
  virtual int32_t GetItemIndex() const = 0;
  // Selects an entry (-1 none); calls no handler.
  virtual void SetItemIndex(int32_t index) = 0;
  virtual std::string GetText() const = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual bool GetDropDownList() const = 0;
  virtual void SetDropDownList(bool value) = 0;
  virtual std::vector<std::string> GetItems() const = 0;
  // Appends an entry; its index.
  virtual int32_t AddItem(const std::string& text) = 0;
  virtual void DeleteItem(int32_t index) = 0;
};

// The material chooser: a combo of a material list's entries.
class IDynMaterial : public IDynCombo {
public:
  // The material active in the list when the chooser was made (a pick is
  // told through the change handler).
  virtual TIntf<IMebrinerial> GetMaterial() const = 0;
};

// A value field. SetValue shows a value, keeps the typed mark and calls no
// handler; the typed mark (Fixed) is set when the user accepts a typed
// value and cleared when the user empties the field or presses Delete in
// it.
class IDynFloat : public IDynControl {
public:
  virtual double GetValue() const = 0;
  virtual void SetValue(double value) = 0;
  virtual bool GetFixed() const = 0;
  virtual void SetFixed(bool value) = 0;
  virtual bool GetReadOnly() const { return false; }
  virtual void SetReadOnly(bool value) { (void)value; }
};

class IDynInteger : public IDynControl {
public:
  virtual int32_t GetValue() const = 0;
  virtual void SetValue(int32_t value) = 0;
  virtual bool GetFixed() const = 0;
  virtual void SetFixed(bool value) = 0;
  virtual bool GetReadOnly() const { return false; }
  virtual void SetReadOnly(bool value) { (void)value; }
};

class IDynToolParameters {
public:
  virtual ~IDynToolParameters() = default;
  virtual IDynButton* AddButton(const std::string& caption) = 0;
  virtual IDynSeparator* AddSeparator() = 0;
  // One radio group: each a radio item that checks itself, the first on.
  virtual void GroupButtons(const std::vector<IDynButton*>& buttons) = 0;
  virtual IDynInteger* AddInteger(const std::string& caption) = 0;
  virtual IDynInteger* AddInteger(const std::string& caption, int32_t value) = 0;
  virtual IDynFloat* AddFloat(const std::string& caption) = 0;
  virtual IDynFloat* AddFloat(const std::string& caption, double value) = 0;
  // Context-menu items in the top, middle and bottom groups.
  virtual IDynButton* AddMenuItemTop(const std::string& caption) = 0;
  virtual IDynButton* AddMenuItemMiddle(const std::string& caption) = 0;
  virtual IDynButton* AddMenuItemBottom(const std::string& caption) = 0;
  // Removes an item (the pointer is dangling afterwards).
  virtual void RemoveItem(IDynControl* item) = 0;

  // What a panel need not offer: nil, false or nothing by default.
  virtual IDynEdit* AddEdit(const std::string& caption) {
    (void)caption;
    return nullptr;
  }
  virtual IDynCombo* AddCombo() { return nullptr; }
  // Entries "<name> (<thickness>)" of the list, its active one selected.
  virtual IDynMaterial* AddMaterialEdit(IMebrinerialBase* materials) {
    (void)materials;
    return nullptr;
  }
  // Separators in the middle and bottom groups of the context menu.
  virtual IDynSeparator* AddMenuSeparatorMiddle() { return nullptr; }
  virtual IDynSeparator* AddMenuSeparatorBottom() { return nullptr; }
  // Shows the context menu at a screen point.
  virtual void PopupMenu(int32_t x, int32_t y) {
    (void)x;
    (void)y;
  }
  // Shows this panel's items again on a toolbar that other panels share.
  virtual void Activate() {}
  // Starts editing the index-th field (value, text and combo fields in
  // panel order), with the character that started it as its first text.
  virtual bool ActivateEditControl(int32_t index, char32_t first) {
    (void)index;
    (void)first;
    return false;
  }
  // Clicks the index-th button that has no key of its own.
  virtual bool ClickButton(int32_t index) {
    (void)index;
    return false;
  }
  // Frames the value field that typing will go to next.
  virtual bool HighlightNextEditControl() { return false; }
  virtual int32_t GetPrecisionDigitsCount() const { return 3; }
  virtual void SetPrecisionDigitsCount(int32_t value) { (void)value; }
};

// An item that a tool holds for as long as it runs: the panel takes it
// away, with its label and widgets, when the handle goes.
template <class T> class TDynItemHandle {
public:
  TDynItemHandle() = default;
  TDynItemHandle(IDynToolParameters* panel, T* item) : FPanel(panel), FItem(item) {}
  TDynItemHandle(TDynItemHandle&& other) noexcept : FPanel(other.FPanel), FItem(other.FItem) { other.FItem = nullptr; }
  TDynItemHandle& operator=(TDynItemHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      FPanel = other.FPanel;
      FItem = other.FItem;
      other.FItem = nullptr;
    }
    return *this;
  }
  TDynItemHandle(const TDynItemHandle&) = delete;
  TDynItemHandle& operator=(const TDynItemHandle&) = delete;
  ~TDynItemHandle() { Reset(); }
  void Reset() {
    if (FPanel && FItem) FPanel->RemoveItem(FItem);
    FItem = nullptr;
  }
  T* Get() const { return FItem; }
  T* operator->() const { return FItem; }
  explicit operator bool() const { return FItem != nullptr; }

private:
  IDynToolParameters* FPanel = nullptr;
  T* FItem = nullptr;
};

// The tool items of an action's panel; nil when the host's panel has none.
inline IDynToolParameters* ToolParameters(IDynParameters* params) {
  return dynamic_cast<IDynToolParameters*>(params);
}

} // namespace orv
