/*
 * Converts the figures of one object between the exchange text and plain fields. TPSDataExchange
 * parses the text and hands each of the three sections under the root to the part that reads it;
 * writing runs the same way back. Reals pass through ReadReal and PSFloatToText, so both
 * directions share one number format. Loading fills temporary parts and swaps them in last, so an
 * exception while reading changes nothing.
 */
#include "drawings/Drawings.Specific.PartnerSoft.Inter.h"

#include <cmath>
#include <cstdio>

#include "draw2d/gprdat.Helpers.h"
#include "platform/CodePages.h"

namespace orv {

namespace {

// In bytes: 16 * 1,048,576 = 16,777,216. The UTF-16 entry allows half as many units, which is the
// same amount of memory, and the UTF-8 text made from it is measured again in LoadFromString.
constexpr size_t kMaxText = 16u << 20;

void WriteReal(TXmlNode node, const std::string& name, double value) {
  node.WriteString(name, PSFloatToText(value));
}

// A missing node, text that does not parse and a parsed infinity or NaN all give 0, so callers
// cannot tell these from a real 0.
double ReadReal(const TXmlNode& node, const std::string& name) {
  double value = 0;
  const TXmlNode child = node.NodeByName(name);
  if (!child || !XmlTextToFloat(child.ValueAsString(), value) || !std::isfinite(value)) return 0;
  return value;
}

} // namespace

std::string PSFloatToText(double value) {
  if (!std::isfinite(value)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", value);
  std::string s = buf;
  if (const size_t dot = s.find('.'); dot != std::string::npos) {
    // The dot stops this loop, so zeros of the whole part survive: "100.000" becomes "100." and
    // then "100", while "2.500" becomes "2.5" and only then gets the local separator.
    while (s.back() == '0')
      s.pop_back();
    if (s.back() == '.')
      s.pop_back();
    else
      s[dot] = DecimalSeparator();
  }
  // A small negative value rounds to a signed zero: -0.0004 prints as "-0.000", is cut to "-0" and
  // ends here as "0".
  if (s == "-0") s = "0";
  return s;
}

void TPSDataExchangeOper::LoadFrom(const TXmlNode& node) {
  Name = node.ReadString("Наименование");
  Code = node.ReadString("Код");
  Count = ReadReal(node, "Количество");
  EdIzm = node.ReadString("ЕдИзм");
  Price = ReadReal(node, "Стоимость");
  Labor = ReadReal(node, "Трудоемкость");
}

void TPSDataExchangeOper::SaveTo(TXmlNode node) const {
  node.WriteString("Наименование", Name);
  node.WriteString("Код", Code);
  WriteReal(node, "Количество", Count);
  node.WriteString("ЕдИзм", EdIzm);
  WriteReal(node, "Стоимость", Price);
  WriteReal(node, "Трудоемкость", Labor);
}

void TPSDataExchangeOpers::LoadFrom(const TXmlNode& node) {
  Items.clear();
  for (const TXmlNode& child : node.Children()) {
    auto oper = std::make_unique<TPSDataExchangeOper>();
    oper->LoadFrom(child);
    Items.push_back(std::move(oper));
  }
}

void TPSDataExchangeOpers::SaveTo(TXmlNode node) const {
  for (const auto& oper : Items)
    oper->SaveTo(node.NodeNew("СдельнаяОперация"));
}

void TPSDataExchangeMaterial::LoadFrom(const TXmlNode& node) {
  const TXmlNode id = node.NodeByName("ID");
  int64_t value = 0;
  // Parsed as 64 bits and range-checked before the cast, so 3000000000 gives 0 rather than a
  // wrapped number.
  ID = id && XmlTextToInt(id.ValueAsString(), value) && value >= INT32_MIN && value <= INT32_MAX ? int32_t(value) : 0;
  Name = node.ReadString("Наименование");
  Code = node.ReadString("Код");
  MatType = node.ReadString("Тип");
  Count = ReadReal(node, "Количество");
  EdIzm = node.ReadString("ЕдИзм");
  Length = ReadReal(node, "Длина");
  Width = ReadReal(node, "Ширина");
}

void TPSDataExchangeMaterial::SaveTo(TXmlNode node) const {
  node.WriteString("ID", std::to_string(ID));
  node.WriteString("Наименование", Name);
  node.WriteString("Код", Code);
  node.WriteString("Тип", MatType);
  WriteReal(node, "Количество", Count);
  node.WriteString("ЕдИзм", EdIzm);
  // isPanel and Thickness do not come from LoadFrom; the owner of the object sets them before
  // saving.
  if (isPanel) WriteReal(node, "Толщина", Thickness);
}

void TPSDataExchangeMaterials::LoadFrom(const TXmlNode& node) {
  Items.clear();
  for (const TXmlNode& child : node.Children()) {
    auto material = std::make_unique<TPSDataExchangeMaterial>();
    material->LoadFrom(child);
    Items.push_back(std::move(material));
  }
}

void TPSDataExchangeMaterials::SaveTo(TXmlNode node) const {
  for (const auto& material : Items)
    material->SaveTo(node.NodeNew("СопутствующийМатериал"));
}

void TPSDataExchange::LoadFromString(std::string_view utf8) {
  if (utf8.empty()) return;
  if (utf8.size() > kMaxText) throw EXmlError("Текст обмена слишком велик");
  TNativeXml doc;
  doc.ReadFromString(std::string(utf8));
  TXmlNode root = doc.Root();
  // Read into new parts first: a text that fails leaves the object as it
  // was.
  TPSDataExchangeMaterial material;
  TPSDataExchangeOpers opers;
  TPSDataExchangeMaterials materials;
  if (TXmlNode n = root.NodeByName("Material")) material.LoadFrom(n);
  if (TXmlNode n = root.NodeByName("Opers")) opers.LoadFrom(n);
  if (TXmlNode n = root.NodeByName("Materials")) materials.LoadFrom(n);
  // The new material has the defaults false and 0 for these two, as the text does not carry them;
  // without the copy a reload would drop what the caller had set.
  material.isPanel = FMaterial.isPanel;
  material.Thickness = FMaterial.Thickness;
  FMaterial = std::move(material);
  FOpers = std::move(opers);
  FMaterials = std::move(materials);
}

void TPSDataExchange::LoadFromWideString(std::u16string_view text) {
  if (text.empty()) return;
  if (text.size() > kMaxText / 2) throw EXmlError("Текст обмена слишком велик");
  LoadFromString(Utf16ToUtf8(text));
}

std::string TPSDataExchange::WriteToString() const {
  TNativeXml doc("PSDataExchange");
  doc.SetXmlFormat(TXmlFormat::xfReadable);
  TXmlNode root = doc.Root();
  FMaterial.SaveTo(root.NodeNew("Material"));
  FOpers.SaveTo(root.NodeNew("Opers"));
  FMaterials.SaveTo(root.NodeNew("Materials"));
  std::string text = doc.WriteToString();
  // Callers get the bare text: the three bytes of the mark are cut if the XML writer put them in
  // front.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

std::u16string TPSDataExchange::WriteToWideString() const {
  return Utf8ToUtf16(WriteToString());
}

} // namespace orv
