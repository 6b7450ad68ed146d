// ActionNotify: the notices that checking tools hand to the notification
// window of the view: a description and the objects concerned, able to
// select those objects.
#pragma once

#include <cstdint>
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

// The window listing the notices of a view.
class IActionNotificationWindow {
public:
  virtual ~IActionNotificationWindow() = default;
  virtual void Clear() = 0;
  virtual void AddNotify(std::unique_ptr<TActionNotify> notify) = 0;
};

} // namespace orv
