/*
 * Gives a metal drawer system its default values and moves them to and from storage. The plain
 * fields are declared by name in one place, while the three hole lists are saved and loaded as
 * child nodes of their own. Saving, both ways of loading and the defaults run the base class first
 * and then add what is particular to this kind. LoadFromXML reads the fields by name itself, so a
 * new field has to be added there as well as to the declaration and the defaults.
 */
#include "boxes/Boxes.BoxSys.h"

#include <string>
#include <vector>

#include "formats/XBSFormat.h"

namespace orv {

namespace {

// The names stand in the order of the TBoxSysFacadeType values. LoadFromXML compares with the same
// text, so a renamed entry has to change in both places.
const std::vector<std::string>& FacadeTypeNames() {
  static const std::vector<std::string> names = {"bsftFacade", "bsftFalsity"};
  return names;
}

} // namespace

// The lists exist from construction on, which lets the accessors and the load and save methods
// dereference them without a test.
TBoxParamsSys::TBoxParamsSys()
    : FHoleListFront(std::make_unique<TBoxPanelHoleList>()), FHoleListBack(std::make_unique<TBoxPanelHoleList>()),
      FHoleListBottom(std::make_unique<TBoxPanelHoleList>()) {}

void TBoxParamsSys::DeclareKindProperties(TXmlProperties& props) const {
  using S = TBoxParamsSys;
  props.Enumeration<S>("FacadeType", &S::FFacadeType, FacadeTypeNames(), bsftFacade);
  props.Field<S>("FalsityWidthMinus", &S::FFalsityWidthMinus);
  props.Field<S>("FalsityHeight", &S::FFalsityHeight);
  props.Field<S>("BackWidthMinus", &S::FBackWidthMinus);
  props.Field<S>("BackHeight", &S::FBackHeight);
  props.Field<S>("BackTop", &S::FBackTop);
  props.Field<S>("SideHeight", &S::FSideHeight, 100.0);
  props.Field<S>("BottomWidthMinus", &S::FBottomWidthMinus);
  props.Field<S>("MinusFalsityDSPBackDSP", &S::FMinusFalsityDSPBackDSP);
  props.Field<S>("MinusFalsityDSPBackNotDSP", &S::FMinusFalsityDSPBackNotDSP);
  props.Field<S>("MinusFalsityNotDSPBackDSP", &S::FMinusFalsityNotDSPBackDSP);
  props.Field<S>("MinusFalsityNotDSPBackNotDSP", &S::FMinusFalsityNotDSPBackNotDSP);
  props.Field<S>("BottomInsertFrontPanel", &S::FBottomInsertFrontPanel);
  props.Field<S>("BottomInsertBackPanel", &S::FBottomInsertBackPanel);
  props.Field<S>("HolesFrontBaseTop", &S::FHolesFrontBaseTop);
  props.Field<S>("HolesBackBaseTop", &S::FHolesBackBaseTop);
}

void TBoxParamsSys::SetDefaults() {
  TBoxParamsCustom::SetDefaults();
  // A new drawer builds as it stands: its back and front panels have a
  // height, and the bottom leaves the strips of the rails and of the metal
  // sides free (each a quarter of the difference, on either side).
  FFacadeType = bsftFacade;
  FFalsityWidthMinus = NewSysBottomWidthMinus;
  FFalsityHeight = NewSysPanelHeight;
  // The same difference as the bottom's, so MakeBack and MakeFront, which add fixing strips only
  // for a larger one, make none for a new drawer.
  FBackWidthMinus = NewSysBottomWidthMinus;
  FBackHeight = NewSysPanelHeight;
  FBackTop = false;
  FSideHeight = 100;
  FBottomWidthMinus = NewSysBottomWidthMinus;
  // With no allowance the box is as deep as the chosen rail is long.
  FMinusFalsityDSPBackDSP = 0;
  FMinusFalsityDSPBackNotDSP = 0;
  FMinusFalsityNotDSPBackDSP = 0;
  FMinusFalsityNotDSPBackNotDSP = 0;
  FBottomInsertFrontPanel = 0;
  FBottomInsertBackPanel = 0;
  FHolesFrontBaseTop = false;
  FHolesBackBaseTop = false;
}

void TBoxParamsSys::SaveTo(TXBSNode* node) const {
  if (!node) return;
  TBoxParamsCustom::SaveTo(node);
  FHoleListFront->SaveTo(node->NodeNew("HoleListFront"));
  FHoleListBack->SaveTo(node->NodeNew("HoleListBack"));
  FHoleListBottom->SaveTo(node->NodeNew("HoleListBottom"));
}

// A null node or a missing child is passed on as null instead of skipping the call, so each list
// still gets its turn to load.
void TBoxParamsSys::LoadFrom(const TXBSNode* node) {
  TBoxParamsCustom::LoadFrom(node);
  FHoleListFront->LoadFrom(node ? node->FindNode("HoleListFront") : nullptr);
  FHoleListBack->LoadFrom(node ? node->FindNode("HoleListBack") : nullptr);
  FHoleListBottom->LoadFrom(node ? node->FindNode("HoleListBottom") : nullptr);
}

// A missing number is read as 0 and a missing flag as false, not as the values from SetDefaults.
void TBoxParamsSys::LoadFromXML(TXmlNode node) {
  TBoxParamsCustom::LoadFromXML(node);
  const std::string facade = node.ReadString("FacadeType");
  // Only the exact text bsftFalsity selects a false front; an absent or unknown name gives a
  // facade.
  FFacadeType = facade == "bsftFalsity" ? bsftFalsity : bsftFacade;
  FFalsityWidthMinus = node.ReadFloat("FalsityWidthMinus", 0);
  FFalsityHeight = node.ReadFloat("FalsityHeight", 0);
  FBackWidthMinus = node.ReadFloat("BackWidthMinus", 0);
  FBackHeight = node.ReadFloat("BackHeight", 0);
  FBackTop = node.ReadBool("BackTop", false);
  FSideHeight = node.ReadFloat("SideHeight", 0);
  FBottomWidthMinus = node.ReadFloat("BottomWidthMinus", 0);
  FMinusFalsityDSPBackDSP = node.ReadFloat("MinusFalsityDSPBackDSP", 0);
  FMinusFalsityDSPBackNotDSP = node.ReadFloat("MinusFalsityDSPBackNotDSP", 0);
  FMinusFalsityNotDSPBackDSP = node.ReadFloat("MinusFalsityNotDSPBackDSP", 0);
  FMinusFalsityNotDSPBackNotDSP = node.ReadFloat("MinusFalsityNotDSPBackNotDSP", 0);
  FBottomInsertFrontPanel = node.ReadFloat("BottomInsertFrontPanel", 0);
  FBottomInsertBackPanel = node.ReadFloat("BottomInsertBackPanel", 0);
  FHoleListFront->LoadFromXML(node.NodeByName("HoleListFront"));
  FHoleListBack->LoadFromXML(node.NodeByName("HoleListBack"));
  FHoleListBottom->LoadFromXML(node.NodeByName("HoleListBottom"));
  FHolesFrontBaseTop = node.ReadBool("HolesFrontBaseTop", false);
  FHolesBackBaseTop = node.ReadBool("HolesBackBaseTop", false);
}

} // namespace orv
