// Material records of drawer definitions and of their installation: a
// panel or facade material by its stored name with thickness and width, the
// edge bands that go with it, and the list of facade materials.
//
// Stored by their published values (TXBSObject: every value written, in
// declaration order); the panel record adds the child "ButtMaterial", the
// facade set the children "ButtLeft", "ButtRight", "ButtTop", "ButtBottom"
// and "MatList" (one "Material" per facade material).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/MaterialDB.h"
#include "formats/XBSObject.h"

namespace orv {

// MaterialName, Thickness, Width; defaults "ДСП бук", 16, 0.
class TBoxMaterialCustom : public TXBSClass<TBoxMaterialCustom> {
public:
  TBoxMaterialCustom();
  void SetDefaults() override;

  // Name, thickness and width of a material of the materials base.
  void AssignMat(IMebrinerial* material);
  // The article of the stored name.
  std::string GetFormatCode() const;
  // The display caption of the stored name.
  std::string GetFormatMaterial() const;

  std::string FMaterialName;
  double FThickness = 0;
  double FWidth = 0;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// A panel material: adds the profile material "PogonMat" and the owned edge
// band kept in the child "ButtMaterial".
class TBoxMaterialPanel : public TXBSClass<TBoxMaterialPanel, TBoxMaterialCustom> {
public:
  TBoxMaterialPanel();
  void SaveTo(TXBSNode* node) const override;
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;
  // The published values, then the element "ButtMaterial" when present.
  void LoadFromXML(TXmlNode node);

  TBoxMaterialCustom& PogonMat() { return *FPogonMat; }
  TTempButtMaterial& ButtMaterial() { return *FButtMaterial.Get(); }
  const TTempButtMaterial& ButtMaterial() const { return *FButtMaterial.Get(); }

  std::unique_ptr<TBoxMaterialCustom> FPogonMat;
  TIntf<TTempButtMaterial> FButtMaterial;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// A facade material: adds the facing plastic "Plastic".
class TBoxMaterialFacade : public TXBSClass<TBoxMaterialFacade, TBoxMaterialCustom> {
public:
  TBoxMaterialFacade();
  TBoxMaterialCustom& Plastic() { return *FPlastic; }
  std::unique_ptr<TBoxMaterialCustom> FPlastic;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// An owning list of facade materials.
class TBoxMaterialFacadeList {
public:
  // Grows the list to index + 1 entries first; EListError for a negative
  // index.
  TBoxMaterialFacade& Item(int32_t index);
  // Appends entries until there are n, each a copy of the first entry when
  // there is one (else a fresh record with its defaults unset).
  void SetItemsCount(int32_t n);
  int32_t GetItemsCount() const { return static_cast<int32_t>(FItems.size()); }
  void Clear() { FItems.clear(); }
  TBoxMaterialFacade& Add();
  // Through a temporary XBS document.
  void Assign(const TBoxMaterialFacadeList& source);
  // The node's children are cleared; one child "Material" per entry.
  void SaveTo(TXBSNode* node) const;
  // The list is cleared; every child becomes an entry.
  void LoadFrom(const TXBSNode* node);

private:
  std::vector<std::unique_ptr<TBoxMaterialFacade>> FItems;
};

// The facade materials of a drawer set with their four edge bands.
class TBoxMaterialFacades : public TXBSClass<TBoxMaterialFacades> {
public:
  TBoxMaterialFacades();
  // Replaces nothing; appends one facade material (the translated "ДСП бук",
  // thickness 22).
  void SetDefaults() override;
  void SaveTo(TXBSNode* node) const override;
  // The published values (SetDefaults first), the four edge bands, then
  // "MatList" when present in place of the list.
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;

  TIntf<TTempButtMaterial> FButtLeft, FButtRight, FButtTop, FButtBottom;
  TBoxMaterialFacadeList FMatList;
};

} // namespace orv

// ---- The installation of a set of drawers into a niche ----

#include <functional>

namespace orv {

class TBoxFasteners;
class TBoxParamsCustom;
class TParamFastener;

enum TBoxesSetupParamsBlockType : int32_t { btGroupBlocks, btBlocks, btNone };
enum TBoxSetupSelectType : int32_t {
  bsstAuto,
  bsstPanPan,
  bsstPanLine,
  bsstLinePan,
  bsstLineLine,
  bsstPanBott,
  bsstLineBott
};
enum TBoxFacadeSetupType : int32_t { bfstAddOnFacade, bfstInsertFacade };
enum TBoxPanelButtType : int32_t { bpbtOnlyOpen, bpbtAll, bpbtNone };
enum TBoxHandleType : int32_t { bhtFast, bhtCut, bhtNone };
enum TBoxHandleCutType : int32_t { bhcArc, bhcLine };
enum TBoxHandleCount : int32_t { bhcOne, bhcTwo };

// The names given to the panels of a drawer.
class TBoxPanelsNamesCustom : public TXBSClass<TBoxPanelsNamesCustom> {
public:
  // The names of the XML form ("PanelLeft" ... "PanelFacade"); a missing
  // element reads as empty.
  virtual void LoadFromXML(TXmlNode node);

  std::string FPanelLeft, FPanelRight, FPanelBottom, FPanelFront, FPanelBack, FPanelFacade;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// Panel names of drawers on guide rails, carcass drawers and shelves.
class TBoxPanelsNamesStandart : public TXBSClass<TBoxPanelsNamesStandart, TBoxPanelsNamesCustom> {
public:
  void SetDefaults() override;
  // The bottom's name for a shelf (polka) or a drawer: the trimmed part
  // after or before the first "/" of PanelBottom; without "/" PanelBottom
  // unchanged.
  std::string PanelBottomName(bool polka) const;
};

// Panel names of metal-system drawers; the four fixer names are kept only in
// the XML form.
class TBoxPanelsNamesSys : public TXBSClass<TBoxPanelsNamesSys, TBoxPanelsNamesCustom> {
public:
  void SetDefaults() override;
  void LoadFromXML(TXmlNode node) override;

  std::string FFixFrontLeft, FFixFrontRight, FFixBackLeft, FFixBackRight;
};

// Gaps Z1 to Z5 (defaults 0, 4, 10, 14, 24).
class TBoxesSetupParamsBoxOffsets : public TXBSClass<TBoxesSetupParamsBoxOffsets> {
public:
  void SetDefaults() override;
  void LoadFromXML(TXmlNode node);

  double FZ1 = 0, FZ2 = 0, FZ3 = 0, FZ4 = 0, FZ5 = 0;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// The drawer box height and the gaps between drawers.
class TBoxesSetupParamsBox : public TXBSClass<TBoxesSetupParamsBox> {
public:
  TBoxesSetupParamsBox();
  void SetDefaults() override;
  void LoadFromXML(TXmlNode node);
  // The display text of a placement (translated).
  static std::string SetupSelectTypeStr(TBoxSetupSelectType selectType);

  TBoxSetupSelectType FSetupSelectType = bsstAuto;
  bool FSizeTop = false;
  double FSizeTopValue = 0;
  double FHeight = 0;
  bool FMiddleFacade = false;
  bool FSysBoxFrontPanelDSP = false;
  bool FSysBoxBackPanelDSP = false;
  std::unique_ptr<TBoxesSetupParamsBoxOffsets> FOffsetsAddOnFacade, FOffsetsInsertFacade, FOffsetsBoard, FOffsetsSys;
  // The offset set the driver chose for the drawer being built (one of the
  // four above, see SelectBoxOffsets); not stored, not owned. A builder
  // that finds none chooses it itself.
  TBoxesSetupParamsBoxOffsets* FOffsets = nullptr;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// Facade heights from top to bottom with their computed sizes (not stored).
class TBoxesSetupParamsFacadeHeights : public TXBSClass<TBoxesSetupParamsFacadeHeights> {
public:
  void SetDefaults() override { SetHeightsCount(0); }
  // "Heights" with one "Value1", "Value2", ... per height.
  void SaveTo(TXBSNode* node) const override;
  // The children of "Heights" in node order, whatever their names; no
  // "Heights" empties the list.
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;
  void LoadFromXML(TXmlNode node);

  int32_t GetHeightsCount() const { return static_cast<int32_t>(FHeights.size()); }
  // Sets the length of both arrays; new entries are 0.
  void SetHeightsCount(int32_t n);

  std::vector<double> FHeights;
  std::vector<double> FSizes;
};

// The facades of the set.
class TBoxesSetupParamsFacade : public TXBSClass<TBoxesSetupParamsFacade> {
public:
  TBoxesSetupParamsFacade();
  void SetDefaults() override;
  void LoadFromXML(TXmlNode node);

  TBoxFacadeSetupType FSetupType = bfstAddOnFacade;
  double FAddLeft = 0, FAddRight = 0, FInsBack = 0, FInsSide = 0;
  bool FTopFacadeUnderCover = false;
  bool FAllFacadeEqualsHeight = false;
  std::unique_ptr<TBoxesSetupParamsFacadeHeights> FFacadeHeights, FBoardHeights, FSysBoxHeights;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// The materials of the box panels and of the facades.
class TBoxesSetupParamsMaterials : public TXBSClass<TBoxesSetupParamsMaterials> {
public:
  TBoxesSetupParamsMaterials();
  // Four panels "ДСП бук" 16, one facade material "ДСП бук" 22, the flags.
  void SetDefaults() override;
  void LoadFromXML(TXmlNode node);

  std::unique_ptr<TBoxMaterialPanel> FPanelSide, FPanelFront, FPanelBack, FPanelBottom;
  std::unique_ptr<TBoxMaterialFacades> FPanelsFacade;
  bool FTextureHorizOrient = false;
  TBoxPanelButtType FPanelButtType = bpbtOnlyOpen;
  bool FFacadeAddPlastic = false;
  bool FFacadesEqualsMaterials = false;
  bool FFacadesEqualsPlastics = false;
  bool FFacadesEqualsButts = false;
  bool FSysBoxFrontPanelDSP = false;
  bool FSysBoxBackPanelDSP = false;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// The handles; owns the handle hardware ("Fastener").
class TBoxesSetupParamsHandles : public TXBSClass<TBoxesSetupParamsHandles> {
public:
  TBoxesSetupParamsHandles();
  ~TBoxesSetupParamsHandles() override;
  void SetDefaults() override;
  void SaveTo(TXBSNode* node) const override;
  // A missing "Fastener", or one whose kind is unknown, gives none.
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;
  // Only the element "Fastener" (by its "Class"); the values keep their
  // state.
  void LoadFromXML(TXmlNode node);

  TParamFastener* Fastener() const { return FFastener.get(); }
  void SetFastener(std::unique_ptr<TParamFastener> value);

  TBoxHandleType FHandleType = bhtFast;
  TBoxHandleCutType FHandleCutType = bhcArc;
  bool FSizesCenter = false;
  TBoxHandleCount FHandleCount = bhcOne;
  bool FVertSymmetry = false;
  double FSizeX = 0, FSizeX1 = 0, FSizeY = 0, FSizeR = 0, FPosX = 0, FPosY = 0, FHandleRotate = 0;

protected:
  void DeclareProperties(TXmlProperties& props) const override;

private:
  std::unique_ptr<TParamFastener> FFastener;
};

class TBoxesSetupParams;
// Reads an older binary drawer file (".box") into the setup and gives its
// drawer in place of TBoxesImporter (tests); none: TBoxesImporter.
using TBoxFileImporter = std::function<std::unique_ptr<TBoxParamsCustom>(const std::string&, TBoxesSetupParams&)>;
void SetBoxFileImporter(TBoxFileImporter importer);

// The node name of a drawer's kind: "StandartBox", "BoardBox", "SysBox",
// "KorobBox", or "Box" for any other class.
std::string BoxKindNodeName(const TBoxParamsCustom& box);

// How a set of drawers is installed into a niche. Created empty (no
// defaults); a load applies the defaults of the setup and of each part
// before the stored values.
class TBoxesSetupParams : public TXBSClass<TBoxesSetupParams> {
public:
  TBoxesSetupParams();
  ~TBoxesSetupParams() override;

  // Only WriteBoxesToBlock, BoxCount and CalcAccuracy.
  void SetDefaults() override;
  // The published values, then the fastener set in the same node.
  void SaveTo(TXBSNode* node) const override;
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;
  // The older XML form; no defaults, a missing value reads as 0, false or
  // empty.
  void LoadFromXML(TXmlNode node);
  std::unique_ptr<TBoxesSetupParams> MakeCopy() const;

  // An uncompressed XBS document "BoxesSetupParams", with "BoxParams"
  // holding the drawer when one is given; the file is replaced only when
  // the whole document has been written.
  void SaveToFile(const std::string& fileName, const TBoxParamsCustom* box) const;
  // ".boxx" or ".xml" (XBS, else XML), ".box" through the importer; a
  // missing file gives the defaults; any other extension reads nothing.
  // box receives the drawer of the file, if any.
  void LoadFromFile(const std::string& fileName, std::unique_ptr<TBoxParamsCustom>& box);

  TBoxFasteners& Fasts() { return *FFasts; }
  const TBoxFasteners& Fasts() const { return *FFasts; }

  std::unique_ptr<TBoxPanelsNamesStandart> FNamesStand;
  std::unique_ptr<TBoxPanelsNamesSys> FNamesSys;
  TBoxesSetupParamsBlockType FWriteBoxesToBlock = btGroupBlocks;
  int32_t FBoxCount = 0;
  double FCalcAccuracy = 0;
  bool FCalcSystem32 = false;
  std::unique_ptr<TBoxesSetupParamsBox> FBox;
  std::unique_ptr<TBoxesSetupParamsFacade> FFacade;
  std::unique_ptr<TBoxesSetupParamsMaterials> FMaterials;
  std::unique_ptr<TBoxesSetupParamsHandles> FHandles;
  bool FForPreView = false;
  std::unique_ptr<TBoxMaterialPanel> FRailMaterial;

protected:
  void DeclareProperties(TXmlProperties& props) const override;

private:
  std::unique_ptr<TBoxFasteners> FFasts;
};

} // namespace orv
