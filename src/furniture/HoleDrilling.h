// Hole drilling: which holes of which fasteners reach which bodies, and
// where and how deep each hole is inside the body.
//
// A hole is drilled into a body by casting rays along it against the body's
// triangles: the first front face hit is the entry, a face further on the
// exit. The ray starts 0.1 before the hole position; every re-start inside or
// outside a face is moved 0.1 past it; a through hole looks for its exit
// within 158.75 of its entry. The result, a TDrilledHole, is the hole in
// model coordinates placed at the entry, with the depth inside the body and
// the drill mode resolved to through or blind.
//
// The casts run in global coordinates (every placement of the model is
// rigid). Groups are taken object by object, and an object whose cached box
// the hole's segment misses is passed over before its triangles are tested.
//
// THoleDrilling runs this for many fasteners against many bodies and keeps
// the drilled holes per body and per fastener. Drilled-hole lists are stored
// as one "DrilledHole" child per hole with the hole keys; body, fastener and
// source hole are not stored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "furniture/Fasteners.h"
#include "kernel/Kernel3D.Ray.h"

namespace orv {

class TList3D;
class TModel3D;
class T3DObjectList;

// A drilling ray: hits only object lists (descended into) and solid bodies
// that pass the base test.
class TDrillRay : public TRayInfo {
public:
  bool CanIntersect(const TObject3D* obj) const override;
};

class TDrilledHole : public THole {
public:
  TDrilledHole(TObject3D* body, TFastener* fastener) : FBody(body), FFastener(fastener) {}
  // The hole (as THole::Assign) and the source hole.
  void Assign(const TDrilledHole& src);
  using THole::Assign;

  TObject3D* Body() const { return FBody; }
  TFastener* Fastener() const { return FFastener; }
  // The fastener's hole it was drilled from.
  THole* OldHole() const { return FOldHole; }
  void SetOldHole(THole* value) { FOldHole = value; }

private:
  TObject3D* FBody;
  TFastener* FFastener;
  THole* FOldHole = nullptr;
};

class TDrillHoleList {
public:
  explicit TDrillHoleList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
  ~TDrillHoleList();
  TDrillHoleList(const TDrillHoleList&) = delete;
  TDrillHoleList& operator=(const TDrillHoleList&) = delete;

  bool OwnsObjects() const { return FOwnsObjects; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // EListError outside the list.
  TDrilledHole* Items(int32_t index) const;
  TDrilledHole* operator[](int32_t index) const { return Items(index); }
  // Appends; an owning list takes the hole over.
  TDrilledHole* Add(std::unique_ptr<TDrilledHole> hole);
  TDrilledHole* Add(TDrilledHole* hole);
  // With copy new holes of the same body and fastener assigned from the
  // source's; without, the same objects (this list must then not own them).
  void AddList(const TDrillHoleList& source, bool copy);
  void Clear();
  // Reorders the holes; equal ones keep their order.
  void StableSort(const std::function<bool(const TDrilledHole* a, const TDrilledHole* b)>& less);
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

  void SaveToXBS(TXBSNode* node) const;
  void SaveToXml(TXmlNode node) const;
  // Every child, whatever its name, becomes a hole without body or
  // fastener (appended).
  void LoadFromXBS(const TXBSNode* node);
  void LoadFromXml(TXmlNode node);

private:
  std::vector<TDrilledHole*> FItems;
  bool FOwnsObjects;
};

class TBodyDrillInfo {
public:
  explicit TBodyDrillInfo(TObject3D* body) : FBody(body) {}
  TObject3D* Body() const { return FBody; }
  TDrillHoleList& Holes() { return FHoles; }
  const TDrillHoleList& Holes() const { return FHoles; }

private:
  TObject3D* FBody;
  TDrillHoleList FHoles;
};

class TFastenerDrillInfo {
public:
  explicit TFastenerDrillInfo(TFastener* fastener) : FFastener(fastener) {}
  TFastener* Fastener() const { return FFastener; }
  TDrillHoleList& Holes() { return FHoles; }
  const TDrillHoleList& Holes() const { return FHoles; }
  // Every hole of the fastener (optional ones too) is the source of a
  // drilled hole of the record.
  bool IsAllHolesDrilled() const;

private:
  TFastener* FFastener;
  TDrillHoleList FHoles;
};

class TBodyDrillInfoList {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TBodyDrillInfo* Items(int32_t index) const;
  TBodyDrillInfo* Add(TObject3D* body);
  void Clear() {
    FItems.clear();
    FFirstOfBody.clear();
  }
  // The first record of the body; nil when none.
  TBodyDrillInfo* FindBodyInfo(const TObject3D* body) const;
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  std::vector<std::unique_ptr<TBodyDrillInfo>> FItems;
  // The first record of each body (the pricing of a model asks for every
  // body's record).
  std::unordered_map<const TObject3D*, TBodyDrillInfo*> FFirstOfBody;
};

// Progress in percent; setting Cancel ends the drilling.
using TDrillingProgressEvent = std::function<void(int32_t progress, bool& cancel)>;

// The hole drilled into the body, or nil when it does not drill it. With
// adjust a through hole of the fastener that reaches the body gets its depth
// fitted to end at the body's far face.
std::unique_ptr<TDrilledHole> DrillHole(TObject3D* body, TFastener* fastener, THole* hole, bool adjust);

class THoleDrilling {
public:
  THoleDrilling() = default;
  THoleDrilling(const THoleDrilling&) = delete;
  THoleDrilling& operator=(const THoleDrilling&) = delete;

  void Clear();
  TBodyDrillInfo* AddBody(TObject3D* body);
  // Every object of the tree that is neither a group nor a fastener.
  void AddBodies(const T3DObjectList* root);
  TFastenerDrillInfo* AddFastener(TFastener* fastener);
  // Every fastener of the tree.
  void AddFasteners(const T3DObjectList* root);
  // Every hole of every fastener against every body; progress every 100
  // attempts. Drilling again appends a second set.
  void DrillHoles();

  TBodyDrillInfoList& Bodies() { return FBodies; }
  const std::vector<std::unique_ptr<TFastenerDrillInfo>>& Fasteners() const { return FFasteners; }
  const TDrillingProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TDrillingProgressEvent value) { FOnProgress = std::move(value); }

  // ---- Queries (through holes of the tested fasteners are fitted) ----
  static bool IsConnected(TFastener* fastener, TObject3D* obj);
  static bool IsFullyConnected(TFastener* fastener, TObject3D* obj);
  // The fasteners of the object's model that drill the object.
  static bool FindConnectedFasteners(TObject3D* obj, TList3D& fasteners);
  // The same for a set of objects, through clones in their global places.
  static bool FindConnectedFasteners(const TList3D& objList, TList3D& fasteners);
  // The same for the selection; selected fasteners are not added.
  static bool FindConnectedFastenersSelection(TModel3D* model, TList3D& fasteners);
  static bool IsObjectsFastened(TObject3D* obj1, TObject3D* obj2);

private:
  TBodyDrillInfoList FBodies;
  std::vector<std::unique_ptr<TFastenerDrillInfo>> FFasteners;
  TDrillingProgressEvent FOnProgress;
};

} // namespace orv
