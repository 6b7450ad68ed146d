// Drawing-creation settings: the four groups of a settings set (title
// block, drawing with its advanced part, assembly drawing, specification)
// with their keys, defaults and the presets of the special drawing modes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "drawings/core/Drawings.Params.Formats.h"
#include "drawings/core/Drawings.Params.Xml.h"
#include "drawings/core/Drawings.Params.h"

namespace orv {

class TOvModelViewParams;

enum TShtampType : uint8_t { shtNone, shtMebShtamp, shtA4, shtUser };
enum TGabaritSize : uint8_t { gsNone, gsBlank, gsDetail };
enum TBaseType : uint8_t {
  btBackBottomLeft,
  btBackBottomRight,
  btBackTopLeft,
  btBackTopRight,
  btFrontBottomLeft,
  btFrontBottomRight,
  btFrontTopLeft,
  btFrontTopRight
};
enum TSymmetrBaseType : uint8_t { sbtNone, sbtValue, sbtCenter };
enum THoleGroupStyle : uint8_t { hgsNone, hgsFastener, hgsHole };
enum TFastSizeType : uint8_t { fstGeneralSizeLine, fstCepnoy };
enum TFirstViewMirror : uint8_t { fvmNone, fvmMaxBackHoles, fvmMaxSkvoznHoles, fvmMaxCuts };
enum TSecondViewDraw : uint8_t { svdNone, svdHolesFrontAndBack };
enum TContourBlankType : uint8_t { cbtNotDraw, cbtDraw, cbtDraw2Layer };
enum THoleSpecznaksDraw : uint8_t { hsdNone, hsdBlind, hsdThrough, hsdBoth };
enum TButtDrawType : uint8_t { bdNone, bdFull, bdShort };
enum TSpecifSortType : uint8_t { sstNone, sstPosit, sstName, sstWidth, sstHeight, sstCount };
enum TCrDrawingParSpecifPlasticRotate : uint8_t { prAuto, prFromPanel };

struct TParamsPoint {
  double X = 0;
  double Y = 0;
};

// A line type of the 2D engine's table as stored: 10 to 255 read as 8,
// anything outside 0 to 255 (or no number) as def.
uint8_t ParamsReadLineType(TXmlNode node, const std::string& name, uint8_t def);

// The title block of a set, element "Shtamp". A fresh object is
// zero-valued; the reader gives the defaults.
class TCrDrawingShtamp {
public:
  TShtampType ShtampType = shtNone;
  std::string UserFileName;
  bool WriteToGabarits = false;
  TParamsPoint Gab1, Gab2;
  std::string ValRazrab, ValProveril, ValT_Kontr, ValN_Kontr, ValUtv, ValFirm;

  // The tables are written inside the sheet format: an A4 sheet, or a user
  // title block that fits the drawing into its rectangle.
  bool NeedWriteToFormat() const { return ShtampType == shtA4 || (ShtampType == shtUser && WriteToGabarits); }
  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;
  void SetPreviewParams(TDrawingMode mode);
};

// The advanced drawing parameters, element "AdvancedParams" in "Drawing".
class TCreateDrawingsParamsDrawingAdvanced {
public:
  TCreateDrawingsParamsDrawingAdvanced();

  TFirstViewMirror FirstViewMirror = fvmNone;
  TSecondViewDraw SecondViewDraw = svdNone;
  bool AllowRotateContour = false;
  TContourBlankType ContourBlankType = cbtNotDraw;
  bool DrawTexturDirection = false;
  bool DrawTexturDirectionNew = false;
  bool PanelBentAddTopView = false;
  bool PanelBentNextList = false;
  bool DrawSizesForArcCircle = true; // not stored
  bool DrawSideText = false;
  bool HoleAxisDraw = false;
  double HoleAxisLength = 0;
  THoleSpecznaksDraw HoleSpecznaksDraw = hsdNone;
  bool HoleDeleteDuplicates = false;
  bool SizesHolesInfoDraw = false;
  int32_t SizesHolesInfoCountSym = 0;
  bool SizesHelpSizeDraw = false;
  bool SizesHelpSizeStar = false;
  bool HolesFRGDraw = false;
  bool HolesFRGTableDraw = false;
  bool HolesFRGTableNextList = false;
  bool TableHolesCoordDraw = false;
  bool TableHolesCoordGroup = false;
  bool TableHolesCoordSortByType = false;
  bool TableHolesCoordNextList = false;
  bool TableHolesCoordDrawHoleNumbers = false;
  bool CutsDrawSpecznak = false;
  bool CutsViewDraw = false;
  bool CutsUseFragmets = false;
  bool CutsNextList = false;
  uint8_t ContourLineType = 0;
  uint8_t ButtsLineType = 0;
  TButtDrawType ButtsDrawType = bdNone;
  bool ButtsSPCPositionForDrawing = false; // not stored; true after every load
  bool ButtsNextList = false;
  TOutInfoFormatButts OutInfoFormatButts;
  bool PlasticsTableDraw = false;
  bool PlasticsTableNextList = false;
  TOutInfoFormatPlastics OutInfoFormatPlastics;
  bool TableOperCreate = false;
  bool TableOperNextList = false;
  double TableOperTextSize = 0;
  TCreateDrawingsParamsObjFilter FastFilter;
  TCreateDrawingsParamsObjFilter ButtFilter;

  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;
  void SetPreviewParams(TDrawingMode mode);
};

// The drawing parameters, element "Drawing" of a set, with the advanced
// group ("AdvancedParams") and the scale table ("Scopes") inside.
class TCreateDrawingsParamsDrawing {
public:
  TCreateDrawingsParamsDrawing();
  ~TCreateDrawingsParamsDrawing();
  TCreateDrawingsParamsDrawing(const TCreateDrawingsParamsDrawing&) = delete;
  TCreateDrawingsParamsDrawing& operator=(const TCreateDrawingsParamsDrawing&) = delete;

  TGabaritSize GabaritSize = gsNone;
  TBaseType CurrentBase = btBackBottomLeft;
  TSymmetrBaseType SymmetrBaseType = sbtNone;
  double SymmetrBaseValue = 0;
  std::string FormatNameDrawing, FormatNameAssembly, FormatNameSpecif, FormatNameStamp, FormatNameLibrary;
  bool DrawFastSizes = false;
  bool DrawFastImmediate = false;
  THoleGroupStyle HoleGroupStyle = hgsNone;
  bool AutoArrageSizes = false;
  bool DrawFastOtKromki = false;
  TFastSizeType FastSizeType = fstGeneralSizeLine;
  bool AutoMstbDraw = false;
  double MstbDrawing = 0;

  // The layout designer's model, kept verbatim (a root "PanelAlignModels").
  TXmlNode PanelAlignModels() { return FPanelAlignModels.Root(); }
  TCreateDrawingsParamsDrawingAdvanced& AdvParams() { return *FAdvParams; }
  const TCreateDrawingsParamsDrawingAdvanced& AdvParams() const { return *FAdvParams; }
  TMstbList& MstbList() { return FMstbList; }
  const TMstbList& MstbList() const { return FMstbList; }

  // The scale of a part drawing by its largest size.
  double GetMstbDrawing(double maxGabarit) const {
    return FMstbList.GetMstbDrawing(maxGabarit, AutoMstbDraw, MstbDrawing);
  }

  void LoadFrom(TXmlNode node);
  // Into node as it is: children not written stay.
  void SaveTo(TXmlNode node) const;
  void SetPreviewParams(TDrawingMode mode);

private:
  TMstbList FMstbList;
  std::unique_ptr<TCreateDrawingsParamsDrawingAdvanced> FAdvParams;
  mutable TNativeXml FPanelAlignModels;
};

// The assembly-drawing parameters, element "Assembly" of a set.
class TCrDrawingParAssembly {
public:
  TCrDrawingParAssembly();
  ~TCrDrawingParAssembly();
  TCrDrawingParAssembly(const TCrDrawingParAssembly&) = delete;
  TCrDrawingParAssembly& operator=(const TCrDrawingParAssembly&) = delete;

  bool AssemblyCreate = false;
  bool AssemblyForAllObjects = false;
  int32_t AsseblyType = 0;
  TAsmViews AsmViews;
  TOvModelViewParams& ModelViewParams() { return *FModelViewParams; }
  const TOvModelViewParams& ModelViewParams() const { return *FModelViewParams; }

  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;

private:
  std::unique_ptr<TOvModelViewParams> FModelViewParams;
};

// The specification parameters, element "Specification" of a set.
class TCrDrawingParSpecif {
public:
  TCrDrawingParSpecif();

  bool ManyFile = false;
  bool ForAssembly = false;
  bool ForFastener = false;
  bool ForAsmFast = false;
  TSpecifSortType SortType = sstNone;
  TSpecifSortType SortAssemblyType = sstNone;
  bool AddGOSTMater = false;
  bool TablesInBlocks = false;
  bool ModelBlocksValue = false;
  bool HierarchyBlock = false;
  std::string SeparatorBlocks;
  bool isTableWithoutSplitMaterial = false;
  bool OutPutXLSinOneSheet = false;
  TCrDrawingParSpecifPlasticRotate PlasticAutoRotate = prAuto;
  TSpecifFileFormats FileFormats;
  TOutInfoFormatPanel OutInfoFormatPanel;
  TOutInfoFormatAssembly OutInfoFormatAssembly;
  TOutInfoFormatSpecifButts OutInfoFormatSpecifButts;
  TOutInfoFormatGOST OutInfoFormatGOST; // not stored
  TCreateDrawingsParamsObjFilter ButtFilter;

  // Specifications per model block, unless the drawings are made for the
  // selected objects only.
  bool ModelBlocks() const;

  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;
  void SetPreviewParams(TDrawingMode mode);
};

} // namespace orv
