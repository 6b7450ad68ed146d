/*
 * Converts label reports between XML and the editable model of pages and objects. Loading goes
 * from the parsed nodes through XmlItemFrom into a TXmlItem tree, from which ReadPage and
 * ReadObject pick the properties they know; saving takes the way back through WritePage,
 * WriteObject and XmlItemTo. Each page and object keeps its original element in Source, and
 * writing starts from a copy of it, so unknown attributes survive a load and save.
 * TfrxReport::Children holds the order of the top-level elements, with report pages referred to by
 * their index in Pages. The defaults used in reading and writing must agree, because a property at
 * its default may be left out of the file.
 */
#include "tavlo/TavloReport.h"

#include <algorithm>
#include <cstdio>

#include "formats/NativeXml.h"

namespace orv::tavlo {

namespace {

// The position in the table is the type number, and both lookup functions rely on it. An entry
// moved here would change what the numbers and names in saved templates mean.
const char* const BarcodeNames[BarcodeTypeCount] = {"bcCode_2_5_interleaved",
                                                    "bcCode_2_5_industrial",
                                                    "bcCode_2_5_matrix",
                                                    "bcCode39",
                                                    "bcCode39Extended",
                                                    "bcCode128A",
                                                    "bcCode128B",
                                                    "bcCode128C",
                                                    "bcCode93",
                                                    "bcCode93Extended",
                                                    "bcCodeMSI",
                                                    "bcCodePostNet",
                                                    "bcCodeCodabar",
                                                    "bcCodeEAN8",
                                                    "bcCodeEAN13",
                                                    "bcCodeUPC_A",
                                                    "bcCodeUPC_E0",
                                                    "bcCodeUPC_E1",
                                                    "bcCodeUPC_Supp2",
                                                    "bcCodeUPC_Supp5",
                                                    "bcCodeEAN128A",
                                                    "bcCodeEAN128B",
                                                    "bcCodeEAN128C"};

// The positions in these three tables are cast straight to the enum values, so their order must
// follow the enums; "haCenter", for instance, stands for 2.
const char* const HAlignNames[] = {"haLeft", "haRight", "haCenter", "haBlock"};
const char* const VAlignNames[] = {"vaTop", "vaBottom", "vaCenter"};
const char* const ShapeNames[] = {"skRectangle", "skRoundRectangle", "skEllipse",  "skTriangle",
                                  "skDiamond",   "skDiagonal1",      "skDiagonal2"};

std::string Num(double v) {
  return XmlFloatToText(v, 10);
}
std::string Int(int64_t v) {
  return std::to_string(v);
}
std::string Bool(bool v) {
  return v ? "True" : "False";
}

// A missing attribute and one that does not parse both give the default. The conversion works on a
// local copy, so a failed attempt cannot leak a partial value; ReadInt and ReadBool follow the
// same pattern.
double ReadNum(const TXmlItem& e, const char* name, double def) {
  const std::string* s = e.Attr(name);
  double v = def;
  if (s && XmlTextToFloat(*s, v)) return v;
  return def;
}
int64_t ReadInt(const TXmlItem& e, const char* name, int64_t def) {
  const std::string* s = e.Attr(name);
  int64_t v = def;
  if (s && XmlTextToInt(*s, v)) return v;
  return def;
}
bool ReadBool(const TXmlItem& e, const char* name, bool def) {
  const std::string* s = e.Attr(name);
  bool v = def;
  if (s && XmlTextToBool(*s, v)) return v;
  return def;
}
// Accepts the name or its number and yields an index inside the table or the caller's default,
// which keeps the enum casts in range. For VAlign both "vaCenter" and "2" give 2, while "3" gives
// the default.
template <size_t N> int ReadEnum(const TXmlItem& e, const char* name, const char* const (&names)[N], int def) {
  const std::string* s = e.Attr(name);
  if (!s) return def;
  for (size_t i = 0; i < N; ++i)
    if (*s == names[i]) return static_cast<int>(i);
  int64_t v = 0;
  if (XmlTextToInt(*s, v) && v >= 0 && v < static_cast<int64_t>(N)) return static_cast<int>(v);
  return def;
}
// The cast wraps a negative number modulo 2^32, so -1 becomes 4294967295, and WriteFrame and
// WriteObject write it back in that unsigned form.
uint32_t ReadColor(const TXmlItem& e, const char* name, uint32_t def) {
  return static_cast<uint32_t>(ReadInt(e, name, def));
}

// Writes a known property: in place when the element has it, appended
// otherwise, left out when it has its default and the element had none.
void Put(TXmlItem& e, const char* name, const std::string& value, bool isDefault) {
  // Leaving the attribute alone is right only when there is none. If the element came with
  // Left="5" and the object now stands at 0, "0" has to be written, or the old 5 would return on
  // the next load.
  if (isDefault && !e.Attr(name)) return;
  e.SetAttr(name, value);
}

void ReadFrame(const TXmlItem& e, TFrame& f) {
  // The mask keeps the four lowest bits. The defaults 0, 1 and black are the ones WriteFrame
  // omits, so the two functions must be changed together.
  f.Typ = static_cast<uint8_t>(ReadInt(e, "Frame.Typ", 0) & 15);
  f.Width = ReadNum(e, "Frame.Width", 1);
  f.Color = ReadColor(e, "Frame.Color", clBlack);
}
void WriteFrame(TXmlItem& e, const TFrame& f) {
  Put(e, "Frame.Typ", Int(f.Typ), f.Typ == 0);
  Put(e, "Frame.Width", Num(f.Width), f.Width == 1);
  Put(e, "Frame.Color", Int(f.Color), f.Color == clBlack);
}

// Decoding stops at the first pair that is not hexadecimal and keeps the bytes before it, and a
// single digit at the end is ignored: "4A5" gives the one byte 4A.
std::vector<uint8_t> HexToBytes(const std::string& s) {
  std::vector<uint8_t> out;
  out.reserve(s.size() / 2);
  auto nib = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    const int a = nib(s[i]), b = nib(s[i + 1]);
    if (a < 0 || b < 0) break;
    out.push_back(static_cast<uint8_t>(a * 16 + b));
  }
  return out;
}
std::string BytesToHex(const std::vector<uint8_t>& b) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  s.reserve(b.size() * 2);
  for (uint8_t c : b) {
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

// The picture property: the graphic's class name (a length-prefixed short
// string), then its data; a bitmap's data has its 32-bit size in front.
std::vector<uint8_t> PictureFromPropData(const std::vector<uint8_t>& d) {
  if (d.empty()) return {};
  // The first byte is the length of the class name. For "TBitmap" it is 7, so the data begins at
  // offset 8; a length that runs past the end yields no picture.
  const size_t n = d[0];
  if (1 + n > d.size()) return {};
  size_t at = 1 + n;
  if (d.size() - at >= 4) {
    // The top byte is widened to unsigned before the shift, since 24 places would push a value of
    // 80 hex or more into the sign bit of an int.
    const uint32_t size = d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
    // The four bytes count as a size only when they equal exactly what follows them. With 112
    // bytes in all and the data at offset 8, the size must read 100; otherwise the bytes are taken
    // as the start of the image itself.
    if (size == d.size() - at - 4) at += 4;
  }
  return {d.begin() + static_cast<ptrdiff_t>(at), d.end()};
}
// Chooses the class name by the leading bytes, 89 hex and "P" for PNG and FF D8 for JPEG, and
// takes everything else for a bitmap. The size is written for every class, lowest byte first, so
// 300 becomes 2C 01 00 00. PictureFromPropData removes name and size again, which gives back the
// same image bytes.
std::vector<uint8_t> PictureToPropData(const std::vector<uint8_t>& image) {
  std::string cls = "TBitmap";
  if (image.size() >= 4 && image[0] == 0x89 && image[1] == 'P') cls = "TPngImage";
  if (image.size() >= 2 && image[0] == 0xFF && image[1] == 0xD8) cls = "TJPEGImage";
  std::vector<uint8_t> d;
  d.push_back(static_cast<uint8_t>(cls.size()));
  d.insert(d.end(), cls.begin(), cls.end());
  const auto size = static_cast<uint32_t>(image.size());
  for (int i = 0; i < 4; ++i)
    d.push_back(static_cast<uint8_t>(size >> (8 * i)));
  d.insert(d.end(), image.begin(), image.end());
  return d;
}

// Must stay in step with ObjectClassName, which maps the kinds back. An unlisted class becomes
// okOther, whose element is carried along unchanged.
TObjectKind KindOfClass(const std::string& name) {
  if (name == "TfrxMemoView") return TObjectKind::okText;
  if (name == "TfrxBarCodeView") return TObjectKind::okBarcode;
  if (name == "TfrxPictureView") return TObjectKind::okPicture;
  if (name == "TfrxShapeView") return TObjectKind::okShape;
  if (name == "TfrxLineView") return TObjectKind::okLine;
  return TObjectKind::okOther;
}

// Takes the element by value because it ends up as the object's Source. Geometry, frame and colour
// are read for every kind, the rest only for the kind they belong to.
TReportObject ReadObject(TXmlItem e) {
  TReportObject o;
  o.Kind = KindOfClass(e.Name);
  if (const std::string* s = e.Attr("Name")) o.Name = *s;
  o.Left = ReadNum(e, "Left", 0);
  o.Top = ReadNum(e, "Top", 0);
  o.Width = ReadNum(e, "Width", 0);
  o.Height = ReadNum(e, "Height", 0);
  ReadFrame(e, o.Frame);
  o.Color = ReadColor(e, "Color", clNone);
  switch (o.Kind) {
  case TObjectKind::okText:
    if (const std::string* s = e.Attr("Text")) o.Text = *s;
    if (const std::string* s = e.Attr("Font.Name")) o.FontName = *s;
    // Clamped while still 64 bits wide, so a huge number in the file ends at 2000 or -2000 instead
    // of being cut off by the narrowing cast.
    o.FontHeight = static_cast<int32_t>(std::clamp<int64_t>(ReadInt(e, "Font.Height", -13), -2000, 2000));
    o.FontColor = ReadColor(e, "Font.Color", clBlack);
    o.FontStyle = static_cast<uint8_t>(ReadInt(e, "Font.Style", 0) & 15);
    o.HAlign = static_cast<THAlign>(ReadEnum(e, "HAlign", HAlignNames, 0));
    o.VAlign = static_cast<TVAlign>(ReadEnum(e, "VAlign", VAlignNames, 0));
    o.WordWrap = ReadBool(e, "WordWrap", true);
    if (const std::string* s = e.Attr("FrameCondition")) o.FrameConditions.FromString(*s);
    break;
  case TObjectKind::okBarcode:
    if (const std::string* s = e.Attr("BarType")) {
      const int32_t t = BarcodeTypeByName(*s);
      // An unknown type name falls back to EAN13, and since WriteObject always writes BarType, the
      // next save stores that type.
      o.BarType = t >= 0 ? t : bcCodeEAN13;
    }
    if (const std::string* s = e.Attr("Expression")) o.Expression = *s;
    if (const std::string* s = e.Attr("Text")) o.Text = *s;
    o.CalcCheckSum = ReadBool(e, "CalcCheckSum", false);
    o.ShowText = ReadBool(e, "ShowText", true);
    o.Zoom = ReadNum(e, "Zoom", 1);
    o.WideBarRatio = ReadNum(e, "WideBarRatio", 2);
    // The remainder keeps its sign: 450 becomes 90, while -90 stays -90.
    o.Rotation = static_cast<int32_t>(ReadInt(e, "Rotation", 0) % 360);
    break;
  case TObjectKind::okPicture:
    if (const std::string* s = e.Attr("Picture.PropData")) o.Picture = PictureFromPropData(HexToBytes(*s));
    break;
  case TObjectKind::okShape: o.Shape = static_cast<TShapeKind>(ReadEnum(e, "Shape", ShapeNames, 0)); break;
  case TObjectKind::okLine: o.Diagonal = ReadBool(e, "Diagonal", false); break;
  case TObjectKind::okOther: break;
  }
  // This has to come last: the pointers that Attr returns lead into the attributes of e, and the
  // move takes them away.
  o.Source = std::move(e);
  return o;
}

// Starts from the source element and overwrites only the known properties, so the rest keeps its
// place and value. An object created in the program has no element name yet and gets the class
// name of its kind.
TXmlItem WriteObject(const TReportObject& o) {
  TXmlItem e = o.Source;
  if (e.Name.empty()) e.Name = ObjectClassName(o.Kind);
  // Nothing of an unrecognised object is written from the model, so changes made to its fields do
  // not reach the file.
  if (o.Kind == TObjectKind::okOther) return e;
  e.SetAttr("Name", o.Name);
  Put(e, "Left", Num(o.Left), o.Left == 0);
  Put(e, "Top", Num(o.Top), o.Top == 0);
  Put(e, "Width", Num(o.Width), o.Width == 0);
  Put(e, "Height", Num(o.Height), o.Height == 0);
  WriteFrame(e, o.Frame);
  Put(e, "Color", Int(o.Color), o.Color == clNone);
  switch (o.Kind) {
  case TObjectKind::okText:
    Put(e, "Font.Name", o.FontName, o.FontName == "Arial");
    Put(e, "Font.Height", Int(o.FontHeight), o.FontHeight == -13);
    Put(e, "Font.Color", Int(o.FontColor), o.FontColor == clBlack);
    Put(e, "Font.Style", Int(o.FontStyle), o.FontStyle == 0);
    Put(e, "HAlign", HAlignNames[static_cast<int>(o.HAlign)], o.HAlign == THAlign::haLeft);
    Put(e, "VAlign", VAlignNames[static_cast<int>(o.VAlign)], o.VAlign == TVAlign::vaTop);
    Put(e, "WordWrap", Bool(o.WordWrap), o.WordWrap);
    // Every text object carries its conditions, empty or not, after its
    // other properties and before its text.
    {
      // Asked before the erase below, which would make the answer always false. It keeps an empty
      // Text attribute in the file when the element already had one.
      const bool hadText = e.Attr("Text") != nullptr;
      std::erase_if(e.Attrs, [](const auto& a) { return a.first == "FrameCondition" || a.first == "Text"; });
      e.Attrs.emplace_back("FrameCondition", o.FrameConditions.ToString());
      if (hadText || !o.Text.empty()) e.Attrs.emplace_back("Text", o.Text);
    }
    break;
  case TObjectKind::okBarcode:
    Put(e, "BarType", BarcodeTypeName(o.BarType), false);
    Put(e, "CalcCheckSum", Bool(o.CalcCheckSum), !o.CalcCheckSum);
    Put(e, "Expression", o.Expression, o.Expression.empty());
    Put(e, "Rotation", Int(o.Rotation), o.Rotation == 0);
    Put(e, "ShowText", Bool(o.ShowText), o.ShowText);
    Put(e, "Text", o.Text, o.Text.empty());
    Put(e, "WideBarRatio", Num(o.WideBarRatio), o.WideBarRatio == 2);
    Put(e, "Zoom", Num(o.Zoom), o.Zoom == 1);
    break;
  case TObjectKind::okPicture:
    // A removed picture leaves an empty property if the element had one, so the old image data
    // does not come back on the next load.
    Put(e, "Picture.PropData", o.Picture.empty() ? std::string() : BytesToHex(PictureToPropData(o.Picture)),
        o.Picture.empty());
    break;
  case TObjectKind::okShape:
    Put(e, "Shape", ShapeNames[static_cast<int>(o.Shape)], o.Shape == TShapeKind::skRectangle);
    break;
  case TObjectKind::okLine: Put(e, "Diagonal", Bool(o.Diagonal), !o.Diagonal); break;
  case TObjectKind::okOther: break;
  }
  return e;
}

// Missing margins count as 10 and a missing paper size as 210 by 297, in millimetres. Only
// "poLandscape" and "1" mean landscape; any other orientation text is read as portrait.
TReportPage ReadPage(TXmlItem e) {
  TReportPage p;
  if (const std::string* s = e.Attr("Name")) p.Name = *s;
  p.PaperWidth = ReadNum(e, "PaperWidth", 210);
  p.PaperHeight = ReadNum(e, "PaperHeight", 297);
  p.PaperSize = static_cast<int32_t>(ReadInt(e, "PaperSize", 9));
  const std::string* orient = e.Attr("Orientation");
  p.Orientation = orient && (*orient == "poLandscape" || *orient == "1") ? 1 : 0;
  p.LeftMargin = ReadNum(e, "LeftMargin", 10);
  p.TopMargin = ReadNum(e, "TopMargin", 10);
  p.RightMargin = ReadNum(e, "RightMargin", 10);
  p.BottomMargin = ReadNum(e, "BottomMargin", 10);
  ReadFrame(e, p.Frame);
  p.Color = ReadColor(e, "Color", clNone);
  for (TXmlItem& c : e.Children)
    p.Objects.push_back(ReadObject(std::move(c)));
  // The children have been moved into Objects, which is now their only home; Source keeps just the
  // page's own element and attributes.
  e.Children.clear();
  p.Source = std::move(e);
  return p;
}

TXmlItem WritePage(const TReportPage& p) {
  TXmlItem e = p.Source;
  e.Name = "TfrxReportPage";
  e.SetAttr("Name", p.Name);
  Put(e, "Orientation", p.Orientation ? "poLandscape" : "poPortrait", p.Orientation == 0);
  // The paper measures are written even at their defaults, unlike the margins below, which are
  // omitted at 10 unless the element already had them.
  Put(e, "PaperWidth", Num(p.PaperWidth), false);
  Put(e, "PaperHeight", Num(p.PaperHeight), false);
  Put(e, "PaperSize", Int(p.PaperSize), false);
  Put(e, "LeftMargin", Num(p.LeftMargin), p.LeftMargin == 10);
  Put(e, "RightMargin", Num(p.RightMargin), p.RightMargin == 10);
  Put(e, "TopMargin", Num(p.TopMargin), p.TopMargin == 10);
  Put(e, "BottomMargin", Num(p.BottomMargin), p.BottomMargin == 10);
  WriteFrame(e, p.Frame);
  Put(e, "Color", Int(p.Color), p.Color == clNone);
  // The child elements are built anew from Objects, so their order in the file is the order of
  // that list and a deleted object disappears.
  e.Children.clear();
  for (const TReportObject& o : p.Objects)
    e.Children.push_back(WriteObject(o));
  return e;
}

} // namespace

// Names are compared exactly, case included. The pointer leads into Attrs and is good only until
// that list changes; null means the attribute is absent, which differs from an empty value.
const std::string* TXmlItem::Attr(const std::string& name) const {
  for (const auto& a : Attrs)
    if (a.first == name) return &a.second;
  return nullptr;
}

// An existing attribute keeps its position and a new one goes to the end, so a saved template
// stays close to the order it was loaded with.
void TXmlItem::SetAttr(const std::string& name, const std::string& value) {
  for (auto& a : Attrs)
    if (a.first == name) {
      a.second = value;
      return;
    }
  Attrs.emplace_back(name, value);
}

std::string BarcodeTypeName(int32_t type) {
  // A number outside the table gives the EAN13 name, the same fallback ReadObject uses for an
  // unknown name.
  return type >= 0 && type < BarcodeTypeCount ? BarcodeNames[type] : BarcodeNames[bcCodeEAN13];
}

// Tries the names first and then a plain number in range, so "bcCode128A" and "5" both give 5. The
// result -1 leaves the choice of a fallback to the caller.
int32_t BarcodeTypeByName(const std::string& name) {
  for (int32_t i = 0; i < BarcodeTypeCount; ++i)
    if (name == BarcodeNames[i]) return i;
  int64_t v = 0;
  if (XmlTextToInt(name, v) && v >= 0 && v < BarcodeTypeCount) return static_cast<int32_t>(v);
  return -1;
}

// CheckLabelData uses this to flag records whose value holds anything but 0 to 9. A type that is
// not listed, or a number outside the table, counts as accepting other characters.
bool BarcodeDigitsOnly(int32_t type) {
  switch (type) {
  case bc2_5_interleaved:
  case bc2_5_industrial:
  case bc2_5_matrix:
  case bcCodeMSI:
  case bcCodePostNet:
  case bcCodeEAN8:
  case bcCodeEAN13:
  case bcCodeUPC_A:
  case bcCodeUPC_E0:
  case bcCodeUPC_E1:
  case bcCodeUPC_Supp2:
  case bcCodeUPC_Supp5:
  case bcCodeEAN128C: return true;
  default: return false;
  }
}

std::string ObjectClassName(TObjectKind kind) {
  switch (kind) {
  case TObjectKind::okText: return "TfrxMemoView";
  case TObjectKind::okBarcode: return "TfrxBarCodeView";
  case TObjectKind::okPicture: return "TfrxPictureView";
  case TObjectKind::okShape: return "TfrxShapeView";
  case TObjectKind::okLine: return "TfrxLineView";
  case TObjectKind::okOther: break;
  }
  // Reached for okOther, which has no class of its own; WriteObject uses this name only when the
  // source element has none.
  return "TfrxView";
}

TXmlItem XmlItemFrom(const TXmlNode& node, int depth) {
  // The function calls itself for each level, so this limit keeps a deeply nested file from
  // exhausting the stack.
  if (depth > ReportMaxDepth) throw EReportError("report elements are nested too deeply");
  TXmlItem e;
  e.Name = node.Name();
  // A name given twice counts once, with its first value, as the model reads it.
  for (auto& a : node.Attributes())
    if (!e.Attr(a.first)) e.Attrs.push_back(std::move(a));
  const int n = node.NodeCount();
  // Text is taken only from an element without children. XmlItemTo follows the same rule, so text
  // mixed with child elements is not carried over.
  if (n == 0) e.Text = node.ValueAsString();
  for (int i = 0; i < n; ++i)
    e.Children.push_back(XmlItemFrom(node.Nodes(i), depth + 1));
  return e;
}

void XmlItemTo(const TXmlItem& item, TXmlNode node) {
  // The name is set here as well because the caller may hand over a node that was not created with
  // the item's name.
  node.SetName(item.Name);
  for (const auto& a : item.Attrs)
    node.AttributeAdd(a.first, a.second);
  if (item.Children.empty() && !item.Text.empty()) node.SetValueAsString(item.Text);
  for (const TXmlItem& c : item.Children)
    XmlItemTo(c, node.NodeNew(c.Name));
}

void TfrxReport::Clear() {
  Source = TXmlItem{};
  Pages.clear();
  Children.clear();
}

// The first page added also brings in the data page element, which therefore stands before it in
// Children. Later calls find it through HasDataPage and add only the report page.
TReportPage& TfrxReport::AddPage(const std::string& name) {
  if (!HasDataPage()) {
    TReportChild data;
    data.Raw.Name = "TfrxDataPage";
    data.Raw.Attrs = {{"Name", "Data"}, {"Height", "1000"}, {"Left", "0"}, {"Top", "0"}, {"Width", "1000"}};
    Children.push_back(std::move(data));
  }
  TReportChild c;
  c.Raw.Name = "TfrxReportPage";
  // Read before the new page is appended, so the count equals the index it will get: 0 for the
  // first page, 1 for the second.
  c.Page = PageCount();
  Children.push_back(std::move(c));
  Pages.emplace_back();
  Pages.back().Name = name;
  Pages.back().Source.Name = "TfrxReportPage";
  return Pages.back();
}

// Adding a name that is already listed changes nothing. The list element is created on first need
// and placed ahead of all other children.
void TfrxReport::AddDataSet(const std::string& name) {
  TReportChild* sets = nullptr;
  for (TReportChild& c : Children)
    if (c.Page < 0 && c.Raw.Name == "Datasets") sets = &c;
  if (!sets) {
    TReportChild c;
    c.Raw.Name = "Datasets";
    // Inserting at the front shifts the other children but not Pages, so their page indexes stay
    // valid. The pointer is taken only afterwards, from the new front element.
    Children.insert(Children.begin(), std::move(c));
    sets = &Children.front();
  }
  for (const TXmlItem& i : sets->Raw.Children)
    if (const std::string* s = i.Attr("DataSetName"); s && *s == name) return;
  TXmlItem item;
  item.Name = "item";
  item.Attrs = {{"DataSetName", name}};
  sets->Raw.Children.push_back(std::move(item));
}

bool TfrxReport::HasDataPage() const {
  for (const TReportChild& c : Children)
    if (c.Page < 0 && c.Raw.Name == "TfrxDataPage") return true;
  return false;
}

void TfrxReport::LoadFromXml(const TXmlNode& root) {
  // Cleared before the root is tested, so a wrong root element or too deep nesting raises an error
  // and leaves an empty report, not the former one.
  Clear();
  if (!root || root.Name() != "TfrxReport") throw EReportError("no report element");
  TXmlItem all = XmlItemFrom(root);
  for (TXmlItem& c : all.Children) {
    TReportChild child;
    if (c.Name == "TfrxReportPage") {
      // As in AddPage, the index is taken before the page is appended. The child itself keeps only
      // the element name, while the content lives in Pages.
      child.Page = PageCount();
      Pages.push_back(ReadPage(std::move(c)));
      child.Raw.Name = "TfrxReportPage";
    } else {
      child.Raw = std::move(c);
    }
    Children.push_back(std::move(child));
  }
  // All children have been moved out, so Source retains just the root's own data; SaveToXml writes
  // its attributes and takes the elements from Children.
  all.Children.clear();
  Source = std::move(all);
}

void TfrxReport::SaveToXml(TXmlNode root) const {
  root.SetName("TfrxReport");
  for (const auto& a : Source.Attrs)
    root.AttributeAdd(a.first, a.second);
  for (const TReportChild& c : Children) {
    // A negative index marks an element kept raw, which is written as it was read. A child whose
    // index lies past the end of Pages is left out.
    if (c.Page >= 0 && c.Page < PageCount()) {
      const TXmlItem page = WritePage(Pages[c.Page]);
      XmlItemTo(page, root.NodeNew(page.Name));
    } else if (c.Page < 0) {
      XmlItemTo(c.Raw, root.NodeNew(c.Raw.Name));
    }
  }
}

std::string TfrxReport::SaveToString() const {
  TNativeXml doc("TfrxReport");
  SaveToXml(doc.Root());
  return EscapeGreaterInAttributes(doc.WriteToString());
}

// Walks the text once and changes only ">" inside quoted attribute values: <a t="x>y"> becomes <a
// t="x&gt;y">. Element text, comments, CDATA sections and processing instructions are copied
// unchanged, since a quote or bracket there has no tag meaning.
std::string EscapeGreaterInAttributes(const std::string& xml) {
  std::string out;
  out.reserve(xml.size() + xml.size() / 16);
  size_t i = 0;
  // Copies up to and including the end mark of a comment, CDATA section or
  // processing instruction.
  auto copyThrough = [&](const char* end) {
    const size_t at = xml.find(end, i);
    // Without an end mark everything up to the end of the text is copied, so the loop always comes
    // to a stop.
    const size_t stop = at == std::string::npos ? xml.size() : at + std::char_traits<char>::length(end);
    out.append(xml, i, stop - i);
    i = stop;
  };
  while (i < xml.size()) {
    if (xml[i] != '<') {
      out += xml[i++];
      continue;
    }
    if (xml.compare(i, 4, "<!--") == 0) {
      copyThrough("-->");
    } else if (xml.compare(i, 9, "<![CDATA[") == 0) {
      copyThrough("]]>");
    } else if (xml.compare(i, 2, "<?") == 0 || xml.compare(i, 2, "<!") == 0) {
      copyThrough(">");
    } else {
      // A tag: ">" ends it outside quotes and is escaped inside them.
      char quote = 0;
      for (; i < xml.size(); ++i) {
        const char c = xml[i];
        if (quote) {
          // Only the quote character that opened the value closes it, so an apostrophe inside
          // double quotes does not end it early.
          if (c == quote) quote = 0;
          out += c == '>' ? std::string("&gt;") : std::string(1, c);
        } else {
          out += c;
          if (c == '"' || c == '\'') quote = c;
          if (c == '>') {
            ++i;
            break;
          }
        }
      }
    }
  }
  return out;
}

void TfrxReport::LoadFromString(const std::string& text) {
  TNativeXml doc;
  try {
    doc.ReadFromString(text);
  } catch (const EXmlError& e) {
    // Parse errors are passed on as EReportError, so callers handle one type for bad text and a
    // bad root alike. At this point the report still has its earlier content, because LoadFromXml
    // has not run.
    throw EReportError(e.what());
  }
  LoadFromXml(doc.Root());
}

std::string FreeObjectName(const TfrxReport& report, const std::string& prefix) {
  // Numbers are tried from 1 upward over the objects of all pages, so gaps are filled: with Memo1
  // and Memo3 taken, the prefix Memo gives Memo2. The loop ends because a report has finitely many
  // names.
  for (int32_t n = 1;; ++n) {
    const std::string name = prefix + std::to_string(n);
    bool used = false;
    for (const TReportPage& p : report.Pages)
      for (const TReportObject& o : p.Objects)
        used = used || o.Name == name;
    if (!used) return name;
  }
}

} // namespace orv::tavlo
