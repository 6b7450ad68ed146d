/*
 * Works out what the drawer parameter pages show and enable from the chosen construction, bottom
 * type and guide rails. BoxStandartPageRules does the main work: it settles the groove flags and
 * the permitted bottom type first, then derives captions, pictures and property rows from them.
 * The smaller functions answer single questions about button tags, fastener kinds, labels and
 * grooves. Nothing is stored between calls. The property names put into the rows must match those
 * bound to fields in BoxStandartFloatProperties.
 */
#include "boxes/Boxes.FrameAdapter.h"

#include <cmath>

#include "base/CutParameters.h"
#include "base/Localization.h"
#include "furniture/FastenerTypes.h"
#include "platform/StrUtils.h"

namespace orv {

// ReadBoxConstruction inverts this mapping by searching for the construction with a given tag, so
// the tags must stay distinct. Constructions with a front panel have odd tags, the others even
// ones.
int32_t BoxConstructionTag(TBoxConstructionType construction) {
  switch (construction) {
  case bctFPFrontVert: return 1;
  case bctFPVertFront: return 3;
  case bctFPAllFront: return 5;
  case bctFPFrontAll: return 7;
  case bctFrontVert: return 2;
  case bctVertFront: return 4;
  case bctAllFacade: return 6;
  }
  // Reached only for a value outside the enumeration, which is treated like bctFPFrontVert.
  return 1;
}

// Accepts the same kinds that BoxStandartFastFilter offers for tag 2; change both together, or the
// chooser will offer fasteners that this test rejects.
bool BoxFacadeFastFits(TBoxConstructionType construction, int32_t fastKind) {
  if (BoxConstructionHasFrontPanel(construction)) return fastKind == pftScrew || fastKind == pftPin;
  return fastKind == pftMiniFix || fastKind == pftPin || fastKind == pftLCorner;
}

std::optional<TBoxFastFilter> BoxStandartFastFilter(int32_t tag, TBoxConstructionType construction,
                                                    TBoxBottomType bottom) {
  // Merges the bit of each kind into one mask, so the order of the kinds in a list does not
  // matter.
  auto of = [](std::initializer_list<int32_t> kinds) {
    TBoxFastFilter f = 0;
    for (int32_t k : kinds)
      f = static_cast<TBoxFastFilter>(f | BoxFastFilterOf(k));
    return f;
  };
  switch (tag) {
  case 1: return of({pftScrew, pftMiniFix, pftPin, pftLCorner});
  case 2:
    if (BoxConstructionHasFrontPanel(construction)) return of({pftScrew, pftPin});
    return of({pftMiniFix, pftPin, pftLCorner});
  case 3:
    // The bottom type matters for this grid alone. An empty optional differs from a mask without
    // bits: it tells the page to open no chooser.
    switch (bottom) {
    case bbtCutsSides:
    case bbtAddOnPanelDVP: return of({pftScrew});
    case bbtAddOnPanelDSP:
    case bbtInsertPanel: return of({pftScrew, pftMiniFix, pftPin, pftLCorner});
    case bbtCutsAllPanels: return std::nullopt;
    }
    return std::nullopt;
  case 4: return of({pftPin});
  default: return std::nullopt;
  }
}

std::string BoxIntervalLabel(const std::string& caption, const std::string& text) {
  const std::string above = TranslateStr("свыше");
  // Both sides are lower-cased, so the capital letter of a label written earlier does not hide the
  // match. Untranslated, the caption "Свыше 500" with the text "600" gives "Свыше 600", which is
  // recognised again at the next edit.
  if (UnicodeLowerCase(caption).find(UnicodeLowerCase(above)) != std::string::npos)
    return TranslateStr("Свыше") + " " + text;
  return TranslateStr("До") + " " + text;
}

const char* BoxFacadeCutTypePicture(bool sawChecked) {
  return sawChecked ? "FacadeCutType1" : "FacadeCutType2";
}

bool BoxCutMissing(const TCutParams* cut) {
  // The null test must stay first, as the others read through the pointer. Sizes are compared by
  // magnitude: 0.0005 counts as missing, -3 does not.
  return !cut || cut->FName.empty() || std::fabs(cut->FWidth) < 0.001 || std::fabs(cut->FDepth) < 0.001;
}

std::string BoxCutMissingMessage(const std::string& caption) {
  return TranslateFmt("Не задан \"%s\"", {caption});
}

TBoxStandartPageRules BoxStandartPageRules(const TBoxStandartPageInput& in) {
  TBoxStandartPageRules r;
  const TBoxGuideRailsType R = in.Rails;
  const TBoxConstructionType C = in.Construction;
  const bool underBottom = R == bgrtUnderBottom;
  // 1. The guide-rail frame.
  r.HolesBoxShown = !underBottom;
  r.HolesSidePlastShown = !r.HolesBoxShown;
  // 2. Groove in the facade, bottom in a groove.
  r.CutInFacadeVisible = C >= bctFrontVert && C <= bctAllFacade && in.Bottom < bbtAddOnPanelDSP;
  // A tick on a hidden check box does not count, so switching to a construction with a front panel
  // drops the groove without clearing the tick.
  r.CutInFacade = r.CutInFacadeVisible && in.CutInFacadeChecked;
  // This test and the one for the facade groove compare enumerators by order, so reordering the
  // bottom types or constructions changes the rules.
  r.BottomInCut = in.Bottom < bbtAddOnPanelDVP;
  const bool G = r.CutInFacade;
  const bool N = r.BottomInCut;
  // 3. Add-on bottoms do not go with rails under the bottom.
  r.AddOnBottomsVisible = !underBottom;
  r.Bottom = in.Bottom;
  // Both add-on types are hidden with these rails, so a checked one is replaced by
  // bbtCutsAllPanels, which remains on offer.
  if (underBottom && (in.Bottom == bbtAddOnPanelDVP || in.Bottom == bbtAddOnPanelDSP)) r.Bottom = bbtCutsAllPanels;
  // Pictures, lower edges and property rows below go by this corrected type.
  const TBoxBottomType B2 = r.Bottom;
  // 4. The groove groups.
  if (N && !G)
    r.CutBoxCaption = "Паз на панелях короба";
  else if (G && !N)
    r.CutBoxCaption = "Паз на фасаде";
  else
    r.CutBoxCaption = "Паз на фасаде и панелях короба";
  // The joint caption above also serves the case with neither groove; the group is then disabled.
  r.CutBoxEnabled = G || N;
  r.FacadeCutEnabled = in.CutInFacadeChecked;
  r.RailsCutEnabled = R == bgrtSide;
  r.LabelCutFacadeVisible = G;
  // 5. The back-panel holes.
  r.FastSidesShown = underBottom;
  // 6. The bottom picture.
  const char* rail = R == bgrtBottom ? "RailBottom" : R == bgrtSide ? "RailSide" : "RailUnderBottom";
  // The suffix picks the variant with a facade groove: rails at the bottom, a bottom in all panels
  // and G set give "StandBotCutsPanelsRailBottom_Cut".
  const std::string cut = G ? "_Cut" : "";
  switch (B2) {
  case bbtCutsAllPanels:
  case bbtCutsSides: r.ImageDno = std::string("StandBotCutsPanels") + rail + cut; break;
  case bbtAddOnPanelDVP:
    if (!underBottom) r.ImageDno = std::string("StandBotAddOnPanelDVP") + rail + cut;
    break;
  case bbtAddOnPanelDSP:
    if (!underBottom) r.ImageDno = std::string("StandBotAddOnPanelDSP") + rail;
    break;
  case bbtInsertPanel: r.ImageDno = std::string("StandBotInsertPanel") + rail; break;
  }
  // 7. Lower edges and cut-outs.
  r.PanelCutBackFalsityVisible = B2 == bbtInsertPanel;
  r.FalsityCheckVisible = BoxConstructionHasFrontPanel(C);
  r.CutBackVisible = !in.BackPanelYEqualsChecked;
  r.CutFalsityVisible = C == bctFPFrontVert || C == bctFPVertFront;
  // 8. Pictures of overlay and inset constructions.
  const char* kind = C == bctFPFrontVert || C == bctFrontVert   ? "Nakl"
                     : C == bctFPVertFront || C == bctVertFront ? "Vkl"
                                                                : nullptr;
  // The constructions left out, bctFPAllFront, bctFPFrontAll and bctAllFacade, have no such
  // pictures; their names stay empty and the page keeps what it shows.
  if (kind) {
    // Add-on bottoms match neither branch and leave HolesBackPicture empty. An insert panel with
    // bctVertFront gives "StandHolesBackCutPanelsAndInsertVkl".
    if (B2 == bbtCutsAllPanels || B2 == bbtInsertPanel)
      r.HolesBackPicture = std::string("StandHolesBackCutPanelsAndInsert") + kind;
    else if (B2 == bbtCutsSides)
      r.HolesBackPicture = std::string("StandHolesBackCutSides") + kind;
    r.CutBackPicture = std::string("StandCutBack") + kind;
    r.CutFalsityPicture = std::string("StandCutFalsity") + kind;
  }
  // 9. Additional fasteners of the vertical facade direction.
  r.FacadeVertAdditionalEnabled = !BoxConstructionHasFrontPanel(C);
  // 12. A grooved-sides or fibreboard bottom is nailed at a minimal step.
  r.BottomIntervalsShown = !(in.Bottom == bbtCutsSides || in.Bottom == bbtAddOnPanelDVP);
  r.BottomFirstLabel = r.BottomIntervalsShown ? "Минимальный отступ" : "Минимальный шаг расстановки";
  // 13. The property grid.
  r.PropRows.emplace_back("OffsetSide", "X1");
  r.PropRows.emplace_back("OffsetFastSideBottom", "Y1");
  if (R == bgrtSide) r.PropRows.emplace_back("RailsInCutDepth", "X2");
  r.PropRows.emplace_back("OffsetFastHole2", "Y2");
  if (G || N) r.PropRows.emplace_back("CutDepthEps", "X3");
  if (B2 == bbtInsertPanel) r.PropRows.emplace_back("BottomInsertDepth", "Y3");
  if (underBottom) r.PropRows.emplace_back("MaxSideThickness", "X max");
  return r;
}

TFloatProperties BoxStandartFloatProperties(TBoxParamsStandart& params) {
  TFloatProperties props;
  // Every property is bound, including those whose row is currently left out, so one table serves
  // whatever rows the rules choose. The entries point into params, and edits made through them
  // reach it directly.
  props.Add("OffsetSide", &params.FOffsetSide);
  props.Add("OffsetFastSideBottom", &params.FOffsetFastSideBottom);
  props.Add("RailsInCutDepth", &params.FRailsInCutDepth);
  props.Add("OffsetFastHole2", &params.FOffsetFastHole2);
  props.Add("CutDepthEps", &params.FCutDepthEps);
  props.Add("BottomInsertDepth", &params.FBottomInsertDepth);
  props.Add("MaxSideThickness", &params.FMaxSideThickness);
  return props;
}

} // namespace orv
