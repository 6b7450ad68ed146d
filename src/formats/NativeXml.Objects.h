// The rest of the XML layer: Base64 blocks, string lists, and the property
// serializer that stores settings and parameter classes without code of
// their own for each value.
//
// A persistent class derives from TXmlObject (through TXmlClass<Self, Base>,
// which gives it the virtual constructor) and declares its persistent
// properties in DeclareProperties: name, kind, getter, setter and default,
// ancestors' first. SaveTo writes one child element per property, named
// after it, holding the value as text:
//   integers     decimal text; reading anything else raises EConvertError
//   Booleans     "true"/"false"; read by the first character, any case:
//                "0" "F" "N" false, "1" "T" "Y" true, else
//                "Cannot convert value to bool"
//   enumerations the element's name; a name outside the enumeration raises
//                EConvertError
//   date-times   "yyyy-mm-ddThh:nn:ss.zzzZ", or "yyyy-mm-dd" at midnight
//   floats       at most 8 significant digits, "." and no zero before it
//                (".5"), an "E" exponent below 0.01 or beyond ten integer
//                digits ("1E-5"); a comma reads as the point; a text that
//                is no number gives "Cannot convert value to float"
//   strings      the text
//   objects      a TXmlObject saves itself into the element; any other
//                value is written as an empty element and ignored on reading
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "formats/NativeXml.h"

namespace orv {

// ---- Base64 blocks and string lists ----

std::string EncodeBase64(const void* data, size_t size);
inline std::string EncodeBase64(const std::vector<uint8_t>& data) {
  return EncodeBase64(data.data(), data.size());
}
// Blanks and line breaks are skipped; false for any other character that is
// not of the Base64 alphabet or for a wrong padding.
bool DecodeBase64(const std::string& text, std::vector<uint8_t>& data);

// The element's text as a binary block.
void XmlWriteBinary(TXmlNode node, const std::string& name, const void* data, size_t size);
// False (data untouched) when the element is missing or not Base64.
bool XmlReadBinary(TXmlNode node, const std::string& name, std::vector<uint8_t>& data);
void XmlSetValueAsBinary(TXmlNode node, const void* data, size_t size);
bool XmlValueAsBinary(TXmlNode node, std::vector<uint8_t>& data);

// A string list as one element: every line followed by CR LF.
std::string StringListToText(const std::vector<std::string>& list);
// Lines separated by CR LF, LF or CR; the empty rest after the last break
// is no line.
std::vector<std::string> TextToStringList(const std::string& text);
void XmlWriteStrings(TXmlNode node, const std::string& name, const std::vector<std::string>& list);
// Empty list when the element is missing.
std::vector<std::string> XmlReadStrings(TXmlNode node, const std::string& name);

// ---- value texts of the property serializer ----

std::string XmlObjFloatToText(double value);
double XmlObjTextToFloat(const std::string& text); // EConvertError
bool XmlObjTextToBool(const std::string& text);    // EConvertError
int64_t XmlObjTextToInt(const std::string& text);  // EConvertError
std::string XmlObjDateTimeToText(double dateTime);
double XmlObjTextToDateTime(const std::string& text); // EConvertError

// ---- property declarations ----

class TXmlObject;

enum class TXmlPropKind {
  pkInteger, // 32-bit integer
  pkOrdinal, // character, wide character: decimal ordinal
  pkInt64,   // 64-bit integer: decimal text
  pkBoolean,
  pkEnumeration, // stored by name
  pkDateTime,
  pkFloat,
  pkString,
  pkObject, // a class-typed property
  pkOther,  // sets, variants, records: an empty element, ignored on reading
};

// A property value: integers and ordinals and enumerations as int64_t,
// Booleans as bool, floats and date-times as double, strings as UTF-8.
using TXmlValue = std::variant<std::monostate, int64_t, bool, double, std::string>;

struct TXmlProperty {
  std::string Name;
  TXmlPropKind Kind = TXmlPropKind::pkOther;
  std::vector<std::string> EnumNames; // pkEnumeration: the names by ordinal
  std::function<TXmlValue(const TXmlObject&)> Get;
  std::function<void(TXmlObject&, const TXmlValue&)> Set; // empty: read-only
  // pkObject: the object the property holds (nullptr when none).
  std::function<TXmlObject*(TXmlObject&)> Object;
  TXmlValue Default;

  // Persistent: readable and writable, or of class type.
  bool Persistent() const { return Kind == TXmlPropKind::pkObject ? bool(Object) : Get && Set; }
};

// The declared properties of a class, in order.
class TXmlProperties {
public:
  const std::vector<TXmlProperty>& Items() const { return FItems; }
  const TXmlProperty* Find(const std::string& name) const;
  TXmlProperty& Add(TXmlProperty p) { return FItems.emplace_back(std::move(p)); }

  // A field of the class C.
  template <class C> TXmlProperty& Field(const std::string& name, bool C::*f, bool def = false) {
    return Add(Make<C>(name, TXmlPropKind::pkBoolean, f, TXmlValue(def)));
  }
  template <class C> TXmlProperty& Field(const std::string& name, int32_t C::*f, int32_t def = 0) {
    return Add(Make<C>(name, TXmlPropKind::pkInteger, f, TXmlValue(int64_t(def))));
  }
  template <class C> TXmlProperty& Field(const std::string& name, int64_t C::*f, int64_t def = 0) {
    return Add(Make<C>(name, TXmlPropKind::pkInt64, f, TXmlValue(def)));
  }
  template <class C> TXmlProperty& Field(const std::string& name, char C::*f, char def = 0) {
    return Add(Make<C>(name, TXmlPropKind::pkOrdinal, f, TXmlValue(int64_t(def))));
  }
  template <class C> TXmlProperty& Field(const std::string& name, char16_t C::*f, char16_t def = 0) {
    return Add(Make<C>(name, TXmlPropKind::pkOrdinal, f, TXmlValue(int64_t(def))));
  }
  template <class C> TXmlProperty& Field(const std::string& name, double C::*f, double def = 0) {
    return Add(Make<C>(name, TXmlPropKind::pkFloat, f, TXmlValue(def)));
  }
  template <class C> TXmlProperty& Field(const std::string& name, float C::*f, float def = 0) {
    return Add(Make<C>(name, TXmlPropKind::pkFloat, f, TXmlValue(double(def))));
  }
  template <class C> TXmlProperty& Field(const std::string& name, std::string C::*f, const std::string& def = {}) {
    return Add(Make<C>(name, TXmlPropKind::pkString, f, TXmlValue(def)));
  }
  template <class C> TXmlProperty& DateTime(const std::string& name, double C::*f, double def = 0) {
    return Add(Make<C>(name, TXmlPropKind::pkDateTime, f, TXmlValue(def)));
  }
  template <class C, class E>
  TXmlProperty& Enumeration(const std::string& name, E C::*f, std::vector<std::string> names, E def = E{}) {
    TXmlProperty p;
    p.Name = name;
    p.Kind = TXmlPropKind::pkEnumeration;
    p.EnumNames = std::move(names);
    p.Default = TXmlValue(int64_t(def));
    p.Get = [f](const TXmlObject& o) { return TXmlValue(int64_t(static_cast<const C&>(o).*f)); };
    p.Set = [f](TXmlObject& o, const TXmlValue& v) { static_cast<C&>(o).*f = static_cast<E>(std::get<int64_t>(v)); };
    return Add(std::move(p));
  }
  // A Boolean property with a getter and a setter of the class C.
  template <class C>
  TXmlProperty& Property(const std::string& name, bool (C::*get)() const, void (C::*set)(bool), bool def = false) {
    TXmlProperty p;
    p.Name = name;
    p.Kind = TXmlPropKind::pkBoolean;
    p.Default = TXmlValue(def);
    p.Get = [get](const TXmlObject& o) { return TXmlValue((static_cast<const C&>(o).*get)()); };
    if (set) p.Set = [set](TXmlObject& o, const TXmlValue& v) { (static_cast<C&>(o).*set)(std::get<bool>(v)); };
    return Add(std::move(p));
  }
  // A class-typed property: an owned object of the class C (may be empty).
  template <class C, class T> TXmlProperty& Object(const std::string& name, std::unique_ptr<T> C::*f) {
    TXmlProperty p;
    p.Name = name;
    p.Kind = TXmlPropKind::pkObject;
    p.Object = [f](TXmlObject& o) -> TXmlObject* { return (static_cast<C&>(o).*f).get(); };
    return Add(std::move(p));
  }
  // A value the serializer cannot convert: written as an empty element.
  template <class C> TXmlProperty& Other(const std::string& name) {
    TXmlProperty p;
    p.Name = name;
    p.Kind = TXmlPropKind::pkOther;
    p.Get = [](const TXmlObject&) { return TXmlValue(); };
    p.Set = [](TXmlObject&, const TXmlValue&) {};
    return Add(std::move(p));
  }

private:
  template <class C, class F>
  static TXmlProperty Make(const std::string& name, TXmlPropKind kind, F C::*f, TXmlValue def) {
    TXmlProperty p;
    p.Name = name;
    p.Kind = kind;
    p.Default = std::move(def);
    p.Get = [f](const TXmlObject& o) -> TXmlValue {
      const F& v = static_cast<const C&>(o).*f;
      if constexpr (std::is_same_v<F, bool> || std::is_same_v<F, std::string>)
        return TXmlValue(v);
      else if constexpr (std::is_floating_point_v<F>)
        return TXmlValue(double(v));
      else
        return TXmlValue(int64_t(v));
    };
    p.Set = [f](TXmlObject& o, const TXmlValue& v) {
      F& dst = static_cast<C&>(o).*f;
      if constexpr (std::is_same_v<F, bool>)
        dst = std::get<bool>(v);
      else if constexpr (std::is_same_v<F, std::string>)
        dst = std::get<std::string>(v);
      else if constexpr (std::is_floating_point_v<F>)
        dst = static_cast<F>(std::get<double>(v));
      else
        dst = static_cast<F>(std::get<int64_t>(v));
    };
    return p;
  }

  std::vector<TXmlProperty> FItems;
};

// The base of classes stored by their declared properties.
class TXmlObject {
public:
  TXmlObject() = default;
  TXmlObject(const TXmlObject&) = delete;
  TXmlObject& operator=(const TXmlObject&) = delete;
  virtual ~TXmlObject() = default;

  // The virtual constructor: a new object of the same class with its
  // defaults (TXmlClass implements it).
  virtual std::unique_ptr<TXmlObject> Create() const { return std::make_unique<TXmlObject>(); }
  // Writes every persistent property into a child element of the node of
  // its name, reusing an element that is there already.
  virtual void SaveTo(TXmlNode node) const;
  // SetDefaults, then every property from the first child element of its
  // name; a missing element keeps the default (an object property then gets
  // its own SetDefaults). Conversion failures propagate; properties set
  // before keep their new values.
  virtual void LoadFrom(TXmlNode node);
  // Through a temporary document: source.SaveTo, then LoadFrom.
  virtual void Assign(const TXmlObject& source);
  virtual void SetDefaults() {}
  // A new object of the same class with equal persistent properties.
  std::unique_ptr<TXmlObject> Clone() const;

  // The declared properties of the object's class (cached per class).
  const TXmlProperties& Properties() const;

protected:
  // Declares the persistent properties; a descendant calls its base first.
  virtual void DeclareProperties(TXmlProperties&) const {}

private:
  static void SaveProperty(const TXmlProperty& p, const TXmlObject& self, TXmlNode element);
  static void LoadProperty(const TXmlProperty& p, TXmlObject& self, TXmlNode element);
};

// Gives a class derived from Base the virtual constructor of its own class.
template <class Self, class Base = TXmlObject> class TXmlClass : public Base {
public:
  using Base::Base;
  std::unique_ptr<TXmlObject> Create() const override { return std::make_unique<Self>(); }
  std::unique_ptr<Self> CloneAs() const {
    std::unique_ptr<TXmlObject> c = this->Clone();
    return std::unique_ptr<Self>(static_cast<Self*>(c.release()));
  }
};

// The element names a list class declares: AXmlRoot names the root of a
// list saved as a file, AXmlItem the element of each item.
class TXmlNameAttribute {
public:
  explicit TXmlNameAttribute(std::string name) : FName(std::move(name)) {}
  const std::string& Name() const { return FName; }

private:
  std::string FName;
};

class AXmlRoot : public TXmlNameAttribute {
public:
  using TXmlNameAttribute::TXmlNameAttribute;
};

class AXmlItem : public TXmlNameAttribute {
public:
  using TXmlNameAttribute::TXmlNameAttribute;
};

// An owning list of T (a TXmlObject class) saved as one element per item.
// A list class gives its element names by overriding XmlRoot / XmlItem.
template <class T> class TXmlObjList {
public:
  TXmlObjList() = default;
  TXmlObjList(const TXmlObjList&) = delete;
  TXmlObjList& operator=(const TXmlObjList&) = delete;
  virtual ~TXmlObjList() = default;

  virtual const AXmlRoot* XmlRoot() const { return nullptr; }
  virtual const AXmlItem* XmlItem() const { return nullptr; }
  std::string RootName() const { return XmlRoot() ? XmlRoot()->Name() : std::string("List"); }
  std::string ItemName() const { return XmlItem() ? XmlItem()->Name() : std::string("Item"); }

  int Count() const { return static_cast<int>(FItems.size()); }
  T& Items(int index) { return *FItems.at(static_cast<size_t>(index)); }
  const T& Items(int index) const { return *FItems.at(static_cast<size_t>(index)); }
  T& Add(std::unique_ptr<T> item) { return *FItems.emplace_back(std::move(item)); }
  T& Add() { return Add(std::make_unique<T>()); }
  void Clear() { FItems.clear(); }

  // A new child element of the item name per item, in order.
  void SaveTo(TXmlNode node) const {
    const std::string item = ItemName();
    for (const auto& i : FItems)
      i->SaveTo(node.NodeNew(item));
  }
  // Clears the list, then one new item per child element (any name).
  void LoadFrom(TXmlNode node) {
    Clear();
    if (!node) return;
    for (const TXmlNode& child : node.Children()) {
      auto item = std::make_unique<T>();
      item->LoadFrom(child);
      Add(std::move(item));
    }
  }
  void Assign(const TXmlObjList& source) {
    TNativeXml doc;
    source.SaveTo(doc.Root());
    LoadFrom(doc.Root());
  }
  // A readable document whose root is the root name.
  void SaveToFile(const std::string& fileName) const {
    TNativeXml doc(RootName());
    doc.SetXmlFormat(TXmlFormat::xfReadable);
    SaveTo(doc.Root());
    doc.SaveToFile(fileName);
  }
  void LoadFromFile(const std::string& fileName) {
    TNativeXml doc;
    doc.LoadFromFile(fileName);
    LoadFrom(doc.Root());
  }

private:
  std::vector<std::unique_ptr<T>> FItems;
};

} // namespace orv
