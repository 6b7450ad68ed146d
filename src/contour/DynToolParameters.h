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

#include "view3d/ActionControl.h"

namespace orv {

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
};

class IDynInteger : public IDynControl {
public:
  virtual int32_t GetValue() const = 0;
  virtual void SetValue(int32_t value) = 0;
  virtual bool GetFixed() const = 0;
  virtual void SetFixed(bool value) = 0;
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
};

// The tool items of an action's panel; nil when the host's panel has none.
inline IDynToolParameters* ToolParameters(IDynParameters* params) {
  return dynamic_cast<IDynToolParameters*>(params);
}

} // namespace orv
