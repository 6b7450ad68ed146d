// Geometry3D: the value types and free routines of 3D geometry — vectors,
// planes, ranges and boxes, intersection tests, 4x4 matrices, quaternions,
// rigid placements, the matrix stack TMatrix3D, and their persistence in
// XML, XBS and byte streams.
#pragma once

#include "geometry/Geometry3D.IO.h"
#include "geometry/Geometry3D.Matrix.h"
#include "geometry/Geometry3D.MatrixStack.h"
#include "geometry/Geometry3D.Types.h"
#include "geometry/Geometry3D.Vectors.h"
