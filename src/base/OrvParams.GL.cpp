/*
 * Loads and saves the options of the 3D views through one list of keys, so both directions share
 * the same names and defaults. Loading runs the list with a section reader, saving with a section
 * writer, and each call in it ties an XML key to a field. The class starts its fields at zero,
 * false or empty, so the defaults listed here reach an object only through a load.
 */
#include "base/OrvParams.GL.h"

#include "base/OrvParams.Values.h"

namespace orv {

// W is the section reader or the section writer. The key texts are the stored format and often
// differ from the field names: after a rename the old key is no longer found, and the field falls
// back to its default, for example 4 for DrawMode.
template <class W> void TOvParamsGL::Walk(W& w) {
  w.Int("DrawMode", DrawMode, 4);
  w.Int("Projection", Projection, 0);
  w.DecColor("BackColor", BackGrColor, 0xFFFFFF);
  w.DecColor("BackColorTop", BackGrColorTop, 0xFFFFFF);
  w.DecColor("GripColor", GripColor, 0xFF0000);
  w.DecColor("HighlightedColor", HighlightedColor, 0x808000);
  w.DecColor("SelectedTextureColor", SelectTexturColor, 0xFF5555);
  w.DecColor("SelectedLineColor", SelectLineColor, 0xFF0000);
  w.DecColor("HideLineColor", HideLineColor, 0x808080);
  w.DecColor("Elem2DColor", Elem2DColor, 0x808000);
  w.String("BackgroundImage", BackGrImage, "");
  w.Int("BackgroundMode", BackGrType, 0);
  w.Bool("Animation", AnimateEnabled, true);
  w.Int("AnimationTime", AnimateTime, 250);
  w.String("TextureDefault", DefaultTexture, "");
  w.Bool("SmoothLines", SmoothLines, false);
  w.Int("SmoothFaces", SmoothModel, 0);
  // SmoothArc is a float, so it goes through Single with a float default; 0.05f widened to double
  // would not equal 0.05.
  w.Single("ArcQuality", SmoothArc, 0.05f);
  w.Int("CommandMode", ActionMode, 0);
  w.Bool("SavePreviewInFile", MakePreview, true);
  w.Int("DepthUndo", UndoCount, 100);
  w.Bool("SaveUndoInFile", UndoSaveToFile, true);
  w.Bool("AutoPoints", CapturePoints, true);
  w.Bool("SelectAux", SelectAuxLines, true);
  w.Bool("RenderObjBoundary", RenderObjBoundary, false);
  w.Bool("MiddleButtonChangeView", MiddleButtonChangeView, true);
  w.Bool("MiddleButtonInvMode", MiddleButtonInvMode, true);
  w.Bool("SelectionUsingShift", SelectionUsingShift, true);
  w.DecColor("NullMaterialColor", NullMaterialColor, 0x0000FF);
  w.Bool("DrawNullMtAsDefault", DrawNullMaterialAsDefault, true);
  w.Bool("HighlightActiveMaterial", HighlightActiveMaterial, true);
  w.Bool("ShowMaterialPreview", ShowMaterialPreview, false);
  w.Bool("EdgesHighlight", EdgesHighlight, true);
  // clNoneColor is 0x1FFFFFFF, above 0xFFFFFF, so no 24-bit colour can be equal to it.
  w.HexColor("ActiveColor", ActiveColor, clNoneColor);
  w.Bool("Gestures", Gestures, false);
  w.Bool("AutomaticEditorProjection", AutomaticEditorProjection, true);
  w.Bool("NumberingObjects", NumberingObjects, true);
  w.Bool("ManualPanelNaming", ManualPanelNaming, false);
  w.HexColor("CapturePlaneColor", CapturePlaneColor, 0xFF5555);
  w.HexColor("CapturePlaneColor2", CapturePlaneColor2, 0x808000);
  w.Float("CapturePlaneTransparency", CapturePlaneTransparency, 0.25);
  w.Int("ShowHoleAxes", ShowHoleAxes, 0);
  w.Float("HoleAxesOffset", HoleAxesOffset, 2.0);
  w.Bool("SelectFasteners", SelectFasteners, true);
  w.Bool("SelectObjectsInsideBlocks", SelectObjectsInsideBlocks, false);
  w.Bool("AutoEdit", AutoEdit, false);
  w.Bool("SoftwareRendering", SoftwareRendering, false);
}

void TOvParamsGL::LoadFromXml(TXmlNode node) {
  TOvSectionReader r(node);
  Walk(r);
}

void TOvParamsGL::SaveToXml(TXmlNode node) const {
  if (!node) return;
  node.NodesClear();
  TOvSectionWriter w(node);
  // Walk is not const because it also serves loading, hence the cast.
  const_cast<TOvParamsGL*>(this)->Walk(w);
}

} // namespace orv
