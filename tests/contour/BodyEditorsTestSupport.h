// Shared pieces of the tests of the contour check and the panel editor: a
// notice window that keeps what it is given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "view3d/ActionNotify.h"

namespace orv::test {

// Stands in for a notice window and records the calls made on it in public fields that a test can
// read directly. Notices gather through Add until Clear or Open drops them, and Texts and Objects
// copy their contents out for comparison.
class TTestNotifyWindow : public IActionNotificationWindow {
public:
  void* GetObject() override { return this; }
  void SetCaption(const std::string& value) override { Caption = value; }
  bool GetVisible() const override { return Visible; }
  void SetVisible(bool value) override { Visible = value; }
  TUpdateEvent GetOnUpdate() const override { return OnUpdate; }
  void SetOnUpdate(TUpdateEvent value) override { OnUpdate = std::move(value); }
  // The window owns the notice; the returned pointer survives growth of the vector but dangles
  // after Clear or Open.
  TActionNotify* Add(std::unique_ptr<TActionNotify> notice) override {
    Notices.push_back(std::move(notice));
    return Notices.back().get();
  }
  void Clear() override { Notices.clear(); }
  void Open(const std::string& caption) override {
    Clear();
    Visible = true;
    Caption = caption;
    ++Opens;
  }
  // Notices and Caption stay, so they can still be read after closing.
  void Close() override {
    Visible = false;
    ++Closes;
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> r;
    for (const auto& n : Notices)
      r.push_back(n->Description());
    return r;
  }
  std::vector<int32_t> Objects(size_t notice) const {
    std::vector<int32_t> r;
    // at() throws std::out_of_range when there is no notice with that index.
    const TIntegerList& ids = Notices.at(notice)->ErrorObjects();
    for (int32_t i = 0; i < ids.Count(); ++i)
      r.push_back(ids.GetItem(i));
    return r;
  }

  std::vector<std::unique_ptr<TActionNotify>> Notices;
  std::string Caption;
  bool Visible = false;
  // Counts Open calls only; SetVisible(true) leaves it unchanged.
  int Opens = 0;
  int Closes = 0;
  TUpdateEvent OnUpdate;
};

} // namespace orv::test
