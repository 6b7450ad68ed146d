// What the drawer-builder tests ask of a built model: every object below a
// list, those of one class, and a global box checked against its corners;
// a standard drawer that builds quickly, and a gate that holds builds.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "boxes/Boxes.BoxStandart.h"
#include "kernel/Kernel3D.h"

namespace orv::test {

// A standard drawer that builds quickly: no fasteners, one rail of 450.
inline std::unique_ptr<TBoxParamsStandart> QuickDrawer() {
  auto p = std::make_unique<TBoxParamsStandart>();
  p->SetDefaults();
  p->FBoxConstruction = bctFPVertFront;
  p->FBoxBottomType = bbtAddOnPanelDSP;
  p->FOffsetSide = 5;
  p->FBoxDepthMinus = 10;
  p->BoxWidthList().Clear();
  p->BoxWidthList().AddNew().FWidth = 450;
  p->BoxWidthList().SetActiveIndex(0);
  for (auto* rule :
       {p->FFastSetupBox.get(), p->FFastSetupBottom.get(), p->FFastSetupFacadeHor.get(), p->FFastSetupFacadeVert.get()})
    rule->FSetupFastener = false;
  return p;
}

// Holds builds at their start until opened.
class TBuildGate {
public:
  // Called by a build at its start: counts it, then waits for Open.
  void Hold() {
    std::unique_lock<std::mutex> lock(FLock);
    ++FStarted;
    FChanged.notify_all();
    FChanged.wait(lock, [&] { return FOpen; });
  }
  // True once count builds wait (or waited) at the gate, within 20 s.
  bool WaitStarted(int count) {
    std::unique_lock<std::mutex> lock(FLock);
    return FChanged.wait_for(lock, std::chrono::seconds(20), [&] { return FStarted >= count; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(FLock);
    FOpen = true;
    FChanged.notify_all();
  }

private:
  std::mutex FLock;
  std::condition_variable FChanged;
  int FStarted = 0;
  bool FOpen = false;
};

inline void Collect(const T3DObjectList* list, std::vector<TObject3D*>& out) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    out.push_back(obj);
    if (obj->List()) Collect(static_cast<const T3DObjectList*>(obj), out);
  }
}

template <class T> std::vector<T*> All(const T3DObjectList* list) {
  std::vector<TObject3D*> objs;
  Collect(list, objs);
  std::vector<T*> out;
  for (TObject3D* o : objs)
    if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
  return out;
}

inline void ExpectBox(TObject3D* obj, const TVector3d& min, const TVector3d& max, double eps = 1e-6) {
  ASSERT_NE(obj, nullptr);
  SCOPED_TRACE(obj->Name());
  TVector3d a, b;
  obj->GetGlobalGabarits(a, b);
  EXPECT_NEAR(a.x, min.x, eps);
  EXPECT_NEAR(a.y, min.y, eps);
  EXPECT_NEAR(a.z, min.z, eps);
  EXPECT_NEAR(b.x, max.x, eps);
  EXPECT_NEAR(b.y, max.y, eps);
  EXPECT_NEAR(b.z, max.z, eps);
}

} // namespace orv::test
