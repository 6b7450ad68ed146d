/*
 * Keeps the settings of a drawer on guide rails and carries them to and from storage. The settings
 * are published by name through the property declarations, with the back panel holes handled
 * beside them as a child node. A separate reader takes the older XML key by key and has its own
 * fallbacks, which differ in places from the declared defaults. Both routes share the enumeration
 * name tables, so a new setting usually needs its declaration, its default and, if old files carry
 * it, a line in the XML reader.
 */
#include "boxes/Boxes.BoxStandart.h"

#include <string>
#include <vector>

#include "formats/XBSFormat.h"

namespace orv {

namespace {

// The ordinal of a name among the names; the first value for a missing or
// unknown name.
int32_t EnumByName(const std::vector<std::string>& names, const std::string& name) {
  // The position found is cast straight to an enumerator by the callers, so each table must list
  // its names in the order of its enum: "bbtInsertPanel" is found at 4, the value of
  // bbtInsertPanel.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int32_t>(i);
  // An empty or unknown name ends here too, so the result is a valid enumerator for any non-empty
  // table.
  return 0;
}

const std::vector<std::string>& ConstructionNames() {
  // Built on the first call and kept until the program ends, so the returned reference can be
  // held. These strings are the stored form; renaming one makes existing data miss it.
  static const std::vector<std::string> names = {"bctFPFrontVert", "bctFPVertFront", "bctFPAllFront", "bctFPFrontAll",
                                                 "bctFrontVert",   "bctVertFront",   "bctAllFacade"};
  return names;
}

const std::vector<std::string>& BottomTypeNames() {
  static const std::vector<std::string> names = {"bbtCutsAllPanels", "bbtCutsSides", "bbtAddOnPanelDVP",
                                                 "bbtAddOnPanelDSP", "bbtInsertPanel"};
  return names;
}

const std::vector<std::string>& GuideRailsTypeNames() {
  // Used for the declared property only; the older XML reader compares these names itself because
  // its fallback is another one.
  static const std::vector<std::string> names = {"bgrtBottom", "bgrtSide", "bgrtUnderBottom"};
  return names;
}

const std::vector<std::string>& CutInFacadeTypeNames() {
  static const std::vector<std::string> names = {"ciftSaw", "ciftCutter"};
  return names;
}

// The groove parameters from their element; a missing one keeps its values.
void LoadCutXML(TXmlNode node, TCutParams& cut) {
  // The qualified name selects the TXmlObject overload and bypasses virtual dispatch.
  if (node) cut.TXmlObject::LoadFrom(node);
}

void LoadSetupXML(TXmlNode node, TBoxSetupFastener& setup) {
  setup.LoadFromXML(node);
}

} // namespace

// ---- TBoxSetupFastener ----

void TBoxSetupFastener::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  // The last argument of each declaration repeats what SetDefaults assigns; change the two
  // together.
  props.Field<TBoxSetupFastener>("SetupFastener", &TBoxSetupFastener::FSetupFastener, true);
  props.Field<TBoxSetupFastener>("OffsetSide", &TBoxSetupFastener::FOffsetSide, 25.0);
  props.Field<TBoxSetupFastener>("SizeInter", &TBoxSetupFastener::FSizeInter, 200.0);
  props.Field<TBoxSetupFastener>("FastMainCountBefore", &TBoxSetupFastener::FFastMainCountBefore, 1);
  props.Field<TBoxSetupFastener>("FastAdditionalCountBefore", &TBoxSetupFastener::FFastAdditionalCountBefore, 0);
  props.Field<TBoxSetupFastener>("FastMainCountAfter", &TBoxSetupFastener::FFastMainCountAfter, 2);
  props.Field<TBoxSetupFastener>("FastAdditionalCountAfter", &TBoxSetupFastener::FFastAdditionalCountAfter, 0);
  props.Field<TBoxSetupFastener>("Step", &TBoxSetupFastener::FStep, 32.0);
}

void TBoxSetupFastener::SetDefaults() {
  TXBSObject::SetDefaults();
  FSetupFastener = true;
  FOffsetSide = 25;
  FSizeInter = 200;
  FFastMainCountBefore = 1;
  FFastAdditionalCountBefore = 0;
  FFastMainCountAfter = 2;
  FFastAdditionalCountAfter = 0;
  FStep = 32;
}

int32_t TBoxSetupFastener::FastMainCount(double dist) const {
  // The comparison is strict: with the default values a joint of exactly 200 still gets 1 main
  // fastener, and one of 201 gets 2.
  return dist > FSizeInter ? FFastMainCountAfter : FFastMainCountBefore;
}

int32_t TBoxSetupFastener::FastAdditionalCount(double dist) const {
  return dist > FSizeInter ? FFastAdditionalCountAfter : FFastAdditionalCountBefore;
}

void TBoxSetupFastener::LoadFromXML(TXmlNode node) {
  // Every field is overwritten, and the fallbacks are zeros, not the values of SetDefaults:
  // without "Step" the step becomes 0, not 32.
  FSetupFastener = node.ReadBool("SetupFastener", false);
  FOffsetSide = node.ReadFloat("OffsetSide", 0);
  // With a missing "SizeInter" the limit is 0, so every joint of positive length takes the "after"
  // counts.
  FSizeInter = node.ReadFloat("SizeInter", 0);
  FStep = node.ReadFloat("Step", 0);
  FFastMainCountBefore = node.ReadInteger("FastMainCountBefore", 0);
  FFastAdditionalCountBefore = node.ReadInteger("FastAdditionalCountBefore", 0);
  FFastMainCountAfter = node.ReadInteger("FastMainCountAfter", 0);
  FFastAdditionalCountAfter = node.ReadInteger("FastAdditionalCountAfter", 0);
}

// ---- TBoxParamsStandart ----

TBoxParamsStandart::TBoxParamsStandart()
    : FCutForBottom(std::make_unique<TCutParams>()), FCutForRails(std::make_unique<TCutParams>()),
      FFastSetupBox(std::make_unique<TBoxSetupFastener>()), FFastSetupFacadeHor(std::make_unique<TBoxSetupFastener>()),
      FFastSetupFacadeVert(std::make_unique<TBoxSetupFastener>()),
      FFastSetupBottom(std::make_unique<TBoxSetupFastener>()), FHolesBack(std::make_unique<TBoxPanelHoleList>()) {}

// Declarations without a default argument belong to settings that SetDefaults puts at 0 or false.
// FHolesBack is not declared here, since SaveTo and LoadFrom handle it.
void TBoxParamsStandart::DeclareKindProperties(TXmlProperties& props) const {
  using S = TBoxParamsStandart;
  props.Enumeration<S>("BoxConstruction", &S::FBoxConstruction, ConstructionNames(), bctFPFrontVert);
  props.Enumeration<S>("BoxBottomType", &S::FBoxBottomType, BottomTypeNames(), bbtCutsAllPanels);
  props.Field<S>("BottomInsertDepth", &S::FBottomInsertDepth);
  props.Enumeration<S>("BoxGuideRailsType", &S::FBoxGuideRailsType, GuideRailsTypeNames(), bgrtBottom);
  props.Field<S>("MaxSideThickness", &S::FMaxSideThickness, 16.0);
  props.Field<S>("OffsetSide", &S::FOffsetSide);
  props.Field<S>("OffsetBottomPanel", &S::FOffsetBottomPanel);
  props.Field<S>("BackPanelYEqalsTopPanelY", &S::FBackPanelYEqalsTopPanelY);
  props.Field<S>("FalsityPanelYEqalsTopPanelY", &S::FFalsityPanelYEqalsTopPanelY);
  props.Field<S>("CutDepthEps", &S::FCutDepthEps);
  props.Field<S>("RailsInCutDepth", &S::FRailsInCutDepth);
  props.Field<S>("CutInFacade", &S::FCutInFacade);
  props.Enumeration<S>("CutInFacadeType", &S::FCutInFacadeType, CutInFacadeTypeNames(), ciftSaw);
  props.Field<S>("CutFacadeAdd", &S::FCutFacadeAdd);
  props.Field<S>("CutForRailsBackWidth", &S::FCutForRailsBackWidth);
  props.Field<S>("CutForRailsFalsityWidth", &S::FCutForRailsFalsityWidth);
  props.Object<S>("CutForBottom", &S::FCutForBottom);
  props.Object<S>("CutForRails", &S::FCutForRails);
  props.Field<S>("BoxDepthMinus", &S::FBoxDepthMinus);
  props.Field<S>("BokBaza", &S::FBokBaza);
  props.Field<S>("Rez1", &S::FRez1);
  props.Field<S>("Rez2", &S::FRez2);
  props.Object<S>("FastSetupBox", &S::FFastSetupBox);
  props.Object<S>("FastSetupFacadeHor", &S::FFastSetupFacadeHor);
  props.Object<S>("FastSetupFacadeVert", &S::FFastSetupFacadeVert);
  props.Object<S>("FastSetupBottom", &S::FFastSetupBottom);
}

void TBoxParamsStandart::SetDefaults() {
  // The inherited defaults come first, so the values below win. The groove parameters and the back
  // holes are not assigned here.
  TBoxParamsCustom::SetDefaults();
  FBoxConstruction = bctFPFrontVert;
  FBoxBottomType = bbtCutsAllPanels;
  FBottomInsertDepth = 0;
  FBoxGuideRailsType = bgrtBottom;
  // A new object holds 0 here until this runs.
  FMaxSideThickness = 16;
  FOffsetSide = 0;
  FOffsetBottomPanel = 0;
  FBackPanelYEqalsTopPanelY = false;
  FFalsityPanelYEqalsTopPanelY = false;
  FCutDepthEps = 0;
  FRailsInCutDepth = 0;
  FCutInFacade = false;
  FCutInFacadeType = ciftSaw;
  FCutFacadeAdd = 0;
  FCutForRailsBackWidth = 0;
  FCutForRailsFalsityWidth = 0;
  FBoxDepthMinus = 0;
  FBokBaza = false;
  FRez1 = 0;
  FRez2 = 0;
}

void TBoxParamsStandart::SaveTo(TXBSNode* node) const {
  // A null node ends the call before the inherited part, so nothing is written.
  if (!node) return;
  TBoxParamsCustom::SaveTo(node);
  FHolesBack->SaveTo(node->NodeNew("HolesBack"));
}

void TBoxParamsStandart::LoadFrom(const TXBSNode* node) {
  TBoxParamsCustom::LoadFrom(node);
  // A null node and a missing child both reach the hole list as null.
  FHolesBack->LoadFrom(node ? node->FindNode("HolesBack") : nullptr);
}

void TBoxParamsStandart::LoadFromXML(TXmlNode node) {
  TBoxParamsCustom::LoadFromXML(node);
  const std::string construction = node.ReadString("BoxConstruction");
  // Files of the time of a single construction call it "bctHorizontal".
  FBoxConstruction = construction == "bctHorizontal"
                         ? bctFPFrontVert
                         : static_cast<TBoxConstructionType>(EnumByName(ConstructionNames(), construction));
  FBoxBottomType = static_cast<TBoxBottomType>(EnumByName(BottomTypeNames(), node.ReadString("BoxBottomType")));
  FBottomInsertDepth = node.ReadFloat("BottomInsertDepth", 0);
  const std::string rails = node.ReadString("BoxGuideRailsType");
  // Any name other than the first two, even a missing one, means rails under the bottom;
  // EnumByName would give bgrtBottom instead.
  FBoxGuideRailsType = rails == "bgrtBottom" ? bgrtBottom : rails == "bgrtSide" ? bgrtSide : bgrtUnderBottom;
  // Falls back to 0 here, while the declared default is 16.
  FMaxSideThickness = node.ReadFloat("MaxSideThickness", 0);
  FOffsetSide = node.ReadFloat("OffsetSide", 0);
  FOffsetBottomPanel = node.ReadFloat("OffsetBottomPanel", 0);
  // Unlike the numbers around it, an absent groove element does not reset anything: an object
  // loaded twice keeps the groove of the first load.
  LoadCutXML(node.NodeByName("CutForBottom"), *FCutForBottom);
  FCutDepthEps = node.ReadFloat("CutDepthEps", 0);
  // MakeRailContour uses this negated as the left edge of the rail section, so 3 puts that edge at
  // -3.
  FRailsInCutDepth = node.ReadFloat("RailsInCutDepth", 0);
  FCutInFacade = node.ReadBool("CutInFacade", false);
  FCutInFacadeType =
      static_cast<TCutInFacadeType>(EnumByName(CutInFacadeTypeNames(), node.ReadString("CutInFacadeType")));
  FCutFacadeAdd = node.ReadFloat("CutFacadeAdd", 0);
  // As a notch width, a fallback of 0 means that MakeRailNotches leaves the back panel uncut.
  FCutForRailsBackWidth = node.ReadFloat("CutForRailsBackWidth", 0);
  FCutForRailsFalsityWidth = node.ReadFloat("CutForRailsFalsityWidth", 0);
  LoadCutXML(node.NodeByName("CutForRails"), *FCutForRails);
  FBoxDepthMinus = node.ReadFloat("BoxDepthMinus", 0);
  FBokBaza = node.ReadBool("BokBaza", false);
  FRez1 = node.ReadFloat("Rez1", 0);
  FRez2 = node.ReadFloat("Rez2", 0);
  LoadSetupXML(node.NodeByName("FastSetupBox"), *FFastSetupBox);
  LoadSetupXML(node.NodeByName("FastSetupFacadeHor"), *FFastSetupFacadeHor);
  LoadSetupXML(node.NodeByName("FastSetupFacadeVert"), *FFastSetupFacadeVert);
  LoadSetupXML(node.NodeByName("FastSetupBottom"), *FFastSetupBottom);
  FHolesBack->LoadFromXML(node.NodeByName("HolesBack"));
  // The older form is not asked for these two flags, so they are cleared lest a reused object keep
  // its earlier ones. With false, rails under the bottom get their notches in the back and front
  // panels.
  FBackPanelYEqalsTopPanelY = false;
  FFalsityPanelYEqalsTopPanelY = false;
}

} // namespace orv
