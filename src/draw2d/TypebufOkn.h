// Views and documents of the drafting engine and the routines of the
// current document (TekOkn).
//
// View 0 of a document is the base view at scale 1, drawing views count
// from 1; layer 0 of a view ("0") holds the auxiliary construction lines,
// working layers count from 1. A view or layer index outside its list
// raises EListError, except in GetBufer, FindView, FindLayer, FindLayerObj
// and IsBuferPusto, which answer null, -1 or false; a layer index above 255
// put into TablSloev raises ERangeError.
//
// Destroying the current view empties TablSloev and sets TekWid to null;
// destroying the current document also sets TekOkn to null. Destroying any
// other view or document leaves the current state alone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/Typebuf.h"

namespace orv {

// The title-block list of a document; the title-block unit gives the real
// one through ListStampFactory().
class TListStampSlot {
public:
  virtual ~TListStampSlot() = default;
  virtual void Clear() {}
  // CopyListStamp: this list becomes a copy of Source.
  virtual void CopyFrom(const TListStampSlot& Source) { (void)Source; }
};
// Makes the title-block list of a new document (a do-nothing list when
// empty).
std::function<std::unique_ptr<TListStampSlot>()>& ListStampFactory();

// The element and point searches of one layer; the 2D documents library
// registers the real ones at start-up (the defaults find nothing).
class ISearchServices2D {
public:
  virtual ~ISearchServices2D() = default;
  // The nearest element of the kind set in the list (lod.npr 0: none).
  virtual void FindNearestElement(TOblBufer* list, const TKindSet& kinds, const Pnt& P, Primitiv& lod) {
    (void)list, (void)kinds, (void)P;
    lod.npr = 0;
  }
  // The nearest characteristic point of the layer's elements, each point
  // multiplied by scale before it is measured against P; false when the
  // layer offers none.
  virtual bool FindSnapPoint(TOblBufer* layer, const Pnt& P, Pnt& res, double scale, bool ends, bool midpoints) {
    (void)layer, (void)P, (void)res, (void)scale, (void)ends, (void)midpoints;
    return false;
  }
  // The nearest element of the layer, structures included (lod.npr 0:
  // none).
  virtual bool FindStructElement(TOblBufer* layer, const Pnt& P, const TKindSet& kinds, Primitiv& lod) {
    (void)layer, (void)P, (void)kinds;
    lod.npr = 0;
    return false;
  }
};
ISearchServices2D& SearchServices2D();
// Registers services (not owned; null puts the defaults back); returns the
// previous ones.
ISearchServices2D* SetSearchServices2D(ISearchServices2D* services);

// The snap-point raster of the active 2D document window.
class ISnapRaster2D {
public:
  virtual ~ISnapRaster2D() = default;
  virtual void Clear() = 0;
  // The raster takes the elements' points by itself.
  virtual bool AutoCapture() const = 0;
};
// The raster of the active 2D document window; null without one (the
// window sets it).
std::function<ISnapRaster2D*()>& ActiveSnapRasterHook();

class TOblWid {
public:
  std::string ImjW;
  uint8_t SostW = 2;
  double MstbW = 1;
  double XskW = 0, YskW = 0;
  bool New = false;
  bool WidimV = true;

  // Layer 0 ("0", colour of TablColor[0]) and layer 1 (translated "Слой"
  // and 1, current, colour NovCvetSl).
  TOblWid(const std::string& imj, double ms);
  ~TOblWid();
  TOblWid(const TOblWid&) = delete;
  TOblWid& operator=(const TOblWid&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TOblBufer* Items(int32_t i) const;

  void CopyOut(const TOblWid& OldW);
  void SetParamWid(double M, double X, double Y, const std::string& k, uint8_t sw);
  TOblBufer* AddS(int32_t ns, const std::string& s, bool AActive);
  TOblBufer* AddActiveLayer(int32_t ns, const std::string& s);
  TOblBufer* AddNS(int32_t ns, const std::string& s);
  void DelS(int32_t ns);
  void AllClear();
  void ClrOblW();
  static bool PustoW(const TOblWid* view);
  void ReplaceText(TReplaceTextData& Data, bool Replace);
  void MoveElements(const Pnt& P);
  void GetCountElems(TCountElems& counts) const;
  int32_t FindLayer(const std::string& LayerName) const;
  TOblBufer* FindLayerObj(const std::string& ALayerName) const;

  // The nearest element of this view, in its own units: the working
  // layers that do work and are accessible, then (with sloy0 and nothing
  // found) layer 0; with blizko only within 20 screen pixels. IdetPoisk is
  // set while it runs; EstOpornLin is false afterwards, unless an estimate
  // record (kind 23) ended the search.
  void FindPrmAllW(const TKindSet& kinds, const Pnt& P, Primitiv& lod, bool sloy0, bool blizko);
  void FindPrm(const TKindSet& kinds, const Pnt& P, Primitiv& lod, bool blizko) {
    FindPrmAllW(kinds, P, lod, false, blizko);
  }

private:
  TOblBufer* Append(std::unique_ptr<TOblBufer> layer, bool intoTable);
  std::vector<std::unique_ptr<TOblBufer>> FItems;
};

class TOblOkn {
public:
  std::string SaveNameIzdelie, SaveNameZakaz, SaveKodIsdelie;
  int32_t CountPaket = 0;
  double GabX = 0, GabY = 0, GabZ = 0, GabS = 0;
  int32_t NomPa = 0;
  bool EditP = false, GnutP = false, NakatP = false, PazP = false, PazKP = false, OtTorecP = false, PoTr = false;
  bool EsRamka = false;
  bool ModelPlan = false;
  std::unique_ptr<TListStampSlot> ListStampOkn;
  double Oldkf = 0, oldxo = 0, oldyo = 0;
  TOtkat OblOtkat{true};
  TOtkat OblVozwrat{false};
  uint16_t Vtekwid = 1;
  void* ParentForm = nullptr;
  TParCanvas* AdrParamCanvas = nullptr; // not owned
  void* AdresMain = nullptr;

  // The new document becomes TekOkn with view 1 current.
  TOblOkn(const std::string& Name, double Mstb);
  ~TOblOkn();
  TOblOkn(const TOblOkn&) = delete;
  TOblOkn& operator=(const TOblOkn&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TOblWid* Items(int32_t i) const;

  void Assign(const TOblOkn& Source);
  // A copy (with view 1 current) that becomes TekOkn.
  std::unique_ptr<TOblOkn> CreateCopy() const;
  void AllClear();
  TOblWid* AddWid(double mm);
  TOblWid* TekView() const { return Items(Vtekwid); }
  TOblBufer* TekBufer() const;
  TOblBufer* GetBufer(int32_t n) const;
  int32_t FindView(const std::string& ViewName) const;

  void SetTekwid(uint16_t w);
  void Activate();
  void Draw(int32_t n);
  void DrawAll(bool ShowLsk);
  void Draw_NotVsp(bool esv);
  void SetNewMstb(double Value);
  void SetNewLsk();
  void Gabarit(bool& es, Pnt& p1, Pnt& p2) const;
  void MstbPoGabarit();
  void DrawPoGabarit();
  void MoveAllToNilPoint();

  void MoveElements(const Pnt& P, bool WithMstb);
  void SaveParamOkn();
  void LoadParamOkn() {}
  TCountElems CountElems() const;
  bool IsDrawing() const;
  bool IsModel() const;
  bool Pusto() const;
  bool AllOblSelect() const;
  void DeleteMebelElems();
  void SetEditOkn(bool es);
  bool GetEditOkn() const;
  void ReplaceText(TReplaceTextData& Data, bool Replace);

  // The searches of the current document (TekOkn, whatever document they
  // are called on). FindPrmAll: the nearest element over every view that
  // is not hidden, each at its own scale, the result in the current view's
  // units; inaccessible layers only with alle or under the
  // auxiliary-lines command.
  void FindPrmAll(const TKindSet& kinds, const Pnt& P, bool alle, Primitiv& lod);
  void FindPrm(const TKindSet& kinds, const Pnt& P, Primitiv& lod) { FindPrmAll(kinds, P, false, lod); }
  // The nearest element, structures included, over every layer that does
  // work; only pl and MIN are converted back.
  void FindStrPrm(const TKindSet& kinds, const Pnt& P, Primitiv& lod);
  // The nearest characteristic point over the document (konec: end
  // points, centr: midpoints); the local origin (Xsk, Ysk) when no point is
  // nearer. log is always true.
  void FindPnt(const Pnt& p, Pnt& pn, bool konec, bool centr, bool& log);
  // Refills the snap raster of the active 2D document window (nothing
  // without one).
  void SoberiPnt();

private:
  // The fit of the drawing box into the paint box (no restart, no save).
  bool FitToBox();
  std::vector<std::unique_ptr<TOblWid>> FItems;
};

// Highlights (log) or un-highlights the found element, or with ins set and
// not whole its found sub-element, drawing it at its view's scale.
void ZaswetPrimitiv(const Primitiv& lod, bool whole, bool log);

// A new document (no name, scale 1), current, with no open undo or redo
// record.
std::unique_ptr<TOblOkn> NewOknObl();
TOtkat* GetTekOtkat();
TOtkat* GetTekVozwrat();
bool IsBuferPusto(int16_t n);
bool GetTekModelPlan();
// The view history: 0 restarts, 1 pushes, other positive values store into
// the current entry, -1 steps back, -11 goes to entry 1 (negative values
// then apply the entry); then the window corners are recomputed.
void MstbHistory(int32_t a);

} // namespace orv
