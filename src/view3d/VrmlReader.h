// A reader of VRML 97 files ("#VRML V2.0 utf8") for the mesh import: the
// scene graph's Transform and Group nodes (with their children), Shape with
// Appearance / Material (diffuseColor, transparency) and IndexedFaceSet
// (coord, coordIndex, normal, normalIndex, normalPerVertex, texCoord,
// texCoordIndex, ccw), and DEF / USE. Every other node is read and skipped;
// PROTO, EXTERNPROTO and ROUTE statements are skipped. Polygons are fanned
// into triangles; each Shape gives one mesh in global coordinates, named
// after the Shape's DEF name.
//
// A damaged file raises EVrmlError naming the line: nesting deeper than
// MaxDepth, an index outside its array, more triangles than the limit.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "view3d/FileFormat3DImport.h"

namespace orv {

class EVrmlError : public E3DImportError {
public:
  using E3DImportError::E3DImportError;
};

struct TVrmlLimits {
  // Nodes nested in nodes, USE included.
  int32_t MaxDepth = 100;
  // Triangles of all meshes together, after the expansion of USE.
  int64_t MaxTriangles = 50'000'000;
};

// The meshes of the VRML text.
std::vector<TIntf<IF3DMesh>> ReadVrml(std::string_view text, const TVrmlLimits& limits = {});

} // namespace orv
