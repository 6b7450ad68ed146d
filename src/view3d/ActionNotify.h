// ActionNotify: the notices that checking tools hand to the notification
// window of the view: a description and the objects concerned, able to
// select those objects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "geometry/VectorListsLib.h"
#include "kernel/Kernel3D.UID.h"

namespace orv {

class TActionNotify {
public:
  explicit TActionNotify(const std::string& descr) : FDescrition(descr) {}
  virtual ~TActionNotify() = default;
  TActionNotify(const TActionNotify&) = delete;
  TActionNotify& operator=(const TActionNotify&) = delete;

  const std::string& Description() const { return FDescrition; }
  TIntegerList& ErrorObjects() { return FErrorObjects; }
  const TIntegerList& ErrorObjects() const { return FErrorObjects; }
  // The index of the added identifier.
  int32_t AddObject(int32_t objectID);
  virtual void Select() {}
  virtual bool CanFix() { return false; }
  virtual bool Fix() { return false; }

private:
  std::string FDescrition;
  TIntegerList FErrorObjects;
};

// A notice about one object.
class TActionObjectNotify : public TActionNotify {
public:
  TActionObjectNotify(const std::string& descr, TObject3D* obj);
  const TObject3DID& Obj() const { return FObj; }
  // Selects the object alone in its model, when it still exists.
  void Select() override;

private:
  TObject3DID FObj;
};

// The window listing the notices of a view. Checking tools clear it before
// a check, open it with their caption when a problem is found and add one
// notice per problem; its update handler runs the check again.
class IActionNotificationWindow {
public:
  using TUpdateEvent = std::function<void(IActionNotificationWindow* sender)>;

  virtual ~IActionNotificationWindow() = default;
  // The implementing object.
  virtual void* GetObject() = 0;
  virtual void SetCaption(const std::string& value) = 0;
  virtual bool GetVisible() const = 0;
  virtual void SetVisible(bool value) = 0;
  virtual TUpdateEvent GetOnUpdate() const = 0;
  virtual void SetOnUpdate(TUpdateEvent value) = 0;
  // The window owns the notice from now on; answers it.
  virtual TActionNotify* Add(std::unique_ptr<TActionNotify> notice) = 0;
  virtual void Clear() = 0;
  virtual void Open(const std::string& caption) = 0;
  virtual void Close() = 0;

  void AddNotify(std::unique_ptr<TActionNotify> notify) { Add(std::move(notify)); }
};

} // namespace orv
