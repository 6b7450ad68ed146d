// TXml3D: a 3D model, or any set of objects, as an XML document: the XML
// twin of the XBS model document, with the same tree of "Obj" elements typed
// by the class's registered XML name ("Type"), a list's children in "Objs".
// The root holds "Model" (the model's objects) and "FurnList" (for the
// callers' own use).
//
// Written plainly (UTF-8 with a byte-order mark and an XML declaration) or
// compressed: the four bytes "OV80" followed by one zlib stream of the plain
// text. Reading recognises both.
//
// As with the XBS form, the identifiers stored in the document are mapped to
// the objects read for them, and the references of the read objects follow
// once the whole read has succeeded.
#pragma once

#include <cstdint>
#include <string>

#include "formats/NativeXml.h"
#include "kernel/Kernel3D.LoadContext.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

class TStream;

// The mark of the compressed form.
inline constexpr char XmlModelMark[4] = {'O', 'V', '8', '0'};

class TXml3D {
public:
  // Read objects are created in the designer (may be nil when only owned
  // objects are read).
  explicit TXml3D(TDesigner3D* ds);
  // The same with the root element named rootName.
  TXml3D(TDesigner3D* ds, const std::string& rootName);
  virtual ~TXml3D();
  TXml3D(const TXml3D&) = delete;
  TXml3D& operator=(const TXml3D&) = delete;

  TDesigner3D* DS() const { return FDS; }
  TNativeXml& Doc() { return FDoc; }
  TXmlNode Root() { return FDoc.Root(); }
  TXmlNode ModelNode() { return Root().NodeFindOrCreate("Model"); }
  TXmlNode FurnNode() { return Root().NodeFindOrCreate("FurnList"); }
  // SaveToStream writes the compressed form.
  bool Compress() const { return FCompress; }
  void SetCompress(bool value) { FCompress = value; }
  // Read objects keep their stored identifiers where those are free.
  bool RestoreID() const { return FRestoreID; }
  void SetRestoreID(bool value) {
    FRestoreID = value;
    FSession.Context().SetStoredIDsLive(value);
  }

  // ---- Streams ----
  void SaveToStream(TStream& stream);
  // Replaces the document by the one read from the stream's position:
  // compressed after "OV80", else plain XML. Corrupt compressed data raise
  // EZDecompressionError (a read error), malformed XML EXmlError.
  void LoadFromStream(TStream& stream);
  // The XML text of a stream in either form, without its first three bytes
  // (the byte-order mark).
  std::string GetXMLString(TStream& stream);
  // Empty here; the model file document gives them their bodies.
  virtual void SaveToFile(const std::string& fileName) {}
  virtual void LoadFromFile(const std::string& fileName) {}

  // ---- Writing ----
  // Into the object's element, made by the caller. An unregistered class
  // raises E3DError "class %s have not been registered".
  void SaveObj(const TObject3D* obj, TXmlNode node);
  // One "Obj" element under parent per object, in order.
  void SaveList(const T3DObjectList* list, TXmlNode parent);
  void SaveList(const TList3D& list, TXmlNode parent);
  // The model's objects as the children of "Model" (replacing what was
  // there).
  void SaveModel(const TModel3D* model);

  // ---- Reading ----
  // Creates and reads one object: owned by owner, or without owner in the
  // document's designer. An unknown "Type" raises E3DError.
  TObject3D* LoadObj(TXmlNode node, T3DObjectList* owner);
  // Reads the element into an existing object (and its children into it
  // when it is a list and the element has "Objs"); returns the object.
  TObject3D* LoadToObj(TXmlNode node, TObject3D* obj);
  // Every child element of parent, whatever its name, becomes an object
  // owned by the list, or without owner appended to the TList3D.
  void LoadList(TXmlNode parent, T3DObjectList* list);
  void LoadList(TXmlNode parent, TList3D& list);
  // Replaces the model's objects by those of "Model". A failure leaves the
  // model empty and passes the error on.
  void LoadModel(TModel3D* model);

private:
  TObject3D* LoadObjAt(TXmlNode node, T3DObjectList* owner, bool root);
  // The XML bytes of a stream in either form.
  static std::string ReadXmlBytes(TStream& stream);

  TDesigner3D* FDS;
  TNativeXml FDoc;
  bool FRestoreID = false;
  bool FCompress = false;
  T3DLoadSession FSession;
};

} // namespace orv
