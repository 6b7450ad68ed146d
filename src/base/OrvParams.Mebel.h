// The furniture and model-view sections of the settings: "Furniture"
// (limits box, new fastener box, offsets, panel naming, parametrization),
// the three sets of model-view options ("ClipboardPasteParams",
// "SaveToLinesParams", "PrintModelParams") and "ModelTree".
#pragma once

#include <memory>
#include <string>

#include "formats/NativeXml.Objects.h"

namespace orv {

class TOvParamsMebelGabarits {
public:
  double Depth = 0, Height = 0, Width = 0;
  double GridSize = 0;
  double FastDepth = 0, FastHeight = 0, FastWidth = 0;
  uint32_t Color = 0;
  bool Visible = false;
};

// A rectangle of the plane: left, bottom, right, top.
struct TOvRect2D {
  double Left = 0, Bottom = 0, Right = 0, Top = 0;
  bool operator==(const TOvRect2D&) const = default;
};

class TOvParamsMebelOffset {
public:
  double Left = 0, Right = 0, Top = 0, Bottom = 0;
  bool Enabled = false; // not stored
  // The offsets when Enabled, else the null rectangle.
  TOvRect2D Rect() const { return Enabled ? TOvRect2D{Left, Bottom, Right, Top} : TOvRect2D{}; }
};

class TOvParamsMebel {
public:
  TOvParamsMebel();
  ~TOvParamsMebel();
  TOvParamsMebelGabarits& Gabarits() { return *FGabarits; }
  TOvParamsMebelOffset& Offsets() { return *FOffsets; }
  bool AutoNamePanels = false;
  bool EnableParametrization = false;

  void LoadFromXml(TXmlNode node);
  void SaveToXml(TXmlNode node) const;

private:
  std::unique_ptr<TOvParamsMebelGabarits> FGabarits;
  std::unique_ptr<TOvParamsMebelOffset> FOffsets;
};

enum TOvModelViewParamsFastDrawStyle { fdsBodyAndHoles, fdsOnlyBody };

class TOvModelViewParams {
public:
  int32_t ViewStyle = 0; // 1 wireframe, 2 without hidden lines, 3 hidden lines thin
  uint32_t HideLinesColor = 0;
  int32_t HideLinesStyle = 0; // 0 solid, 1 dotted
  bool ShowGabaritSizes = false;
  bool MakeObjectsBlocks = true;
  bool OptimizeLines = true;
  bool ShowProgress = true;
  double DrawMstb = 0;
  TOvModelViewParamsFastDrawStyle FastDrawStyle = fdsBodyAndHoles;
  double FastenerScale = 0;
  bool PositionsEnabled = false;
  int32_t PositionsType = 0;
  bool PositionsForFast = false;
  bool PositionsForDetails = false;
  bool PositionsForAsm = false;
  bool PositionsDeleteDuplicates = false;
  // Which controls the options frame shows; not stored.
  std::string InterCaption;
  bool InterWithGagSizes = false;
  bool InterWithObjInBlocks = false;
  bool InterWithMstbView = false;
  bool InterWithMstbFast = false;
  bool InterPositions = false;

  void LoadFromXml(TXmlNode node);
  void SaveToXml(TXmlNode node) const;
  // Only the stored fields are copied.
  void Assign(const TOvModelViewParams& source);
  void ClearInterfaceParams();
  bool DrawPositions() const {
    return PositionsEnabled && (PositionsForFast || PositionsForDetails || PositionsForAsm);
  }
};

// Which kinds of objects the model tree shows; stored by the property
// serializer.
class TOvModelTreeOptions : public TXmlClass<TOvModelTreeOptions> {
public:
  TOvModelTreeOptions() { TOvModelTreeOptions::SetDefaults(); }
  void SetDefaults() override;

  bool ShowAuxLines() const { return FShowAuxLines; }
  void SetShowAuxLines(bool v) { FShowAuxLines = v; }
  bool ShowPlanarObjects() const { return FShowPlanarObjects; }
  void SetShowPlanarObjects(bool v) { FShowPlanarObjects = v; }
  bool ShowBlocks() const { return FShowBlocks; }
  void SetShowBlocks(bool v) { FShowBlocks = v; }
  bool ShowAsms() const { return FShowAsms; }
  void SetShowAsms(bool v) { FShowAsms = v; }
  bool ShowFasteners() const { return FShowFasteners; }
  void SetShowFasteners(bool v) { FShowFasteners = v; }
  bool ShowBodies() const { return FShowBodies; }
  void SetShowBodies(bool v) { FShowBodies = v; }

protected:
  void DeclareProperties(TXmlProperties& list) const override;

private:
  bool FShowAuxLines = true, FShowBlocks = true, FShowFasteners = true, FShowBodies = true, FShowAsms = true,
       FShowPlanarObjects = true;
};

} // namespace orv
