// Kernel3D: TModel3D, the root list of one 3D scene. Besides its children it
// keeps the selection and highlight lists, a temporary area for previews
// (never saved nor ray-tested), the queue of objects waiting to be rebuilt,
// the animated objects, the tessellation accuracy, a reusable picking ray and
// the events through which the user interface learns of selection changes
// and finished transformations.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "geometry/VectorListsLib.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Ray.h"

namespace orv {

using TModelEvent = std::function<void(TModel3D* model)>;

class TModel3D : public T3DObjectList {
  ORV_OBJECT3D_CLASS(TModel3D)

public:
  // The temporary area: objects placed here for previews; not a child of the
  // model, never saved with it nor searched by its ray queries.
  class TTempArea : public T3DObjectList {
    ORV_OBJECT3D_CLASS(TTempArea)

  public:
    void SizeChanged() override;

  protected:
    explicit TTempArea(const TObject3DInit& init) : T3DObjectList(init) {}
  };

  ~TModel3D() override;

  // ---- Persistence: the model contributes only its name ----
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  // The inherited handling, then (outside an update bracket) the build
  // accuracy from the model's size, and the cameras are told.
  void SizeChanged() override;

  TTempArea* Temp() const { return FTemp.get(); }
  double ModelBuildAccuracy() const { return FModelBuildAccuracy; }
  int32_t ProgressiveBuildTime() const { return FProgressiveBuildTime; }
  void SetProgressiveBuildTime(int32_t value) { FProgressiveBuildTime = value; }
  int32_t GlobalUpdateLevel() const { return FGlobalUpdateLevel; }
  bool NeedTransform() const { return FNeedTransform; }
  bool ParamBuilding() const { return FParamBuilding; }
  TUIDList& AnimatedObjects() { return *FAnimatedObjects; }
  const TIntegerList& BuildList() const { return FBuildList; }

  // ---- Selection and highlight ----
  // The first selected object; nil when none.
  TObject3D* SelectedObj() const;
  // Makes the object the only selected one (nil: unselects all).
  void SetSelectedObj(TObject3D* value);
  int32_t SelectionCount() const { return FSelectionList.Count(); }
  bool HasSelection() const { return FSelectionList.Count() > 0; }
  TObject3D* GetSelections(int32_t index) const { return FSelectionList.Items(index); }
  void GetSelectedObjects(TList3D& list) const;
  TObject3D* HighlightedObj() const;
  void SetHighlightedObj(TObject3D* value);
  int32_t HighlightCount() const { return FHighList.Count(); }
  TObject3D* GetHighlights(int32_t index) const { return FHighList.Items(index); }
  // From the last selected object to the first, unselects every object but
  // exceptObj.
  void UnSelectAll(TObject3D* exceptObj);
  void UnHighlightAll();
  void UnPickAll();
  void SaveSelection(TUIDList& list) const;
  // Selects exactly the objects of the list that still exist.
  void RestoreSelection(const TUIDList& list);
  // Adds every invisible object of the tree.
  void SaveHiddenList(TUIDList& list);
  T3DSelectionEnumerator Selection(T3DObjectClass filter = nullptr) {
    return T3DSelectionEnumerator(this, false, filter);
  }
  // The selected objects, then the highlighted ones.
  T3DSelectionEnumerator PickedObjects(T3DObjectClass filter = nullptr) {
    return T3DSelectionEnumerator(this, true, filter);
  }

  // ---- Notices from the objects ----
  void SelectionChanged(TObject3D* obj);
  void UpdateHighlightList(TObject3D* obj);
  // Tells the renderer that the next frame must recompute the draw order.
  void Changed();
  void GeometryChanged();
  // Queues the object for rebuilding (once) and passes the notice on to the
  // objects that depend on it.
  void RequestBuild(TObject3D* obj);
  // Set by every transformation change.
  void TransformChanged() { FNeedTransform = true; }

  // ---- Names ----
  // The prefix followed by M + indexDiff, M being the largest integer that
  // follows the prefix in the names of the model's objects (0 when none).
  std::string GenObjectName(const std::string& prefix, int32_t indexDiff);

  // ---- Build, transformation and animation ----
  // Rebuilds each queued object that still exists, once, in ascending
  // identifier order.
  void ProcessBuildRequests();
  // A hook called after each object build; no effect.
  void ProgressiveUpdate() {}
  // Fires the transformation events once after a transformation change.
  void SendObjectTransform();
  // Animates the visible animated objects; true when any was animated.
  bool AnimatedModel();
  void CalcTextureMatrix() { CalcTextureMatrices(); }

  // ---- Selection geometry ----
  // The box of the selected objects' gabarits taken through their global
  // matrices and the matrix (with the perspective division).
  bool CalculateSelectionGabarit(TVector3d& min, TVector3d& max, const TMatrix4& matrix) const;
  // About the centre of the selection's global box.
  void RotateSelection(const TVector3d& axis, double angle);
  void RotateSelection(const TVector3d& center, const TVector3d& axis, double angle);
  void TranslateSelection(const TVector3d& dir);
  void SetMoveVectorSelectionFix(TVector3d& dir);

  // ---- Ray queries ----
  // The ray through the pixel of the designer's drawing area, as long as
  // the designer's picking rays, through every child; the nearest hit.
  TRayInfo* RayModelIntersect(int32_t rayX, int32_t rayY);
  // The reusable ray from pos along dir up to the distance, through every
  // child; it holds the nearest hit until the next query.
  TRayInfo* RayModelIntersect(const TVector3d& pos, const TVector3d& dir, double distance, bool findFirst);

  // ---- Events ----
  TObject3DNotifyEvent OnSelectionChange;
  TObject3DNotifyEvent OnSelectionChangeForAction;
  TModelEvent OnObjectTransform;
  TModelEvent OnObjectTransformForAction;

protected:
  explicit TModel3D(const TObject3DInit& init);

private:
  friend class TObject3D;

  bool FNeedTransform = false;
  double FModelBuildAccuracy = 1.0;
  int32_t FProgressiveBuildTime = 400;
  int32_t FGlobalUpdateLevel = 0;
  std::unique_ptr<TTempArea> FTemp;
  TList3D FSelectionList;
  TList3D FHighList;
  std::unique_ptr<TUIDList> FAnimatedObjects;
  bool FParamBuilding = false;
  TIntegerList FBuildList;
  std::unique_ptr<TRayInfo> FTempRay;
};

} // namespace orv
