// A parameter panel without widgets for the tests of actions and commands:
// it keeps its items (buttons, separators, value fields and the menu items
// of its popup menu in their three groups) in the order they were added,
// with everything set on them, and lets a test play the user: a click on a
// button or menu item, a typed and accepted value, an emptied field, Delete
// pressed in a field.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "contour/DynToolParameters.h"
#include "view3d/ActionControl.h"

namespace orv::test {

template <class I> class TTestDynItem : public I {
public:
  enum TKind { ikButton, ikSeparator, ikFloat, ikInteger, ikMenuTop, ikMenuMiddle, ikMenuBottom };
  TTestDynItem(TKind kind, std::string caption) : Kind(kind), Caption(std::move(caption)) {}
  void SetEnabled(bool v) override { Enabled = v; }
  bool GetEnabled() const override { return Enabled; }
  void SetVisible(bool v) override { Visible = v; }
  bool GetVisible() const override { return Visible; }
  void SetCaption(const std::string& c) override { Caption = c; }
  std::string GetCaption() const override { return Caption; }
  void SetTag(int32_t t) override { Tag = t; }
  int32_t GetTag() const override { return Tag; }
  void SetShortCut(const std::string& k) override { ShortCut = k; }
  void SetOnChange(TDynChangeEvent h) override { OnChange = std::move(h); }
  void SetAutoFocus(bool v) override { AutoFocus = v; }
  void Changed() {
    if (OnChange) OnChange(this);
  }

  TKind Kind;
  std::string Caption;
  bool Enabled = true;
  bool Visible = true;
  int32_t Tag = 0;
  std::string ShortCut;
  bool AutoFocus = false;
  TDynChangeEvent OnChange;
};

class TTestDynButton : public TTestDynItem<IDynButton> {
public:
  using TTestDynItem::TTestDynItem;
  void SetAutoCheck(bool v) override { AutoCheck = v; }
  bool GetChecked() const override { return Checked; }
  void SetChecked(bool v) override { Checked = v; }
  void SetImageIndex(int32_t i) override { ImageIndex = i; }
  void SetDisplayMode(int32_t m) override { DisplayMode = m; }
  void Assign(const IDynButton& other) override {
    Caption = other.GetCaption();
    Enabled = other.GetEnabled();
    Visible = other.GetVisible();
    Tag = other.GetTag();
    Checked = other.GetChecked();
    if (const auto* o = dynamic_cast<const TTestDynButton*>(&other)) {
      ImageIndex = o->ImageIndex;
      DisplayMode = o->DisplayMode;
      AutoCheck = o->AutoCheck;
      GroupIndex = o->GroupIndex;
      OnChange = o->OnChange;
      ShortCut = o->ShortCut;
    }
  }
  // A user's click: a radio item checks itself, an auto-check one toggles.
  void Click() {
    if (GroupIndex > 0)
      Checked = true;
    else if (AutoCheck)
      Checked = !Checked;
    Changed();
  }
  bool AutoCheck = false;
  bool Checked = false;
  int32_t ImageIndex = -1;
  int32_t DisplayMode = 0;
  int32_t GroupIndex = 0;
};

class TTestDynSeparator : public TTestDynItem<IDynSeparator> {
public:
  using TTestDynItem::TTestDynItem;
};

template <class I, class V> class TTestDynValue : public TTestDynItem<I> {
public:
  using TTestDynItem<I>::TTestDynItem;
  V GetValue() const override { return Value; }
  void SetValue(V v) override { Value = v; }
  bool GetFixed() const override { return Fixed; }
  void SetFixed(bool v) override { Fixed = v; }
  // The user types a value and accepts it.
  void Type(V v) {
    Value = v;
    Fixed = true;
    this->Changed();
  }
  // The user empties the field.
  void Empty() {
    Fixed = false;
    this->Changed();
  }
  // The user presses Delete in the field.
  void Delete() {
    Fixed = false;
    this->Changed();
  }
  V Value{};
  bool Fixed = false;
};
using TTestDynFloat = TTestDynValue<IDynFloat, double>;
using TTestDynInteger = TTestDynValue<IDynInteger, int32_t>;

class TTestToolPanel : public IDynParameters, public IDynToolParameters {
public:
  int Updates = 0;
  int UpdateDepth = 0;
  int Groups = 0;

  void BeginUpdate() override {
    ++Updates;
    ++UpdateDepth;
  }
  void EndUpdate() override { --UpdateDepth; }
  IDynPos* Pos3() override { return nullptr; }

  IDynButton* AddButton(const std::string& c) override { return Add<TTestDynButton>(TTestDynButton::ikButton, c); }
  IDynSeparator* AddSeparator() override { return Add<TTestDynSeparator>(TTestDynSeparator::ikSeparator, ""); }
  void GroupButtons(const std::vector<IDynButton*>& buttons) override {
    ++Groups;
    bool first = true;
    for (IDynButton* b : buttons) {
      auto* t = static_cast<TTestDynButton*>(b);
      t->GroupIndex = Groups;
      t->Checked = first;
      first = false;
    }
  }
  IDynInteger* AddInteger(const std::string& c) override { return AddInteger(c, 0); }
  IDynInteger* AddInteger(const std::string& c, int32_t v) override {
    auto* i = Add<TTestDynInteger>(TTestDynInteger::ikInteger, c);
    i->Value = v;
    return i;
  }
  IDynFloat* AddFloat(const std::string& c) override { return AddFloat(c, 0); }
  IDynFloat* AddFloat(const std::string& c, double v) override {
    auto* f = Add<TTestDynFloat>(TTestDynFloat::ikFloat, c);
    f->Value = v;
    return f;
  }
  IDynButton* AddMenuItemTop(const std::string& c) override {
    return Add<TTestDynButton>(TTestDynButton::ikMenuTop, c);
  }
  IDynButton* AddMenuItemMiddle(const std::string& c) override {
    return Add<TTestDynButton>(TTestDynButton::ikMenuMiddle, c);
  }
  IDynButton* AddMenuItemBottom(const std::string& c) override {
    return Add<TTestDynButton>(TTestDynButton::ikMenuBottom, c);
  }
  void RemoveItem(IDynControl* item) override {
    std::erase_if(FItems, [item](const std::unique_ptr<IDynControl>& p) { return p.get() == item; });
  }

  // The item of that caption and class (the last added); nil when none.
  template <class T = TTestDynButton> T* Find(const std::string& caption, bool menu = false) const {
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
      if (auto* t = dynamic_cast<T*>(it->get()); t && t->Caption == caption) {
        const bool isMenu = t->Kind >= T::ikMenuTop;
        if (isMenu == menu) return t;
      }
    return nullptr;
  }
  TTestDynButton* Button(const std::string& caption) const { return Find<TTestDynButton>(caption); }
  TTestDynButton* MenuItem(const std::string& caption) const { return Find<TTestDynButton>(caption, true); }
  TTestDynFloat* Float(const std::string& caption) const { return Find<TTestDynFloat>(caption); }
  TTestDynInteger* Integer(const std::string& caption) const { return Find<TTestDynInteger>(caption); }
  int Count() const { return static_cast<int>(FItems.size()); }
  // The items in the order they were added (menu items among them).
  IDynControl* Item(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
  // The panel's own items (no menu items) and the menu items, in order.
  std::vector<IDynControl*> PanelItems() const { return Items(false); }
  std::vector<IDynControl*> MenuItems() const { return Items(true); }
  // The kind of an item.
  static int KindOf(const IDynControl* item) {
    if (auto* b = dynamic_cast<const TTestDynButton*>(item)) return b->Kind;
    if (auto* s = dynamic_cast<const TTestDynSeparator*>(item)) return s->Kind;
    if (auto* f = dynamic_cast<const TTestDynFloat*>(item)) return f->Kind;
    if (auto* i = dynamic_cast<const TTestDynInteger*>(item)) return i->Kind;
    return -1;
  }

private:
  std::vector<IDynControl*> Items(bool menu) const {
    std::vector<IDynControl*> items;
    for (const auto& p : FItems)
      if ((KindOf(p.get()) >= TTestDynButton::ikMenuTop) == menu) items.push_back(p.get());
    return items;
  }
  template <class T> T* Add(typename T::TKind kind, const std::string& caption) {
    auto item = std::make_unique<T>(kind, caption);
    T* raw = item.get();
    FItems.push_back(std::move(item));
    return raw;
  }
  std::vector<std::unique_ptr<IDynControl>> FItems;
};

} // namespace orv::test
