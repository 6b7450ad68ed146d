// The "Set3D" section of the settings: the options of the 3D views and of
// the mouse-driven tools.
#pragma once

#include <cstdint>
#include <string>

#include "formats/NativeXml.h"

namespace orv {

constexpr uint32_t clNoneColor = 0x1FFFFFFF;

class TOvParamsGL {
public:
  int32_t DrawMode = 0;
  int32_t Projection = 0;
  uint32_t BackGrColor = 0;
  uint32_t BackGrColorTop = 0;
  uint32_t GripColor = 0;
  uint32_t SelectLineColor = 0;
  uint32_t SelectTexturColor = 0;
  uint32_t HideLineColor = 0;
  uint32_t Elem2DColor = 0;
  bool EdgesHighlight = false;
  bool Gestures = false;
  bool AutoEdit = false;
  double CapturePlaneTransparency = 0;
  uint32_t CapturePlaneColor = 0;
  uint32_t CapturePlaneColor2 = 0;
  uint32_t HighlightedColor = 0;
  int32_t BackGrType = 0;
  std::string BackGrImage;
  bool AnimateEnabled = false;
  int32_t AnimateTime = 0;
  std::string DefaultTexture;
  int32_t ActionMode = 0;
  bool SelectionUsingShift = false;
  bool AutomaticEditorProjection = false;
  bool SmoothLines = false;
  int32_t SmoothModel = 0;
  float SmoothArc = 0;
  bool SoftwareRendering = false;
  bool MakePreview = false;
  int32_t UndoCount = 0;
  bool UndoSaveToFile = false;
  bool CapturePoints = false;
  bool SelectAuxLines = false;
  bool RenderObjBoundary = false;
  bool MiddleButtonChangeView = false;
  bool MiddleButtonInvMode = false;
  bool SelectFasteners = false;
  bool SelectObjectsInsideBlocks = false;
  uint32_t ActiveColor = 0;
  uint32_t NullMaterialColor = 0;
  bool DrawNullMaterialAsDefault = false;
  bool HighlightActiveMaterial = false;
  bool ShowMaterialPreview = false;
  bool NumberingObjects = false;
  bool ManualPanelNaming = false;
  int32_t ShowHoleAxes = 0;
  double HoleAxesOffset = 0;

  // The 47 keys; a missing key gives its default.
  void LoadFromXml(TXmlNode node);
  // Removes the node's children and writes the 47 keys.
  void SaveToXml(TXmlNode node) const;

  template <class W> void Walk(W& w);
};

} // namespace orv
