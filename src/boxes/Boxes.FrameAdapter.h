// Boxes.FrameAdapter: the plain rules of the drawer parameter pages. The
// pages (boxes/forms/FrameBoxParams.h and the frame of each kind) read their
// controls into a few values, ask these rules what to enable, show and
// picture, and apply the answer; the rules need no window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Classes.Kernel.h"

namespace orv {

class TCutParams;

// ---- Construction buttons and bottom-type radio buttons of standard drawers ----

// The tag of the construction's button: bctFPFrontVert 1, bctFPVertFront 3,
// bctFPAllFront 5, bctFPFrontAll 7, bctFrontVert 2, bctVertFront 4,
// bctAllFacade 6.
int32_t BoxConstructionTag(TBoxConstructionType construction);
// The construction of the first button down, testing the tags 6, 4, 2, 7,
// 5, 3 in this order; none of them down gives bctFPFrontVert.
template <class TDown> TBoxConstructionType ReadBoxConstruction(TDown down) {
  for (int32_t tag : {6, 4, 2, 7, 5, 3})
    if (down(tag)) {
      for (int32_t c = bctFPFrontVert; c <= bctAllFacade; ++c)
        if (BoxConstructionTag(static_cast<TBoxConstructionType>(c)) == tag)
          return static_cast<TBoxConstructionType>(c);
    }
  return bctFPFrontVert;
}
// Constructions 0 to 3 have a front panel behind the facade.
constexpr bool BoxConstructionHasFrontPanel(TBoxConstructionType c) {
  return c >= bctFPFrontVert && c <= bctFPFrontAll;
}
// The first checked bottom type in the order 0 to 4; none checked gives 0.
template <class TChecked> TBoxBottomType ReadBoxBottomType(TChecked checked) {
  for (int32_t b = bbtCutsAllPanels; b <= bbtInsertPanel; ++b)
    if (checked(b)) return static_cast<TBoxBottomType>(b);
  return bbtCutsAllPanels;
}

// ---- Fastener grids of standard drawers ----

// The template kinds a facade fastener may have: pftScrew or pftPin with a
// front panel (constructions 0 to 3), pftMiniFix, pftPin or pftLCorner
// without one.
bool BoxFacadeFastFits(TBoxConstructionType construction, int32_t fastKind);
// The kinds the chooser of a fastener grid offers (tag 1 sides, 2 facade,
// 3 bottom, 4 additional); none when no chooser opens (the bottom grid of
// a bottom in a groove all round, an unknown tag).
std::optional<TBoxFastFilter> BoxStandartFastFilter(int32_t tag, TBoxConstructionType construction,
                                                    TBoxBottomType bottom);

// ---- Texts ----

// A "Свыше"/"До" label of a count group after its interval edit changed to
// text: a caption whose lower-cased form holds the translated "свыше"
// becomes the translated "Свыше", a blank and text; any other the
// translated "До", a blank and text.
std::string BoxIntervalLabel(const std::string& caption, const std::string& text);
// The groove picture of the facade: "FacadeCutType1" while the saw is
// chosen, else "FacadeCutType2".
const char* BoxFacadeCutTypePicture(bool sawChecked);
// A groove that lacks a name, a width or a depth (|value| below 0.001), or
// no groove at all.
bool BoxCutMissing(const TCutParams* cut);
// The translated "Не задан \"%s\"" with the caption.
std::string BoxCutMissingMessage(const std::string& caption);

// ---- Update rules of the standard page ----

// What the standard page reads from its controls at the start of an update.
struct TBoxStandartPageInput {
  TBoxGuideRailsType Rails = bgrtBottom;
  TBoxBottomType Bottom = bbtCutsAllPanels;
  TBoxConstructionType Construction = bctFPFrontVert;
  // "Паз на фасаде" is ticked (whether shown or not).
  bool CutInFacadeChecked = false;
  // "Нижняя кромка задней стенки на уровне нижней пласти дна" is ticked.
  bool BackPanelYEqualsChecked = false;
};

// A row of the property grid: the property's name and its caption.
using TBoxPropRow = std::pair<std::string, std::string>;

// What the page then shows. A picture name left empty keeps the picture
// the control has; captions and labels are given untranslated.
struct TBoxStandartPageRules {
  // Guide-rail frame: its pages "TabSheetHolesBox" and
  // "TabSheetHolesSidePlast".
  bool HolesBoxShown = true;
  bool HolesSidePlastShown = false;
  // "Паз на фасаде" is shown; G: a groove in the facade; N: the bottom sits
  // in a groove.
  bool CutInFacadeVisible = false;
  bool CutInFacade = false;
  bool BottomInCut = false;
  // "Накладное ДВП" and "Накладное ДСП" are shown; the bottom type that is
  // then checked.
  bool AddOnBottomsVisible = true;
  TBoxBottomType Bottom = bbtCutsAllPanels;
  // The groove groups.
  std::string CutBoxCaption;
  bool CutBoxEnabled = false;
  bool FacadeCutEnabled = false;
  bool RailsCutEnabled = false;
  bool LabelCutFacadeVisible = false;
  // The fastener page "Отверстия в задней стенке".
  bool FastSidesShown = false;
  std::string ImageDno;
  // The cut-outs and lower edges.
  bool PanelCutBackFalsityVisible = false;
  bool FalsityCheckVisible = false;
  bool CutBackVisible = false;
  bool CutFalsityVisible = false;
  std::string HolesBackPicture;
  std::string CutBackPicture;
  std::string CutFalsityPicture;
  // The additional fasteners of the vertical facade direction.
  bool FacadeVertAdditionalEnabled = false;
  // The bottom group's interval, step and count controls, and its first
  // label.
  bool BottomIntervalsShown = true;
  std::string BottomFirstLabel;
  // The property grid, in order.
  std::vector<TBoxPropRow> PropRows;
};

TBoxStandartPageRules BoxStandartPageRules(const TBoxStandartPageInput& in);

// The numeric properties of a standard drawer the property grid edits, by
// their names: "OffsetSide", "OffsetFastSideBottom", "RailsInCutDepth",
// "OffsetFastHole2", "CutDepthEps", "BottomInsertDepth", "MaxSideThickness".
// The table refers to params, which must outlive it.
TFloatProperties BoxStandartFloatProperties(TBoxParamsStandart& params);

} // namespace orv
