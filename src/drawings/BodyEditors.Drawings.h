// The drawing side of the panel contour editor: the edge-band marks of the
// part drawings and the whole production drawing of the panel, both as
// kernel element lists in the editor's working frame.
//
// The conversions turn a drawing layer into element lists: lines, circles
// and arcs as themselves, signs, dimensions, splines and blocks as one
// nested list each, texts (and the caps of a capped line) drawn as strokes
// first.
#pragma once

#include "contour/BodyEditors.h"

namespace orv {

class TLin;
class TOblBufer;
class TOblOkn;
class T2DElemList;
class TDrawingPanel;
class TFurnPanelButtsDrawer;

class TPanelEditorDrawings : public IPanelEditorDrawings {
public:
  // The marks of every band, drawn at the band drawer's scale with text
  // height 5; the engine's scale, redraw switch and text height are as
  // before afterwards, however this ends.
  void DrawButtMarks(TFurnPanel& panel, double angleAdd, bool mirror, T2DElemList& dest) override;
  // The panel drawing in the contour-editor mode at 300 / the larger side
  // of the contour, with the holes of the fasteners; the settings mode is
  // the default one again afterwards, however this ends.
  void DrawFullInfo(TFurnPanel& panel, const TList3D& fasteners, double angleAdd, bool mirror,
                    T2DElemList& dest) override;

protected:
  // The two steps that draw, called with the engine and the settings set up
  // for them: the marks into the scratch layer, and the panel drawing.
  virtual void DrawMarks(TFurnPanelButtsDrawer& drawer, TOblBufer& layer);
  virtual void DrawPanel(TDrawingPanel& drawing);
};

// Appends the layer's elements (see the top of this file); texts and caps
// are drawn at the engine's scale times scale.
void BufferToElemList(const TOblBufer& layer, T2DElemList& dest, double scale);
// The line; with a cap also its drawn strokes (so the line twice).
void LinToElemList(const TLin& lin, T2DElemList& dest, double scale);
// Every layer from index 1 of every view from index 1, at the view's scale
// and scaled by view scale / drawingScale.
void DocumentToElemList(const TOblOkn& doc, T2DElemList& dest, double drawingScale);

// Makes the editor's drawings the ones in use.
void RegisterBodyEditorsDrawings();

} // namespace orv
