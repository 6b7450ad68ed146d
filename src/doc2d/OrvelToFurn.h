// The importer that turns the furniture of an older drawing into objects of
// the 3D furniture model: panel blocks become panels (flat or bent) placed
// by their corner and angles, with contour, edge bands, facings and
// grooves; assemblies and blocks become furniture blocks with opening
// animations; furniture items become assemblies; lights become light
// sources; each fastener joining panels becomes hardware with its holes;
// the sheet's estimate record becomes an XML text.
//
// A conversion either completes or raises: an invalid panel type raises
// E3DError ("Invalid panel type") after the objects this conversion added to
// the destination have been removed again, so the caller's model is as it
// was. Drawing suppression (NeRisovat) is restored on every path.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Smeta.h"
#include "draw2d/TypebufOkn.h"
#include "furniture/Fasteners.h"
#include "furniture/OrvFastenerImport.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Lists.h"

namespace orv {

class TAnimBlock3D;
class TLightSource;

// A hardware model made from a fastener record: the model (not in any
// list), the record it was made from, its text and kind.
class TCachedFastener {
public:
  std::unique_ptr<TFastener> Model;
  std::unique_ptr<TKrepeg> Data;
  std::string txt;
  int32_t TipKr = 0;
};

// The hardware models made so far, found by text, kind and parameters.
class TFastenersCache {
public:
  // Same text, same kind, same parameter count, every parameter within
  // 0.001; null when none is.
  TCachedFastener* Find(const TKrepeg& Src) const;
  TCachedFastener& Add(std::unique_ptr<TCachedFastener> item);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TCachedFastener>> FItems;
};

class TLDWImporter {
public:
  TLDWImporter();
  ~TLDWImporter();
  TLDWImporter(const TLDWImporter&) = delete;
  TLDWImporter& operator=(const TLDWImporter&) = delete;

  // Converts the working layers of the drawing views of a document (views
  // and layers from 1 on), or one layer, into Dest; the estimate record of
  // layer 1 of view 0 becomes EstimateData (the last one wins). True when
  // at least one layer was converted.
  bool Convert(TOblOkn& Src, T3DObjectList* Dest);
  bool Convert(TOblBufer& Src, T3DObjectList* Dest);
  // The elements of one list into Dest.
  void ConvertList(TOblBufer& Src, T3DObjectList* Dest);
  // A temporary importer's Convert.
  static bool LDWToB3D(TOblOkn& Src, T3DObjectList* Dest);
  static bool LDWToB3D(TOblBufer& Src, T3DObjectList* Dest);

  // The estimate as XML text (root "Estimate"); empty without one.
  const std::string& EstimateData() const { return FEstimateData; }
  bool AllowedReflection() const { return FAllowedReflection; }
  const TFastenersCache& FastCache() const { return FFastCache; }
  // The 3D panel made for a panel block of this conversion; null for none.
  TObject3D* FindPanel3D(const TElement* block) const;

  // The estimate record as XML text.
  static std::string SmetaToXml(const TSmeta& S);

  // Panel placement of a panel type: 0 horizontal, 1 vertical, 2 frontal;
  // E3DError "Invalid panel type" for type 0 and types above 9.
  static int32_t PanelState(int32_t Tip);
  // A 2D point of the panel drawing as a point of the panel's contour.
  static T2DPoint PanelPointToLocal(const TBlockM& B, const Pnt& p);

private:
  struct TLinkedPanel {
    TBlockM* Block = nullptr;
    TObject3D* Panel = nullptr;
  };
  enum TStep { stCorner, stScrew, stShelfPin, stPin, stMiniFix, stHole, stHinge, stDblMiniFix, stNone };

  void ConvertAll(const std::vector<TOblBufer*>& layers, T3DObjectList* Dest, bool& result);
  TObject3D* ConvertPanel(TBlockM& B, T3DObjectList* Owner);
  TObject3D* ConvertFlatPanel(TBlockM& B, T3DObjectList* Owner);
  TObject3D* ConvertBentPanel(TBlockM& B, T3DObjectList* Owner);
  void ConvertLight(const TOvLight& L, T3DObjectList* Dest);
  TAnimBlock3D* NewAnimBlock(const TSborkaM& S, T3DObjectList* Dest);
  void PlacePanel(TObject3D* obj, const TBlockM& B, int32_t state, double thickness);
  void ApplyDefaultAnimations(T3DObjectList* list);

  // ---- fasteners ----
  void ConvertFasteners();
  static TStep StepOf(const TKrepeg& K);
  void ImportFastener(TStep step, TBlockM& B, TKrepeg& K);
  TKrepeg* FindPartnerFastener(const TKrepeg& K, TBlockM* other);
  TObject3D* PanelOf(TElement* block) const;
  std::unique_ptr<TFastener> GetFastenerModel(const TKrepeg& K);
  std::unique_ptr<TFastener> NewFastener(const TKrepeg& K) const;
  TFastener* Place(std::unique_ptr<TFastener> hardware, TObject3D* p1, TObject3D* p2);
  void MakeFastenerHoles(TObject3D* P1, TObject3D* P2, TFastener* hardware, const TKrepeg* partner, const TKrepeg& K,
                         const TBlockM* block2, const TBlockM& block1);
  void AddHoles(TObject3D* panel, TFastener* hardware, const TKrepeg& K, const TBlockM& block);
  void MakeHole(TObject3D* panel, const TpntOtw& h, TFastener* hardware, const TBlockM& block);
  void AddLinkedHoles(TFastener* hardware);
  void HingeOffset(TFastener* hardware, TObject3D* p1, const TPlane& s, const TPlane& r);

  static double PanelFrontZ(const TObject3D* body);
  static double PanelBackZ(const TObject3D* body);
  static double PanelThicknessZ(const TObject3D* body) { return PanelFrontZ(body) - PanelBackZ(body); }
  static TPlane PanelFacePlane(const TObject3D* body, bool back, bool global);
  static TVector3d PanelLocalToGlobal(const TObject3D* panel, const T2DPoint& p, double z);
  // The fastener's point in the panel at a height, global.
  static TVector3d FastenerPoint(const TObject3D* panel, const TBlockM& B, const TKrepeg& K, double z);

  T3DObjectList* FDest = nullptr;
  std::vector<TBlockM*> FBlockMList;
  TList3D FPanelList;
  std::unordered_map<const TElement*, int32_t> FBlockIndex;
  // Per panel block: its first fastener of each number.
  std::unordered_map<const TBlockM*, std::map<int32_t, TKrepeg*>> FPartnerIndex;
  TFastenerImporter FFastenerImp;
  TFastenersCache FFastCache;
  std::string FEstimateData;
  bool FAllowedReflection = false;
};

} // namespace orv
