// Elements, layers, the 2D undo and redo lists, found elements and point
// markers of the drafting engine, and the seams through which the higher
// libraries (screen drawing, drafting commands, furniture) reach in.
//
// Ownership: a layer owns its elements; deleting an element from a drawing
// layer hands it to the open undo (or redo) record of the current document,
// which owns it until undo puts the same object back. A layer numbered 1000
// (the selection buffer WydBufer and other scratch layers) keeps no
// back-links and frees what it deletes.
//
// A list index outside a list raises EListError "List index out of bounds
// (%d)".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/Typebuf.Store.h"
#include "draw2d/gprdat.Params.h"
#include "draw2d/gprdat.h"
#include "formats/OvStreamWrapper.h"

namespace orv {

class TElement;
class TOblBufer;
class TOtkat;
class TOblOkn;
class TLayerIndex;

constexpr uint16_t ScratchLayerNumber = 1000;

// Raises EListError "List index out of bounds (%d)".
[[noreturn]] void ListIndexError(int64_t index);

// ---- seams that higher libraries fill at start-up ----

// The screen routines this unit calls; the defaults draw nothing.
class IDrawServices2D {
public:
  virtual ~IDrawServices2D() = default;
  virtual void DrawBackgroundAndGrid() {}
  virtual void DrawLskMarker(double x, double y) { (void)x, (void)y; }
  virtual void DrawXorPointSquare(const Pnt& p) { (void)p; }
  // The element drawers: the elements paint themselves through these in a
  // mode (1 normal, 2 erase, 3 selected) and colour, onto the current canvas.
  virtual void DrawLinElement(int32_t mode, uint32_t color, int32_t lineType, const LIN& line, int32_t startKind,
                              int32_t endKind) {
    (void)mode, (void)color, (void)lineType, (void)line, (void)startKind, (void)endKind;
  }
  virtual void DrawPntElement(int32_t mode, uint32_t color, const Pnt& point) { (void)mode, (void)color, (void)point; }
  virtual void DrawDugElement(int32_t mode, uint32_t color, int32_t lineType, const DUGA& arc, int32_t startKind,
                              int32_t endKind) {
    (void)mode, (void)color, (void)lineType, (void)arc, (void)startKind, (void)endKind;
  }
  virtual void DrawOkrElement(int32_t mode, uint32_t color, int32_t lineType, const OKR& circle) {
    (void)mode, (void)color, (void)lineType, (void)circle;
  }
  virtual void DrawTextElement(int32_t mode, uint32_t color, const StrTxtNew& text) {
    (void)mode, (void)color, (void)text;
  }
  // Draws a segment or a text line into the layer instead of the screen:
  // the strokes are added to it as elements.
  virtual void DrawLinToLayer(uint32_t color, int32_t lineType, const LIN& line, int32_t startKind, int32_t endKind,
                              TOblBufer* layer) {
    (void)color, (void)lineType, (void)line, (void)startKind, (void)endKind, (void)layer;
  }
  virtual void DrawTextToLayer(uint32_t color, const StrTxtNew& text, TOblBufer* layer) {
    (void)color, (void)text, (void)layer;
  }
  // A dashed frame of the pixel rectangle (kind 0 rubber band, 1 normal, 2
  // erase, 3 selected).
  virtual void DrawDashedFrame(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    (void)kind, (void)x1, (void)y1, (void)x2, (void)y2;
  }
  // The length of a text line in drawing units (divided by TekMstb); 0
  // without a text engine.
  virtual double GetTextLength(double slantDeg, const std::string& text, double widthFactor, double height) {
    (void)slantDeg, (void)text, (void)widthFactor, (void)height;
    return 0;
  }
};
// The registered services (the do-nothing defaults when none is).
IDrawServices2D& DrawServices2D();
// Registers services (not owned; null puts the defaults back); returns the
// previous ones (null for the defaults).
IDrawServices2D* SetDrawServices2D(IDrawServices2D* services);

// The services of the drafting commands this unit and its callers use.
class IDraftServices2D {
public:
  virtual ~IDraftServices2D() = default;
  // Hatches the closed contour held in the layer; creates no elements.
  virtual void ShtrihBufer(int32_t hatchType, double angleDeg, TOblBufer* contour, int32_t drawMode, uint32_t color,
                           double step) {
    (void)hatchType, (void)angleDeg, (void)contour, (void)drawMode, (void)color, (void)step;
  }
  // The spline through the nodes (1-based, count nodes) of the kind.
  virtual void BuildSplain(uint16_t lineType, const TPColor& color, int32_t drawMode, double thickness,
                           const Mas_PointSplain& x, const Mas_PointSplain& y, int32_t count, int32_t kind, bool draw,
                           bool build) {
    (void)lineType, (void)color, (void)drawMode, (void)thickness, (void)x, (void)y, (void)count, (void)kind, (void)draw,
        (void)build;
  }
  virtual void ClearSplainList() {}
  // The auxiliary-lines command is the current command.
  virtual bool AuxLinesCommandCurrent() { return false; }
};
IDraftServices2D& DraftServices2D();
IDraftServices2D* SetDraftServices2D(IDraftServices2D* services);

// The fastener services of the furniture code.
class IFastenerServices2D {
public:
  virtual ~IFastenerServices2D() = default;
  // Renumbers the fasteners of the elements of a layer.
  virtual void NumerKrepegSloy(TOblBufer* layer) { (void)layer; }
  // Collects the fasteners of every view of a document again.
  virtual void SoberiKrepegOkn(TOblOkn* okn) { (void)okn; }
  // The furniture code keeps its panel numbers (no renumbering).
  virtual bool SohranNomPaneli() { return false; }
};
IFastenerServices2D& FastenerServices2D();
IFastenerServices2D* SetFastenerServices2D(IFastenerServices2D* services);

// Asks the host's parameter panel to refresh its content; empty by default
// (the 2D window connects it).
std::function<void()>& ParamPanelRefreshHook();

// The scale of the current view: Xokno, Yokno times old / new scale,
// TekMstb = scale, RabZazor = 2 / scale; with restart the view history is
// restarted, else only the window corners are recomputed. A scale of 0 is
// ignored.
void ChangeMstb(bool restart, double scale);

// ---- the element base ----

// An item attached to an element (a fastener or edge band); the element
// owns its items and copies them with itself.
class TKrepegItem {
public:
  virtual ~TKrepegItem() = default;
  virtual std::unique_ptr<TKrepegItem> Copy() const = 0;
};

class TElement {
public:
  uint8_t nom = 0;
  TPColor ColorEl;
  bool widim = true;
  bool jrk = false;
  uint16_t tipl = 0, tipns = 0, tipks = 0;
  double tolst = 0;
  std::vector<std::unique_ptr<TKrepegItem>> MasKromka;
  bool Paz = false;
  void* TMPAdres = nullptr;
  TOblBufer* AdresObl = nullptr;
  int32_t adresEl = 0;
  bool TmpNotWidim = false;
  bool EditEl = true;
  int32_t inkont = 0;
  bool KromVid = false;
  bool KromRis = false;

  TElement();
  // Line type 8 takes the width r and start and end type 0; any other
  // line type has the width -1.
  TElement(uint8_t n, const TPColor& cl, uint16_t t1, uint16_t t2, uint16_t t3, double r);
  virtual ~TElement();
  TElement(const TElement&) = delete;
  TElement& operator=(const TElement&) = delete;

  // Elements come from the element storage of an open read, else from the
  // heap (Typebuf.Store.h); either is deleted as usual.
  static void* operator new(size_t bytes) { return AllocateElement(bytes); }
  static void operator delete(void* p) noexcept { FreeElement(p); }

  // The 21 operations of every element class, in slot order.
  virtual bool NewTL_Color(int32_t tl, const TPColor& Cl);
  virtual void AllClear() {}
  // Each class makes p1 a new element of its own class, then calls the
  // base, which appends copies of the fasteners and passes TMPAdres,
  // EditEl and the back-link on.
  virtual void Copy(std::unique_ptr<TElement>& p1) const;
  virtual void Draw() {}
  virtual void Zaswet(bool es) { jrk = es; }
  virtual void Delete() {}
  virtual void Find(const TKindSet& kinds, const Pnt& P, int32_t& index, Pnt& nearest, double& distance) {
    (void)kinds, (void)P, (void)index, (void)nearest, (void)distance;
  }
  virtual void Summet(bool gde, const LIN& l, bool ris) { (void)gde, (void)l, (void)ris; }
  virtual void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
    (void)gde, (void)fi, (void)dx, (void)dy, (void)ms, (void)tpov, (void)ris;
  }
  virtual void Sdwig(double dx, double dy) { (void)dx, (void)dy; }
  virtual void RadRN(const Pnt& pc, double dr) { (void)pc, (void)dr; }
  virtual void LinRN(bool gde, double dx, double dy) { (void)gde, (void)dx, (void)dy; }
  virtual void PntRN(bool gde, double dx, double dy) { (void)gde, (void)dx, (void)dy; }
  virtual void EditPnt(bool gde, const Pnt& p1, const Pnt& p2) { (void)gde, (void)p1, (void)p2; }
  virtual void UglRN(const Pnt& pc, double fi, bool vs_lin) { (void)pc, (void)fi, (void)vs_lin; }
  virtual void SaveToFile(TOvStreamWrapper& Stream) { (void)Stream; }
  virtual void SaveToDXF() {}
  virtual void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) {
    (void)p1, (void)p2, (void)peres;
    us = false;
  }
  virtual void Gabarit(Pnt& p1, Pnt& p2) { p1 = p2 = Pnt{}; }
  virtual void DaiPnt(double m) { (void)m; }
  virtual void ReplaceText(TReplaceTextData& Data, bool Replace) { (void)Data, (void)Replace; }

  // Hooks the higher element classes fill.
  // The inner layer of a compound element (structures); null otherwise.
  virtual TOblBufer* InnerLayer() { return nullptr; }
  const TOblBufer* InnerLayer() const { return const_cast<TElement*>(this)->InnerLayer(); }
  // The heading of a block (kind 15); empty otherwise.
  virtual std::string BlockHeading() const { return {}; }
  // Additional parameter n of an assembly (kind 30); false when it has none.
  virtual bool SborkaParam(int32_t n, double& value) const {
    (void)n, (void)value;
    return false;
  }
  // Before a layer's Insert (unless drawing is suppressed): a furniture
  // panel rebuilds its drawing.
  virtual void BeforeInsert() {}
  // The geometry of the primitive kinds for a found-element record: L, O,
  // D or tt for kinds 1, 2, 3 and 5.
  virtual void DaiGeom(Primitiv& lod) const { (void)lod; }

  // The element at adresEl of AdresObl: for a copy, its source element.
  TElement* OriginalElem() const;

  // Tells the spatial index of the layer holding the element that its
  // geometry changed in place (the element classes call it from their
  // in-place changes; code that writes an element's fields directly calls
  // it afterwards, or TOblBufer::ElementChanged). Cheap; the box is
  // recomputed at the next search.
  void Touch();

  // Kept by the layer's spatial index (Typebuf.Index.h); not copied.
  struct TIndexSlot {
    TLayerIndex* Owner = nullptr; // the index of the layer holding it
    int32_t Pos = -1;             // its index in that layer
    int32_t Unboxed = -1;         // its place among the unboxed elements
    uint32_t Seen = 0;            // the search that visited it last
    bool InTree = false;
    bool Stale = false;
    bool ScaleDependent = false;
    double Box[4] = {0, 0, 0, 0}; // the box it is indexed with
  } FIndexSlot;
};

TElement* DaiOriginalElem(const TElement* element);

// A block (kind 15) headed "$$$Ramka" (compared with case): the drawing frame.
bool IsRamka(const TElement* element);
// An assembly (kind 30) whose additional parameter 4 is 1; false for null.
bool IsSborkaBlock(const TElement* element);

// ---- layers ----

class TOblBufer {
public:
  std::string ImjS;
  uint16_t Nomsl = 0;
  bool New = false;
  uint32_t Color = 0;
  uint8_t SostS = 2;
  bool Dostup = true;
  bool ActivSl = true;
  bool WidimSl = true;
  void* AdrStrEl = nullptr;

  explicit TOblBufer(uint16_t ns);
  ~TOblBufer();
  TOblBufer(const TOblBufer&) = delete;
  TOblBufer& operator=(const TOblBufer&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // Element i; EListError outside the list.
  TElement* Items(int32_t i) const;
  TElement* First() const { return Items(0); }
  TElement* Last() const { return Items(Count() - 1); }
  int32_t IndexOf(const TElement* e) const;
  bool IsScratch() const { return Nomsl == ScratchLayerNumber; }

  void CopyOut(const TOblBufer& OblO);
  void CopyObl(const TOblBufer& Obl);
  // With Copy, CopyObl; without, the elements move here from the last to
  // the first (so in reverse order) and are detached from the source,
  // whatever kind of layer it is.
  void AddList(TOblBufer& AOblBufer, bool Copy);

  TElement* Add(std::unique_ptr<TElement> P);
  TElement* Insert(int32_t Index, std::unique_ptr<TElement> P);
  TElement* Wrobl(const TElement* P);
  TElement* WroblInsert(int32_t Index, const TElement* P);
  // Deletes element Index (four steps). The element is returned when it is
  // only detached (no open record, or NeOsvob set): the caller keeps it.
  std::unique_ptr<TElement> Delete(int32_t Index);
  void AllClear();
  void AllDelet();
  void DeleteMebelElems();

  void SetActiv(bool log);
  void SetWidim(bool log) { WidimSl = log; }
  void New_Color(const TPColor& Cl);
  void Draw();
  void Zaswet(int32_t Index, bool log);

  bool NotWork() const { return FItems.empty() || SostS == 3; }
  bool PustoS() const;
  bool EsNotWidim() const;
  bool AllOblSelect() const;
  bool IsDrawing() const;
  bool IsModel() const;
  TCountElems CountElems() const;
  void GetCountElems(TCountElems& counts) const;
  void dai_lod(int32_t Index, Primitiv& lod) const;
  void ReplaceText(TReplaceTextData& Data, bool Replace);

  void Gabarit(Pnt& p1, Pnt& p2) const;
  void GabaritM(Pnt& p1, Pnt& p2) const;
  void GabaritG(Pnt& p1, Pnt& p2) const;
  void MinMaxPnt(Pnt& px1, Pnt& px2, Pnt& py1, Pnt& py2) const;
  void GetPntXY(const Pnt& P, Pnt& pnew, bool pox) const;
  void MoveElements(const Pnt& P, bool WithMstb);
  void MoveElements(double OffsetX, double OffsetY, bool WithMstb);
  void SoberiPnt(double m);

  // The geometry of element Index (or of an element inside it) changed in
  // place: its box in the spatial index is recomputed at the next search;
  // a change inside a structure's inner layer reaches the structure.
  void ElementChanged(int32_t Index);
  // Calls visit(index, element) for the top-level elements that may lie
  // within bound() of P (in this layer's units): with the spatial index,
  // by rising distance of their boxes, stopping once a box lies farther
  // than bound() (plus the tolerances of the elements' own distance
  // queries); without it, every element in list order. The visitor must
  // therefore rank equal results by index itself. Layers below
  // IndexMinCount elements, scratch and inner layers, a switched-off index
  // and a non-finite P are scanned in list order.
  void ScanNear(const Pnt& P, const std::function<double()>& bound,
                const std::function<void(int32_t, TElement*)>& visit);
  // Calls visit(index, element) for the top-level elements whose boxes may
  // meet the box lo..hi (widened by the tolerances of the elements' own
  // tests), in no particular order with the spatial index, in list order
  // without it.
  void ScanBox(const Pnt& lo, const Pnt& hi, const std::function<void(int32_t, TElement*)>& visit);
  // The spatial index, built (null when this layer has none yet).
  const TLayerIndex* SpatialIndex() const { return FIndex.get(); }

  // For the undo list: takes element Index out without any of Delete's
  // steps.
  std::unique_ptr<TElement> Extract(int32_t Index);
  // Inserts the elements at Index in their order, as Insert does for each
  // from the last to the first (Index within the list).
  void InsertBlock(int32_t Index, std::vector<std::unique_ptr<TElement>>& items);

private:
  void SetBackLink(TElement* e, int32_t index);
  void Prepare(TElement* e);
  void RemoveFor(TElement* e, int32_t index, std::unique_ptr<TElement> owned, std::unique_ptr<TElement>& detached);
  // The spatial index follows the list: an element came in at Index, an
  // element leaves, the list was replaced wholesale.
  void IndexAdded(TElement* e, int32_t Index);
  void IndexRemoved(TElement* e, int32_t Index);
  void IndexReset();
  std::vector<std::unique_ptr<TElement>> FItems;
  std::unique_ptr<TLayerIndex> FIndex;
};

// Layers with fewer elements are always scanned in list order.
constexpr int32_t IndexMinCount = 64;
// Switches the spatial indexes of all layers on (the default) or off (every
// search then scans in list order); returns the previous state.
bool SetSpatialIndexEnabled(bool on);
bool SpatialIndexEnabled();

// Points fed to the extremes and to GetPntXY: a segment's ends, a circle's
// four axis points, an arc's ends and its axis points on the arc.
void CharacteristicPoints(const TElement& e, std::vector<Pnt>& out);

// ---- undo and redo ----

class TElOblOtkat {
public:
  TOblBufer* OblP = nullptr;
  int32_t AdrP = 0;
  TElement* Elem = nullptr; // owned by the record until it is put back
  bool zameni = false;
};

class TElOtkat {
public:
  int32_t adr1 = -1, adr2 = -1;
  int32_t adrk1 = -1, adrk2 = -1;
  double nmstb = 1;
  int32_t param = 0;
  double znaparam = 0;
  int32_t New = 0;
  TOblBufer* OblA = nullptr;
  std::vector<TElOblOtkat> OblOtkat;

  // Frees the element of every entry.
  void DeleteElems();
};

class TOtkat {
public:
  bool Nazad;
  bool NoV = false;
  bool es = false;
  int32_t CountOtkat = 0;

  explicit TOtkat(bool tip);
  ~TOtkat();
  TOtkat(const TOtkat&) = delete;
  TOtkat& operator=(const TOtkat&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TElOtkat& Items(int32_t i) const;
  TElOtkat& Last() const { return Items(Count() - 1); }

  void Open();
  void Add(int32_t a1, int32_t a2, TOblBufer* Obl);
  void SetAdres(int32_t a1, int32_t a2, TOblBufer* Obl);
  void AddCount();
  void AddElObl(TOblBufer* Obl, int32_t adr, TElement* P);
  void AddElOblC(TOblBufer* Obl, int32_t adr, const TElement* P, bool zam);
  void DelElOblC();
  void Get();
  void Verni();
  void GetOO();
  void ZaswetEl(int32_t a1, int32_t a2);
  void Delete(int32_t Index, bool DeleteElems);
  void ClearO(TOtkat* V, bool DeleteElems);

private:
  enum class TReplay { Undo, Redo, Own };
  void Replay(TReplay mode);
  // The redo list is emptied when a new operation starts on an undo list.
  void ClearRedoOnNewOperation();
  void DeleteAll(bool DeleteElems);
  std::vector<std::unique_ptr<TElOtkat>> FItems;
};

// The selection-buffer transforms (rotation fi about tpov, scale ms, tpov
// then lands on sdwig).
void AffinWyd(const Pnt& sdwig, const Pnt& tpov, bool gde, double fi, double ms, bool ris, TOblBufer* Obl);
void AffinWydOtkat(const Pnt& sdwig, const Pnt& tpov, bool otkat, double fi, double ms);

// ---- found elements and point markers ----

class Tprimitiv {
public:
  Primitiv P;
};

class TOblPrimitiv {
public:
  int32_t kto;

  explicit TOblPrimitiv(int32_t k) : kto(k) {}
  ~TOblPrimitiv();
  TOblPrimitiv(const TOblPrimitiv&) = delete;
  TOblPrimitiv& operator=(const TOblPrimitiv&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  Tprimitiv* Items(int32_t i) const;
  void Add(const Primitiv& Pr);
  void Insert(int32_t ind, const Primitiv& Pr);
  void Del(const Primitiv& Pr);
  int32_t FindEl(const Primitiv& Pr) const;

  // The list of elements (AddS): never owned.
  int32_t CountS() const { return static_cast<int32_t>(FElements.size()); }
  TElement* ItemsS(int32_t i) const;
  void AddS(TElement* P, const Primitiv& lod);
  // Removes the first entry (elements first, not freed; an owned found
  // element is freed).
  void Es_Izmenenie();
  void AllClear();

private:
  std::vector<Tprimitiv*> FItems;
  std::vector<TElement*> FElements;
};

class TShapePnt {
public:
  Pnt Tp;
  bool ris = false;
  bool es = false;

  void Draw();
  void Delete();
};

class TShapeList {
public:
  Primitiv lod;
  int32_t nom = 0;

  TShapeList() = default;
  ~TShapeList() = default;
  TShapeList(const TShapeList&) = delete;
  TShapeList& operator=(const TShapeList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // Marker i, counted from 1.
  TShapePnt& Marker(int32_t i) const;
  void Init();
  void InitMas(int32_t k);
  void Add(const Pnt& P);
  void AddN(const Pnt& P);
  void Copy(const Pnt& P);
  Pnt Point(int32_t i) const { return Marker(i).Tp; }
  void Draw(int32_t n) { Marker(n).Draw(); }
  void DrawAll();
  void Delete(int32_t n) { Marker(n).Delete(); }
  void Cleer();
  void Clr();
  void ClrForProp();
  // Frees every marker without erasing or un-highlighting; nom 0.
  void Empty();
  bool Find(const Pnt& P);
  void FindMove(Pnt& P);

private:
  // The best marker within a pixels by the rule of Find (0-based; -1).
  int32_t Best(const Pnt& P, double pixels, int32_t* captured) const;
  void Unhighlight();
  std::vector<std::unique_ptr<TShapePnt>> FItems;
};

// A distance of n screen pixels in drawing units.
double PixelsToUnits(double n);

// Creates WydBufer (number 1000, its elements keep no back-link),
// SpisNajd (owning) and SpisMarkerov, once for the process; Reset() of the
// drawing state leaves them in place. Frees what the buffer holds.
void InitTypebuf();

} // namespace orv
