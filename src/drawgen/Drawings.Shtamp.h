// The title block of a generated drawing sheet, in one of three kinds:
//   the GOST sheet frame with its main inscription (DrawShtampA4), filled
//     from the drawing settings and drawn into view 0 of the document;
//   the furniture title block (DrawShtampMebel, DrawShtampMebelAssembly):
//     the fragment "MebStamp.frw" of the program folder whose first element
//     is a block headed "mebstamp" (any case) with seven text cells, in
//     order: designation, name, facing note, material, count, count in the
//     order, developer;
//   a user fragment (DrawShtampUser) whose texts "%N-W" are fields: code N
//     (1 to 17, see FieldText) written at most W mm long (0: no limit);
//     a text with another code, a negative limit or no "-" stays as it is.
// The three template kinds draw into the drawer's buffer and answer false
// when an input is missing (article, drawing object, file, heading, an
// empty fragment). They fill the template at scale 1 and put the drawing
// scale back, and they leave the engine's selection buffer empty on every
// path, so that no fragment is left behind for the next reader.
//
// Sizes are paper millimetres. The working field of the sheet (OffsetX,
// OffsetY, Width, Height) comes from InitGabarits.
#pragma once

#include <cstdint>
#include <string>

#include "drawings/core/Drawings.Classes.Drawers.h"
#include "drawings/core/Drawings.Params.Groups.h"
#include "furniture/FurnPanelTypes.h"

namespace orv {

class TDrawingObj;
class TFurnArticle;
class TOblOkn;
class TText;

class TShtampDrawer : public TCustomItemDrawer {
public:
  // The limits of the furniture block's cells, mm.
  static constexpr double WideCellLimit = 96;
  static constexpr double CountCellLimit = 18;
  static constexpr double DeveloperCellLimit = 53;
  // The file of the furniture title block in the program folder.
  static constexpr const char* MebStampFile = "MebStamp.frw";

  int32_t ListIndex = 1;
  int32_t ListCount = 1;
  TDrawingObj* DrawingObj = nullptr; // none for an assembly sheet
  TFurnArticle* FurnInfo = nullptr;
  std::string ShtampFile;
  double OffsetX = 0, OffsetY = 0;
  double Width = 0, Height = 0;
  int32_t CountInZakaz = 1;
  // The two size pairs of the object: BottomLeft the first (blank length
  // and width), TopRight the second (part length and width).
  TBoundRect2P ObjGabs;
  TFurnTextureOrientation TextureOrient = ftoNone;

  // The working field for the title-block kind of the active settings (the
  // argument is not consulted): 210 x 297 for none, the furniture block and
  // a user block that is not written into the frame (offsets unchanged);
  // the GOST frame 185 x 218 at (20, 60) on the first sheet and 185 x 258
  // at (20, 20) on the following ones; a user block written into the frame
  // the rectangle between its two corners.
  void InitGabarits(TShtampType shtampType);

  // The GOST frame of form number nomFG into view 0 of the document (the
  // current view is put back on every path): the cells of the first-sheet
  // or following-sheet form from the program folder, filled, then the
  // frame of that sheet, whose size comes back. False when the cells do
  // not load. A cell number beyond the loaded cells is skipped.
  bool DrawShtampA4(TOblOkn* oblOkn, uint8_t nomFG, double& width, double& height);
  bool DrawShtampMebel();
  // Adds to the drawer's buffer, scaled by 1 / the drawing scale.
  bool DrawShtampMebelAssembly();
  bool DrawShtampUser(bool isAssembly);

  // The text of field code 1..17 ("" for another code).
  std::string FieldText(int32_t code, bool isAssembly) const;
  // The template file: a name without a folder is taken from the program
  // folder; the path is made canonical and must name a regular file. Empty
  // when there is no such file.
  std::string ResolveTemplate(const std::string& fileName) const;

  // The part's designation by the stamp template, with or without the
  // name; the assembly's designation.
  std::string Designation(bool withName) const;
  static std::string AssemblyDesignation();

  // The text of a furniture-block cell: centred on the middle of the
  // cell's base line, compressed to the limit when longer.
  static void WriteCellText(TText& cell, const std::string& text, double limit);
  // The text of a user field: compressed to the limit (0: none) when
  // longer; a centred field (alignment 1) keeps its centre, any other its
  // start; the end lies the text's length after the start.
  static void WriteFieldText(TText& field, const std::string& text, double limit);

private:
  bool FillMebStamp(bool assembly);
};

} // namespace orv
