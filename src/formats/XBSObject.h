// Parameter objects in XBS nodes without code of their own for each value:
// every persistent property declared for the XML serializer (see
// NativeXml.Objects.h; the same lists serve both) becomes a direct child of
// the object's node, named exactly like the property.
//
//   property kind       node value
//   integer             32-bit integer
//   ordinal             a character or a 64-bit integer: a value inside the
//                       32-bit range (every character) as a 32-bit integer,
//                       any other as its decimal text, so that 64-bit values
//                       read back exactly; reading takes either form
//   Boolean             Boolean
//   enumeration         string: the element's name, so reordering the
//                       enumeration does not change saved files; reading a
//                       name that is not an element raises EConvertError
//   date-time           date-time
//   float               double
//   string              string
//   object              a TXBSObject saves itself into the child (its own
//                       SaveTo); any other object its persistent properties,
//                       by the same rules. Owned objects are loaded in
//                       place, never replaced; a property holding no object
//                       is skipped.
//   other               the child is made without a value; ignored on reading
//
// A value that cannot be converted to its property's kind raises
// EConvertError; properties loaded before it keep their new values.
#pragma once

#include <memory>
#include <string>

#include "formats/NativeXml.Objects.h"
#include "formats/XBSFormat.h"

namespace orv {

// Adds one child per persistent property of the object to the node, in the
// order of the declared list.
void SaveObjectProperties(TXBSNode* node, const TXmlObject& obj);
// SetDefaults first when the object is a TXBSObject; then, when the node is
// there, every persistent property from the first child of its name (found
// by name hash). A missing child keeps the default; a missing child of an
// owned TXBSObject gives that object its SetDefaults.
void LoadObjectProperties(const TXBSNode* node, TXmlObject& obj);

// The base of parameter objects kept in XBS documents. Descendants declare
// their properties as for the XML serializer and set their defaults in
// SetDefaults; those that need more than their properties override the XBS
// SaveTo and LoadFrom and call the inherited versions.
class TXBSObject : public TXmlObject {
public:
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;

  std::unique_ptr<TXmlObject> Create() const override { return std::make_unique<TXBSObject>(); }

  // SaveObjectProperties(node, *this); nothing for a null node.
  virtual void SaveTo(TXBSNode* node) const;
  // LoadObjectProperties(node, *this).
  virtual void LoadFrom(const TXBSNode* node);
  // From another TXBSObject through a temporary XBS document (its SaveTo,
  // then this LoadFrom); from any other object through XML.
  void Assign(const TXmlObject& source) override;
  // A new object of the same class (the virtual constructor), then Assign.
  std::unique_ptr<TXBSObject> Clone() const;

  // The object saved into a document, as the document's bytes (one char per
  // byte). Setting loads a document from such bytes and the object from it;
  // bytes that are no document raise EReadError and leave the object as it
  // was.
  std::string AsString() const;
  void SetAsString(const std::string& bytes);
};

// Gives a class derived from Base (TXBSObject or a descendant) the virtual
// constructor of its own class.
template <class Self, class Base = TXBSObject> using TXBSClass = TXmlClass<Self, Base>;

} // namespace orv
