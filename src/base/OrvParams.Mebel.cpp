/*
 * Stores three groups of settings, each by its own route. The furniture limits and offsets are
 * read and written key by key, with the defaults given in both methods. The model-view options
 * pass through one key list shared by reader and writer, which copying between two objects also
 * uses. The model tree flags are declared as properties, and the serializer reaches them through
 * their getters and setters.
 */
#include "base/OrvParams.Mebel.h"

#include "base/OrvParams.Values.h"

namespace orv {

// Both parts exist from the start, so Gabarits() and Offsets() can dereference without a check.
// Their numbers are zero until LoadFromXml runs: Width is 0 here and 200 after a load without that
// key.
TOvParamsMebel::TOvParamsMebel()
    : FGabarits(std::make_unique<TOvParamsMebelGabarits>()), FOffsets(std::make_unique<TOvParamsMebelOffset>()) {}

TOvParamsMebel::~TOvParamsMebel() = default;

void TOvParamsMebel::LoadFromXml(TXmlNode node) {
  // Loading can change the document: an absent child node is created, and its values then come
  // from the defaults.
  TXmlNode g = node.NodeFindOrCreate("Gabarits");
  TOvParamsMebelGabarits& gb = *FGabarits;
  gb.Width = g.ReadFloat("Width", 200.0);
  gb.Height = g.ReadFloat("Height", 300.0);
  gb.Depth = g.ReadFloat("Depth", 100.0);
  gb.GridSize = g.ReadFloat("GridSize", 0.0);
  gb.FastWidth = g.ReadFloat("FastWidth", 100.0);
  gb.FastHeight = g.ReadFloat("FastHeight", 100.0);
  gb.FastDepth = g.ReadFloat("FastDepth", 100.0);
  // The colour is an unsigned 32-bit value, and those above 0x7FFFFFFF do not fit a signed 32-bit
  // integer, so it travels as 64 bits.
  gb.Color = static_cast<uint32_t>(g.ReadInt64("LimitsColor", 0x00FF00));
  gb.Visible = g.ReadBool("LimitsVisible", true);
  // Offsets.Enabled is not stored and keeps its value across a load; while it is false, Rect()
  // gives zeros whatever is read here.
  TXmlNode o = node.NodeFindOrCreate("Offsets");
  FOffsets->Left = o.ReadFloat("Left", 0.0);
  FOffsets->Right = o.ReadFloat("Right", 0.0);
  FOffsets->Top = o.ReadFloat("Top", 0.0);
  FOffsets->Bottom = o.ReadFloat("Bottom", 0.0);
  AutoNamePanels = node.ReadBool("AutoNamePanels", true);
  EnableParametrization = node.ReadBool("Parametrization", false);
}

// The defaults passed here must stay equal to those in LoadFromXml, so change them in pairs.
void TOvParamsMebel::SaveToXml(TXmlNode node) const {
  if (!node) return;
  node.NodesClear();
  TXmlNode g = node.NodeNew("Gabarits");
  const TOvParamsMebelGabarits& gb = *FGabarits;
  g.WriteFloat("Width", gb.Width, 200.0);
  g.WriteFloat("Height", gb.Height, 300.0);
  g.WriteFloat("Depth", gb.Depth, 100.0);
  g.WriteFloat("GridSize", gb.GridSize, 0.0);
  g.WriteFloat("FastWidth", gb.FastWidth, 100.0);
  g.WriteFloat("FastHeight", gb.FastHeight, 100.0);
  g.WriteFloat("FastDepth", gb.FastDepth, 100.0);
  g.WriteInt64("LimitsColor", gb.Color, 0x00FF00);
  g.WriteBool("LimitsVisible", gb.Visible, true);
  TXmlNode o = node.NodeNew("Offsets");
  o.WriteFloat("Left", FOffsets->Left, 0.0);
  o.WriteFloat("Right", FOffsets->Right, 0.0);
  o.WriteFloat("Top", FOffsets->Top, 0.0);
  o.WriteFloat("Bottom", FOffsets->Bottom, 0.0);
  node.WriteBool("AutoNamePanels", AutoNamePanels, true);
  node.WriteBool("Parametrization", EnableParametrization, false);
}

namespace {
template <class W> void WalkModelView(W& w, TOvModelViewParams& p) {
  w.Int("ViewStyle", p.ViewStyle, 3);
  w.HexColor("HideLinesColor", p.HideLinesColor, 0xC0C0C0);
  w.Int("HideLinesStyle", p.HideLinesStyle, 0);
  w.Bool("ShowGabaritSizes", p.ShowGabaritSizes, true);
  w.Bool("MakeObjectsBlocks", p.MakeObjectsBlocks, true);
  w.Float("DrawMstb", p.DrawMstb, 0.1);
  // The enum goes through an int32_t copy, as Int works on an integer field. A number other than
  // fdsOnlyBody becomes fdsBodyAndHoles, so a stored 7 is taken as 0. When saving, the copy back
  // leaves the style as it was.
  int32_t style = p.FastDrawStyle;
  w.Int("FastDrawStyle", style, 0);
  p.FastDrawStyle = style == fdsOnlyBody ? fdsOnlyBody : fdsBodyAndHoles;
  w.Float("FastenerScale", p.FastenerScale, 1.0);
  w.Bool("PositionsEnabled", p.PositionsEnabled, true);
  w.Int("PositionsType", p.PositionsType, 0);
  w.Bool("PositionsForFast", p.PositionsForFast, true);
  w.Bool("PositionsForDetails", p.PositionsForDetails, true);
  w.Bool("PositionsForAsm", p.PositionsForAsm, true);
  w.Bool("PositionsDeleteDuplicates", p.PositionsDeleteDuplicates, false);
}
} // namespace

void TOvModelViewParams::LoadFromXml(TXmlNode node) {
  TOvSectionReader r(node);
  WalkModelView(r, *this);
}

void TOvModelViewParams::SaveToXml(TXmlNode node) const {
  if (!node) return;
  node.NodesClear();
  TOvSectionWriter w(node);
  WalkModelView(w, const_cast<TOvModelViewParams&>(*this));
}

// Copies by saving the source to a temporary document and loading that. A field added to
// WalkModelView is therefore copied too, while OptimizeLines, ShowProgress and the Inter fields of
// the target stay as they are.
void TOvModelViewParams::Assign(const TOvModelViewParams& source) {
  if (&source == this) return;
  TNativeXml doc;
  source.SaveToXml(doc.Root());
  LoadFromXml(doc.Root());
}

// Not the same as a new object: InterWithObjInBlocks and InterPositions start as false in the
// class but become true here.
void TOvModelViewParams::ClearInterfaceParams() {
  InterCaption.clear();
  InterWithGagSizes = false;
  InterWithObjInBlocks = true;
  InterWithMstbView = false;
  InterWithMstbFast = false;
  InterPositions = true;
}

// The constructor calls this too. These values must agree with the defaults declared in
// DeclareProperties.
void TOvModelTreeOptions::SetDefaults() {
  TXmlObject::SetDefaults();
  FShowAuxLines = FShowPlanarObjects = FShowBlocks = FShowAsms = FShowFasteners = FShowBodies = true;
}

// The base class declares its own properties first. A new flag needs a line here to be stored, and
// the quoted names are its keys in the file.
void TOvModelTreeOptions::DeclareProperties(TXmlProperties& list) const {
  TXmlObject::DeclareProperties(list);
  using C = TOvModelTreeOptions;
  list.Property<C>("ShowAuxLines", &C::ShowAuxLines, &C::SetShowAuxLines, true);
  list.Property<C>("ShowPlanarObjects", &C::ShowPlanarObjects, &C::SetShowPlanarObjects, true);
  list.Property<C>("ShowBlocks", &C::ShowBlocks, &C::SetShowBlocks, true);
  list.Property<C>("ShowAsms", &C::ShowAsms, &C::SetShowAsms, true);
  list.Property<C>("ShowFasteners", &C::ShowFasteners, &C::SetShowFasteners, true);
  list.Property<C>("ShowBodies", &C::ShowBodies, &C::SetShowBodies, true);
}

} // namespace orv
