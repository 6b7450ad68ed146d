/*
 * Moves geometry values between memory and storage, keeping no state of its own. Loaders without a
 * name read straight from the node they get, while the named overloads find the child first and
 * hand it on; planes and quaternions reuse the vector loader for their first three numbers. In the
 * XBS half a null node loads as a default value and a save to it does nothing. The stream
 * functions write no names or tags, so values have to be read back in the order they were written.
 */
#include <string>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "geometry/Geometry3D.h"
#include "platform/Classes.h"
#include "platform/CodePages.h"

namespace orv {

// ---------------------------------------------------------------------------
// XML

TVector3d LoadVectorFromXml(const TXmlNode& Node) {
  return {Node.ReadFloat("x", 0), Node.ReadFloat("y", 0), Node.ReadFloat("z", 0)};
}

TVector3d LoadVectorFromXml(const TXmlNode& Node, const std::string& Name) {
  const TXmlNode child = Node.NodeByName(Name);
  return child ? LoadVectorFromXml(child) : ZeroVector;
}

void SaveVectorToXml(TXmlNode Node, const std::string& Name, const TVector3d& V) {
  TXmlNode child = Node.NodeNew(Name);
  if (!child) return;
  // The default 0 passed here matches the one LoadVectorFromXml reads with, so the two have to
  // change together.
  child.WriteFloat("x", V.x, 0);
  child.WriteFloat("y", V.y, 0);
  child.WriteFloat("z", V.z, 0);
}

TPlane LoadPlaneFromXml(const TXmlNode& Node) {
  if (!Node) return DefaultPlane;
  return {LoadVectorFromXml(Node), Node.ReadFloat("d", 0)};
}

// Writes into Node itself, not into a new child as SavePlaneToXBS does, so LoadPlaneFromXml has to
// be given the same node.
void SavePlaneToXml(TXmlNode Node, const TPlane& Plane) {
  Node.WriteFloat("x", Plane.N.x, 0);
  Node.WriteFloat("y", Plane.N.y, 0);
  Node.WriteFloat("z", Plane.N.z, 0);
  Node.WriteFloat("d", Plane.d, 0);
}

// ---------------------------------------------------------------------------
// XBS

TVector3d LoadVectorFromXBS(const TXBSNode* Node) {
  if (!Node) return ZeroVector;
  return {Node->ReadFloat("x", 0), Node->ReadFloat("y", 0), Node->ReadFloat("z", 0)};
}

TVector3d LoadVectorFromXBS(const TXBSNode* Node, const std::string& Name) {
  return Node ? LoadVectorFromXBS(Node->FindNode(Name)) : ZeroVector;
}

void SaveVectorToXBS(TXBSNode* Node, const std::string& Name, const TVector3d& V) {
  if (!Node) return;
  TXBSNode* child = Node->NodeNew(Name);
  child->WriteFloat("x", V.x);
  child->WriteFloat("y", V.y);
  child->WriteFloat("z", V.z);
}

// Reads the values of Node itself; the caller looks up the child that SavePlaneToXBS made.
TPlane LoadPlaneFromXBS(const TXBSNode* Node) {
  if (!Node) return DefaultPlane;
  return {LoadVectorFromXBS(Node), Node->ReadFloat("d", 0)};
}

void SavePlaneToXBS(TXBSNode* Node, const std::string& Name, const TPlane& Plane) {
  if (!Node) return;
  TXBSNode* child = Node->NodeNew(Name);
  child->WriteFloat("x", Plane.N.x);
  child->WriteFloat("y", Plane.N.y);
  child->WriteFloat("z", Plane.N.z);
  child->WriteFloat("d", Plane.d);
}

void SaveMatrixToXBS(TXBSNode* Node, const std::string& Name, const TMatrix4& M) {
  if (Node) Node->WriteDataOf(Name, M);
}

TMatrix4 LoadMatrixFromXBS(const TXBSNode* Node, const std::string& Name) {
  TMatrix4 m;
  if (!Node || !Node->ReadDataOf(Name, m)) return IdentityMatrix;
  return m;
}

void SaveQuaternionToXBS(TXBSNode* Node, const std::string& Name, const TQuaternion& Q) {
  if (!Node) return;
  TXBSNode* child = Node->NodeNew(Name);
  child->WriteFloat("x", Q.ImagPart.x);
  child->WriteFloat("y", Q.ImagPart.y);
  child->WriteFloat("z", Q.ImagPart.z);
  child->WriteFloat("q", Q.RealPart);
}

TQuaternion LoadQuaternionFromXBS(const TXBSNode* Node, const std::string& Name) {
  const TXBSNode* child = Node ? Node->FindNode(Name) : nullptr;
  // The identity stands in only for a missing child. A child that is present is returned as
  // stored, without normalisation.
  if (!child) return IdentityQuaternion;
  return {LoadVectorFromXBS(child), child->ReadFloat("q", 0)};
}

// ---------------------------------------------------------------------------
// Byte streams

uint8_t StreamReadByte(TStream& Stream) {
  return Stream.ReadUInt8();
}

void StreamWriteByte(TStream& Stream, uint8_t Value) {
  Stream.WriteUInt8(Value);
}

int32_t StreamReadInteger(TStream& Stream) {
  return Stream.ReadInt32();
}

void StreamWriteInteger(TStream& Stream, int32_t Value) {
  Stream.WriteInt32(Value);
}

std::string StreamReadString(TStream& Stream) {
  const int32_t count = Stream.ReadInt32();
  if (count <= 0) return std::string();
  Stream.CheckCount(count, 2);
  // The count is widened before doubling, because a count above 1073741823 would overflow 32 bits.
  const std::vector<uint8_t> bytes = Stream.ReadBytes(int64_t(count) * 2);
  // The units are put together low byte first whatever the byte order of the host: bytes 0x34,
  // 0x12 give 0x1234.
  std::u16string units(size_t(count), u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return Utf16ToUtf8(units);
}

void StreamWriteString(TStream& Stream, const std::string& Value) {
  // The stored count is in UTF-16 units, not bytes or characters: "é" takes two bytes in UTF-8 but
  // is one unit, so it is written as a count of 1 and 2 bytes of text.
  const std::u16string units = Utf8ToUtf16(Value);
  if (units.size() > size_t(INT32_MAX)) throw EWriteError();
  Stream.WriteInt32(int32_t(units.size()));
  Stream.WriteBuffer(units.data(), int64_t(units.size()) * 2);
}

TVector3d StreamReadVector(TStream& Stream) {
  return Stream.ReadValue<TVector3d>();
}

void StreamWriteVector(TStream& Stream, const TVector3d& V) {
  Stream.WriteValue(V);
}

} // namespace orv
