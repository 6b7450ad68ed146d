// Vectors, planes, matrices and quaternions in XML nodes, XBS nodes and byte
// streams.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/Geometry3D.Types.h"

namespace orv {

class TXmlNode;
class TXBSNode;
class TStream;

// ---- XML: child elements "x", "y", "z" (and "d" of planes); missing = 0 ----
TVector3d LoadVectorFromXml(const TXmlNode& Node);
// From the first child element Name; the zero vector when there is none.
TVector3d LoadVectorFromXml(const TXmlNode& Node, const std::string& Name);
// Appends a new child element Name holding "x", "y", "z" (default 0).
void SaveVectorToXml(TXmlNode Node, const std::string& Name, const TVector3d& V);
// A null node gives the plane z = 0 with N = (0, 0, 1).
TPlane LoadPlaneFromXml(const TXmlNode& Node);
void SavePlaneToXml(TXmlNode Node, const TPlane& Plane);

// ---- XBS: values "x", "y", "z" (and "d"); missing = 0 ----
TVector3d LoadVectorFromXBS(const TXBSNode* Node);
// From the child Name; the zero vector when there is none.
TVector3d LoadVectorFromXBS(const TXBSNode* Node, const std::string& Name);
// A new child Name with the three values (always written).
void SaveVectorToXBS(TXBSNode* Node, const std::string& Name, const TVector3d& V);
// A null node gives the plane z = 0 with N = (0, 0, 1).
TPlane LoadPlaneFromXBS(const TXBSNode* Node);
// A new child Name (may be empty) with "x", "y", "z", "d".
void SavePlaneToXBS(TXBSNode* Node, const std::string& Name, const TPlane& Plane);
// A new child Name whose data are the 128 bytes of M.
void SaveMatrixToXBS(TXBSNode* Node, const std::string& Name, const TMatrix4& M);
// The child's data, which must be exactly 128 bytes (else EReadError
// "Invalid data size"); the identity when there is no such child.
TMatrix4 LoadMatrixFromXBS(const TXBSNode* Node, const std::string& Name);
// A new child Name with "x", "y", "z" (ImagPart) and "q" (RealPart).
void SaveQuaternionToXBS(TXBSNode* Node, const std::string& Name, const TQuaternion& Q);
// The four values (missing = 0); (0, 0, 0, 1) when there is no such child.
TQuaternion LoadQuaternionFromXBS(const TXBSNode* Node, const std::string& Name);

// ---- Byte streams, little-endian; short data raise EReadError ----
uint8_t StreamReadByte(TStream& Stream);
void StreamWriteByte(TStream& Stream, uint8_t Value);
int32_t StreamReadInteger(TStream& Stream);
void StreamWriteInteger(TStream& Stream, int32_t Value);
// int32 count of UTF-16LE code units, then the units; a count of 0 or less
// is the empty string. Text is UTF-8 here.
std::string StreamReadString(TStream& Stream);
void StreamWriteString(TStream& Stream, const std::string& Value);
// 24 bytes: x, y, z.
TVector3d StreamReadVector(TStream& Stream);
void StreamWriteVector(TStream& Stream, const TVector3d& V);

} // namespace orv
