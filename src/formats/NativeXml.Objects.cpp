/*
 * Turns values into the text of XML elements and back, for Base64 blocks, string lists and the
 * declared properties of TXmlObject classes. SaveTo walks the list given by Properties, and
 * SaveProperty picks the text form by the property's kind; LoadFrom walks the same list and
 * LoadProperty parses the text and calls the setter. Object properties recurse through the nested
 * object's own SaveTo and LoadFrom, and Assign and Clone run both directions over a temporary
 * document. Text that cannot be converted to a property raises EConvertError, while the Base64
 * readers return false. The state shared between objects is the per-class property cache, guarded
 * by a mutex.
 */
#include "formats/NativeXml.Objects.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/DateTime.h"
#include "platform/Exceptions.h"

namespace orv {

// ---- Base64 ----

namespace {
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
} // namespace

std::string EncodeBase64(const void* data, size_t size) {
  const auto* b = static_cast<const uint8_t*>(data);
  std::string out;
  // Each started group of three bytes takes four characters, so the size is exact: 4 bytes give (4
  // + 2) / 3 * 4 = 8.
  out.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < size; i += 3) {
    uint32_t v = (uint32_t(b[i]) << 16) | (uint32_t(b[i + 1]) << 8) | b[i + 2];
    out += kBase64[v >> 18];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += kBase64[v & 63];
  }
  // One or two bytes are left; the absent ones count as zero bits and "=" fills the group. The
  // single byte 0x4D gives the digits 19 and 16, so "TQ==".
  if (i < size) {
    uint32_t v = uint32_t(b[i]) << 16;
    if (i + 1 < size) v |= uint32_t(b[i + 1]) << 8;
    out += kBase64[v >> 18];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < size ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool DecodeBase64(const std::string& text, std::vector<uint8_t>& data) {
  // Decoding goes into a local buffer, so data keeps its old content when the text is refused half
  // way.
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0, pad = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++pad;
      continue;
    }
    int d = Base64Digit(c);
    // Once a "=" was seen, only more padding or blanks may follow.
    if (d < 0 || pad) return false;
    acc = (acc << 6) | uint32_t(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // bits counts the bits not yet output, at the low end of acc. Older bits remain above them
      // and are cut off by the cast to a byte.
      out.push_back(static_cast<uint8_t>(acc >> bits));
    }
  }
  // Six bits left over mean a last group of a single digit, which cannot make a byte. Padding may
  // be absent: "TQ" leaves 4 bits and decodes to the same byte as "TQ==".
  if (pad > 2 || bits >= 6) return false;
  data = std::move(out);
  return true;
}

void XmlSetValueAsBinary(TXmlNode node, const void* data, size_t size) {
  node.SetValueAsString(EncodeBase64(data, size));
}

bool XmlValueAsBinary(TXmlNode node, std::vector<uint8_t>& data) {
  // XmlReadBinary passes on the result of NodeByName unchecked, so a missing element is turned
  // into false here.
  if (!node) return false;
  return DecodeBase64(node.ValueAsString(), data);
}

void XmlWriteBinary(TXmlNode node, const std::string& name, const void* data, size_t size) {
  XmlSetValueAsBinary(node.NodeFindOrCreate(name), data, size);
}

bool XmlReadBinary(TXmlNode node, const std::string& name, std::vector<uint8_t>& data) {
  return XmlValueAsBinary(node.NodeByName(name), data);
}

// ---- string lists ----

std::string StringListToText(const std::vector<std::string>& list) {
  std::string s;
  for (const std::string& line : list) {
    s += line;
    s += "\r\n";
  }
  return s;
}

// Each break ends a line, even an empty one: "a", CR LF, CR LF, "b" gives "a", "" and "b".
std::vector<std::string> TextToStringList(const std::string& text) {
  std::vector<std::string> list;
  size_t start = 0, i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      list.push_back(text.substr(start, i - start));
      // Steps over the LF of a CR LF pair, which would otherwise count as a second break and add
      // an empty line.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) list.push_back(text.substr(start));
  return list;
}

void XmlWriteStrings(TXmlNode node, const std::string& name, const std::vector<std::string>& list) {
  node.NodeFindOrCreate(name).SetValueAsString(StringListToText(list));
}

std::vector<std::string> XmlReadStrings(TXmlNode node, const std::string& name) {
  TXmlNode n = node.NodeByName(name);
  return n ? TextToStringList(n.ValueAsString()) : std::vector<std::string>();
}

// ---- value texts ----

namespace {
// Text without a point is returned as it is, since its zeros are significant: "1.50" gives "1.5",
// but "100" stays.
std::string StripZeros(std::string mant) {
  if (mant.find('.') != std::string::npos) {
    while (!mant.empty() && mant.back() == '0')
      mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
  }
  return mant;
}

std::string Trimmed(const std::string& t) {
  size_t b = 0, e = t.size();
  while (b < e && static_cast<unsigned char>(t[b]) <= ' ')
    ++b;
  while (e > b && static_cast<unsigned char>(t[e - 1]) <= ' ')
    --e;
  return t.substr(b, e - b);
}
} // namespace

std::string XmlObjFloatToText(double value) {
  // NaN shares the text of zero, so it reads back as a plain 0.
  if (value == 0.0 || std::isnan(value)) return "0";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // Round to 8 significant digits first; the form follows the rounded value.
  char buf[64];
  // Rounding can raise the exponent, so it must come before the choice of form: 9.99999999 becomes
  // 1.0000000E+01 and is written "10".
  std::snprintf(buf, sizeof buf, "%.7E", value);
  std::string s = buf;
  size_t e = s.find('E');
  int exponent = std::atoi(s.c_str() + e + 1);
  std::string mant = s.substr(0, e);
  bool neg = mant[0] == '-';
  if (neg) mant.erase(0, 1);
  std::string digits;
  for (char c : mant)
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  std::string out;
  // With one digit before the point, 0.00001 has exponent -5 and gives "1E-5", 0.05 has -2 and
  // gives ".05", and 1234.5 has 3 and gives "1234.5".
  if (exponent < -2 || exponent >= 10) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    out = "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    size_t intDigits = static_cast<size_t>(exponent) + 1;
    // The trailing zeros were dropped from digits, so whole numbers get them back: 1200 has digits
    // "12" and four integer places.
    if (digits.size() <= intDigits)
      out = digits + std::string(intDigits - digits.size(), '0');
    else
      out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    out = StripZeros(out);
  }
  return neg ? "-" + out : out;
}

double XmlObjTextToFloat(const std::string& text) {
  double v = 0;
  if (!XmlTextToFloat(text, v)) throw EConvertError("Cannot convert value to float");
  return v;
}

bool XmlObjTextToBool(const std::string& text) {
  // The text is not trimmed, so a leading blank raises just as an empty text does.
  if (!text.empty()) switch (text[0]) {
    case '0':
    case 'F':
    case 'f':
    case 'N':
    case 'n': return false;
    case '1':
    case 'T':
    case 't':
    case 'Y':
    case 'y': return true;
    default: break;
    }
  throw EConvertError("Cannot convert value to bool");
}

int64_t XmlObjTextToInt(const std::string& text) {
  int64_t v = 0;
  std::string t = Trimmed(text);
  // Restricts the text to decimal digits with an optional sign before XmlTextToInt sees it,
  // whatever other forms that function may accept.
  bool digitsOnly = !t.empty() && t != "-" && t != "+";
  for (size_t i = 0; i < t.size(); ++i)
    if (!(std::isdigit(static_cast<unsigned char>(t[i])) || (i == 0 && (t[i] == '-' || t[i] == '+'))))
      digitsOnly = false;
  if (!digitsOnly || !XmlTextToInt(t, v))
    throw EConvertError(Format("'%s' is not a valid integer value", text.c_str()));
  return v;
}

std::string XmlObjDateTimeToText(double dateTime) {
  int y, mo, d, h, mi, s, ms;
  DecodeDateTime(dateTime, y, mo, d, h, mi, s, ms);
  if (h == 0 && mi == 0 && s == 0 && ms == 0) return Format("%.4d-%.2d-%.2d", y, mo, d);
  return Format("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ", y, mo, d, h, mi, s, ms);
}

double XmlObjTextToDateTime(const std::string& text) {
  // Reads count digits at a fixed position; the separators between the parts are not checked. A
  // strict part raises when it is short or not numeric, a lenient one stays 0.
  auto part = [&](size_t from, size_t count, bool strict, int& out) {
    out = 0;
    if (from + count > text.size()) {
      if (strict) throw EConvertError(Format("'%s' is not a valid date and time", text.c_str()));
      return;
    }
    int v = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (strict) throw EConvertError(Format("'%s' is not a valid date and time", text.c_str()));
        return;
      }
      v = v * 10 + (text[i] - '0');
    }
    out = v;
  };
  int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
  part(0, 4, true, y);
  part(5, 2, true, mo);
  part(8, 2, true, d);
  if (text.size() > 16) {
    part(11, 2, true, h);
    part(14, 2, true, mi);
    part(17, 2, false, s);
    part(20, 3, false, ms);
  }
  try {
    return EncodeDateTime(y, mo, d, h, mi, s, ms);
  } catch (const Exception&) {
    // Digits that form no valid date are reported with the same exception type and text as
    // malformed ones.
    throw EConvertError(Format("'%s' is not a valid date and time", text.c_str()));
  }
}

// ---- TXmlProperties / TXmlObject ----

const TXmlProperty* TXmlProperties::Find(const std::string& name) const {
  // The name must match exactly, including case. The pointer leads into the vector, so a later Add
  // can invalidate it.
  for (const TXmlProperty& p : FItems)
    if (p.Name == name) return &p;
  return nullptr;
}

const TXmlProperties& TXmlObject::Properties() const {
  static std::mutex lock;
  static std::unordered_map<std::type_index, std::unique_ptr<TXmlProperties>> cache;
  std::lock_guard<std::mutex> guard(lock);
  // typeid of *this gives the most derived class, so each class has its own list. The list is held
  // by pointer, so the returned reference stays valid when the map grows.
  auto& slot = cache[std::type_index(typeid(*this))];
  if (!slot) {
    slot = std::make_unique<TXmlProperties>();
    // Runs once per class, on whichever object asks first, so a declaration must not depend on
    // that object's values. The lock is held and not recursive: DeclareProperties must not call
    // Properties.
    DeclareProperties(*slot);
  }
  return *slot;
}

void TXmlObject::SaveProperty(const TXmlProperty& p, const TXmlObject& self, TXmlNode element) {
  // Nested objects are written by SaveTo itself; they have no text and may have no Get.
  if (p.Kind == TXmlPropKind::pkObject) return;
  TXmlValue v = p.Get(self);
  switch (p.Kind) {
  case TXmlPropKind::pkInteger:
  case TXmlPropKind::pkOrdinal:
  case TXmlPropKind::pkInt64: element.SetValueAsString(std::to_string(std::get<int64_t>(v))); break;
  case TXmlPropKind::pkBoolean: element.SetValueAsString(std::get<bool>(v) ? "true" : "false"); break;
  case TXmlPropKind::pkEnumeration: {
    int64_t i = std::get<int64_t>(v);
    element.SetValueAsString(i >= 0 && i < static_cast<int64_t>(p.EnumNames.size()) ? p.EnumNames[size_t(i)]
                                                                                    : std::to_string(i));
    break;
  }
  case TXmlPropKind::pkDateTime: element.SetValueAsString(XmlObjDateTimeToText(std::get<double>(v))); break;
  case TXmlPropKind::pkFloat: element.SetValueAsString(XmlObjFloatToText(std::get<double>(v))); break;
  case TXmlPropKind::pkString: element.SetValueAsString(std::get<std::string>(v)); break;
  default: break;
  }
}

void TXmlObject::LoadProperty(const TXmlProperty& p, TXmlObject& self, TXmlNode element) {
  const std::string text = element.ValueAsString();
  switch (p.Kind) {
  case TXmlPropKind::pkInteger: {
    int64_t v = XmlObjTextToInt(text);
    // The setter made by TXmlProperties::Make narrows to int32_t without a check, so 2147483648
    // has to be refused here.
    if (v < INT32_MIN || v > INT32_MAX) throw EConvertError(Format("'%s' is not a valid integer value", text.c_str()));
    p.Set(self, TXmlValue(v));
    break;
  }
  case TXmlPropKind::pkOrdinal:
  case TXmlPropKind::pkInt64: p.Set(self, TXmlValue(XmlObjTextToInt(text))); break;
  case TXmlPropKind::pkBoolean: p.Set(self, TXmlValue(XmlObjTextToBool(text))); break;
  case TXmlPropKind::pkEnumeration: {
    // Names compare exactly, including case, and the position in EnumNames is the ordinal stored.
    for (size_t i = 0; i < p.EnumNames.size(); ++i)
      if (p.EnumNames[i] == text) {
        p.Set(self, TXmlValue(int64_t(i)));
        return;
      }
    throw EConvertError(Format("Invalid property value '%s' of %s", text.c_str(), p.Name.c_str()));
  }
  case TXmlPropKind::pkDateTime: p.Set(self, TXmlValue(XmlObjTextToDateTime(text))); break;
  case TXmlPropKind::pkFloat: p.Set(self, TXmlValue(XmlObjTextToFloat(text))); break;
  case TXmlPropKind::pkString: p.Set(self, TXmlValue(text)); break;
  default: break;
  }
}

void TXmlObject::SaveTo(TXmlNode node) const {
  if (!node) return;
  for (const TXmlProperty& p : Properties().Items()) {
    if (!p.Persistent()) continue;
    if (p.Kind == TXmlPropKind::pkObject) {
      // Object takes a non-const reference because LoadFrom uses it too; here the result is only
      // saved from. A null object writes no element.
      TXmlObject* o = p.Object(const_cast<TXmlObject&>(*this));
      if (o) o->SaveTo(node.NodeFindOrCreate(p.Name));
      continue;
    }
    SaveProperty(p, *this, node.NodeFindOrCreate(p.Name));
  }
}

void TXmlObject::LoadFrom(TXmlNode node) {
  // Starting values come from SetDefaults alone; the Default of a property is not read here. A
  // class that does not override it keeps its present values for missing elements.
  SetDefaults();
  for (const TXmlProperty& p : Properties().Items()) {
    if (!p.Persistent()) continue;
    TXmlNode element = node.NodeByName(p.Name);
    if (p.Kind == TXmlPropKind::pkObject) {
      TXmlObject* o = p.Object(*this);
      // Loading never creates a nested object: if the pointer is empty, its element is skipped, so
      // the owner must have created the object by now.
      if (!o) continue;
      if (element)
        o->LoadFrom(element);
      else
        o->SetDefaults();
      continue;
    }
    if (element) LoadProperty(p, *this, element);
  }
}

// Properties are matched by name, so the source may be of another class. Values pass through their
// text form, so floats arrive rounded to 8 significant digits.
void TXmlObject::Assign(const TXmlObject& source) {
  TNativeXml doc;
  source.SaveTo(doc.Root());
  LoadFrom(doc.Root());
}

std::unique_ptr<TXmlObject> TXmlObject::Clone() const {
  // The copy has the right class only if that class overrides Create, as TXmlClass does; CloneAs
  // relies on this for its static_cast.
  std::unique_ptr<TXmlObject> c = Create();
  c->Assign(*this);
  return c;
}

} // namespace orv
