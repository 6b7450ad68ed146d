// Edge bands in drawings: a band paired with a copy of the contour element
// it lies on, the bands of a model with the user's choice through the band
// name filter, the bands' check marks and names; the drawing colour of a
// model object; one candidate layout of a panel drawing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "draw2d/gprdat.h"
#include "drawings/core/Drawings.Classes.Rects.h"
#include "geometry/Geometry2D.h"

namespace orv {

class TCreateDrawingsParamsObjFilter;
class TFurnButt;
class TFurnButtList;
class TFurnPanel;
class TModel3D;
class TObject3D;

// Tag 0: marked (drawn, listed); -1: not.
bool IsButtChecked(const TFurnButt& butt);
void SetButtChecked(TFurnButt& butt, bool value);
// The band's material as lists show it.
std::string ButtCaption(const TFurnButt& butt);

class TDrButt {
public:
  TDrButt();
  ~TDrButt();
  TDrButt(const TDrButt&) = delete;
  TDrButt& operator=(const TDrButt&) = delete;

  TFurnButt& Butt() { return *FButt; }
  const TFurnButt& Butt() const { return *FButt; }
  T2DElement* Elem() const { return FElem.get(); }
  void SetElem(const T2DElement& elem);
  void Assign(const TDrButt& src);
  // The element transformed; a mirror also turns its direction, so the band
  // keeps its side of the mirrored contour.
  void Transform(const T2DMatrix& mt, TSortAxis mirrorAxis);

private:
  std::unique_ptr<TFurnButt> FButt;
  std::unique_ptr<T2DElement> FElem;
};

class TDrButtList {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TDrButt* Items(int32_t index) const { return FItems.at(size_t(index)).get(); }
  TDrButt* operator[](int32_t index) const { return Items(index); }
  void Clear() { FItems.clear(); }
  TDrButt* AddNew(const TFurnButt& butt, const T2DElement& elem);
  // Empties the list, then copies the source's items.
  void AddList(const TDrButtList& source);
  // Copies of the items on the contour element (only the marked ones
  // unless withInvisible).
  void GetElemButts(TDrButtList& outButts, int32_t elemIndex, bool withInvisible) const;
  void Transform(const T2DMatrix& mt, TSortAxis mirrorAxis);

private:
  std::vector<std::unique_ptr<TDrButt>> FItems;
};

// The bands of a model for drawings or specifications (the model's bands,
// not owned).
class TButtList {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TFurnButt* Items(int32_t index) const { return FItems.at(size_t(index)); }
  void Clear() { FItems.clear(); }
  // Appends and marks the band.
  void AddButt(TFurnButt* butt);
  void AddButts(const TModel3D* model);
  void AddObj(TObject3D* obj);
  void RemoveObj(TObject3D* obj);
  // By material name.
  void SortList();
  // The distinct names of the bands, sorted.
  std::vector<std::string> ButtNames() const;
  const TCreateDrawingsParamsObjFilter* ButtFilter() const { return FButtFilter; }
  void SetButtFilter(const TCreateDrawingsParamsObjFilter* filter) { FButtFilter = filter; }
  // Whether the filter leaves a band of that name out.
  bool UnChecked(const std::string& buttName) const;
  void UnCheckAllButts();
  void CheckAll();

private:
  std::vector<TFurnButt*> FItems;
  const TCreateDrawingsParamsObjFilter* FButtFilter = nullptr;
};

class TDrawingObjHelper {
public:
  // The object's colour, else the first owner's, else the designer's line
  // colour.
  static uint32_t ObjColor(const TObject3D* obj);
  // That colour (not by layer), else the 2D colour of the line type.
  static TPColor ObjColorTP(const TObject3D* obj, int32_t lineType);
};

// One candidate layout of a panel drawing.
struct TContoursAlingItem {
  double Angle = 0;
  TSortAxis Mirror = sNone;
  TBoundRect2P Gabarits, BentPanelGabarits, ContourRect1, ContourRect2;
  double NewMstb = 0;
  double Koef = 0;
  bool NotFitInShtamp = false;
  // Everything but Koef back to its start.
  void ResetData();
};

// The bands of a panel's drawing copy found in its prepared contour.
void AddCropButts(const TFurnPanel& crop, TDrButtList& list);
// The same for a panel, the plain contour's element where the prepared
// contour has none.
void AddPanelButts(const TFurnPanel& panel, TDrButtList& list);
// Copies of the panel's bands on the contour element (only the marked ones
// unless all).
void GetPanelElemButts(const TFurnPanel& panel, TFurnButtList& list, int32_t elemIndex, bool all);

} // namespace orv
