// The box library: an owning, ordered list of drawer definitions of the four
// kinds with an active position and a changed flag, and its file ".bbb".
//
// ".bbb" is an uncompressed XBS document with the root "BoxesLibrary":
// "ActiveIndex" (omitted when 0), then one child per drawer named by its
// kind ("StandartBox", "SysBox", "KorobBox", "BoardBox"), sorted by name.
// Files written as XML are read too; older ".bb" libraries go to the
// importer of older files.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boxes/Boxes.BoxFurnCustom.h"
#include "geometry/Geometry3D.Types.h"
#include "geometry/VectorListsLib.h"

namespace orv {

class TBoxesLibrary;
class TBoxSetupFastener;
class TFastener;
class TFurnPanel;
class TParamFastener;
class T3DObjectList;

// Reads an older library (".bb") into the library in place of
// TBoxesImporter (tests); none: TBoxesImporter.
using TBoxLibraryImporter = std::function<bool(const std::string&, TBoxesLibrary&)>;
void SetBoxLibraryImporter(TBoxLibraryImporter importer);

// The root of a library document.
inline constexpr const char* BoxesLibraryRootName = "BoxesLibrary";

class TBoxesLibrary {
public:
  // The class of a drawer: a factory of a new, undefaulted drawer.
  using TBoxClass = std::function<std::unique_ptr<TBoxParamsCustom>()>;

  TBoxesLibrary() = default;
  TBoxesLibrary(const TBoxesLibrary&) = delete;
  TBoxesLibrary& operator=(const TBoxesLibrary&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // EListError outside the list.
  TBoxParamsCustom& Items(int32_t index) const;
  void Add(std::unique_ptr<TBoxParamsCustom> box);
  void Delete(int32_t index);
  void Clear() { FItems.clear(); }

  // FActiveIndex when within the list, else it becomes 0 and 0 is given.
  int32_t GetActiveIndex();
  void SetActiveIndex(int32_t value) { FActiveIndex = value; }
  // The stored index, unchecked.
  int32_t ActiveIndexValue() const { return FActiveIndex; }
  // A negative index of a library with drawers becomes 0; none when the
  // index lies outside the list.
  TBoxParamsCustom* GetActiveItem();
  bool IsChanged() const { return FIsChanged; }
  void SetIsChanged(bool value) { FIsChanged = value; }

  // The first drawer whose name equals name without regard to case.
  TBoxParamsCustom* FindBoxByName(const std::string& name) const;
  // A drawer of the class with its defaults and a unique name, inserted at
  // index (beyond the end: appended).
  TBoxParamsCustom& InsertBox(int32_t index, const TBoxClass& boxClass);
  // A drawer of the class without defaults, appended.
  TBoxParamsCustom& NewBox(const TBoxClass& boxClass);
  TBoxParamsCustom& NewStandartBox();
  TBoxParamsCustom& NewSysBox();
  TBoxParamsCustom& NewKorobBox();
  TBoxParamsCustom& NewBoardBox();

  static std::string GetBoxNodeName(const TBoxParamsCustom& value);
  // Exact names of the four kinds; none for any other.
  static TBoxClass GetNodeBoxClass(const std::string& name);

  // ".bb" through the importer, ".bbb" as XBS or else XML; false for a
  // missing file, another extension, a file that cannot be read or a
  // document of another root that holds no drawer.
  bool LoadFromFile(const std::string& fileName);
  void LoadFromRoot(const TXBSNode* node);
  void LoadFromRootXML(TXmlNode node);
  // Sorts the drawers by name (UTF-16 code units), then writes them; the
  // file is replaced only when the whole document has been written.
  void SaveToFile(const std::string& fileName);
  void SaveToRoot(TXBSNode* node);

private:
  std::vector<std::unique_ptr<TBoxParamsCustom>> FItems;
  int32_t FActiveIndex = 0;
  bool FIsChanged = false;
};

// ---------------------------------------------------------------------------
// Joint lines of a drawer and the fasteners placed along them
// (Boxes.Classes.Fasteners.cpp). Build coordinates: X across from left to
// right, Y upwards, Z from the back to the front; millimetres.

// A fixed direction: the three axes, then their opposites.
enum TBoxAxis : int32_t { bNone, bAxisX, bAxisY, bAxisZ, bAxis_X, bAxis_Y, bAxis_Z };
// Which of the four edges along an axis.
enum TBoxAlign : int32_t { baTopLeft, baTopRight, baBottomLeft, baBottomRight };

// The edges of a drawer range. A line is a TRange3d whose Min is its start
// and whose Max is its end.
class TBoxRange {
public:
  TBoxRange() = delete;

  // The edge where two sides meet; a facade counts as the front. The set is
  // matched exactly: {left|right, back|front} give the vertical edges
  // (bAxisY: back left baTopLeft, back right baTopRight, front left
  // baBottomLeft, front right baBottomRight), {left|right, bottom} the
  // bottom edges along the depth (bAxisZ, baBottomLeft/baBottomRight),
  // {back|front, bottom} the bottom edges across (bAxisX,
  // baBottomLeft/baBottomRight); any other set the left back vertical edge.
  static void GetAlignVector(TBoxSideSet Sides, TBoxAxis& Axis, TBoxAlign& Align);
  // One of the twelve edges of the box, from the lower to the higher
  // coordinate. For bNone and the opposite directions the result is Initial,
  // as the caller set it.
  static TRange3d GetEdge(const TRange3d& BoxGab, TBoxAxis Axis, TBoxAlign Align, const TRange3d& Initial = {});
  // GetEdge of the edge that GetAlignVector gives for Sides.
  static TRange3d GetEdgePlanes(const TRange3d& BoxGab, TBoxSideSet Sides);
  // The bottom line of a flat range along X (Max.y := Min.y) or its left
  // line along Y (Max.x := Min.x); other axes give the range whole.
  static TRange3d GetEdgeRange(const TRange3d& PlaneGab, TBoxAxis Axis);
};

// Fastener positions along a setup vector (a line from Min to Max) by the
// placement rule of a joint group. Every operation clears its result list
// first, except GetFastMainAddPositions, which appends.
class TBoxSetupFastCalcPos {
public:
  TBoxSetupFastCalcPos() = delete;

  // The main (Additional false) or additional fasteners of a line: the line
  // is shortened by OffsetSide at both ends, the count cut to what fits at
  // Step (none when |Step| < 0.001) and the positions are laid on the
  // longest whole number of steps, centred. A line shorter than twice
  // OffsetSide takes at most one fastener, at its middle.
  static void GetFastPositions(const TRange3d& SetupVector, TVectorList& List, bool Additional,
                               const TBoxSetupFastener& AParams);
  // The additional fasteners of a line, next to its main ones.
  static void GetFastAddPositions(const TRange3d& SetupVector, TVectorList& List, const TBoxSetupFastener& AParams);
  // Appends the additional fasteners for the main positions ListMain (up to
  // three main positions, up to three additional fasteners); without main
  // positions List becomes the additional positions of the whole line.
  static void GetFastMainAddPositions(const TRange3d& SetupVector, const TVectorList& ListMain, TVectorList& List,
                                      const TBoxSetupFastener& AParams);
  // A grid over a facade's fastening plane: x from the main positions of
  // its bottom line by Params, y and z from the positions of its left line
  // by ParamsAdd (additional ones when FastAdditional), grouped by x.
  static void GetFastFacadePositions(const TRange3d& SetupVector, TVectorList& List, const TBoxSetupFastener& Params,
                                     const TBoxSetupFastener& ParamsAdd, bool FastAdditional);
  // Nails of a fibreboard bottom: Trunc(L / OffsetSide) + 1 evenly spaced
  // from end to end, one at the middle when that is 1 or OffsetSide is 0 or
  // below.
  static void GetFastBottomDVPPositions(const TRange3d& SetupVector, TVectorList& List,
                                        const TBoxSetupFastener& AParams);
};

// Fills List with the positions along Segment.
using TSetupFastProc = std::function<void(const TRange3d& Segment, TVectorList& List)>;
// The joint segment of a placement.
using TBoxSetupFastGetVector = std::function<TRange3d()>;
// The drawer's panel of a side; nil when the drawer has none there.
using TBoxSetupFastGetPanel = std::function<TFurnPanel*(TBoxSide Side)>;

// Places the fasteners of one joint group: for a pair of sides it finds the
// joint line between the base panel (the fastener goes through its face)
// and the added panel, makes a fastener from the template for their
// thicknesses, orients it, asks for the positions and puts one copy at each
// into the owner list. The rule and the template belong to the caller.
class TBoxSetupFasteners {
public:
  // Params may be nil when the caller supplies its own positions; Owner
  // may be nil for a worker that only orients fasteners.
  TBoxSetupFasteners(const TBoxSetupFastener* Params, T3DObjectList* Owner);
  ~TBoxSetupFasteners();
  TBoxSetupFasteners(const TBoxSetupFasteners&) = delete;
  TBoxSetupFasteners& operator=(const TBoxSetupFasteners&) = delete;

  // The base side, then the added one.
  void SetSides(TBoxSide Side1, TBoxSide Side2);
  // SetupFastExt with the default positions and the shared edge of BoxGab.
  void SetupFast();
  // With both panels present (and an owner list): clears Positions, takes
  // the segment from ActionGetVector (else the edge of BoxGab shared by the
  // two sides), makes the fastener, orients it, fills Positions by Action
  // (else the main positions of the rule, or the additional ones when
  // IsAdditionalFast) and puts a copy of the fastener at each position. The
  // fastener made from the template is freed on every path; only the
  // copies stay in the owner list.
  void SetupFastExt(const TSetupFastProc& Action, const TBoxSetupFastGetVector& ActionGetVector);

  // Nil when ParamFast is nil or not valid; otherwise sets the template's
  // two thicknesses (the template is changed) and makes a fastener in the
  // designer of Owner. The fastener is in no list yet.
  static std::unique_ptr<TFastener> GetFast(TParamFastener* ParamFast, double Thick1, double Thick2,
                                            T3DObjectList* Owner);
  // With an axis: turns Fast by the fixed orientation of the axis (Z and Y
  // directions: bAxisX -X, +Y; bAxisY -Y, +X; bAxisZ -Z, +Y; bAxis_X +X, +Y;
  // bAxis_Y +Y, +X; bAxis_Z +Z, +Y), consults no panel and returns an empty
  // range. With bNone: exchanges the panels when NeedExchangePanels, clips
  // SetupVector to the part both panels cover, orients Fast on the joint
  // line of the two panels by the template kind and returns the segment of
  // the joint along which the fasteners go.
  TRange3d TransformFast(TFastener* Fast, TBoxAxis Axis);
  // Whether base and added panel change roles: never for parallel panels or
  // templates other than screws, eccentrics and dowels; else when the centre
  // of the added panel lies outside the base panel's contour.
  bool NeedExchangePanels() const;
  // The normals of the two front faces are parallel or opposite within
  // 0.001.
  bool PanelsParallel() const;

  const TBoxSetupFastener* SetupParams() const { return FSetupParams; }
  TParamFastener* FastParams() const { return FFastParams; }
  void SetFastParams(TParamFastener* Value) { FFastParams = Value; }
  const TRange3d& BoxGab() const { return FBoxGab; }
  void SetBoxGab(const TRange3d& Value) { FBoxGab = Value; }
  const TRange3d& SetupVector() const { return FSetupVector; }
  TFurnPanel* PanelBase() const { return FPanelBase; }
  TFurnPanel* PanelAdd() const { return FPanelAdd; }
  bool IsAdditionalFast() const { return FIsAdditionalFast; }
  void SetIsAdditionalFast(bool Value) { FIsAdditionalFast = Value; }
  const TBoxSetupFastGetPanel& OnGetPanel() const { return FOnGetPanel; }
  void SetOnGetPanel(TBoxSetupFastGetPanel Value) { FOnGetPanel = std::move(Value); }
  // The positions of the last placement.
  const TVectorList& Positions() const { return *FPositions; }

  // For a test or a caller that sets the panels itself.
  void SetPanels(TFurnPanel* Base, TFurnPanel* Add) {
    FPanelBase = Base;
    FPanelAdd = Add;
  }
  void SetSetupVector(const TRange3d& Value) { FSetupVector = Value; }

private:
  void DefaultPositions(const TRange3d& Segment, TVectorList& List) const;
  void ClipSetupVector();
  bool ScrewTransform(TFastener* Fast, TRange3d& Result) const;
  bool EccentricTransform(TFastener* Fast, TRange3d& Result) const;

  TBoxSide FSide1 = bsNone;
  TBoxSide FSide2 = bsNone;
  T3DObjectList* FOwner;
  const TBoxSetupFastener* FSetupParams;
  TParamFastener* FFastParams = nullptr;
  TRange3d FBoxGab;
  TRange3d FSetupVector;
  TFurnPanel* FPanelBase = nullptr;
  TFurnPanel* FPanelAdd = nullptr;
  bool FIsAdditionalFast = false;
  TBoxSetupFastGetPanel FOnGetPanel;
  std::unique_ptr<TVectorList> FPositions;
};

} // namespace orv
