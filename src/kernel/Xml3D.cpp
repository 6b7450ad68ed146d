/*
 * Turns trees of 3D objects into XML elements and back, and carries that text through plain or
 * compressed streams. Writing recurses between SaveList and SaveObj, one element per object;
 * reading mirrors it through LoadList, LoadObjAt and LoadToObj. The reading methods share one load
 * session: they open nested scopes on it and mark them done only at their normal end, so an error
 * at any depth leaves the enclosing scopes not done.
 */
#include "kernel/Xml3D.h"

#include <cstring>
#include <memory>

#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Registry.h"
#include "platform/Classes.h"
#include "platform/ZStreams.h"

namespace orv {

namespace {

// More inflated text than any model needs: a bound against corrupt or
// hostile streams.
constexpr size_t MaxInflatedSize = size_t{256} << 20;

std::string Inflate(TStream& source) {
  TZDecompressionStream unzip(source);
  std::string text;
  char buffer[65536];
  for (;;) {
    const int64_t n = unzip.Read(buffer, sizeof buffer);
    if (n <= 0) break;
    // Tested before the append, so the text never grows past 256 MiB, however small the compressed
    // input; exactly that size still passes.
    if (text.size() + static_cast<size_t>(n) > MaxInflatedSize)
      throw EReadError("The compressed XML model stream is too large");
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

// True (and the stream after the mark) when the stream starts with "OV80";
// else the stream is back at its position.
bool SkipCompressionMark(TStream& stream) {
  const int64_t start = stream.Position();
  char mark[sizeof XmlModelMark];
  // A stream with fewer than four bytes left gives a short read and counts as unmarked; it is
  // rewound like one that starts with other bytes.
  if (stream.Read(mark, sizeof mark) == sizeof mark && std::memcmp(mark, XmlModelMark, sizeof mark) == 0) return true;
  stream.SetPosition(start);
  return false;
}

} // namespace

TXml3D::TXml3D(TDesigner3D* ds) : FDS(ds) {}

TXml3D::TXml3D(TDesigner3D* ds, const std::string& rootName) : FDS(ds), FDoc(rootName) {}

TXml3D::~TXml3D() = default;

// ---- Streams ----

void TXml3D::SaveToStream(TStream& stream) {
  if (!FCompress) {
    FDoc.SaveToStream(stream);
    return;
  }
  const std::string text = FDoc.WriteToString();
  // The mark goes out raw before the compressor is attached, because the reader compares it before
  // it inflates anything.
  stream.WriteBuffer(XmlModelMark, sizeof XmlModelMark);
  TZCompressionStream zip(stream);
  zip.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  zip.Finish();
}

std::string TXml3D::ReadXmlBytes(TStream& stream) {
  if (SkipCompressionMark(stream)) return Inflate(stream);
  const int64_t rest = stream.Remaining();
  // A negative count means the length is not known; the loop below then reads in blocks of up to
  // 64 KiB until a read gives nothing.
  if (rest >= 0) {
    const std::vector<uint8_t> bytes = stream.ReadBytes(rest);
    return std::string(bytes.begin(), bytes.end());
  }
  std::string text;
  char buffer[65536];
  for (int64_t n; (n = stream.Read(buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  return text;
}

void TXml3D::LoadFromStream(TStream& stream) {
  FDoc.ReadFromString(ReadXmlBytes(stream));
}

std::string TXml3D::GetXMLString(TStream& stream) {
  const std::string bytes = ReadXmlBytes(stream);
  // substr(3) throws on a text shorter than three bytes, hence the length test.
  return bytes.size() <= 3 ? std::string() : bytes.substr(3);
}

// ---- Writing ----

void TXml3D::SaveObj(const TObject3D* obj, TXmlNode node) {
  node.WriteString("Type", GetRegisteredXml(obj->ClassType()));
  obj->SaveToXml(node);
  // "Objs" is made for an empty list too. The cast relies on List() being true only for
  // T3DObjectList and its descendants.
  if (obj->List()) SaveList(static_cast<const T3DObjectList*>(obj), node.NodeNew("Objs"));
}

void TXml3D::SaveList(const T3DObjectList* list, TXmlNode parent) {
  SaveList(list->ObjList(), parent);
}

void TXml3D::SaveList(const TList3D& list, TXmlNode parent) {
  for (const TObject3D* obj : list)
    SaveObj(obj, parent.NodeNew("Obj"));
}

void TXml3D::SaveModel(const TModel3D* model) {
  TXmlNode node = ModelNode();
  node.NodesClear();
  SaveList(model, node);
}

// ---- Reading ----

TObject3D* TXml3D::LoadObj(TXmlNode node, T3DObjectList* owner) {
  return LoadObjAt(node, owner, owner == nullptr);
}

TObject3D* TXml3D::LoadObjAt(TXmlNode node, T3DObjectList* owner, bool root) {
  T3DLoadSession::TScope scope(FSession);
  // Zero asks for no particular identifier. LoadToObj records the stored one in either case, so
  // references can still be mapped.
  const int32_t id = FRestoreID ? node.ReadInteger("ID", 0) : 0;
  T3DObjectClass cls = StoredObjectClass(Find3DClass(node.ReadString("Type", "")), root);
  TObject3D* obj = CreateStoredObject(cls, owner, FDS, id);
  if (owner) {
    LoadToObj(node, obj); // on failure the object stays in its owner
  } else {
    // Without an owner nothing else would free the object if reading throws; release hands it to
    // the caller once it is complete.
    std::unique_ptr<TObject3D> loose(obj);
    LoadToObj(node, obj);
    loose.release();
  }
  scope.Done();
  return obj;
}

TObject3D* TXml3D::LoadToObj(TXmlNode node, TObject3D* obj) {
  T3DLoadSession::TObjectLevel level(FSession);
  T3DLoadSession::TScope scope(FSession);
  // Recorded before the object's own data and children are read.
  FSession.Context().Loaded(node.ReadInteger("ID", 0), obj);
  TUpdateBracket bracket(obj);
  obj->LoadFromXml(node);
  if (obj->List())
    if (TXmlNode objs = node.NodeByName("Objs")) LoadList(objs, static_cast<T3DObjectList*>(obj));
  // Closed explicitly, before the scope is marked done; when reading throws, the destructors
  // unwind bracket, scope and level in that order.
  bracket.Close();
  scope.Done();
  return obj;
}

void TXml3D::LoadList(TXmlNode parent, T3DObjectList* list) {
  T3DLoadSession::TScope scope(FSession);
  TUpdateBracket bracket(list);
  for (TXmlNode child : parent.Children())
    LoadObj(child, list);
  bracket.Close();
  scope.Done();
}

void TXml3D::LoadList(TXmlNode parent, TList3D& list) {
  T3DLoadSession::TScope scope(FSession);
  for (TXmlNode child : parent.Children())
    list.Add(LoadObjAt(child, nullptr, false));
  scope.Done();
}

void TXml3D::LoadModel(TModel3D* model) {
  model->Clear();
  try {
    // NodeByName, unlike ModelNode, does not create the element, so reading leaves the document as
    // it was; without "Model" the model just stays empty.
    if (TXmlNode node = Root().NodeByName("Model")) LoadList(node, model);
  } catch (...) {
    // The list keeps the children read before the failing one, so they are removed here.
    model->Clear();
    throw;
  }
}

} // namespace orv
