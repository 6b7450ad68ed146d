/*
 * Implements the editing side of a label designer: the property inspector's lists and value
 * conversions, and the commands that select, move, resize, insert, paste and convert objects.
 * Properties go by dotted paths such as "Font.Style.fsBold"; InspectorRows reads them through
 * GetObject or GetPage, SetProperty writes them through SetObject or SetPage, and values with no
 * field of their own live in the element's Source attributes. The commands share FSelection,
 * indexes into the current page's Objects whose first entry leads. Those that change the template
 * set FModified before Changed runs, directly or through Select, so OnChanged sees the finished
 * state.
 */
#include "tavlo/TavloDesigner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/CodePages.h"
#include "platform/StrUtils.h"

namespace orv::tavlo {

namespace {

using TNames = std::vector<std::string>;

// The largest position, size or frame width the inspector takes: a label
// is not ten metres long.
constexpr double MaxMillimetres = 10000;
// SetFrame compares this with the number as typed, with no conversion by UnitsPerMm; 0 and 100
// themselves are accepted.
constexpr double MaxFrameWidth = 100;

// KindPropertyList builds its lists from this one on first call. Being a namespace-scope vector it
// is filled during start-up, so a static initialiser in another source file must not call
// KindPropertyList.
const TNames CommonList = {"Align", "Color",    "Frame", "HAlign", "Height", "Left",
                           "Name",  "Rotation", "Top",   "VAlign", "Width"};

// The list comes in by value, so the shared constants passed here stay as they are; the names that
// remain keep their order.
TNames Without(TNames list, const TNames& out) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const std::string& n) { return std::find(out.begin(), out.end(), n) != out.end(); }),
             list.end());
  return list;
}
// Appends without looking for duplicates, so a name already in the list would be there twice.
TNames Plus(TNames list, const TNames& more) {
  list.insert(list.end(), more.begin(), more.end());
  return list;
}

// The properties our engine publishes for each kind, in the inspector's
// own (alphabetical) order.
const TNames& PublishedOf(TInspected kind) {
  static const TNames text = {"Align",       "AutoWidth", "Color",  "Font",    "Frame", "HAlign",
                              "Height",      "HideZeros", "Left",   "Memo",    "Name",  "Rotation",
                              "StretchMode", "Top",       "VAlign", "Visible", "Width", "WordWrap"};
  static const TNames barcode = {"Align", "BarType", "CalcCheckSum", "Color",        "Expression", "Font",
                                 "Frame", "Height",  "Left",         "Name",         "Rotation",   "ShowText",
                                 "Text",  "Top",     "Visible",      "WideBarRatio", "Width",      "Zoom"};
  static const TNames picture = {
      "Align", "AutoSize", "Center",  "Color", "Frame",       "Height",           "KeepAspectRatio", "Left",
      "Name",  "Picture",  "Stretch", "Top",   "Transparent", "TransparentColor", "Visible",         "Width"};
  static const TNames shape = {"Align", "BrushStyle", "Color", "Frame",   "Height", "Left",
                               "Name",  "Shape",      "Top",   "Visible", "Width"};
  static const TNames line = {"Align",      "ArrowEnd", "ArrowLength", "ArrowSolid", "ArrowStart",
                              "ArrowWidth", "Color",    "Diagonal",    "Frame",      "Height",
                              "Left",       "Name",     "Top",         "Visible",    "Width"};
  // Also the answer for a kind that none of the cases above returns for.
  static const TNames other = {"Align", "Color", "Frame", "Height", "Left", "Name", "Top", "Visible", "Width"};
  static const TNames page = {"BackPicture", "BottomMargin", "Color",     "Frame",      "LeftMargin",  "Name",
                              "Orientation", "PaperHeight",  "PaperSize", "PaperWidth", "RightMargin", "TopMargin"};
  switch (kind) {
  case TInspected::Page: return page;
  case TInspected::Text: return text;
  case TInspected::Barcode: return barcode;
  case TInspected::Picture: return picture;
  case TInspected::Shape: return shape;
  case TInspected::Line: return line;
  case TInspected::Other: break;
  }
  return other;
}

const TNames FontAll = {"Charset", "Color", "Height", "Name", "Orientation", "Pitch", "Quality", "Size", "Style"};
// The position is the meaning: StyleBit turns index 0 to 3 into the bits 1, 2, 4 and 8, so
// reordering these names would change how saved font styles are read.
const TNames FontStyleAll = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const TNames FrameAll = {"BottomLine",  "Color", "DropShadow", "LeftLine", "RightLine", "ShadowColor",
                         "ShadowWidth", "Style", "TopLine",    "Typ",      "Width"};
// This is a filter as well as an order: FrameSubProperties walks it, so DropShadow, ShadowColor
// and ShadowWidth, absent here, never reach the inspector.
const TNames FrameOrder = {"LeftLine", "RightLine", "TopLine", "BottomLine", "Color", "Style", "Typ", "Width"};
const TNames FrameLineAll = {"Color", "Style", "Width"};
const TNames FrameTypAll = {"ftLeft", "ftRight", "ftTop", "ftBottom"};

// Stored as text among the attributes, so unlike the two lists below its order does not affect the
// saved value.
const TNames AlignChoices = {"baNone", "baLeft", "baRight", "baCenter", "baWidth", "baBottom", "baClient"};
// GetObject indexes this list with the THAlign value and SetObject casts the index back, so the
// order must follow the enum. VAlignChoices is tied to TVAlign in the same way.
const TNames HAlignChoices = {"haLeft", "haRight", "haCenter", "haBlock"};
const TNames VAlignChoices = {"vaTop", "vaBottom", "vaCenter"};
const TNames StretchChoices = {"smDontStretch", "smActualHeight", "smMaxHeight"};
// Indexed by TShapeKind when read and cast back when set, so the names must stand in the enum's
// order.
const TNames ShapeChoices = {"skRectangle", "skRoundRectangle", "skEllipse",  "skTriangle",
                             "skDiamond",   "skDiagonal1",      "skDiagonal2"};
const TNames BrushChoices = {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                             "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
const TNames LineStyleChoices = {"fsSolid", "fsDash", "fsDot", "fsDashDot", "fsDashDotDot", "fsDouble"};
const TNames PitchChoices = {"fpDefault", "fpVariable", "fpFixed"};
// GetPage picks index 0 for a zero Orientation and index 1 for any other value.
const TNames OrientationChoices = {"poPortrait", "poLandscape"};

// Built from the barcode type table at each call, which is why DefOf leaves the choices of BarType
// empty and AddRows fills them in.
TNames BarTypeChoices() {
  TNames names;
  for (int32_t i = 0; i < BarcodeTypeCount; ++i)
    names.push_back(BarcodeTypeName(i));
  return names;
}

// ---- values as the inspector writes them

std::string Number(double v) {
  return FormatFloat2(v);
}
std::string Bool(bool v) {
  return v ? "True" : "False";
}
// Red is the lowest byte of the value and comes first in the text, so 0x0000FF is written
// "#FF0000". Bits above the lower 24 are not written, except as far as the named colours stand for
// them.
std::string ColorText(uint32_t c) {
  if (c == clNone) return "clNone";
  if (c == clBlack) return "clBlack";
  if (c == clWhite) return "clWhite";
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}

// Takes these exact spellings with no trimming, so "TRUE" or " True" is refused. On failure v
// keeps its value, which callers use to hold a default.
bool ParseBool(const std::string& s, bool& v) {
  if (s == "True" || s == "true" || s == "1") {
    v = true;
    return true;
  }
  if (s == "False" || s == "false" || s == "0") {
    v = false;
    return true;
  }
  return false;
}
// Writes v only on success, so a caller can preset a fallback and ignore the result.
bool ParseNumber(std::string s, double& v) {
  s = Trim(s);
  // A decimal comma is taken as a point: "1,5" is read as 1.5.
  std::replace(s.begin(), s.end(), ',', '.');
  double d = 0;
  if (!ParseFloat(s, d) || !std::isfinite(d)) return false;
  v = d;
  return true;
}
bool ParseInt(const std::string& s, int32_t& v) {
  double d = 0;
  // Whole numbers are read as doubles, so "12,0" gives 12 while "12.5" is refused. The 1e9 bound
  // keeps the cast below within the range of int32_t.
  if (!ParseNumber(s, d) || d != std::floor(d) || std::fabs(d) > 1e9) return false;
  v = static_cast<int32_t>(d);
  return true;
}
// "clNone", "clBlack", "clWhite", "#RRGGBB", "$BBGGRR" or a decimal TColor.
bool ParseColor(std::string s, uint32_t& v) {
  s = Trim(s);
  // The comma expression assigns and then yields true; v is not touched on the paths that return
  // false.
  if (s == "clNone") return v = clNone, true;
  if (s == "clBlack") return v = clBlack, true;
  if (s == "clWhite") return v = clWhite, true;
  auto hex = [](const std::string& h, uint32_t& out) {
    // Eight digits are what 32 bits hold, so the accumulation below cannot overflow.
    if (h.empty() || h.size() > 8) return false;
    uint32_t r = 0;
    for (char c : h) {
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                     : -1;
      if (d < 0) return false;
      r = r * 16 + static_cast<uint32_t>(d);
    }
    out = r;
    return true;
  };
  uint32_t r = 0;
  if (s.size() == 7 && s[0] == '#' && hex(s.substr(1), r)) {
    // Swaps the red and blue ends, since the text has red first and the value has it last:
    // "#FF8000" is read as 0xFF8000 and becomes 0x0080FF.
    v = (r >> 16 & 0xFF) | (r & 0xFF00) | (r & 0xFF) << 16;
    return true;
  }
  // The "$" form already has the byte order of the value, so "$0080FF" is the same colour as
  // "#FF8000" and needs no swap.
  if (s.size() > 1 && s[0] == '$' && hex(s.substr(1), r)) return v = r, true;
  int32_t i = 0;
  // The decimal form is how ValueSuits writes colours into attributes, so it has to be readable
  // here. ParseInt limits it to 1e9.
  if (ParseInt(s, i) && i >= 0) return v = static_cast<uint32_t>(i), true;
  return false;
}
bool InChoices(const TNames& choices, const std::string& s) {
  return std::find(choices.begin(), choices.end(), s) != choices.end();
}

// ---- the properties

struct TPropDef {
  // The default arguments let the table in DefOf give just the type, or the type with choices and
  // a default.
  TPropDef(TPropType type = TPropType::Text, const TNames* choices = nullptr, std::string def = {})
      : Type(type), Choices(choices), Default(std::move(def)) {}
  TPropType Type;
  // Not owned: points at one of the lists above, which live as long as the program. Null where the
  // type has no list, and for BarType.
  const TNames* Choices;
  std::string Default; // of a property kept among the element's attributes
};

// The type of a property path, the same for every kind.
TPropDef DefOf(const std::string& path) {
  // Keyed by the full path, because the same last name can differ in type or default: "Height" is
  // a number in millimetres while "Font.Height" is an integer with the default -13.
  static const std::map<std::string, TPropDef> defs = {
      {"Name", {TPropType::Text}},
      {"Left", {TPropType::Number}},
      {"Top", {TPropType::Number}},
      {"Width", {TPropType::Number}},
      {"Height", {TPropType::Number}},
      {"Color", {TPropType::Color}},
      {"Align", {TPropType::Enum, &AlignChoices, "baNone"}},
      {"Rotation", {TPropType::Integer, nullptr, "0"}},
      {"Visible", {TPropType::Boolean, nullptr, "True"}},
      {"Memo", {TPropType::Text}},
      {"Text", {TPropType::Text}},
      {"HAlign", {TPropType::Enum, &HAlignChoices}},
      {"VAlign", {TPropType::Enum, &VAlignChoices}},
      {"WordWrap", {TPropType::Boolean}},
      {"AutoWidth", {TPropType::Boolean, nullptr, "False"}},
      {"HideZeros", {TPropType::Boolean, nullptr, "False"}},
      {"StretchMode", {TPropType::Enum, &StretchChoices, "smDontStretch"}},
      {"BarType", {TPropType::Enum}},
      {"CalcCheckSum", {TPropType::Boolean}},
      {"ShowText", {TPropType::Boolean}},
      {"Expression", {TPropType::Text}},
      {"Zoom", {TPropType::Number}},
      {"WideBarRatio", {TPropType::Number}},
      {"Picture", {TPropType::Picture}},
      {"BackPicture", {TPropType::Picture}},
      {"AutoSize", {TPropType::Boolean, nullptr, "False"}},
      {"Center", {TPropType::Boolean, nullptr, "False"}},
      {"KeepAspectRatio", {TPropType::Boolean, nullptr, "True"}},
      {"Stretch", {TPropType::Boolean, nullptr, "True"}},
      {"Transparent", {TPropType::Boolean, nullptr, "False"}},
      {"TransparentColor", {TPropType::Color, nullptr, "16777215"}},
      {"Shape", {TPropType::Enum, &ShapeChoices}},
      {"BrushStyle", {TPropType::Enum, &BrushChoices, "bsSolid"}},
      {"Diagonal", {TPropType::Boolean}},
      {"ArrowEnd", {TPropType::Boolean, nullptr, "False"}},
      {"ArrowStart", {TPropType::Boolean, nullptr, "False"}},
      {"ArrowSolid", {TPropType::Boolean, nullptr, "False"}},
      {"ArrowLength", {TPropType::Integer, nullptr, "20"}},
      {"ArrowWidth", {TPropType::Integer, nullptr, "5"}},
      {"Font", {TPropType::Group}},
      {"Font.Charset", {TPropType::Integer, nullptr, "1"}},
      {"Font.Color", {TPropType::Color, nullptr, "0"}},
      {"Font.Height", {TPropType::Integer, nullptr, "-13"}},
      {"Font.Name", {TPropType::Text, nullptr, "Arial"}},
      {"Font.Pitch", {TPropType::Enum, &PitchChoices, "fpDefault"}},
      {"Font.Size", {TPropType::Integer}},
      {"Font.Style", {TPropType::Group}},
      {"Frame", {TPropType::Group}},
      {"Frame.Color", {TPropType::Color}},
      {"Frame.Style", {TPropType::Enum, &LineStyleChoices, "fsSolid"}},
      {"Frame.Typ", {TPropType::Group}},
      {"Frame.Width", {TPropType::Number}},
      {"PaperWidth", {TPropType::Number}},
      {"PaperHeight", {TPropType::Number}},
      {"PaperSize", {TPropType::Integer}},
      {"Orientation", {TPropType::Enum, &OrientationChoices}},
      {"LeftMargin", {TPropType::Number}},
      {"TopMargin", {TPropType::Number}},
      {"RightMargin", {TPropType::Number}},
      {"BottomMargin", {TPropType::Number}},
  };
  // Exact entries go first; the prefix rules below depend on it, as "Frame.Color" would otherwise
  // be taken for a group by the one-dot rule.
  if (auto it = defs.find(path); it != defs.end()) return it->second;
  const std::string last = path.substr(path.rfind('.') + 1);
  // One check box for each bit, such as "Font.Style.fsBold" or "Frame.Typ.ftLeft".
  if (path.rfind("Font.Style.", 0) == 0 || path.rfind("Frame.Typ.", 0) == 0) return {TPropType::Boolean};
  // With the table's own entries already answered, this is for the sides, such as
  // "Frame.LeftLine", which only hold sub-properties.
  if (path.rfind("Frame.", 0) == 0 && std::count(path.begin(), path.end(), '.') == 1) return {TPropType::Group};
  if (path.rfind("Frame.", 0) == 0) { // the sides' lines
    // AddRows asks with the side's full path, such as "Frame.LeftLine.Color", so the sides need
    // types here even though LinePath redirects their values to the whole frame.
    if (last == "Color") return {TPropType::Color, nullptr, "0"};
    if (last == "Style") return {TPropType::Enum, &LineStyleChoices, "fsSolid"};
    if (last == "Width") return {TPropType::Number, nullptr, "1"};
  }
  // A path no rule knows is treated as text, so SetObject and SetPage keep it as an attribute
  // under that name.
  return {TPropType::Text, nullptr, ""};
}

// The bit follows from the place in FontStyleAll: fsUnderline has index 2, so its bit is 1 << 2 =
// 4. An unknown name gives 0, which the setters refuse.
uint8_t StyleBit(const std::string& name) {
  const auto at = std::find(FontStyleAll.begin(), FontStyleAll.end(), name);
  return at == FontStyleAll.end() ? 0 : static_cast<uint8_t>(1 << (at - FontStyleAll.begin()));
}
// 0 marks an unknown side: GetFrame then shows "False" and SetFrame refuses the change.
uint8_t SideBit(const std::string& name) {
  if (name == "ftLeft") return ftLeft;
  if (name == "ftRight") return ftRight;
  if (name == "ftTop") return ftTop;
  if (name == "ftBottom") return ftBottom;
  return 0;
}

// Turns a font height in pixels at 96 per inch into points at 72 per inch and drops the sign: -13
// gives 13 * 0.75 = 9.75, rounded to 10.
int32_t FontSizeOf(int32_t height) {
  return static_cast<int32_t>(std::lround(std::abs(height) * 72.0 / 96.0));
}

// The frame's properties, shared by objects and the page; nullopt: not one
// of them.
std::optional<std::string> GetFrame(const TFrame& f, const std::string& path) {
  // A group has an empty text rather than nullopt, so the caller stops here and does not look for
  // an attribute named "Frame".
  if (path == "Frame") return std::string();
  if (path == "Frame.Color") return ColorText(f.Color);
  if (path == "Frame.Width") return Number(f.Width);
  if (path == "Frame.Typ") return std::string();
  // The prefix "Frame.Typ." is 10 characters long; what follows is the side's name.
  if (path.rfind("Frame.Typ.", 0) == 0) return Bool(f.Typ & SideBit(path.substr(10)));
  return std::nullopt;
}
// Three outcomes: nullopt says the path is not handled here, false says the value was refused and
// the frame is unchanged, true says it was stored. "Frame.Style" is not handled and ends up among
// the attributes.
std::optional<bool> SetFrame(TFrame& f, const std::string& path, const std::string& value) {
  if (path == "Frame.Color") {
    uint32_t c = 0;
    if (!ParseColor(value, c)) return false;
    f.Color = c;
    return true;
  }
  if (path == "Frame.Width") {
    double w = 0;
    if (!ParseNumber(value, w) || w < 0 || w > MaxFrameWidth) return false;
    f.Width = w;
    return true;
  }
  if (path.rfind("Frame.Typ.", 0) == 0) {
    bool on = false;
    const uint8_t bit = SideBit(path.substr(10));
    // Without the test for a zero bit, an unknown side would be reported as set though nothing had
    // changed.
    if (!bit || !ParseBool(value, on)) return false;
    f.Typ = on ? (f.Typ | bit) : (f.Typ & ~bit);
    return true;
  }
  return std::nullopt;
}

// The default stands in only for a missing attribute; one that is present but empty is returned as
// it is.
std::string AttrOr(const TXmlItem& e, const std::string& name, const std::string& def) {
  const std::string* s = e.Attr(name);
  return s ? *s : def;
}

// A value checked against its type before it goes into an attribute.
bool ValueSuits(const TPropDef& d, const std::string& value, std::string& stored) {
  // The stored text is written anew from the parsed value, so the various spellings end up alike:
  // "1" becomes "True" and "12,0" becomes "12".
  switch (d.Type) {
  case TPropType::Boolean: {
    bool b = false;
    if (!ParseBool(value, b)) return false;
    stored = Bool(b);
    return true;
  }
  case TPropType::Integer: {
    int32_t i = 0;
    if (!ParseInt(value, i)) return false;
    stored = std::to_string(i);
    return true;
  }
  case TPropType::Number: {
    double v = 0;
    if (!ParseNumber(value, v)) return false;
    stored = Number(v);
    return true;
  }
  case TPropType::Color: {
    uint32_t c = 0;
    if (!ParseColor(value, c)) return false;
    // Colours go into attributes as decimal numbers, so "#FF0000" is stored as "255". GetObject
    // turns them back into the inspector's form.
    stored = std::to_string(c);
    return true;
  }
  case TPropType::Enum:
    // An enum with no list, as BarType has in DefOf, takes any text here; for barcodes SetObject
    // checks BarType itself before it gets this far.
    if (d.Choices && !InChoices(*d.Choices, value)) return false;
    stored = value;
    return true;
  case TPropType::Text: stored = value; return true;
  // A group is changed through its sub-properties, and a picture cannot be typed in as text, so
  // neither takes a value.
  case TPropType::Group:
  case TPropType::Picture: return false;
  }
  return false;
}

// The frame's lines share the frame's width, colour and style: our engine
// draws all four alike.
std::string LinePath(const std::string& path) {
  // "Frame.LeftLine.Color" becomes "Frame.Color", so setting one side's colour sets it for the
  // whole frame. The trailing dot leaves the group path "Frame.LeftLine" itself alone.
  for (const char* line : {"Frame.LeftLine.", "Frame.RightLine.", "Frame.TopLine.", "Frame.BottomLine."})
    if (path.rfind(line, 0) == 0) return "Frame." + path.substr(std::string(line).size());
  return path;
}

// Looks in a fixed order: the fields common to all kinds, the frame, the fields of the object's
// own kind, and last the Source attributes with the default from DefOf. A new typed field needs a
// branch both here and in SetObject, before the attribute fallback, or the two will disagree.
std::string GetObject(const TReportObject& o, const std::string& pathAsked) {
  const std::string path = LinePath(pathAsked);
  const bool text = o.Kind == TObjectKind::okText;
  const bool barcode = o.Kind == TObjectKind::okBarcode;
  if (path == "Name") return o.Name;
  // The object holds units and the inspector shows millimetres; SetObject multiplies where this
  // divides.
  if (path == "Left") return Number(o.Left / UnitsPerMm);
  if (path == "Top") return Number(o.Top / UnitsPerMm);
  if (path == "Width") return Number(o.Width / UnitsPerMm);
  if (path == "Height") return Number(o.Height / UnitsPerMm);
  if (path == "Color") return ColorText(o.Color);
  if (auto f = GetFrame(o.Frame, path)) return *f;
  if (text) {
    if (path == "Memo") return o.Text;
    if (path == "HAlign") return HAlignChoices[static_cast<size_t>(o.HAlign)];
    if (path == "VAlign") return VAlignChoices[static_cast<size_t>(o.VAlign)];
    if (path == "WordWrap") return Bool(o.WordWrap);
    // The font's group row shows a summary, such as "Arial, 10" for a height of -13.
    if (path == "Font") return o.FontName + ", " + std::to_string(FontSizeOf(o.FontHeight));
    if (path == "Font.Name") return o.FontName;
    if (path == "Font.Height") return std::to_string(o.FontHeight);
    if (path == "Font.Size") return std::to_string(FontSizeOf(o.FontHeight));
    if (path == "Font.Color") return ColorText(o.FontColor);
    if (path.rfind("Font.Style.", 0) == 0) return Bool(o.FontStyle & StyleBit(path.substr(11)));
  }
  if (barcode) {
    if (path == "BarType") return BarcodeTypeName(o.BarType);
    if (path == "CalcCheckSum") return Bool(o.CalcCheckSum);
    if (path == "ShowText") return Bool(o.ShowText);
    if (path == "Text") return o.Text;
    if (path == "Expression") return o.Expression;
    if (path == "Zoom") return Number(o.Zoom);
    if (path == "WideBarRatio") return Number(o.WideBarRatio);
    if (path == "Rotation") return std::to_string(o.Rotation);
  }
  // Only tells whether there is a picture; the text is not a value that can be set back, as
  // ValueSuits refuses the Picture type.
  if (o.Kind == TObjectKind::okPicture && path == "Picture") return o.Picture.empty() ? "(нет)" : "(изображение)";
  if (o.Kind == TObjectKind::okShape && path == "Shape") return ShapeChoices[static_cast<size_t>(o.Shape)];
  if (o.Kind == TObjectKind::okLine && path == "Diagonal") return Bool(o.Diagonal);
  if (path == "Font" || path == "Font.Style" || path == "Frame.Typ") return std::string();
  // Kinds without font fields keep "Font.Height" as an attribute and no size, so the size is
  // worked out. If the attribute is missing or not a whole number, -13 stays and the size shown is
  // 10.
  if (path == "Font.Size") {
    int32_t height = -13;
    ParseInt(AttrOr(o.Source, "Font.Height", "-13"), height);
    return std::to_string(FontSizeOf(height));
  }
  const TPropDef d = DefOf(path);
  if (d.Type == TPropType::Group) return std::string();
  // All styles share one number in the attribute "Font.Style": with "3", fsBold (1) and fsItalic
  // (2) are "True" and the others "False".
  if (path.rfind("Font.Style.", 0) == 0) {
    int32_t style = 0;
    ParseInt(AttrOr(o.Source, "Font.Style", "0"), style);
    return Bool(style & StyleBit(path.substr(11)));
  }
  std::string v = AttrOr(o.Source, path, d.Default);
  // Brings a colour from the file's decimal form into the inspector's; a text that does not parse
  // is shown unchanged.
  if (d.Type == TPropType::Color) {
    uint32_t c = 0;
    if (ParseColor(v, c)) return ColorText(c);
  }
  return v;
}

// The counterpart of GetObject, trying the same places in the same order. Each branch checks the
// value before it writes, so a result of false leaves the object as it was.
bool SetObject(TReportObject& o, const std::string& pathAsked, const std::string& value) {
  const std::string path = LinePath(pathAsked);
  const bool text = o.Kind == TObjectKind::okText;
  const bool barcode = o.Kind == TObjectKind::okBarcode;
  double num = 0;
  bool b = false;
  int32_t i = 0;
  if (path == "Name") {
    const std::string name = Trim(value);
    if (name.empty()) return false;
    o.Name = name;
    return true;
  }
  // Pairs the four geometry names with their fields so that they share one range check and one
  // conversion to units.
  for (auto [name, field] : {std::pair{"Left", &o.Left}, std::pair{"Top", &o.Top}, std::pair{"Width", &o.Width},
                             std::pair{"Height", &o.Height}})
    if (path == name) {
      // The limit holds on both sides, as a position may be negative: -10000 to 10000 mm.
      if (!ParseNumber(value, num) || std::fabs(num) > MaxMillimetres) return false;
      // Zero is allowed because a straight line has a side of zero.
      if ((path == "Width" || path == "Height") && num < 0) return false;
      *field = num * UnitsPerMm;
      return true;
    }
  if (path == "Color") return ParseColor(value, o.Color);
  // The condition asks whether the frame handled the path, not whether it succeeded: a refused
  // value returns false here instead of going on to the attributes.
  if (auto f = SetFrame(o.Frame, path, value)) return *f;
  if (text) {
    if (path == "Memo") return o.Text = value, true;
    if (path == "HAlign") {
      const auto at = std::find(HAlignChoices.begin(), HAlignChoices.end(), value);
      if (at == HAlignChoices.end()) return false;
      o.HAlign = static_cast<THAlign>(at - HAlignChoices.begin());
      return true;
    }
    if (path == "VAlign") {
      const auto at = std::find(VAlignChoices.begin(), VAlignChoices.end(), value);
      if (at == VAlignChoices.end()) return false;
      o.VAlign = static_cast<TVAlign>(at - VAlignChoices.begin());
      return true;
    }
    if (path == "WordWrap") return ParseBool(value, o.WordWrap);
    if (path == "Font.Name") {
      if (Trim(value).empty()) return false;
      return o.FontName = Trim(value), true;
    }
    if (path == "Font.Height" || path == "Font.Size") {
      // Zero has no meaning as a height or a size, and 2000 is the limit for either.
      if (!ParseInt(value, i) || i == 0 || std::abs(i) > 2000) return false;
      // A height is kept with the sign it was given, while a size becomes a negative height: 10
      // gives 10 * 96 / 72 = 13.33, so -13, which FontSizeOf reads back as 10.
      o.FontHeight = path == "Font.Height" ? i : -static_cast<int32_t>(std::lround(std::abs(i) * 96.0 / 72.0));
      return true;
    }
    if (path == "Font.Color") return ParseColor(value, o.FontColor);
    if (path.rfind("Font.Style.", 0) == 0) {
      const uint8_t bit = StyleBit(path.substr(11));
      if (!bit || !ParseBool(value, b)) return false;
      o.FontStyle = b ? (o.FontStyle | bit) : (o.FontStyle & ~bit);
      return true;
    }
  }
  if (barcode) {
    if (path == "BarType") {
      // A negative number from the lookup means the name is not a known barcode type.
      const int32_t t = BarcodeTypeByName(value);
      if (t < 0) return false;
      o.BarType = t;
      return true;
    }
    if (path == "CalcCheckSum") return ParseBool(value, o.CalcCheckSum);
    if (path == "ShowText") return ParseBool(value, o.ShowText);
    if (path == "Text") return o.Text = value, true;
    if (path == "Expression") return o.Expression = value, true;
    if (path == "Zoom" || path == "WideBarRatio") {
      // Zero is refused along with negative numbers, for both the zoom and the bar ratio.
      if (!ParseNumber(value, num) || num <= 0) return false;
      (path == "Zoom" ? o.Zoom : o.WideBarRatio) = num;
      return true;
    }
    if (path == "Rotation") {
      if (!ParseInt(value, i)) return false;
      // Brings any whole angle into 0 to 359. The remainder of a negative number is negative,
      // hence the added turn: -90 gives 270, and 450 gives 90.
      o.Rotation = ((i % 360) + 360) % 360;
      return true;
    }
  }
  if (o.Kind == TObjectKind::okShape && path == "Shape") {
    const auto at = std::find(ShapeChoices.begin(), ShapeChoices.end(), value);
    if (at == ShapeChoices.end()) return false;
    o.Shape = static_cast<TShapeKind>(at - ShapeChoices.begin());
    return true;
  }
  if (o.Kind == TObjectKind::okLine && path == "Diagonal") return ParseBool(value, o.Diagonal);
  // The rest lives among the element's attributes, as the file has it.
  if (path.rfind("Font.Style.", 0) == 0) {
    const uint8_t bit = StyleBit(path.substr(11));
    int32_t style = 0;
    // Starts from the bits already stored, so the other styles survive: with "1" in the attribute,
    // switching fsItalic on stores "3". A missing attribute counts as 0.
    ParseInt(AttrOr(o.Source, "Font.Style", "0"), style);
    if (!bit || !ParseBool(value, b)) return false;
    o.Source.SetAttr("Font.Style", std::to_string(b ? (style | bit) : (style & ~bit)));
    return true;
  }
  // The size is not stored under its own name: it is written as "Font.Height", from which
  // GetObject derives it. A size of 10 is stored as "-13".
  if (path == "Font.Size") {
    if (!ParseInt(value, i) || i <= 0 || i > 2000) return false;
    o.Source.SetAttr("Font.Height", std::to_string(-std::lround(i * 96.0 / 72.0)));
    return true;
  }
  std::string stored;
  // The path has been through LinePath, so a side's style lands in "Frame.Style", the same
  // attribute that GetObject reads.
  if (!ValueSuits(DefOf(path), value, stored)) return false;
  o.Source.SetAttr(path, stored);
  return true;
}

// Page measures are already in millimetres, so unlike an object's they are shown without dividing
// by UnitsPerMm.
std::string GetPage(const TReportPage& p, const std::string& pathAsked) {
  const std::string path = LinePath(pathAsked);
  if (path == "Name") return p.Name;
  if (path == "PaperWidth") return Number(p.PaperWidth);
  if (path == "PaperHeight") return Number(p.PaperHeight);
  if (path == "PaperSize") return std::to_string(p.PaperSize);
  if (path == "Orientation") return OrientationChoices[p.Orientation ? 1 : 0];
  if (path == "LeftMargin") return Number(p.LeftMargin);
  if (path == "TopMargin") return Number(p.TopMargin);
  if (path == "RightMargin") return Number(p.RightMargin);
  if (path == "BottomMargin") return Number(p.BottomMargin);
  if (path == "Color") return ColorText(p.Color);
  // Goes by the presence of the attribute alone and does not look at the picture data.
  if (path == "BackPicture") return p.Source.Attr("BackPicture.PropData") ? "(изображение)" : "(нет)";
  if (auto f = GetFrame(p.Frame, path)) return *f;
  const TPropDef d = DefOf(path);
  return d.Type == TPropType::Group ? std::string() : AttrOr(p.Source, path, d.Default);
}

// Has the same contract as SetObject: false means that the page is unchanged.
bool SetPage(TReportPage& p, const std::string& pathAsked, const std::string& value) {
  const std::string path = LinePath(pathAsked);
  double num = 0;
  if (path == "Name") {
    if (Trim(value).empty()) return false;
    return p.Name = Trim(value), true;
  }
  for (auto [name, field] : {std::pair{"PaperWidth", &p.PaperWidth}, std::pair{"PaperHeight", &p.PaperHeight},
                             std::pair{"LeftMargin", &p.LeftMargin}, std::pair{"TopMargin", &p.TopMargin},
                             std::pair{"RightMargin", &p.RightMargin}, std::pair{"BottomMargin", &p.BottomMargin}})
    if (path == name) {
      // Margins may be zero but not negative; the paper's width and height must be above zero.
      if (!ParseNumber(value, num) || num < 0 || num > MaxMillimetres ||
          ((path == "PaperWidth" || path == "PaperHeight") && num == 0))
        return false;
      *field = num;
      return true;
    }
  if (path == "PaperSize") return ParseInt(value, p.PaperSize);
  if (path == "Orientation") {
    if (!InChoices(OrientationChoices, value)) return false;
    // Only the flag is set: PaperWidth and PaperHeight keep their values.
    p.Orientation = value == "poLandscape" ? 1 : 0;
    return true;
  }
  if (path == "Color") return ParseColor(value, p.Color);
  if (auto f = SetFrame(p.Frame, path, value)) return *f;
  std::string stored;
  if (!ValueSuits(DefOf(path), value, stored)) return false;
  p.Source.SetAttr(path, stored);
  return true;
}

TNames SubPropertiesOf(const std::string& path) {
  if (path == "Font") return FontSubProperties(FontAll);
  if (path == "Font.Style") return FontStyleAll;
  if (path == "Frame") return FrameSubProperties(FrameAll);
  if (path == "Frame.Typ") return FrameTypAll;
  if (path.rfind("Frame.", 0) == 0 && std::count(path.begin(), path.end(), '.') == 1) return FrameLineAll;
  return {};
}

// Adds a row and then, by recursion, the rows of its sub-properties, so a parent comes right
// before its children: "Font" at level 0, "Font.Style" at 1, "Font.Style.fsBold" at 2. The full
// path serves for the value and the type, the last name for the caption.
void AddRows(std::vector<TInspectorRow>& rows, const std::string& path, const std::string& name, int32_t level,
             const std::function<std::string(const std::string&)>& get) {
  TInspectorRow r;
  const TPropDef d = DefOf(path);
  r.Path = path;
  r.Caption = PropertyDisplayName(name);
  r.Level = level;
  r.Type = d.Type;
  r.Value = get(path);
  if (d.Choices) r.Choices = *d.Choices;
  if (path == "BarType") r.Choices = BarTypeChoices();
  // A text of several lines is edited in the text editor, not on one line.
  r.ReadOnly = d.Type == TPropType::Group || d.Type == TPropType::Picture ||
               (d.Type == TPropType::Text && r.Value.find_first_of("\r\n") != std::string::npos);
  rows.push_back(std::move(r));
  for (const std::string& sub : SubPropertiesOf(path))
    AddRows(rows, path + "." + sub, sub, level + 1, get);
}

// New objects are named by their kind and a number.
const char* NamePrefix(TObjectKind kind) {
  switch (kind) {
  case TObjectKind::okBarcode: return "BarCode";
  case TObjectKind::okPicture: return "Picture";
  case TObjectKind::okShape: return "Shape";
  case TObjectKind::okLine: return "Line";
  // Texts come here, and so does okOther.
  default: return "Memo";
  }
}

// Leaves a comma after each name, including the last; InspectorProperties searches the result as
// one text.
std::string JoinList(const TNames& list) {
  std::string s;
  for (const std::string& n : list)
    s += n + ",";
  return s;
}

} // namespace

// ---- choices

const std::vector<std::string>& GridStepChoices() {
  // GridStepOfChoice parses these very texts, so an entry must be a number followed by " мм".
  // SetGridStepIndex takes an index into this list.
  static const TNames c = {"0.25 мм", "0.5 мм", "1 мм", "2 мм", "5 мм", "10 мм"};
  return c;
}

const std::vector<std::string>& ScaleChoices() {
  static const TNames c = {"100%", "150%", "200%"};
  return c;
}

// Reads "0.25 мм" as 0.25; a text without the unit is parsed whole. A bad or non-positive number
// gives 0, which Snap treats as no grid.
double GridStepOfChoice(const std::string& text) {
  const size_t at = text.find(" мм");
  double v = 0;
  if (!ParseNumber(text.substr(0, at), v) || v <= 0) return 0;
  return v;
}

// Turns "150%" into 1.5. Here the sign is required: a text without "%" gives 0, as a bad number
// does.
double ScaleOfChoice(const std::string& text) {
  const size_t at = text.find('%');
  double v = 0;
  if (at == std::string::npos || !ParseNumber(text.substr(0, at), v) || v <= 0) return 0;
  return v / 100;
}

double InsertFrameWidth(const std::string& name, double grid) {
  // Allows 8 units a character and 8 more for the frame. The count is taken in UTF-16 because in
  // UTF-8 a Cyrillic letter has two bytes and would count double.
  const double width = static_cast<double>(Utf8ToUtf16(name).size()) * 8 + 8;
  if (!(grid > 0)) return width;
  // Rounds to whole grid steps but never below one: five characters give 48 units, and with a grid
  // of 10 that is 4.8 steps, so 5 steps or 50 units.
  return std::max(1.0, std::round(width / grid)) * grid;
}

const std::vector<TObjectKind>& ToolBarKinds() {
  static const std::vector<TObjectKind> k = {TObjectKind::okText, TObjectKind::okBarcode, TObjectKind::okPicture,
                                             TObjectKind::okShape, TObjectKind::okLine};
  return k;
}

std::string ObjectHint(TObjectKind kind) {
  switch (kind) {
  case TObjectKind::okText: return "Объект \"Текст\"";
  case TObjectKind::okBarcode: return "Объект \"Штрихкод\"";
  case TObjectKind::okPicture: return "Объект \"Рисунок\"";
  case TObjectKind::okShape: return "Объект \"Фигура\"";
  case TObjectKind::okLine: return "Объект \"Линия\"";
  case TObjectKind::okOther: break;
  }
  return "Объект";
}

// ---- inspector

TInspected InspectedOf(TObjectKind kind) {
  switch (kind) {
  case TObjectKind::okText: return TInspected::Text;
  case TObjectKind::okBarcode: return TInspected::Barcode;
  case TObjectKind::okPicture: return TInspected::Picture;
  case TObjectKind::okShape: return TInspected::Shape;
  case TObjectKind::okLine: return TInspected::Line;
  case TObjectKind::okOther: break;
  }
  return TInspected::Other;
}

// Looks up the last part of a path, so "Color" has one caption under an object, its font and its
// frame. A name with no entry is shown as it is, "PaperSize" for example.
std::string PropertyDisplayName(const std::string& name) {
  static const std::map<std::string, std::string> names = {
      {"Align", "Выравнивание"},
      {"Color", "Цвет"},
      {"Font", "Шрифт"},
      {"Frame", "Рамка"},
      {"HAlign", "По горизонтали"},
      {"Height", "Высота"},
      {"Hide Zeros", "Скрывать нули"},
      {"Left", "X"},
      {"Memo", "Текст"},
      {"Rotation", "Поворот"},
      {"Top", "Y"},
      {"Name", "Имя"},
      {"Size", "Размер"},
      {"Style", "Стиль"},
      {"fsBold", "Жирный"},
      {"BarType", "Тип"},
      {"BrushStyle", "Тип заливки"},
      {"CalcCheckSum", "Контрольная сумма"},
      {"ShowText", "Показывать текст"},
      {"Text", "Текст"},
      {"Zoom", "Масштаб"},
      {"AutoSize", "Авторазмер"},
      {"Transparent", "Прозрачность"},
      {"Width", "Ширина"},
      {"KeepAspectRatio", "Сохранять пропорции"},
      {"Center", "Центрировать"},
      {"Picture", "Изображение"},
      {"WordWrap", "Переносить по словам"},
      {"VAlign", "По вертикали"},
      {"Charset", "Кодировка"},
      {"fsItalic", "Курсив"},
      {"fsUnderline", "Подчеркнутый"},
      {"fsStrikeOut", "Зачеркнутый"},
      {"BottomLine", "Нижная линия"},
      {"TopLine", "Верхная линия"},
      {"LeftLine", "Левая линия"},
      {"RightLine", "Правая линия"},
      {"Orientation", "Ориентация"},
      {"Typ", "Тип"},
      {"ftLeft", "Левая"},
      {"ftRight", "Правая"},
      {"ftTop", "Верхная"},
      {"ftBottom", "Нижная"},
      {"Stretch", "Растягивать"},
      {"Shape", "Тип фигуры"},
      {"ArrowEnd", "Стрелка в конце"},
      {"ArrowStart", "Стрелка в начале"},
      {"ArrowWidth", "Ширина стрелки"},
      {"ArrowSolid", "Сплошная стрелка"},
      {"ArrowLength", "Длина стрелок"},
      {"Diagonal", "Диагональная"},
      {"BackPicture", "Фоновый рисунок"},
      {"PaperHeight", "Высота"},
      {"PaperWidth", "Ширина"},
      {"Expression", "Выражение"},
      {"TransparentColor", "Прозрачный цвет"},
      {"AutoWidth", "Автоширина"},
      {"StretchMode", "Растяжение"},
      {"WideBarRatio", "Ширина штрихов"},
  };
  const auto it = names.find(name);
  return it == names.end() ? name : it->second;
}

// Decides which published properties are shown for a kind. Names the kind does not publish do no
// harm, since InspectorProperties walks the published list: "HAlign" is here for pictures but
// PublishedOf has none for them.
const std::vector<std::string>& KindPropertyList(TInspected kind) {
  static const TNames text = Plus(CommonList, {"Memo", "WordWrap", "Font", "AutoWidth", "StretchMode"});
  static const TNames picture = Plus(CommonList, {"AutoSize", "Center", "KeepAspectRatio", "Picture", "Transparent",
                                                  "TransparentColor", "Stretch", "Font"});
  static const TNames shape = Plus(Without(CommonList, {"Frame"}), {"BrushStyle", "Shape"});
  static const TNames barcode =
      Plus(Without(CommonList, {"HAlign"}),
           {"BarType", "CalcCheckSum", "ShowText", "WideBarRatio", "Zoom", "Font", "Expression", "Text"});
  static const TNames line = Plus(Without(CommonList, {"Frame", "Align", "HAlign", "VAlign"}),
                                  {"ArrowEnd", "ArrowLength", "ArrowSolid", "ArrowStart", "ArrowWidth", "Diagonal"});
  static const TNames page = Plus(CommonList, {"BackPicture", "PaperHeight", "PaperWidth"});
  // The empty list for Other is not consulted, as InspectorProperties shows everything for that
  // kind.
  static const TNames none;
  switch (kind) {
  case TInspected::Page: return page;
  case TInspected::Text: return text;
  case TInspected::Barcode: return barcode;
  case TInspected::Picture: return picture;
  case TInspected::Shape: return shape;
  case TInspected::Line: return line;
  case TInspected::Other: break;
  }
  return none;
}

// Arranges but does not hide: a property left out here still appears, after the listed ones.
const std::vector<std::string>& KindPropertyOrder(TInspected kind) {
  static const TNames text = {"Name",     "Memo",        "HAlign",   "VAlign",    "Height", "Width", "Left", "Top",
                              "Rotation", "StretchMode", "WordWrap", "AutoWidth", "Font",   "Color", "Frame"};
  static const TNames picture = {"Name",
                                 "Picture",
                                 "Left",
                                 "Top",
                                 "Width",
                                 "Height",
                                 "AutoSize",
                                 "Center",
                                 "Transparent",
                                 "TransparentColor",
                                 "KeepAspectRatio",
                                 "Frame"};
  static const TNames shape = {"Name", "Shape", "Left", "Top", "Width", "Height", "Color", "BrushStyle"};
  static const TNames barcode = {"Name",  "Expression",   "BarType", "CalcCheckSum", "ShowText",
                                 "Text",  "WideBarRatio", "Zoom",    "Left",         "Top",
                                 "Width", "Height",       "Color",   "Font",         "Frame"};
  static const TNames line = {"Name",        "Left",       "Top",      "ArrowStart", "ArrowEnd", "ArrowWidth",
                              "ArrowLength", "ArrowSolid", "Diagonal", "Width",      "Height"};
  static const TNames none;
  switch (kind) {
  case TInspected::Text: return text;
  case TInspected::Barcode: return barcode;
  case TInspected::Picture: return picture;
  case TInspected::Shape: return shape;
  case TInspected::Line: return line;
  case TInspected::Page:
  case TInspected::Other: break;
  }
  return none;
}

// Used in place of the kind's own order once more than one object is selected; the remaining
// properties still follow.
const std::vector<std::string>& SeveralObjectsOrder() {
  static const TNames order = {"Left", "Top", "Width", "Height", "Color", "Font", "Frame"};
  return order;
}

// Filters the published names by KindPropertyList and then sorts them. For one picture the ordered
// part ends with "Frame", and "Align", "Color" and "Stretch" follow because its order list does
// not name them; "Visible" is dropped by the filter.
std::vector<std::string> InspectorProperties(const std::vector<std::string>& all, TInspected kind,
                                             int32_t selectedCount) {
  TNames shown;
  const TNames& list = KindPropertyList(kind);
  if (kind == TInspected::Other) {
    shown = all;
  } else {
    // The names are searched for in the joined text, so a name also counts as listed when it is
    // part of a longer one, as "Color" is of "TransparentColor".
    const std::string text = JoinList(list);
    for (const std::string& n : all)
      if (text.find(n) != std::string::npos) shown.push_back(n);
  }
  // A page has no order of its own and keeps the published, alphabetical one.
  if (kind == TInspected::Page) return shown;
  const TNames& order = selectedCount > 1 ? SeveralObjectsOrder() : KindPropertyOrder(kind);
  TNames result;
  for (const std::string& n : order)
    if (std::find(shown.begin(), shown.end(), n) != shown.end()) result.push_back(n);
  // Picks up what the order list does not mention, so a shown property cannot get lost for want of
  // a place.
  for (const std::string& n : shown)
    if (std::find(order.begin(), order.end(), n) == order.end()) result.push_back(n);
  return result;
}

std::vector<std::string> FontSubProperties(const std::vector<std::string>& all) {
  return Without(all, {"Quality", "Orientation"});
}

std::vector<std::string> FrameSubProperties(const std::vector<std::string>& all) {
  TNames result;
  for (const std::string& n : FrameOrder)
    if (std::find(all.begin(), all.end(), n) != all.end()) result.push_back(n);
  return result;
}

// ---- the designer

TLabelDesigner::TLabelDesigner(TTavloTemplate& tmpl) : FTemplate(tmpl) {}

// An index out of range is ignored. The index, the step in millimetres and the step in units must
// change together: Snap and the editing commands use the units.
void TLabelDesigner::SetGridStepIndex(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(GridStepChoices().size())) return;
  FGridStepIndex = index;
  FGridStepMm = GridStepOfChoice(GridStepChoices()[static_cast<size_t>(index)]);
  FGrid = FGridStepMm * UnitsPerMm;
  Changed();
}

void TLabelDesigner::SetScaleIndex(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(ScaleChoices().size())) return;
  FScaleIndex = index;
  FScale = ScaleOfChoice(ScaleChoices()[static_cast<size_t>(index)]);
  Changed();
}

// Derives the scale and the grid again from the stored indexes, so OnChanged is called twice when
// both indexes are valid.
void TLabelDesigner::ApplyChoices() {
  SetScaleIndex(FScaleIndex);
  SetGridStepIndex(FGridStepIndex);
}

double TLabelDesigner::Snap(double units) const {
  // Written as a negated comparison so that a NaN grid also means no snapping; the value then
  // passes through unchanged.
  if (!(FGrid > 0) || !std::isfinite(units)) return units;
  // Goes to the nearest grid line, halves away from zero: with a grid of 10, 14 gives 10, 15 gives
  // 20 and -15 gives -20.
  return std::round(units / FGrid) * FGrid;
}

// Keeps the rule the other commands depend on: FSelection holds valid indexes of the current page,
// each once, in the order given. With three objects {2, 9, 2, 0} becomes {2, 0}. A duplicate would
// be moved twice or erased twice. It calls Changed itself, so commands that end here do not.
void TLabelDesigner::Select(std::vector<int32_t> objects) {
  const TReportPage* page = Page();
  const int32_t n = page ? static_cast<int32_t>(page->Objects.size()) : 0;
  std::vector<int32_t> valid;
  for (int32_t i : objects)
    if (i >= 0 && i < n && std::find(valid.begin(), valid.end(), i) == valid.end()) valid.push_back(i);
  FSelection = std::move(valid);
  Changed();
}

// The pointer goes into the page's Objects and is void once objects are added or erased. Null
// means there is no page or no selection.
const TReportObject* TLabelDesigner::FirstSelected() const {
  const TReportPage* page = Page();
  if (!page || FSelection.empty()) return nullptr;
  return &page->Objects[static_cast<size_t>(FSelection.front())];
}

int32_t TLabelDesigner::ObjectAt(double x, double y) const {
  const TReportPage* page = Page();
  if (!page) return -1;
  // Runs from the last object to the first, so where objects overlap the later one is hit.
  for (int32_t i = static_cast<int32_t>(page->Objects.size()) - 1; i >= 0; --i) {
    const TReportObject& o = page->Objects[static_cast<size_t>(i)];
    // Objects of an unknown kind cannot be picked with the pointer, neither here nor in ObjectsIn.
    if (o.Kind == TObjectKind::okOther) continue;
    // Lines and flat objects are hit within 3 units of them.
    const double l = std::min(o.Left, o.Left + o.Width) - 3, r = std::max(o.Left, o.Left + o.Width) + 3;
    const double t = std::min(o.Top, o.Top + o.Height) - 3, b = std::max(o.Top, o.Top + o.Height) + 3;
    // A negative width or height, as a line drawn backwards may have, is below 6 too, so the plain
    // comparison further down only meets positive sizes. A line at Top 100 with Height 0 is hit
    // from y = 97 to 103.
    const bool thin = o.Width < 6 || o.Height < 6;
    if (thin ? (x >= l && x <= r && y >= t && y <= b)
             : (x >= o.Left && x <= o.Left + o.Width && y >= o.Top && y <= o.Top + o.Height))
      return i;
  }
  return -1;
}

std::vector<int32_t> TLabelDesigner::ObjectsIn(double left, double top, double right, double bottom) const {
  std::vector<int32_t> found;
  const TReportPage* page = Page();
  if (!page) return found;
  // The corners may come in any order, so a selection frame can be dragged in any direction.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  for (int32_t i = 0; i < static_cast<int32_t>(page->Objects.size()); ++i) {
    const TReportObject& o = page->Objects[static_cast<size_t>(i)];
    if (o.Kind == TObjectKind::okOther) continue;
    const double l = std::min(o.Left, o.Left + o.Width), r = std::max(o.Left, o.Left + o.Width);
    const double t = std::min(o.Top, o.Top + o.Height), b = std::max(o.Top, o.Top + o.Height);
    // Any overlap counts, even a shared edge; the object need not lie wholly inside.
    if (l <= right && r >= left && t <= bottom && b >= top) found.push_back(i);
  }
  return found;
}

bool TLabelDesigner::MoveSelection(double dx, double dy) {
  TReportPage* page = Page();
  const TReportObject* first = FirstSelected();
  if (!page || !first) return false;
  // Only the first object is snapped, and its shift is applied to all, which keeps their
  // distances. With a grid of 10 and the first at 12, a move by 5 snaps 17 to 20, a shift of 8, so
  // another object at 33 goes to 41. The shift has to be computed before the loop, which changes
  // the first object itself.
  const double mx = Snap(first->Left + dx) - first->Left, my = Snap(first->Top + dy) - first->Top;
  // A drag too short to reach the next grid line changes nothing and must not mark the template
  // modified.
  if (mx == 0 && my == 0) return false;
  for (int32_t i : FSelection) {
    TReportObject& o = page->Objects[static_cast<size_t>(i)];
    o.Left += mx;
    o.Top += my;
  }
  FModified = true;
  Changed();
  return true;
}

// Works on the first selected object alone, by moving its right bottom corner (2) from where it is
// now.
bool TLabelDesigner::ResizeSelection(double dx, double dy) {
  const TReportObject* o = FirstSelected();
  return o && MoveCorner(2, o->Left + o->Width + dx, o->Top + o->Height + dy);
}

// Corners are numbered clockwise from the left top: 0 left top, 1 right top, 2 right bottom, 3
// left bottom. The opposite corner stays in place.
bool TLabelDesigner::MoveCorner(int32_t corner, double x, double y) {
  TReportPage* page = Page();
  if (!page || FSelection.empty() || corner < 0 || corner > 3) return false;
  TReportObject& o = page->Objects[static_cast<size_t>(FSelection.front())];
  // The smallest size a drag can leave: one grid step, or one unit without a grid.
  const double step = FGrid > 0 ? FGrid : 1;
  double left = o.Left, top = o.Top, right = o.Left + o.Width, bottom = o.Top + o.Height;
  const bool movesLeft = corner == 0 || corner == 3, movesTop = corner == 0 || corner == 1;
  // The moved edge stops one step short of the fixed one, so the object cannot turn inside out:
  // with a step of 10 and the left edge at 20, a right edge dragged to 12 ends at 30.
  if (movesLeft)
    left = std::min(Snap(x), right - step);
  else
    right = std::max(Snap(x), left + step);
  if (movesTop)
    top = std::min(Snap(y), bottom - step);
  else
    bottom = std::max(Snap(y), top + step);
  // A line keeps its zero side where it lies.
  if (o.Kind == TObjectKind::okLine && o.Width == 0) left = right = o.Left;
  // Needed after the limits above, which would otherwise give a horizontal line a height of one
  // step.
  if (o.Kind == TObjectKind::okLine && o.Height == 0) top = bottom = o.Top;
  // Reports false when snapping led back to the same rectangle, so FModified and OnChanged are
  // left alone.
  if (left == o.Left && top == o.Top && right - left == o.Width && bottom - top == o.Height) return false;
  o.Left = left;
  o.Top = top;
  o.Width = right - left;
  o.Height = bottom - top;
  FModified = true;
  Changed();
  return true;
}

// Returns the new object's index, or -1 without a page. The new object becomes the whole
// selection.
int32_t TLabelDesigner::InsertObject(TObjectKind kind, double x, double y, double width, double height) {
  TReportPage* page = Page();
  if (!page) return -1;
  TReportObject o;
  o.Kind = kind;
  if (kind == TObjectKind::okBarcode) o.Text = "000000";
  o.Name = FreeObjectName(FTemplate.Report, NamePrefix(kind));
  const double step = FGrid > 0 ? FGrid : 1;
  o.Left = Snap(x);
  o.Top = Snap(y);
  // Snapping can round a small frame down to 0, so at least one step is kept.
  o.Width = std::max(step, Snap(width));
  o.Height = std::max(step, Snap(height));
  if (kind == TObjectKind::okLine) {
    // Along its longer side.
    if (width >= height)
      o.Height = 0;
    else
      o.Width = 0;
  }
  page->Objects.push_back(std::move(o));
  // Set before Select, which calls OnChanged: the listener already finds the template modified.
  FModified = true;
  const int32_t index = static_cast<int32_t>(page->Objects.size()) - 1;
  Select({index});
  return index;
}

void TLabelDesigner::DeleteSelection() {
  TReportPage* page = Page();
  if (!page || FSelection.empty()) return;
  std::vector<int32_t> sel = FSelection;
  // Erases from the highest index down, so the ones still to go stay right: for {1, 3}, erasing 1
  // first would shift object 3 to index 2.
  std::sort(sel.rbegin(), sel.rend());
  for (int32_t i : sel)
    page->Objects.erase(page->Objects.begin() + i);
  FModified = true;
  // The old indexes no longer fit the shortened list, so the selection has to be emptied.
  Select({});
}

void TLabelDesigner::CopySelection() {
  const TReportPage* page = Page();
  // With nothing selected the previous clipboard is kept.
  if (!page || FSelection.empty()) return;
  FClipboard.clear();
  // Whole copies are taken in selection order, so the clipboard outlives the deletion of the
  // originals.
  for (int32_t i : FSelection)
    FClipboard.push_back(page->Objects[static_cast<size_t>(i)]);
}

void TLabelDesigner::Paste() {
  TReportPage* page = Page();
  if (!page || FClipboard.empty()) return;
  const double step = FGrid > 0 ? FGrid : 1;
  std::vector<int32_t> pasted;
  for (const TReportObject& c : FClipboard) {
    TReportObject o = c;
    // Each copy is added to the page before the next one is named, so that the search for a free
    // name takes it into account.
    o.Name = FreeObjectName(FTemplate.Report, NamePrefix(o.Kind));
    o.Left += step;
    o.Top += step;
    page->Objects.push_back(std::move(o));
    pasted.push_back(static_cast<int32_t>(page->Objects.size()) - 1);
  }
  // The next paste lands one step further.
  for (TReportObject& c : FClipboard) {
    c.Left += step;
    c.Top += step;
  }
  FModified = true;
  Select(pasted);
}

// To be called after the template's contents have been replaced: the selection still refers to the
// old objects until it is emptied here. The clipboard is kept, as it holds copies.
void TLabelDesigner::Reloaded() {
  FModified = false;
  Select({});
}

void TLabelDesigner::Changed() {
  if (OnChanged) OnChanged();
}

// Looks at the current page only. A text uses the parameter when "[name]" occurs anywhere in it,
// in the same letter case.
bool TLabelDesigner::IsParamUsed(const std::string& name) const {
  const TReportPage* page = Page();
  if (!page) return false;
  const std::string bracketed = "[" + name + "]";
  for (const TReportObject& o : page->Objects) {
    if (o.Kind == TObjectKind::okText && o.Text.find(bracketed) != std::string::npos) return true;
    // The conversion and the legacy templates leave a barcode's expression
    // as the bare name: that is in use as well.
    if (o.Kind == TObjectKind::okBarcode &&
        (o.Expression.find(bracketed) != std::string::npos || (!o.Expression.empty() && o.Expression == name)))
      return true;
  }
  return false;
}

// Adds two texts side by side: a caption with the plain name and, to its right, a field with
// "[name]", the form IsParamUsed looks for.
void TLabelDesigner::DropParam(const std::string& name, double x, double y) {
  TReportPage* page = Page();
  if (!page || name.empty()) return;
  const double width = InsertFrameWidth(name, FGrid);
  // 18 units snapped, but at least one grid step: a grid of 10 gives 20, while with a grid of 50
  // the snapped 0 is raised to 50.
  const double height = std::max(FGrid > 0 ? FGrid : 1.0, Snap(18));
  TReportObject caption;
  caption.Kind = TObjectKind::okText;
  caption.Name = FreeObjectName(FTemplate.Report, "Memo");
  caption.Left = Snap(x);
  caption.Top = Snap(y);
  caption.Width = width;
  caption.Height = height;
  caption.Text = name;
  // Pushed as a copy because the value below is made from the local one, and pushed first so that
  // the second name is sought with the caption already on the page.
  page->Objects.push_back(caption);
  TReportObject value = caption;
  value.Name = FreeObjectName(FTemplate.Report, "Memo");
  value.Left = caption.Left + caption.Width;
  value.Width = caption.Width + 2;
  value.Text = "[" + name + "]";
  page->Objects.push_back(std::move(value));
  FModified = true;
  // Selects the value field alone, not its caption.
  Select({static_cast<int32_t>(page->Objects.size()) - 1});
}

// The name that ends each item is what RunEditorItem acts on: either a property path to switch or
// one of the two conversions.
std::vector<TEditorItem> TLabelDesigner::ObjectMenuItems(const TReportObject& o) const {
  // AutoWidth has no field in the object and is read from the attributes; a missing or unreadable
  // one leaves the default.
  auto attr = [&](const char* name, bool def) {
    bool v = def;
    if (const std::string* s = o.Source.Attr(name)) ParseBool(*s, v);
    return v;
  };
  switch (o.Kind) {
  case TObjectKind::okText:
    return {{"Автоширина", 1, true, attr("AutoWidth", false), "AutoWidth"},
            {"Переносить по словам", 2, true, o.WordWrap, "WordWrap"},
            {ConvertToBarcodeCaption, 3, false, false, ConvertToBarcodeName}};
  case TObjectKind::okBarcode:
    return {{"Контрольная сумма", 1, true, o.CalcCheckSum, "CalcCheckSum"},
            {"Показывать текст", 2, true, o.ShowText, "ShowText"},
            {ConvertToTextCaption, 3, false, false, ConvertToTextName}};
  default: return {};
  }
}

std::vector<TEditorItem> TLabelDesigner::EditorItems() const {
  const TReportObject* first = FirstSelected();
  if (!first) return {};
  // The same items as the object's menu, for the first selected object, in reverse order.
  std::vector<TEditorItem> items = ObjectMenuItems(*first);
  std::reverse(items.begin(), items.end());
  return items;
}

bool TLabelDesigner::RunEditorItem(const TEditorItem& item) {
  TReportPage* page = Page();
  const TReportObject* first = FirstSelected();
  if (!page || !first) return false;
  const TObjectKind kind = first->Kind;
  // Conversions are handled before the switching below, because their names are not properties.
  if (item.Name == ConvertToBarcodeName && kind == TObjectKind::okText) {
    ConvertToBarcode();
    return true;
  }
  if (item.Name == ConvertToTextName && kind == TObjectKind::okBarcode) {
    ConvertToText();
    return true;
  }
  // The new state comes from the item, not from each object, so a mixed selection ends up all on
  // or all off.
  const bool on = !item.Checked;
  bool changed = false;
  for (int32_t i : FSelection) {
    TReportObject& o = page->Objects[static_cast<size_t>(i)];
    if (o.Kind != kind) continue;
    const std::string before = GetObject(o, item.Name);
    if (!SetObject(o, item.Name, Bool(on))) continue;
    // Compares the shown values, so objects that already had the state do not count as a change.
    // Without this, FModified would be set for nothing.
    changed = changed || GetObject(o, item.Name) != before;
  }
  if (changed) {
    FModified = true;
    Changed();
  }
  return changed;
}

// Puts the object in the same place, so its position in the drawing list and the other selected
// indexes stay valid. The caller must have checked the page and the index.
int32_t TLabelDesigner::ReplaceObject(int32_t index, TReportObject o) {
  TReportPage* page = Page();
  page->Objects[static_cast<size_t>(index)] = std::move(o);
  return index;
}

void TLabelDesigner::ConvertSelected(TObjectKind from, TObjectKind to, const char* prefix,
                                     const std::function<void(const TReportObject&, TReportObject&)>& fill) {
  TReportPage* page = Page();
  if (!page) return;
  std::vector<int32_t> converted;
  for (int32_t i : FSelection) {
    // Refers into the list and is overwritten by ReplaceObject, so everything needed from it must
    // be taken before that call.
    const TReportObject& old = page->Objects[static_cast<size_t>(i)];
    if (old.Kind != from) continue;
    // Starts from a fresh object: only the rectangle and what fill sets are carried over, so the
    // font, colour, frame and attributes of the old one are not.
    TReportObject made;
    made.Kind = to;
    made.Left = old.Left;
    made.Top = old.Top;
    made.Width = old.Width;
    made.Height = old.Height;
    fill(old, made);
    // Named before the old object goes, so the name is one no object had.
    made.Name = FreeObjectName(FTemplate.Report, prefix);
    converted.push_back(ReplaceObject(i, std::move(made)));
  }
  if (converted.empty()) return;
  FModified = true;
  // Leaves just the converted objects selected; those of another kind drop out of the selection.
  Select(converted);
}

void TLabelDesigner::ConvertToBarcode() {
  ConvertSelected(TObjectKind::okText, TObjectKind::okBarcode, "BarCode", [](const TReportObject& t, TReportObject& b) {
    const size_t open = t.Text.find('[');
    if (open != std::string::npos) {
      // The name between the bracket and the first "]" after it (a text
      // that begins with the bracket, as the drop makes them).
      const size_t close = t.Text.find(']', open + 1);
      // "[Price] x" gives the expression "Price": the bracket is at 0 and the closing one at 6, so
      // 5 characters from 1. Without a closing bracket the rest of the text is taken. Text outside
      // the brackets is not kept.
      b.Expression = t.Text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
      b.Text = "000000";
    } else {
      b.Text = t.Text;
    }
  });
}

void TLabelDesigner::ConvertToText() {
  ConvertSelected(TObjectKind::okBarcode, TObjectKind::okText, "Memo", [](const TReportObject& b, TReportObject& t) {
    // The expression wins over the fixed text and gets its brackets back: "Price" becomes
    // "[Price]".
    t.Text = b.Expression.empty() ? b.Text : "[" + b.Expression + "]";
  });
}

std::vector<TInspectorRow> TLabelDesigner::InspectorRows() const {
  std::vector<TInspectorRow> rows;
  const TReportPage* page = Page();
  if (!page) return rows;
  const TReportObject* first = FirstSelected();
  std::function<std::string(const std::string&)> get;
  TInspected kind = TInspected::Page;
  if (first) {
    kind = InspectedOf(first->Kind);
    // Captures a pointer into the page, which holds because the getter is used only within this
    // call and nothing here changes the objects.
    get = [first](const std::string& p) { return GetObject(*first, p); };
  } else {
    get = [page](const std::string& p) { return GetPage(*page, p); };
  }
  // With several objects selected, the kind and the values shown are those of the first; the
  // number selected only affects the order of the rows.
  for (const std::string& name :
       InspectorProperties(PublishedOf(kind), kind, static_cast<int32_t>(first ? FSelection.size() : 0)))
    AddRows(rows, name, name, 0, get);
  return rows;
}

// Applies a value typed in the inspector to the page if nothing is selected, otherwise to the
// selected objects that take it. True means at least one took it, even if it equals the old value,
// and the template is then marked modified.
bool TLabelDesigner::SetProperty(const std::string& path, const std::string& value) {
  TReportPage* page = Page();
  if (!page) return false;
  bool ok = false;
  if (FSelection.empty()) {
    // Works on a copy that replaces the page only if the value was accepted.
    TReportPage copy = *page;
    ok = SetPage(copy, path, value);
    if (ok) *page = std::move(copy);
  } else {
    const TObjectKind kind = FirstSelected()->Kind;
    if (path == "Name") {
      // A name is the first selected object's alone, and no other object's.
      const std::string name = Trim(value);
      // Searches all pages, not just the current one. The first object itself is passed over, so
      // entering its present name again is not refused.
      for (const TReportPage& p : FTemplate.Report.Pages)
        for (const TReportObject& o : p.Objects)
          if (o.Name == name && &o != FirstSelected()) return false;
      ok = SetObject(page->Objects[static_cast<size_t>(FSelection.front())], path, value);
    }
    for (int32_t i : FSelection) {
      // The name was dealt with above; going on would give every selected object the same one.
      if (path == "Name") break;
      TReportObject& o = page->Objects[static_cast<size_t>(i)];
      // Objects of another kind than the first take only what all kinds share: position, size,
      // colour and frame. With a text and a barcode selected, "Memo" changes the text alone and
      // "Frame.Width" both.
      if (o.Kind != kind && i != FSelection.front() && path != "Left" && path != "Top" && path != "Width" &&
          path != "Height" && path != "Color" && path.rfind("Frame", 0) != 0)
        continue;
      TReportObject copy = o;
      // An object that refuses the value is left as it was and the others are still tried.
      if (!SetObject(copy, path, value)) continue;
      o = std::move(copy);
      ok = true;
    }
  }
  if (ok) {
    FModified = true;
    Changed();
  }
  return ok;
}

} // namespace orv::tavlo
