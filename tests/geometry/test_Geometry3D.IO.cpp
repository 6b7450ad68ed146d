/*
 * Saves vectors, planes, quaternions and matrices to XML, XBS or raw streams and checks both the
 * stored layout and the values read back. Missing data has a fixed meaning: zero for a vector, the
 * plane z = 0 with its normal along +z, and the identity for a quaternion or matrix. An element
 * that is present but empty reads as zeros instead, for planes and quaternions alike. The stream
 * functions share the stream's position, so values must be read in the order they were written.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "geometry/Geometry3D.h"
#include "platform/Classes.h"

using namespace orv;

TEST(Geometry3DXml, Vectors) {
  TNativeXml doc("root");
  // Leaves out values equal to their default, so the y of 0 gets no element and has to come back
  // as 0 on loading.
  doc.SetWriteOnDefault(false);
  SaveVectorToXml(doc.Root(), "Pos", {1.5, 0, -2});
  SaveVectorToXml(doc.Root(), "Pos", {7, 8, 9}); // appended, the first stays first
  const TXmlNode pos = doc.Root().NodeByName("Pos");
  EXPECT_TRUE(pos.NodeByName("y").IsNull());
  EXPECT_EQ("1.5", pos.ReadString("x"));

  TNativeXml back;
  back.ReadFromString(doc.WriteToString());
  EXPECT_EQ((TVector3d{1.5, 0, -2}), LoadVectorFromXml(back.Root(), "Pos"));
  EXPECT_EQ(ZeroVector, LoadVectorFromXml(back.Root(), "Missing"));
  EXPECT_EQ(ZeroVector, LoadVectorFromXml(TXmlNode()));
}

TEST(Geometry3DXml, Planes) {
  const TPlane none = LoadPlaneFromXml(TXmlNode());
  EXPECT_EQ((TVector3d{0, 0, 1}), none.N);
  EXPECT_EQ(0.0, none.d);

  TNativeXml doc("Plane");
  SavePlaneToXml(doc.Root(), {{0, 0, 1}, -5});
  EXPECT_EQ("0", doc.Root().ReadString("x")); // defaults written by default
  const TPlane p = LoadPlaneFromXml(doc.Root());
  EXPECT_TRUE(SamePlane({{0, 0, 1}, -5}, p));
  // An empty element is the zero plane, not the default one.
  EXPECT_EQ(ZeroVector, LoadPlaneFromXml(doc.Root().NodeNew("Empty")).N);
}

TEST(Geometry3DXbs, VectorsPlanesQuaternions) {
  TXBSDoc doc("root");
  SaveVectorToXBS(&doc, "Pos", {0, 2, 3});
  // A zero normal differs from the default plane, so the N.z of 0 read below proves that the
  // stored values were used.
  SavePlaneToXBS(&doc, "", {{0, 0, 0}, 0});
  SaveQuaternionToXBS(&doc, "Rot", {{0, 0, 0.6}, 0.8});
  ASSERT_EQ(3, doc.GetCount());
  EXPECT_NE(nullptr, doc.FindNode("Pos")->FindNode("x")); // always written
  EXPECT_NE(nullptr, doc.GetNode(1)->FindNode("d"));
  EXPECT_NE(nullptr, doc.FindNode("Rot")->FindNode("q"));

  TXBSDoc back;
  back.SetDataString(doc.DataString());
  EXPECT_EQ((TVector3d{0, 2, 3}), LoadVectorFromXBS(&back, "Pos"));
  EXPECT_EQ(ZeroVector, LoadVectorFromXBS(&back, "None"));
  EXPECT_EQ(ZeroVector, LoadVectorFromXBS(nullptr, "Pos"));
  EXPECT_EQ(0.0, LoadPlaneFromXBS(back.GetNode(1)).N.z);
  const TQuaternion q = LoadQuaternionFromXBS(&back, "Rot");
  EXPECT_EQ(0.6, q.ImagPart.z);
  EXPECT_EQ(0.8, q.RealPart);
  const TQuaternion none = LoadQuaternionFromXBS(&back, "None");
  EXPECT_EQ(1.0, none.RealPart);
  EXPECT_EQ(ZeroVector, none.ImagPart);
  // A present child with missing values reads zeros.
  back.NodeNew("Half");
  EXPECT_EQ(0.0, LoadQuaternionFromXBS(&back, "Half").RealPart);
}

TEST(Geometry3DXbs, Matrices) {
  TXBSDoc doc("root");
  const TMatrix4 m = MatrixMultiply(CreateTranslationMatrix(1, 2, 3), CreateRotationMatrixX(0.5));
  SaveMatrixToXBS(&doc, "M", m);
  const TXBSNode* child = doc.FindNode("M");
  ASSERT_NE(nullptr, child);
  // 16 doubles of 8 bytes, stored row by row: element [r][c] is at index 4r + c, so [3][0] is 12
  // and [1][2] is 6.
  ASSERT_EQ(128, child->DataSize());
  double first[16];
  std::memcpy(first, child->Data().data(), 128);
  EXPECT_EQ(1.0, first[12]); // row 3 holds the translation
  EXPECT_EQ(m[1][2], first[6]);

  TXBSDoc back;
  back.SetDataString(doc.DataString());
  // The raw bytes are compared, so the binary form must keep each double exactly.
  EXPECT_EQ(0, std::memcmp(&m, LoadMatrixFromXBS(&back, "M").Data(), 128));
  EXPECT_TRUE(SameMatrix(IdentityMatrix, LoadMatrixFromXBS(&back, "Missing")));

  // One byte less than a matrix needs.
  std::vector<uint8_t> bytes(127, 0);
  back.NodeNew("Short")->SetData(bytes.data(), 127);
  // Caught by hand because the message is checked as well as the type.
  try {
    LoadMatrixFromXBS(&back, "Short");
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ("Invalid data size", e.Message());
  }
}

TEST(Geometry3DStreams, ValuesRoundTrip) {
  TMemoryStream s;
  StreamWriteByte(s, 0xAB);
  StreamWriteInteger(s, -2);
  StreamWriteString(s, "Панель A");
  StreamWriteString(s, "");
  StreamWriteVector(s, {1, -2, 3.5});
  // Byte 1, integer 4, then each string as a 4-byte count plus 2 bytes per character: 4 + 16 for
  // the eight characters and 4 for the empty string. The vector adds 24, in total 53.
  EXPECT_EQ(1 + 4 + 4 + 8 * 2 + 4 + 24, s.Size());
  s.SetPosition(0);
  EXPECT_EQ(0xAB, StreamReadByte(s));
  EXPECT_EQ(-2, StreamReadInteger(s));
  EXPECT_EQ("Панель A", StreamReadString(s));
  EXPECT_EQ("", StreamReadString(s));
  EXPECT_EQ((TVector3d{1, -2, 3.5}), StreamReadVector(s));
  EXPECT_EQ(s.Size(), s.Position());
}

TEST(Geometry3DStreams, StringCountsAndShortData) {
  TMemoryStream s;
  s.WriteInt32(0);
  // A negative count reads as an empty string, just like 0, and consumes only its own 4 bytes.
  s.WriteInt32(-5);
  // Must end in EReadError, as a single byte follows the count.
  s.WriteInt32(1000000000); // far more than the stream holds
  s.WriteUInt8('x');
  s.SetPosition(0);
  EXPECT_EQ("", StreamReadString(s));
  EXPECT_EQ(4, s.Position()); // nothing more read
  EXPECT_EQ("", StreamReadString(s));
  EXPECT_THROW(StreamReadString(s), EReadError);

  TMemoryStream shortVec;
  // 8 of the 24 bytes a vector takes.
  shortVec.WriteDouble(1);
  shortVec.SetPosition(0);
  EXPECT_THROW(StreamReadVector(shortVec), EReadError);
}
