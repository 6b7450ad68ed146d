/*
 * Moves the drawing settings between XML nodes and memory, one LoadFromXml and SaveToXml pair per
 * group. Many of the values live not in the group objects but in the shared state returned by
 * Draw2D(), so loading changes that state at once and saving writes whatever it holds at that
 * moment. Several numbers are checked on the way in, and one outside its range either falls back
 * to a default or stops at the nearest limit. The drawing group passes three child sections on to
 * its own sub-objects. Colours and lines both set the shared layer colour, so the order in which
 * they are loaded matters.
 */
#include "base/OrvParams.Drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Draw2DState.h"
#include "base/OrvParams.Values.h"

namespace orv {

namespace {
// An integer of any width, saturated into 32 bits; range checks follow.
int32_t ReadInt(TXmlNode node, const char* key, int32_t def) {
  return static_cast<int32_t>(std::clamp<int64_t>(node.ReadInt64(key, def), INT32_MIN, INT32_MAX));
}
// Out-of-range values stop at the nearest limit: for uint16_t, -5 gives 0 and 70000 gives 65535.
template <class T> T Saturate(int64_t v) {
  return static_cast<T>(std::clamp<int64_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}
// The key's integer when it lies in lo..hi, else the key's default.
template <class T> T ReadInField(TXmlNode node, const char* key, int64_t lo, int64_t hi, T def) {
  const int64_t v = node.ReadInt64(key, def);
  return v < lo || v > hi ? def : static_cast<T>(v);
}
// The whole range of T is allowed: for uint8_t, 300 gives the default rather than wrapping to 44.
template <class T> T ReadInField(TXmlNode node, const char* key, T def) {
  return ReadInField<T>(node, key, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), def);
}
double ReadHeight(TXmlNode node, const char* key, double def) {
  double v = node.ReadFloat(key, def);
  // The isfinite test is needed for NaN, which would pass the comparison with the limit. Negative
  // heights within the limit are kept.
  return !std::isfinite(v) || std::fabs(v) > 2147483647.0 ? def : v;
}
} // namespace

// ---- Colors ----

void TOvParamsColors::LoadFromXml(TXmlNode node) {
  TDraw2DState& d = Draw2D();
  LskColor = static_cast<uint32_t>(node.ReadInt64("LCSColor", 0xFF00FF));
  LskSize = ReadInt(node, "LCSSize", 3);
  // An out-of-range size goes back to 3 instead of the nearer end: 11 gives 3, not 10.
  if (LskSize < 1 || LskSize > 10) LskSize = 3;
  CursorBlack = node.ReadBool("CursorColor", true);
  ColorFon = static_cast<uint32_t>(node.ReadInt64("BackgroundColor", 0xFFFFFF));
  d.LayerColor = static_cast<uint32_t>(node.ReadInt64("LayerColor", 0));
  // These three are set to fixed values at each load and SaveToXml does not write them.
  SysColor = 0xC0C0C0;
  wid_color = 0xC0C0C0;
  jrk_color = 0xFF00FF;
  // Has to follow both reads: a layer colour equal to the background could not be seen. Black on
  // black turns white, any other match turns black.
  if (d.LayerColor == ColorFon) d.LayerColor = d.LayerColor == 0 ? 0xFFFFFF : 0;
}

void TOvParamsColors::SaveToXml(TXmlNode node) const {
  if (!node) return;
  // Old children go first, so keys no longer written do not linger. The defaults passed below are
  // those of LoadFromXml; change both together.
  node.NodesClear();
  node.WriteInt64("LCSColor", LskColor, 0xFF00FF);
  node.WriteInteger("LCSSize", LskSize, 3);
  node.WriteBool("CursorColor", CursorBlack, true);
  node.WriteInt64("BackgroundColor", ColorFon, 0xFFFFFF);
  node.WriteInt64("LayerColor", Draw2D().LayerColor, 0);
}

// ---- Lines ----

void TOvParamsLines::LoadFromXml(TXmlNode node) {
  TDraw2DState& d = Draw2D();
  int64_t lineType = node.ReadInt64("LineType", 1);
  // Tested at 64 bits before narrowing, since 65537 cast to uint16_t would pass as 1.
  LineType = lineType < 0 || lineType > 9 ? 1 : static_cast<uint16_t>(lineType);
  WidthTonk = Saturate<uint16_t>(node.ReadInt64("ThinLineThickness", 1));
  WidthTolst = Saturate<uint16_t>(node.ReadInt64("ThickLineThickness", 2));
  WidthCustom = node.ReadFloat("CustomLineThickness", 2.0);
  // Written as a negated range so that NaN, for which both comparisons are false, also gives 2.0.
  if (!(WidthCustom >= 0.01 && WidthCustom <= 10)) WidthCustom = 2.0;
  LineTypeHide = ReadInt(node, "InvisibleLinesType", 2);
  for (int n = 0; n <= 9; ++n) {
    TPColor& c = d.LineTypeColors[static_cast<size_t>(n)];
    // The fallback is the colour already in the shared table, so a missing key leaves that entry
    // as it was.
    c.Color = static_cast<uint32_t>(node.ReadInt64("LineColor" + std::to_string(n), c.Color));
    c.PoSloy = node.ReadBool("LinesLayerColor" + std::to_string(n), true);
    // Each marked entry from 1 up overwrites the layer colour, so the highest one wins: with only
    // 3 and 7 marked, the colour of 7 stays. This also replaces a LayerColor that TOvParamsColors
    // loaded earlier.
    if (n >= 1 && c.PoSloy) d.LayerColor = c.Color;
  }
  // Must follow the loop, otherwise it would take entry 2 as it was before this load.
  d.CurrentColor = d.LineTypeColors[2];
  AllTonk = false;
  WidthAllTonk = 1;
}

void TOvParamsLines::SaveToXml(TXmlNode node) const {
  if (!node) return;
  node.NodesClear();
  const TDraw2DState& d = Draw2D();
  node.WriteInteger("LineType", LineType, 1);
  node.WriteInteger("ThinLineThickness", WidthTonk, 1);
  node.WriteInteger("ThickLineThickness", WidthTolst, 2);
  node.WriteFloat("CustomLineThickness", WidthCustom, 2.0);
  node.WriteInteger("InvisibleLinesType", LineTypeHide, 2);
  for (int n = 0; n <= 9; ++n) {
    const TPColor& c = d.LineTypeColors[static_cast<size_t>(n)];
    // No default is passed, because LoadFromXml has no constant one for these colours.
    node.WriteInt64("LineColor" + std::to_string(n), c.Color);
    node.WriteBool("LinesLayerColor" + std::to_string(n), c.PoSloy, true);
  }
}

// ---- Text ----

void TOvParamsText::LoadFromXml(TXmlNode node) {
  HSimStr = ReadHeight(node, "TextHeight", 3.5);
  int64_t slope = node.ReadInt64("CharactersSlope", 75);
  NakSimStr = slope < 30 || slope > 120 ? 75 : static_cast<int16_t>(slope);
  Suzhenie = node.ReadFloat("TextRestriction", 1.0);
  Step = node.ReadFloat("RowsStep", 0.0);
  UgolNaklon = node.ReadFloat("LineSlope", 0.0);
  Napravlen = Saturate<int16_t>(node.ReadInt64("TextAlignment", 0));
}

void TOvParamsText::SaveToXml(TXmlNode node) const {
  if (!node) return;
  node.NodesClear();
  node.WriteFloat("TextHeight", HSimStr, 3.5);
  node.WriteInteger("CharactersSlope", NakSimStr, 75);
  node.WriteFloat("TextRestriction", Suzhenie, 1.0);
  node.WriteFloat("RowsStep", Step, 0.0);
  node.WriteFloat("LineSlope", UgolNaklon, 0.0);
  node.WriteInteger("TextAlignment", Napravlen, 0);
}

// ---- AutoBinding, Sizes, Hatch ----

void TOvParamsAutoBinding::LoadFromXml(TXmlNode node) {
  // Cleared first: a stored block shorter than the array leaves zeros in the rest, and a longer
  // one is cut.
  AutoBindingStyle.fill(0);
  std::vector<uint8_t> block;
  if (node && XmlValueAsBinary(node, block))
    std::copy_n(block.begin(), std::min(block.size(), AutoBindingStyle.size()), AutoBindingStyle.begin());
  bool empty = std::all_of(AutoBindingStyle.begin(), AutoBindingStyle.end(), [](uint8_t b) { return b == 0; });
  // A stored set of all zeros counts as missing too and comes back as these defaults. Kind k is
  // bit k % 8 of byte k / 8: kind 10 is bit 2 of byte 1, hence 0x04.
  if (empty) {
    AutoBindingStyle[0] = 0x1E; // kinds 1, 2, 3, 4
    AutoBindingStyle[1] = 0x04; // kind 10
  }
}

void TOvParamsAutoBinding::SaveToXml(TXmlNode node) const {
  if (node) XmlSetValueAsBinary(node, AutoBindingStyle.data(), AutoBindingStyle.size());
}

void TOvParamsRazmer::LoadFromXml(TXmlNode node) {
  TDraw2DState& d = Draw2D();
  d.RazTextHeight = ReadHeight(node, "TextHeight", 5.0);
  // Each key on its own: a value outside its field reads as the key's
  // default (the precisions are the dialog's choices, 0-3 and 0-2).
  d.RazCharSlope = ReadInField<int16_t>(node, "SlopeOfCharacters", 75);
  d.ArrowType = ReadInField<uint8_t>(node, "ArrowType", 1);
  d.ArrowSize = node.ReadFloat("ArrowSize", 5.0);
  d.AdditionalTextMode = ReadInField<uint8_t>(node, "MethodOfWritingAdditional", 0);
  d.ParRaz.TochnLin = ReadInField<uint16_t>(node, "AccuracyOfLinearSize", 0, 3, 1);
  d.ParRaz.TochnUgl = ReadInField<int16_t>(node, "AccuracyOfTheAngularSize", 0, 2, 1);
}

void TOvParamsRazmer::SaveToXml(TXmlNode node) const {
  if (!node) return;
  node.NodesClear();
  const TDraw2DState& d = Draw2D();
  node.WriteFloat("TextHeight", d.RazTextHeight, 5.0);
  node.WriteInteger("SlopeOfCharacters", d.RazCharSlope, 75);
  node.WriteInteger("ArrowType", d.ArrowType, 1);
  node.WriteFloat("ArrowSize", d.ArrowSize, 5.0);
  node.WriteInteger("MethodOfWritingAdditional", d.AdditionalTextMode, 0);
  node.WriteInteger("AccuracyOfLinearSize", d.ParRaz.TochnLin, 1);
  node.WriteInteger("AccuracyOfTheAngularSize", d.ParRaz.TochnUgl, 1);
}

void TOvParamsShtrih::LoadFromXml(TXmlNode node) {
  TDraw2DState& d = Draw2D();
  d.ParStrih.SetTypStrih(ReadInt(node, "ShtrihType", 0));
  d.ParStrih.SetStepStrih(node.ReadFloat("ShtrihStep", 3.0));
  d.ParStrih.SetNaklStrih(ReadInt(node, "ShtrihAngle", 45));
  // The set is written as "Linstr"; files written before kept it as
  // "LinStr" and still read.
  std::vector<uint8_t> block;
  // The older spelling is tried only if the first is not read. When neither is, HatchLineTypes
  // keeps its present contents instead of being cleared.
  if (XmlReadBinary(node, "Linstr", block) || XmlReadBinary(node, "LinStr", block)) {
    d.HatchLineTypes.fill(0);
    std::copy_n(block.begin(), std::min(block.size(), d.HatchLineTypes.size()), d.HatchLineTypes.begin());
  }
}

void TOvParamsShtrih::SaveToXml(TXmlNode node) const {
  if (!node) return;
  node.NodesClear();
  const TDraw2DState& d = Draw2D();
  node.WriteInteger("ShtrihType", d.ParStrih.TypStrihV, 0);
  node.WriteFloat("ShtrihStep", d.ParStrih.StepStrihV, 3.0);
  node.WriteInteger("ShtrihAngle", d.ParStrih.NaklStrihV, 45);
  XmlWriteBinary(node, "Linstr", d.HatchLineTypes.data(), d.HatchLineTypes.size());
}

// ---- Drawings ----

TOvParamsDrawing::TOvParamsDrawing() = default;

void TOvParamsDrawing::LoadFromXml(TXmlNode node) {
  TDraw2DState& d = Draw2D();
  // A section that is absent gets created here, so loading can add nodes to the tree.
  FRazmer.LoadFromXml(node.NodeFindOrCreate("Sizes"));
  FShtrih.LoadFromXml(node.NodeFindOrCreate("Hatch"));
  FAutoBinding.LoadFromXml(node.NodeFindOrCreate("AutoBinding"));
  CursorStep = node.ReadFloat("CursorStep", 10.0);
  // The step in use restarts from the stored one; SaveToXml writes only CursorStep, so a changed
  // CurrentStep is not kept.
  CurrentStep = CursorStep;
  MasStep = XmlReadStrings(node, "Steps");
  MasMstb = XmlReadStrings(node, "Scales");
  MasGridStep = XmlReadStrings(node, "MasGridStep");
  FShowGrig = node.ReadBool("ShowGrid", false);
  GridStep = node.ReadFloat("GridStep", 10.0);
  GridPointSize = node.ReadFloat("GridPointSize", 1.0);
  d.Scale = node.ReadFloat("Scope", 1.0);
  d.ZoomFactor = node.ReadFloat("ZoomFactor", 1.4);
  d.RecordMetafiles = node.ReadBool("RecordWmf", false);
  d.Ortho = node.ReadBool("Ortho", true);
  d.OrthoZone = node.ReadFloat("OrthoZone", 7.0);
  StepOrtogonal = node.ReadFloat("OrthoStep", 90.0);
  d.LayersAvailable = node.ReadBool("LayerAvailable", true);
  // An empty list counts as missing, so one saved empty comes back as these defaults.
  if (MasStep.empty()) MasStep = {"10.0", "5.0", "1.0", "0.5", "0.1", "0.05", "0.01", "50.0", "20.0"};
  if (MasMstb.empty()) MasMstb = {"0.1", "0.25", "0.5", "1.0", "1.5", "2", "2.5", "5", "10"};
  if (MasGridStep.empty()) MasGridStep = {"2", "4", "8", "16", "32", "64", "128", "256", "512"};
}

void TOvParamsDrawing::SaveToXml(TXmlNode node) const {
  if (!node) return;
  // Must come before the sections are created, since it would remove them too.
  node.NodesClear();
  const TDraw2DState& d = Draw2D();
  FRazmer.SaveToXml(node.NodeNew("Sizes"));
  FShtrih.SaveToXml(node.NodeNew("Hatch"));
  FAutoBinding.SaveToXml(node.NodeNew("AutoBinding"));
  node.WriteFloat("CursorStep", CursorStep, 10.0);
  XmlWriteStrings(node, "Steps", MasStep);
  XmlWriteStrings(node, "Scales", MasMstb);
  XmlWriteStrings(node, "MasGridStep", MasGridStep);
  node.WriteBool("ShowGrid", FShowGrig, false);
  node.WriteFloat("GridStep", GridStep, 10.0);
  node.WriteFloat("GridPointSize", GridPointSize, 1.0);
  node.WriteFloat("Scope", d.Scale, 1.0);
  node.WriteFloat("ZoomFactor", d.ZoomFactor, 1.4);
  node.WriteBool("RecordWmf", d.RecordMetafiles, false);
  node.WriteBool("Ortho", d.Ortho, true);
  node.WriteFloat("OrthoZone", d.OrthoZone, 7.0);
  node.WriteFloat("OrthoStep", StepOrtogonal, 90.0);
  node.WriteBool("LayerAvailable", d.LayersAvailable, true);
}

} // namespace orv
