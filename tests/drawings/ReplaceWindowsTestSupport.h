// The scene of the re-creation dialog tests: a host whose drawing windows
// of an earlier run belong to model 5, and the maker's objects "Дверь"
// (position 12, changed, to be replaced) and "Бок" (position 3, unchanged,
// left), both with windows, and "Полка" without one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../view3d/ChildTestHost.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawgen/Drawings.MainForm.h"
#include "drawings/Drawings.Maker.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "view3d/ChildForm.h"

namespace orv::test {

// A drawing window of the host: only its record counts here.
class TEarlierDrawing : public TCustomChild {
public:
  explicit TEarlierDrawing(IMainForm* host) : TCustomChild(host) {}
  void MakeAutosave() override {}
  bool SaveToFile(bool, const std::string&) override { return true; }
  void InsertFragment() override {}
};

class TWindowsHost : public TRecordingHost, public IMainFormDrawings {
public:
  class TEnumerator : public IChildEnumerator {
  public:
    explicit TEnumerator(std::vector<TCustomChild*> windows) : FWindows(std::move(windows)) {}
    bool MoveNext() override { return ++FAt < static_cast<int32_t>(FWindows.size()); }
    TCustomChild* Current() const override { return FWindows[size_t(FAt)]; }

  private:
    std::vector<TCustomChild*> FWindows;
    int32_t FAt = -1;
  };
  std::unique_ptr<IChildEnumerator> ChildWindows() override { return std::make_unique<TEnumerator>(Windows); }
  void RunProgram(const std::string&, const std::string&, int32_t) override {}
  void DrawingRunStarted() override {}
  void DrawingRunEnding() override {}
  void DrawingRunEnded() override {}
  TIntf<IOrvUnknown> QueryHostInterface(const std::string&) override { return {}; }
  std::vector<TCustomChild*> Windows;
};

class TReplaceScene {
public:
  static constexpr int32_t ModelId = 5;

  TReplaceScene() {
    SetMainFormIntf(&Host);
    Door = Add("Дверь", "12", 41, true, rwtReplace);
    Side = Add("Бок", "3", 42, false, rwtLeave);
    Shelf = Add("Полка", "7", 43, false, rwtLeave);
    // Model 9's window of the same object is not the door's drawing; the
    // door's own window comes after it.
    Window(9, 41);
    DoorWindow = Window(ModelId, 41);
    SideWindow = Window(ModelId, 42);
    Door->ExistWindows().push_back(DoorWindow);
    Side->ExistWindows().push_back(SideWindow);
    Data.DrawingObjects = &Objects;
    Data.ModelId = ModelId;
    Data.AssemblyExist = true;
    Data.AssemblyReplace = true;
  }
  ~TReplaceScene() {
    for (TCustomChild* w : Host.Windows)
      w->Free();
    SetMainFormIntf(nullptr);
  }
  TReplaceScene(const TReplaceScene&) = delete;
  TReplaceScene& operator=(const TReplaceScene&) = delete;

  TDrawingObj* Add(const std::string& name, const std::string& pos, int32_t uid, bool changed,
                   TDrawingObjReplaceType type) {
    TFurnPanel* p = TFurnPanel::CreateOwnedID(ds.Model(), uid);
    p->MakeRectangleContour(600, 400);
    p->SetThickness(16);
    p->SetName(name);
    p->SetArtPos(pos);
    p->Build();
    TDrawingObj* d = Objects.Add(std::make_unique<TDrawingObj>(p));
    d->SetIsChanged(changed);
    d->SetReplaceType(type);
    return d;
  }
  TCustomChild* Window(int32_t model, int32_t obj) {
    auto* w = TCustomChild::Create<TEarlierDrawing>(&Host);
    w->DrawingInfo().WriteInteger("ChildUID", model);
    w->DrawingInfo().WriteInteger("ObjUID", obj);
    w->DrawingInfo().WriteInteger("DrawingObjType", dotDrawing);
    Host.Windows.push_back(w);
    return w;
  }

  TWindowsHost Host;
  TDesigner3D ds;
  TDrawingObjects Objects;
  TReplaceWindowsData Data;
  TDrawingObj *Door = nullptr, *Side = nullptr, *Shelf = nullptr;
  TCustomChild *DoorWindow = nullptr, *SideWindow = nullptr;
};

} // namespace orv::test
