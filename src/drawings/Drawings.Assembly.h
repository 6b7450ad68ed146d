// The assembly drawing: the whole model (or the selected objects) from up
// to seven sides at the fixed scale of the assembly settings, arranged
// after the first-angle rules, one balloon per position number in the view
// where it reads best, and the furniture title block below the views.
//
// One pass, no fit to a sheet; the title block is never written into a
// sheet frame. Offs, the gap between the views and below them, is twice the
// text gap of the current text height (GetDoubleTextGap) divided by the
// scale.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "drawgen/Drawings.Objects3D.Drawers.h"
#include "drawgen/OrvProgress.h"
#include "drawings/Drawings.CustomDrawing.h"

namespace orv {

class TModel3D;

class TDrawingAssembly : public TCustomDrawing {
public:
  // EInvalidCast when the drawing object's object is not a model.
  explicit TDrawingAssembly(TDrawingObj* drawingObj);
  ~TDrawingAssembly() override;

  // The title block, the views at the assembly scale (a scale below 0.001
  // is taken as 0.1), the balloons; after a cancel nothing more. Then the
  // title block below the views, right-aligned with them, and the whole
  // document moved to start at the origin.
  void MakeDrawing() override;
  // False for the title blocks written into the sheet frame.
  bool NeedShtamp() override;

  bool Cancel() const { return FCancel; }
  TModel3D* Model() const { return FModel; }
  // The drawer of a view kind (avFront to avStandart).
  TObjViewDrawer& ViewDrawer(TAssemblyViewType kind) const { return *FDrawers.at(kind); }

  // Called with the caption and the state of the progress window once it
  // is made (the window side shows it; a test may press Cancel through it).
  std::function<void(const std::string& caption, TProgressState& state)> OnProgressWindow;

  // The drawing scale of an assembly: DrawMstb, or 0.1 below 0.001.
  static double AssemblyScale(double drawMstb);

private:
  // Draws, balloons and arranges the listed views; false after a cancel.
  bool DrawViews();

  TModel3D* FModel;
  std::array<std::unique_ptr<TObjViewDrawer>, 7> FDrawers;
  bool FCancel = false;
};

} // namespace orv
