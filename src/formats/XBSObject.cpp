/*
 * Stores an object's persistent properties as named children of a document node and reads them
 * back, with object properties recursing into subtrees of their own. SaveObjectProperties and
 * LoadObjectProperties walk the declared property list; a TXBSObject met on the way is handed to
 * its own SaveTo or LoadFrom, which lead back to the same two functions. Assign, Clone and the
 * string form go through a temporary document, so they carry just what saving writes.
 */
#include "formats/XBSObject.h"

#include <climits>

#include "platform/Exceptions.h"

namespace orv {

namespace {

// A character or 64-bit ordinal from a node value: decimal text exactly,
// integer values as they are, anything else by the variant conversion.
int64_t OrdinalOf(const TVariant& v) {
  // Text comes first because pkInt64 is saved as decimal text: 5000000000 exceeds 32 bits and is
  // stored as "5000000000".
  if (const auto* s = std::get_if<std::string>(&v)) return XmlObjTextToInt(*s);
  if (const auto* i = std::get_if<int64_t>(&v)) return *i;
  if (const auto* u = std::get_if<uint32_t>(&v)) return static_cast<int64_t>(*u);
  return VarToInt(v);
}

void SaveValue(const TXmlProperty& p, const TXmlObject& obj, TXBSNode* child) {
  const TXmlValue v = p.Get(obj);
  switch (p.Kind) {
  case TXmlPropKind::pkInteger: child->SetAsInteger(static_cast<int32_t>(std::get<int64_t>(v))); break;
  // The document keeps no 64-bit integers: characters are 32-bit ordinals,
  // 64-bit integers their decimal text, which reads back exactly.
  case TXmlPropKind::pkOrdinal: child->SetAsInteger(static_cast<int32_t>(std::get<int64_t>(v))); break;
  case TXmlPropKind::pkInt64: child->SetAsString(std::to_string(std::get<int64_t>(v))); break;
  case TXmlPropKind::pkBoolean: child->SetAsBool(std::get<bool>(v)); break;
  case TXmlPropKind::pkEnumeration: {
    const int64_t i = std::get<int64_t>(v);
    // With the names {A, B}, index 1 is stored as "B" and index 5, which has no name, as "5".
    child->SetAsString(i >= 0 && i < static_cast<int64_t>(p.EnumNames.size()) ? p.EnumNames[size_t(i)]
                                                                              : std::to_string(i));
    break;
  }
  case TXmlPropKind::pkDateTime: child->SetAsDateTime(std::get<double>(v)); break;
  case TXmlPropKind::pkFloat: child->SetAsFloat(std::get<double>(v)); break;
  case TXmlPropKind::pkString: child->SetAsString(std::get<std::string>(v)); break;
  default: break; // made without a value
  }
}

void LoadValue(const TXmlProperty& p, TXmlObject& obj, const TXBSNode* child) {
  // The reference points to a variant kept by the document, valid until the child's value changes
  // or the child goes.
  const TVariant& v = child->Value();
  switch (p.Kind) {
  case TXmlPropKind::pkInteger: p.Set(obj, TXmlValue(int64_t(VarToInt(v)))); break;
  case TXmlPropKind::pkOrdinal:
  case TXmlPropKind::pkInt64: p.Set(obj, TXmlValue(OrdinalOf(v))); break;
  case TXmlPropKind::pkBoolean: p.Set(obj, TXmlValue(VarToBool(v))); break;
  case TXmlPropKind::pkEnumeration: {
    const std::string name = VarToStr(v);
    for (size_t i = 0; i < p.EnumNames.size(); ++i)
      if (p.EnumNames[i] == name) {
        p.Set(obj, TXmlValue(int64_t(i)));
        return;
      }
    // The exception ends the whole load; properties earlier in the list already hold their new
    // values.
    throw EConvertError(Format("Invalid property value '%s' of %s", name.c_str(), p.Name.c_str()));
  }
  case TXmlPropKind::pkDateTime:
  case TXmlPropKind::pkFloat: p.Set(obj, TXmlValue(VarToFloat(v))); break;
  case TXmlPropKind::pkString: p.Set(obj, TXmlValue(VarToStr(v))); break;
  default: break;
  }
}

} // namespace

// Children are appended and old ones stay, so pass a node without them: after a second save into
// the same node, FindNode would still return the older values.
void SaveObjectProperties(TXBSNode* node, const TXmlObject& obj) {
  if (!node) return;
  for (const TXmlProperty& p : obj.Properties().Items()) {
    if (!p.Persistent()) continue;
    if (p.Kind == TXmlPropKind::pkObject) {
      // The accessor takes a mutable object, hence the cast; the sub-object is only saved here. A
      // null one gets no child.
      const TXmlObject* sub = p.Object(const_cast<TXmlObject&>(obj));
      if (!sub) continue;
      TXBSNode* child = node->NodeNew(p.Name);
      if (const auto* x = dynamic_cast<const TXBSObject*>(sub))
        x->SaveTo(child);
      else
        SaveObjectProperties(child, *sub);
      continue;
    }
    SaveValue(p, obj, node->NodeNew(p.Name));
  }
}

void LoadObjectProperties(const TXBSNode* node, TXmlObject& obj) {
  // Defaults come before the null test, so a missing node still resets a TXBSObject, while a plain
  // TXmlObject keeps its present values.
  if (auto* x = dynamic_cast<TXBSObject*>(&obj)) x->SetDefaults();
  if (!node) return;
  for (const TXmlProperty& p : obj.Properties().Items()) {
    if (!p.Persistent()) continue;
    // Lookup is by name, so the order of children is free and unknown ones are ignored.
    const TXBSNode* child = node->FindNode(p.Name);
    if (p.Kind == TXmlPropKind::pkObject) {
      TXmlObject* sub = p.Object(obj);
      if (!sub) continue;
      auto* x = dynamic_cast<TXBSObject*>(sub);
      if (!child) {
        if (x) x->SetDefaults();
      } else if (x) {
        x->LoadFrom(child);
      } else {
        LoadObjectProperties(child, *sub);
      }
      continue;
    }
    if (child) LoadValue(p, obj, child);
  }
}

// ---- TXBSNode ----

void TXBSNode::WriteObject(const std::string& name, const TXmlObject& obj) {
  SaveObjectProperties(NodeNew(name), obj);
}

void TXBSNode::ReadObject(const std::string& name, TXmlObject& obj) const {
  LoadObjectProperties(FindNode(name), obj);
}

// ---- TXBSObject ----

void TXBSObject::SaveTo(TXBSNode* node) const {
  SaveObjectProperties(node, *this);
}

void TXBSObject::LoadFrom(const TXBSNode* node) {
  LoadObjectProperties(node, *this);
}

void TXBSObject::Assign(const TXmlObject& source) {
  const auto* x = dynamic_cast<const TXBSObject*>(&source);
  if (!x) {
    TXmlObject::Assign(source);
    return;
  }
  // The source is completely saved before this object changes, so assigning an object to itself
  // works.
  TXBSDoc doc;
  x->SaveTo(&doc);
  LoadFrom(&doc);
}

std::unique_ptr<TXBSObject> TXBSObject::Clone() const {
  std::unique_ptr<TXmlObject> made = Create();
  auto* x = dynamic_cast<TXBSObject*>(made.get());
  if (!x) throw EInvalidOperation("The virtual constructor of an XBS object made another kind of object");
  // Ownership moves only after the cast succeeded; on the throw above, `made` still frees the
  // object.
  made.release();
  std::unique_ptr<TXBSObject> c(x);
  c->Assign(*this);
  return c;
}

std::string TXBSObject::AsString() const {
  TXBSDoc doc;
  SaveTo(&doc);
  return doc.DataString();
}

void TXBSObject::SetAsString(const std::string& bytes) {
  TXBSDoc doc;
  // Malformed bytes raise EReadError here, before the object is touched.
  doc.SetDataString(bytes);
  LoadFrom(&doc);
}

} // namespace orv
