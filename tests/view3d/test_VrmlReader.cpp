/*
 * Feeds VRML text held in strings to ReadVrml and checks the meshes or the error that comes back.
 * One scene covers geometry, materials, reuse by name and transforms, with expected values that
 * can be worked out by hand. The other tests cover damaged input and small files that expand
 * enormously, where the reader must stop with EVrmlError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view3d/VrmlReader.h"

namespace orv {
namespace {

TImportMeshData* Data(const TIntf<IF3DMesh>& mesh) {
  // The pointer is borrowed, so the vector returned by ReadVrml has to stay alive while it is
  // used.
  return static_cast<TImportMeshData*>(mesh.Get());
}

void ExpectPoint(const double* p, double x, double y, double z) {
  // The tolerance absorbs rounding from the rotation, where the cosine of a quarter turn isn't
  // exactly 0.
  EXPECT_NEAR(p[0], x, 1e-9);
  EXPECT_NEAR(p[1], y, 1e-9);
  EXPECT_NEAR(p[2], z, 1e-9);
}

// The header must directly follow the opening parenthesis, as the text has to begin with it.
// Several parts must be passed over without yielding a mesh: a title with unbalanced brackets
// inside its quotes, a PROTO, a Box and a ROUTE.
const char* const Scene = R"(#VRML V2.0 utf8
# a comment
WorldInfo { title "x { ] y" info [ "a", "b" ] }
PROTO Thing [ field SFFloat size 1 ] { Group { } }
DEF Sink Shape {
  appearance Appearance { material Material { diffuseColor 1 0.5 0 transparency 0.25 } }
  geometry IndexedFaceSet {
    coord DEF Pts Coordinate { point [ 0 0 0, 10 0 0, 10 10 0, 5 15 0, 0 10 0 ] }
    coordIndex [ 0 1 2 3 4 -1 ]
    normal Normal { vector [ 0 0 1 ] }
    normalIndex [ 0 0 0 0 0 -1 ]
    texCoord TextureCoordinate { point [ 0 0, 1 0, 1 1, 0.5 1.5, 0 1 ] }
  }
}
Transform {
  translation 100 0 0
  children [
    Transform { rotation 0 0 1 1.5707963267948966 children [ USE Sink ] }
    Shape { geometry IndexedFaceSet { coord USE Pts coordIndex [ 0 1 2 ] ccw FALSE } }
    Shape { geometry Box { size 1 1 1 } }
  ]
}
ROUTE a.b TO c.d
)";

TEST(VrmlReader, SceneWithDefUseNestedTransformsNormalsAndTextureCoordinates) {
  const std::vector<TIntf<IF3DMesh>> meshes = ReadVrml(Scene);
  ASSERT_EQ(meshes.size(), 3u);
  const TImportMeshData* sink = Data(meshes[0]);
  EXPECT_EQ(sink->Name, "Sink");
  // Red sits in the lowest byte: 1 gives FF, 0.5 gives 80 and blue 0 gives 00.
  EXPECT_EQ(sink->Color, 0x0080FFu);
  EXPECT_NEAR(sink->Opacity, 0.75, 1e-12);
  ASSERT_EQ(sink->Triangles.size(), 3u) << "a pentagon fanned";
  // The fan runs 0 1 2, 0 2 3, 0 3 4, so the last triangle uses points 0, 3 and 4. There is no
  // texCoordIndex, so texture coordinates follow coordIndex and corner 1 takes entry 3.
  const T3DImportTriangle& last = sink->Triangles[2];
  ExpectPoint(last.Vertex[0], 0, 0, 0);
  ExpectPoint(last.Vertex[1], 5, 15, 0);
  ExpectPoint(last.Vertex[2], 0, 10, 0);
  ExpectPoint(last.Normal[1], 0, 0, 1);
  EXPECT_EQ(last.TexCoord[1][0], 0.5);
  EXPECT_EQ(last.TexCoord[1][1], 1.5);

  // The same shape through the nested transforms: turned a quarter about Z,
  // then moved by 100 along X.
  const TImportMeshData* used = Data(meshes[1]);
  EXPECT_EQ(used->Name, "Sink");
  ASSERT_EQ(used->Triangles.size(), 3u);
  // Point 10, 0, 0 turns to 0, 10, 0 and then moves to 100, 10, 0. The opposite order would give
  // 0, 110, 0.
  ExpectPoint(used->Triangles[0].Vertex[1], 100, 10, 0);
  // The translation must not be added to a normal.
  ExpectPoint(used->Triangles[0].Normal[0], 0, 0, 1);

  // ccw FALSE: the corners turned round; without normals the face normal.
  const TImportMeshData* plain = Data(meshes[2]);
  EXPECT_EQ(plain->Name, "");
  EXPECT_EQ(plain->Color, IF3DMaterial::NoColor);
  ASSERT_EQ(plain->Triangles.size(), 1u);
  // Corners 0 1 2 become 0 2 1, so corner 1 is point 10, 10, 0 moved by 100. The index list has no
  // closing -1, yet its face still counts.
  ExpectPoint(plain->Triangles[0].Vertex[1], 110, 10, 0);
  ExpectPoint(plain->Triangles[0].Normal[0], 0, 0, -1);
}

TEST(VrmlReader, DamagedFilesGiveAClearError) {
  std::string deep = "#VRML V2.0 utf8\n";
  for (int i = 0; i < 500; ++i)
    deep += "Group { children [ ";
  // The index cases have a single point, so 0 is the one usable index. -1 would end a face, but -5
  // is an error. A texCoordIndex shorter than coordIndex is refused too.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"no header", "Shape { }"},
      {"VRML 1", "#VRML V1.0 ascii\nSeparator { }"},
      {"coordinate index too large",
       "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0] } coordIndex [0 0 7] } }"},
      {"negative index", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0] } "
                         "coordIndex [0 -5 0] } }"},
      {"fractional index", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0] } "
                           "coordIndex [0 0.5 0] } }"},
      {"normal index", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0] } "
                       "coordIndex [0 0 0] normal Normal { vector [0 0 1] } normalIndex [0 3 0] } }"},
      {"texture index", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0] } "
                        "coordIndex [0 0 0] texCoord TextureCoordinate { point [0 0] } texCoordIndex [0] } }"},
      {"unknown USE", "#VRML V2.0 utf8\nGroup { children [ USE Nothing ] }"},
      {"self USE", "#VRML V2.0 utf8\nDEF A Group { children [ USE A ] }"},
      {"unclosed node", "#VRML V2.0 utf8\nGroup { children [ Shape { "},
      {"unterminated string", "#VRML V2.0 utf8\nWorldInfo { title \"abc"},
      {"bad number", "#VRML V2.0 utf8\nTransform { translation 1.2.3 0 0 }"},
      {"huge number", "#VRML V2.0 utf8\nTransform { translation 1e999 0 0 }"},
      {"too deep", deep},
  };
  for (const auto& c : cases) {
    try {
      ReadVrml(c.text);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EVrmlError& e) {
      // An exception of another type isn't caught here and fails the test.
      EXPECT_NE(std::string(e.what()).find("VRML"), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(VrmlReader, UseCannotMultiplyTrianglesBeyondTheLimit) {
  // Each level uses the one before twice: 2^20 copies of one triangle.
  std::string text = "#VRML V2.0 utf8\nDEF L0 Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, "
                     "1 0 0, 0 1 0] } coordIndex [0 1 2] } }\n";
  // Each DEF is also part of the scene itself, so the whole file asks for 1 + 2 + 4 + ... + 2^20 =
  // 2,097,151 triangles.
  for (int i = 1; i <= 20; ++i)
    text += "DEF L" + std::to_string(i) + " Group { children [ USE L" + std::to_string(i - 1) + " USE L" +
            std::to_string(i - 1) + " ] }\n";
  TVrmlLimits limits;
  limits.MaxTriangles = 1000;
  EXPECT_THROW(ReadVrml(text, limits), EVrmlError);
  // 4,194,304 is above that total, so only the depth limit can stop this read. The text nests just
  // one Group at a time; the 20 levels arise from following USE.
  limits.MaxTriangles = 1 << 22;
  limits.MaxDepth = 10;
  EXPECT_THROW(ReadVrml(text, limits), EVrmlError) << "USE counts towards the depth";
}

} // namespace
} // namespace orv
