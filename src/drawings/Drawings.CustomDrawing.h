// The base of every per-object production drawing (a part, a body, an
// assembly, a specification sheet): its title block, the working field of
// its sheet and the scale that fits it, and the operations table handed in
// from outside.
//
// MakeDrawing draws twice. The title block comes first (sheet 1 of 1), then
// a first pass at GetDrawMstb measures the content; the second pass runs at
// the scale that fits: with a title block written into the sheet frame the
// fitted scale of CalcFitScale rounded to three decimals (never below
// 0.001; a fit that is not a positive finite number keeps the first-pass
// scale and flags the drawing as not fitting), else the scale of the scale
// table for the largest size.
//
// Scales turn drawing units into paper (paper = drawing x scale); sizes on
// paper are divided by the current scale before use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/DrawingSpecif.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawgen/Drawings.Shtamp.h"
#include "drawings/core/Drawings.Classes.Rects.h"

namespace orv {

class TFurnArticle;
class TOutInfoFormatTablesOper;
class TSpecificSheet;

// Receives the bounds (drawing units) of an item about to be put on the
// sheet and returns the shift to apply to it.
using TPlaceItemProc = std::function<void(const TBoundRect2P& gabarits, Pnt& offset)>;

class TCustomDrawing : public TCustomDrawing2DForm {
public:
  explicit TCustomDrawing(TDrawingObj* drawingObj);
  ~TCustomDrawing() override;

  // The two passes (see the top of this file).
  void MakeDrawing() override;
  // The title block of sheet listIndex of listCount, in the kind of the
  // active settings: nothing without one (or when the kind has none); the
  // furniture block from "MebStamp.frw"; the GOST frame into view 0; a
  // user block, falling back to the furniture block when it cannot be
  // drawn, and moved into a view of its own "Штамп" at scale 1 (its
  // bounds starting at the origin) when it is written into the frame.
  virtual void DrawShtamp(int32_t listIndex, int32_t listCount);
  // The object's two size pairs for the title block; base: all 0.
  virtual void GetGabSizes(TBoundRect2P& sizes);
  // Lay out and draw every view for a title block written into the frame,
  // or for the furniture block or none; base: nothing.
  virtual void DrawAllWithShtampA4OrUser(bool firstPass);
  virtual void DrawAllWithShtampMebelOrNone(bool firstPass);
  // The largest size of what was drawn and the scale that fits it; base:
  // both 0.
  virtual void CalcFitScale(double& maxGabarit, double& scale);
  // The first pass's scale: 1 with the automatic scale, else the fixed one.
  virtual double GetDrawMstb();
  virtual bool NeedShtamp() { return true; }
  virtual void AssignFrom(const TCustomDrawing& source);

  // The working field of the sheet in drawing units at the current scale:
  // the title block's frame inset by 5 mm on each side.
  void GetSheetWorkRect(TBoundRect2P& rect);
  // A copy of the title block scaled by 1 / scale onto the sheet where the
  // callback says; only for the blocks not written into the frame.
  void PlaceShtamp(const TPlaceItemProc& place);
  // The title block's items replaced by copies scaled by 1 / scale, for the
  // same kinds as PlaceShtamp (else false, nothing changed).
  bool ScaleShtampItems();
  // The operations table into a layout item's drawer (cleared first):
  // the sheet behind TableOperSheetInterface drawn at this drawing's scale
  // with the operations columns (capped only when the title block writes
  // the tables into the sheet format) and the TablesInBlocks of the
  // specification settings. False, the drawer empty, without a sheet.
  bool DrawOperationsTable(TCustomItemDrawer& drawer);
  // The same table onto this drawing's current layer where the callback
  // says (it gets the sheet's bounds divided by the scale); nothing
  // without a sheet.
  void PlaceOperationsTable(const TPlaceItemProc& place);

  TShtampDrawer* ShtampDrawer() const { return FShtampDrawer.get(); }
  bool DrawingsNotFitInShtamp() const { return FDrawingsNotFitInShtamp; }
  void SetDrawingsNotFitInShtamp(bool value) { FDrawingsNotFitInShtamp = value; }
  const TIntf<ISpecificSheet>& TableOperSheetInterface() const { return FTableOperSheetInterface; }
  // Stores the sheet; a sheet of ours takes this drawing's object.
  void SetTableOperSheetInterface(const TIntf<ISpecificSheet>& value);
  const TBoundRect2P& DrawingArea() const { return FDrawingArea; }
  void SetDrawingArea(const TBoundRect2P& value) { FDrawingArea = value; }

protected:
  // The article of the product (of the drawing object's 3D window).
  virtual TFurnArticle* FurnArticle();
  // Whether this is an assembly drawing (its title block has the assembly
  // form).
  virtual bool IsAssemblyDrawing();
  // The texture direction the title block shows: the panel's, else none.
  virtual TFurnTextureOrientation ShtampTextureOrientation();

  std::unique_ptr<TShtampDrawer> FShtampDrawer;
  bool FDrawingsNotFitInShtamp = false;
  TIntf<ISpecificSheet> FTableOperSheetInterface;
  TBoundRect2P FDrawingArea;

private:
  // One pass: the current layer emptied, the scale set, the views drawn.
  void DrawPass(double scale, bool writeToFormat, bool firstPass);
  void DrawMebShtamp();
  // The title-block items scaled by 1 / scale into the drawer's buffer.
  void ScaledShtampInto(TCustomItemDrawer& target);
  bool PlacesShtamp() const;
  // The sheet of the operations table drawn with the adapter; nil without
  // one.
  TSpecificSheet* PrepareOperationsSheet(TOutInfoFormatTablesOper& adapter);
};

} // namespace orv
