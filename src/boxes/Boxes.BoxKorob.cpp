/*
 * Fills, saves and loads the definition of a carcass drawer: its sizes and flags and the two hole
 * lists of its facade. The sizes and flags are declared by name in DeclareKindProperties, while
 * the lists go through SaveTo and LoadFrom as child nodes. LoadFromXML reads both by itself under
 * the same names, so a new field has to be added there as well.
 */
#include "boxes/Boxes.BoxKorob.h"

#include "formats/XBSFormat.h"

namespace orv {

namespace {

// The list creates the item first, and the item then takes over ownership of the new hole.
void AddHole(TBoxPanelHoleList& list, double d, double h, double x, double y) {
  TBoxPanelHole& item = list.AddNew();
  auto hole = std::make_unique<TBlindHoleFastener>();
  hole->d = d;
  hole->h = h;
  hole->x = x;
  hole->y = y;
  item.SetFast(std::move(hole));
}

} // namespace

TBoxParamsKorob::TBoxParamsKorob()
    : FHoleListFacade(std::make_unique<TBoxPanelHoleList>()),
      FHoleListFacadeCenter(std::make_unique<TBoxPanelHoleList>()) {}

void TBoxParamsKorob::DeclareKindProperties(TXmlProperties& props) const {
  using S = TBoxParamsKorob;
  props.Field<S>("NicheWidth", &S::FNicheWidth);
  props.Field<S>("NicheEps", &S::FNicheEps);
  props.Field<S>("SideHeight", &S::FSideHeight, 100.0);
  props.Field<S>("SideThickness", &S::FSideThickness, 16.0);
  props.Field<S>("BottomExist", &S::FBottomExist, true);
  props.Field<S>("BottomOffsWidth", &S::FBottomOffsWidth);
  props.Field<S>("BottomOffsDepth", &S::FBottomOffsDepth);
  props.Field<S>("FacadeExist", &S::FFacadeExist, true);
}

void TBoxParamsKorob::SetDefaults() {
  TBoxParamsCustom::SetDefaults();
  FNicheWidth = 0;
  FNicheEps = 0;
  FSideHeight = 100;
  FSideThickness = 16;
  FBottomExist = true;
  // The bottom of a new drawer lies inside the frame: narrower by both
  // sides and in front of the back.
  FBottomOffsWidth = 2 * FSideThickness;
  FBottomOffsDepth = FSideThickness;
  FFacadeExist = true;
  // The holes are appended and nothing here empties the lists, so a second call would leave four
  // side holes instead of two.
  AddHole(*FHoleListFacade, 6, 10, 8, 15);
  AddHole(*FHoleListFacade, 6, 10, 8, 25);
  AddHole(*FHoleListFacadeCenter, 6, 10, 0, 10);
}

void TBoxParamsKorob::SaveTo(TXBSNode* node) const {
  if (!node) return;
  TBoxParamsCustom::SaveTo(node);
  FHoleListFacade->SaveTo(node->NodeNew("HoleListFacade"));
  FHoleListFacadeCenter->SaveTo(node->NodeNew("HoleListFacadeCenter"));
}

void TBoxParamsKorob::LoadFrom(const TXBSNode* node) {
  TBoxParamsCustom::LoadFrom(node);
  // A missing child node still reaches the list, as a null pointer, just as it does when the whole
  // node is null.
  FHoleListFacade->LoadFrom(node ? node->FindNode("HoleListFacade") : nullptr);
  FHoleListFacadeCenter->LoadFrom(node ? node->FindNode("HoleListFacadeCenter") : nullptr);
}

void TBoxParamsKorob::LoadFromXML(TXmlNode node) {
  TBoxParamsCustom::LoadFromXML(node);
  // A value absent from the XML becomes 0 or false, not the 100, 16 or true of SetDefaults.
  FNicheWidth = node.ReadFloat("NicheWidth", 0);
  FNicheEps = node.ReadFloat("NicheEps", 0);
  FSideHeight = node.ReadFloat("SideHeight", 0);
  FSideThickness = node.ReadFloat("SideThickness", 0);
  FBottomOffsWidth = node.ReadFloat("BottomOffsWidth", 0);
  FBottomOffsDepth = node.ReadFloat("BottomOffsDepth", 0);
  FFacadeExist = node.ReadBool("FacadeExist", false);
  FBottomExist = node.ReadBool("BottomExist", false);
  FHoleListFacade->LoadFromXML(node.NodeByName("HoleListFacade"));
  FHoleListFacadeCenter->LoadFromXML(node.NodeByName("HoleListFacadeCenter"));
}

} // namespace orv
