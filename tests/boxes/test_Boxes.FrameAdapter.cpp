/*
 * Checks the rules behind the standard drawer page without any window. Buttons and check boxes are
 * replaced by small predicates or by a TBoxStandartPageInput, and the answers are plain values:
 * constructions, fastener filters, label texts, picture names, visibility flags and property rows.
 * BoxStandartPageRules maps one input to one set of results and may correct the chosen bottom,
 * which has to be fed back for the next call. The last test ties the property rows to the fields
 * of TBoxParamsStandart.
 */
#include "boxes/Boxes.FrameAdapter.h"

#include <gtest/gtest.h>

#include "base/CutParameters.h"
#include "furniture/FastenerTypes.h"

namespace orv {
namespace {

TEST(StandardPageButtons, ConstructionIsReadInTheButtonsTestingOrder) {
  // Each construction's own button alone reads back as that construction.
  for (int32_t c = bctFPFrontVert; c <= bctAllFacade; ++c) {
    const auto type = static_cast<TBoxConstructionType>(c);
    // Buttons are known by tag, not by construction number, so the loop checks that the two
    // mappings undo each other for each construction in the range.
    const int32_t tag = BoxConstructionTag(type);
    EXPECT_EQ(ReadBoxConstruction([tag](int32_t t) { return t == tag; }), type) << c;
  }
  EXPECT_EQ(BoxConstructionTag(bctFrontVert), 2);
  EXPECT_EQ(BoxConstructionTag(bctFPVertFront), 3);
  // None down, and only tag 1 down, give the first construction.
  EXPECT_EQ(ReadBoxConstruction([](int32_t) { return false; }), bctFPFrontVert);
  // Several down: 6, 4, 2, 7, 5, 3 are tested in this order.
  EXPECT_EQ(ReadBoxConstruction([](int32_t t) { return t == 3 || t == 7; }), bctFPFrontAll);
  // Tag 6 is asked before 2, so it wins although its number is higher. In the line above, 7 wins
  // over 3 in the same way, and in the line below 5 wins over 1, which counts only when no other
  // button is down.
  EXPECT_EQ(ReadBoxConstruction([](int32_t t) { return t == 2 || t == 6; }), bctAllFacade);
  EXPECT_EQ(ReadBoxConstruction([](int32_t t) { return t == 1 || t == 5; }), bctFPAllFront);
  // Bottom types: the first checked, none gives 0.
  EXPECT_EQ(ReadBoxBottomType([](int32_t b) { return b >= 2; }), bbtAddOnPanelDVP);
  EXPECT_EQ(ReadBoxBottomType([](int32_t) { return false; }), bbtCutsAllPanels);
  // Here the button number is the type's own value and the search goes upwards. With 2, 3 and 4
  // checked the answer is 2, and 4 is found only when it stands alone.
  EXPECT_EQ(ReadBoxBottomType([](int32_t b) { return b == 4; }), bbtInsertPanel);
}

TEST(StandardPageFasteners, FacadeFastenersFitTheConstructionAndGridsOfferTheirKinds) {
  for (int32_t c = bctFPFrontVert; c <= bctAllFacade; ++c) {
    const auto type = static_cast<TBoxConstructionType>(c);
    // The first group of constructions, up to value 3, takes screws for the facade, while the
    // later ones take eccentrics and corners instead. Dowels fit both groups and plain holes
    // neither.
    const bool front = c <= 3;
    EXPECT_EQ(BoxFacadeFastFits(type, pftScrew), front) << c;
    EXPECT_EQ(BoxFacadeFastFits(type, pftMiniFix), !front) << c;
    EXPECT_EQ(BoxFacadeFastFits(type, pftLCorner), !front) << c;
    EXPECT_TRUE(BoxFacadeFastFits(type, pftPin)) << c;
    EXPECT_FALSE(BoxFacadeFastFits(type, pftHole)) << c;
    // The filter is a set of bits, one for each kind. For grid 2 it has to hold exactly the kinds
    // that BoxFacadeFastFits accepts above, so a change to one function needs the same change in
    // the other.
    EXPECT_EQ(*BoxStandartFastFilter(2, type, bbtCutsAllPanels),
              front ? (BoxFastFilterOf(pftScrew) | BoxFastFilterOf(pftPin))
                    : (BoxFastFilterOf(pftMiniFix) | BoxFastFilterOf(pftPin) | BoxFastFilterOf(pftLCorner)));
  }
  const TBoxFastFilter four =
      BoxFastFilterOf(pftScrew) | BoxFastFilterOf(pftMiniFix) | BoxFastFilterOf(pftPin) | BoxFastFilterOf(pftLCorner);
  EXPECT_EQ(*BoxStandartFastFilter(1, bctFPFrontVert, bbtCutsAllPanels), four);
  EXPECT_EQ(*BoxStandartFastFilter(4, bctFPFrontVert, bbtCutsAllPanels), BoxFastFilterOf(pftPin));
  // The bottom grid by the bottom type; a bottom in a groove all round opens nothing.
  EXPECT_FALSE(BoxStandartFastFilter(3, bctFPFrontVert, bbtCutsAllPanels).has_value());
  EXPECT_EQ(*BoxStandartFastFilter(3, bctFPFrontVert, bbtCutsSides), BoxFastFilterOf(pftScrew));
  EXPECT_EQ(*BoxStandartFastFilter(3, bctFPFrontVert, bbtAddOnPanelDVP), BoxFastFilterOf(pftScrew));
  EXPECT_EQ(*BoxStandartFastFilter(3, bctFPFrontVert, bbtAddOnPanelDSP), four);
  EXPECT_EQ(*BoxStandartFastFilter(3, bctFPFrontVert, bbtInsertPanel), four);
  EXPECT_FALSE(BoxStandartFastFilter(5, bctFPFrontVert, bbtInsertPanel).has_value());
}

TEST(StandardPageTexts, IntervalLabelsAndTheGrooveCheck) {
  // Only the leading word of the old label matters: its number is dropped and the new one is put
  // in. Letter case is ignored when reading, and the result has the normal spelling. Any text
  // without that word, even an empty one, becomes the other label.
  EXPECT_EQ(BoxIntervalLabel("Свыше 200", "320"), "Свыше 320");
  EXPECT_EQ(BoxIntervalLabel("СВЫШЕ", "320"), "Свыше 320");
  EXPECT_EQ(BoxIntervalLabel("До 200", "320"), "До 320");
  EXPECT_EQ(BoxIntervalLabel("", ""), "До ");
  EXPECT_STREQ(BoxFacadeCutTypePicture(true), "FacadeCutType1");
  EXPECT_STREQ(BoxFacadeCutTypePicture(false), "FacadeCutType2");
  EXPECT_EQ(BoxCutMissingMessage("Паз на панелях короба"), "Не задан \"Паз на панелях короба\"");

  TCutParams cut;
  EXPECT_TRUE(BoxCutMissing(nullptr));
  // A groove object that was never filled in counts as missing, just like a null pointer.
  EXPECT_TRUE(BoxCutMissing(&cut));
  cut.FName = "Паз 4x8";
  cut.FWidth = 4;
  cut.FDepth = 8;
  EXPECT_FALSE(BoxCutMissing(&cut));
  // The limit on both sides, and negative sizes count by their magnitude.
  cut.FWidth = 0.001;
  EXPECT_FALSE(BoxCutMissing(&cut));
  cut.FWidth = 0.0009;
  // The depth is still 8 here, so one size below 0.001 is enough to make the groove count as
  // missing.
  EXPECT_TRUE(BoxCutMissing(&cut));
  cut.FWidth = -4;
  cut.FDepth = -0.0009;
  EXPECT_TRUE(BoxCutMissing(&cut));
}

// One row of the picture table: four choices made on the page and the name of the picture they
// must lead to. Image also serves as the message when a row fails.
struct TDnoCase {
  TBoxBottomType Bottom;
  TBoxGuideRailsType Rails;
  bool CutInFacade;
  TBoxConstructionType Construction;
  const char* Image;
};

TEST(StandardPageRules, BottomPictureFollowsTheTable) {
  // A name is built from the bottom, the rails and an optional "_Cut". Both grooved bottoms share
  // the part "CutsPanels". The suffix needs a facade groove that is ticked and also visible, so
  // bbtAddOnPanelDVP with bgrtBottom has it for bctFrontVert and loses it for bctFPFrontVert.
  const TDnoCase cases[] = {
      {bbtCutsAllPanels, bgrtBottom, false, bctFPFrontVert, "StandBotCutsPanelsRailBottom"},
      {bbtCutsSides, bgrtSide, false, bctFPFrontVert, "StandBotCutsPanelsRailSide"},
      {bbtCutsAllPanels, bgrtUnderBottom, false, bctFPFrontVert, "StandBotCutsPanelsRailUnderBottom"},
      {bbtCutsSides, bgrtBottom, true, bctFrontVert, "StandBotCutsPanelsRailBottom_Cut"},
      {bbtCutsAllPanels, bgrtUnderBottom, true, bctAllFacade, "StandBotCutsPanelsRailUnderBottom_Cut"},
      {bbtAddOnPanelDVP, bgrtBottom, true, bctFrontVert, "StandBotAddOnPanelDVPRailBottom_Cut"},
      {bbtAddOnPanelDVP, bgrtSide, false, bctFrontVert, "StandBotAddOnPanelDVPRailSide"},
      // The facade groove check box is ticked but hidden for a front panel.
      {bbtAddOnPanelDVP, bgrtBottom, true, bctFPFrontVert, "StandBotAddOnPanelDVPRailBottom"},
      // A chipboard add-on bottom hides the facade groove; no "_Cut" rows.
      {bbtAddOnPanelDSP, bgrtBottom, true, bctFrontVert, "StandBotAddOnPanelDSPRailBottom"},
      {bbtAddOnPanelDSP, bgrtSide, false, bctFrontVert, "StandBotAddOnPanelDSPRailSide"},
      {bbtInsertPanel, bgrtBottom, false, bctFrontVert, "StandBotInsertPanelRailBottom"},
      {bbtInsertPanel, bgrtSide, false, bctFrontVert, "StandBotInsertPanelRailSide"},
      {bbtInsertPanel, bgrtUnderBottom, false, bctFrontVert, "StandBotInsertPanelRailUnderBottom"},
      // A stored add-on bottom with rails under the bottom becomes a grooved one first.
      {bbtAddOnPanelDSP, bgrtUnderBottom, false, bctFrontVert, "StandBotCutsPanelsRailUnderBottom"},
      {bbtAddOnPanelDVP, bgrtUnderBottom, true, bctFrontVert, "StandBotCutsPanelsRailUnderBottom_Cut"},
  };
  for (const TDnoCase& c : cases) {
    // A new input for each row keeps the fields not listed in the table at their defaults.
    TBoxStandartPageInput in;
    in.Bottom = c.Bottom;
    in.Rails = c.Rails;
    in.CutInFacadeChecked = c.CutInFacade;
    in.Construction = c.Construction;
    EXPECT_EQ(BoxStandartPageRules(in).ImageDno, c.Image) << c.Image;
  }
}

TEST(StandardPageRules, RailsUnderTheBottomDropTheAddOnBottoms) {
  TBoxStandartPageInput in;
  in.Rails = bgrtUnderBottom;
  in.Bottom = bbtAddOnPanelDSP;
  TBoxStandartPageRules r = BoxStandartPageRules(in);
  EXPECT_FALSE(r.AddOnBottomsVisible);
  // The corrected bottom comes back in the result. The caller has to store it, as is done further
  // down, or the next update starts again from the add-on bottom.
  EXPECT_EQ(r.Bottom, bbtCutsAllPanels);
  EXPECT_TRUE(r.FastSidesShown);
  EXPECT_FALSE(r.HolesBoxShown);
  EXPECT_TRUE(r.HolesSidePlastShown);
  EXPECT_EQ(r.ImageDno, "StandBotCutsPanelsRailUnderBottom");
  // G and N come from the bottom read at the start: the switched bottom
  // counts from the next update on.
  ASSERT_EQ(r.PropRows.size(), 4u);
  // Still the rows of the add-on bottom, although r.Bottom and the picture have already changed.
  // Once the new bottom is fed back there are five rows, and the one at index 3 is "X3" instead of
  // "X max".
  EXPECT_EQ(r.PropRows[2].second, "Y2");
  EXPECT_EQ(r.PropRows[3].second, "X max");
  in.Bottom = r.Bottom;
  r = BoxStandartPageRules(in);
  ASSERT_EQ(r.PropRows.size(), 5u);
  EXPECT_EQ(r.PropRows[3].second, "X3");

  // With rails at the side the same add-on bottom is kept, and the three flags for the fastener
  // and hole boxes take the opposite values.
  in.Rails = bgrtSide;
  in.Bottom = bbtAddOnPanelDSP;
  r = BoxStandartPageRules(in);
  EXPECT_TRUE(r.AddOnBottomsVisible);
  EXPECT_EQ(r.Bottom, bbtAddOnPanelDSP);
  EXPECT_FALSE(r.FastSidesShown);
  EXPECT_TRUE(r.HolesBoxShown);
  EXPECT_FALSE(r.HolesSidePlastShown);
  EXPECT_TRUE(r.RailsCutEnabled);
}

TEST(StandardPageRules, GroovesCutOutsAndCountsFollowConstructionAndBottom) {
  // One input is carried through all four stages, and the facade groove stays ticked in each. What
  // changes the outcome is the construction and the bottom alone.
  TBoxStandartPageInput in;
  // A bottom in a groove only.
  in.Bottom = bbtCutsAllPanels;
  in.Construction = bctFPFrontVert;
  in.CutInFacadeChecked = true; // hidden with a front panel
  TBoxStandartPageRules r = BoxStandartPageRules(in);
  EXPECT_FALSE(r.CutInFacadeVisible);
  // CutInFacade is the effective value, ticked and visible. FacadeCutEnabled below looks at the
  // tick only, so the two differ in this stage.
  EXPECT_FALSE(r.CutInFacade);
  EXPECT_TRUE(r.BottomInCut);
  EXPECT_EQ(r.CutBoxCaption, "Паз на панелях короба");
  EXPECT_TRUE(r.CutBoxEnabled);
  EXPECT_TRUE(r.FacadeCutEnabled); // by the check box itself
  EXPECT_FALSE(r.LabelCutFacadeVisible);
  EXPECT_TRUE(r.FalsityCheckVisible);
  EXPECT_TRUE(r.CutFalsityVisible);
  EXPECT_FALSE(r.FacadeVertAdditionalEnabled);
  EXPECT_EQ(r.HolesBackPicture, "StandHolesBackCutPanelsAndInsertNakl");
  EXPECT_EQ(r.CutBackPicture, "StandCutBackNakl");
  EXPECT_EQ(r.CutFalsityPicture, "StandCutFalsityNakl");
  // A groove in the facade only.
  in.Bottom = bbtAddOnPanelDVP;
  in.Construction = bctVertFront;
  r = BoxStandartPageRules(in);
  EXPECT_TRUE(r.CutInFacade);
  EXPECT_EQ(r.CutBoxCaption, "Паз на фасаде");
  EXPECT_TRUE(r.LabelCutFacadeVisible);
  EXPECT_FALSE(r.FalsityCheckVisible);
  EXPECT_FALSE(r.CutFalsityVisible);
  EXPECT_TRUE(r.FacadeVertAdditionalEnabled);
  // An empty name is an instruction to keep the picture already shown, not to clear it.
  EXPECT_TRUE(r.HolesBackPicture.empty()); // unchanged for this bottom
  EXPECT_EQ(r.CutBackPicture, "StandCutBackVkl");
  EXPECT_FALSE(r.BottomIntervalsShown);
  EXPECT_EQ(r.BottomFirstLabel, "Минимальный шаг расстановки");
  // Both, and then neither.
  in.Bottom = bbtCutsSides;
  r = BoxStandartPageRules(in);
  // The tick, a construction that shows it and a grooved bottom now come together, so the caption
  // names both places.
  EXPECT_EQ(r.CutBoxCaption, "Паз на фасаде и панелях короба");
  EXPECT_EQ(r.HolesBackPicture, "StandHolesBackCutSidesVkl");
  in.Bottom = bbtInsertPanel;
  in.Construction = bctFPAllFront;
  in.BackPanelYEqualsChecked = true;
  r = BoxStandartPageRules(in);
  // With no groove at all the caption is the same as with both, so the text cannot tell these
  // states apart. CutBoxEnabled does: it is false only in this stage.
  EXPECT_EQ(r.CutBoxCaption, "Паз на фасаде и панелях короба");
  EXPECT_FALSE(r.CutBoxEnabled);
  EXPECT_TRUE(r.PanelCutBackFalsityVisible);
  EXPECT_FALSE(r.CutBackVisible);
  EXPECT_TRUE(r.CutBackPicture.empty()); // construction 2 keeps its pictures
  EXPECT_TRUE(r.BottomIntervalsShown);
  EXPECT_EQ(r.BottomFirstLabel, "Минимальный отступ");
}

TEST(StandardPageRules, PropertyRowsInTheirOrder) {
  TBoxStandartPageInput in;
  in.Rails = bgrtSide;
  in.Bottom = bbtInsertPanel;
  std::vector<std::string> names;
  // PropRows is a data member, so the loop keeps the whole temporary result alive. A getter
  // returning a reference would not do that before C++23.
  for (const TBoxPropRow& row : BoxStandartPageRules(in).PropRows)
    names.push_back(row.second);
  EXPECT_EQ(names, (std::vector<std::string>{"X1", "Y1", "X2", "Y2", "Y3"}));
  in.Rails = bgrtBottom;
  in.Bottom = bbtAddOnPanelDSP;
  names.clear();
  for (const TBoxPropRow& row : BoxStandartPageRules(in).PropRows)
    names.push_back(row.first);
  EXPECT_EQ(names, (std::vector<std::string>{"OffsetSide", "OffsetFastSideBottom", "OffsetFastHole2"}));

  // Every row's property is in the table of a standard drawer.
  TBoxParamsStandart params;
  TFloatProperties props = BoxStandartFloatProperties(params);
  // The names in the rows are used as keys into this table, so a name that is absent here would
  // leave a row without a value behind it.
  for (const char* name : {"OffsetSide", "OffsetFastSideBottom", "RailsInCutDepth", "OffsetFastHole2", "CutDepthEps",
                           "BottomInsertDepth", "MaxSideThickness"})
    EXPECT_TRUE(props.Has(name)) << name;
  // The table is a live view of params, not a snapshot: Set writes through to the field, and a
  // direct change of a field is seen by the next Get. Therefore params must outlive props.
  props.Set("BottomInsertDepth", 7.5);
  EXPECT_EQ(params.FBottomInsertDepth, 7.5);
  params.FMaxSideThickness = 19;
  EXPECT_EQ(props.Get("MaxSideThickness"), 19);
}

} // namespace
} // namespace orv
