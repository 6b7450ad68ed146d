// The flat-side search of meshes against a plain one (every side of every
// triangle in a map by its two grid points, each group tried pair by pair)
// on a table of meshes: two-sided grids as an import makes them, boxes,
// several materials, slivers and collapsed triangles, points on the halves
// of the tolerance grid, far and broken coordinates, and a soup of many
// triangles to a side; grids large enough to be shared out among threads,
// and a fan whose centre holds most corners; and the same meshes made as
// two-sided faces in one step, with the boxes of their lists.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "kernel/Kernel3D.h"

using namespace orv;

namespace {

// ---- the plain search ----

using TPlainPoint = std::array<int64_t, 3>;

TPlainPoint PlainGrid(const TVector3d& v) {
  return {std::llround(v.x / GeomEpsilon), std::llround(v.y / GeomEpsilon), std::llround(v.z / GeomEpsilon)};
}

struct TPlainRef {
  T3DTriangle* Tri;
  int32_t Side;
  const TMaterial* Material;
};

const TVector3d& PlainCorner(const T3DTriangle& t, int32_t i) {
  return i == 0 ? t.Vertex1 : (i == 1 ? t.Vertex2 : t.Vertex3);
}
const TVector3d& PlainCornerNormal(const T3DTriangle& t, int32_t i) {
  return i == 0 ? t.Normal1 : (i == 1 ? t.Normal2 : t.Normal3);
}
bool& PlainFlag(T3DTriangle& t, int32_t side) {
  return side == 0 ? t.Edge12 : (side == 1 ? t.Edge23 : t.Edge31);
}

bool PlainNormal(const T3DTriangle& t, TVector3d& n) {
  n = VectorCrossProduct(t.Vertex2 - t.Vertex1, t.Vertex3 - t.Vertex1);
  const double len = n.Length();
  if (len <= NearZeroEpsilon) return false;
  n = n * (1 / len);
  return true;
}

int32_t PlainClearFlatEdgeFlags(TTriMesh& mesh) {
  std::map<std::pair<TPlainPoint, TPlainPoint>, std::vector<TPlainRef>> sides;
  for (int32_t l = 0; l < mesh.TriListsCount(); ++l) {
    TTriangleList* list = mesh.TriLists(l);
    const TMaterial* material = list->Material() ? list->Material() : mesh.Material();
    for (int32_t i = 0; i < list->Count(); ++i) {
      T3DTriangle* t = list->EditTriangle(i);
      for (int32_t side = 0; side < 3; ++side) {
        TPlainPoint a = PlainGrid(PlainCorner(*t, side)), b = PlainGrid(PlainCorner(*t, (side + 1) % 3));
        if (b < a) std::swap(a, b);
        sides[{a, b}].push_back({t, side, material});
      }
    }
  }
  int32_t cleared = 0;
  for (auto& [key, refs] : sides) {
    if (refs.size() < 2 || key.first == key.second) continue;
    std::vector<bool> flat(refs.size(), false);
    for (size_t i = 0; i < refs.size(); ++i) {
      const TPlainRef& a = refs[i];
      TVector3d n;
      if (!PlainFlag(*a.Tri, a.Side) || !PlainNormal(*a.Tri, n)) continue;
      bool partner = false, feature = false;
      for (size_t j = 0; j < refs.size(); ++j) {
        const TPlainRef& b = refs[j];
        if (j == i || b.Tri == a.Tri) continue;
        TVector3d m;
        bool inPlane = PlainNormal(*b.Tri, m);
        for (int32_t c = 0; c < 3 && inPlane; ++c)
          inPlane = std::fabs(VectorDotProduct(PlainCorner(*b.Tri, c) - a.Tri->Vertex1, n)) < GeomEpsilon;
        if (!inPlane) {
          feature = true;
          continue;
        }
        if (VectorDotProduct(n, m) <= 0) continue;
        bool smooth = b.Material == a.Material;
        for (int32_t k = 0; k < 2 && smooth; ++k) {
          const int32_t ca = (a.Side + k) % 3;
          int32_t cb = b.Side;
          if (PlainGrid(PlainCorner(*b.Tri, cb)) != PlainGrid(PlainCorner(*a.Tri, ca))) cb = (b.Side + 1) % 3;
          smooth = (PlainCornerNormal(*a.Tri, ca) - PlainCornerNormal(*b.Tri, cb)).Length() < GeomEpsilon;
        }
        (smooth ? partner : feature) = true;
      }
      flat[i] = partner && !feature;
    }
    for (size_t i = 0; i < refs.size(); ++i)
      if (flat[i]) {
        PlainFlag(*refs[i].Tri, refs[i].Side) = false;
        ++cleared;
      }
  }
  return cleared;
}

// ---- the meshes ----

// A small deterministic generator (the run-time's linear congruential one).
struct TLcg {
  uint32_t Seed;
  uint32_t Next(uint32_t range) {
    Seed = Seed * 134775813u + 1;
    return static_cast<uint32_t>((uint64_t(Seed) * range) >> 32);
  }
};

struct TBuilder {
  TDesigner3D& Ds;
  TTriMesh* Mesh;
  TTriangleList* List(const char* material) {
    return material ? TTriangleList::Create(Mesh, Ds.MtList()->AddMaterial(material))
                    : TTriangleList::Create(Mesh, static_cast<TMaterial*>(nullptr));
  }
  static T3DTriangle* Add(TTriangleList* list, const TVector3d& a, const TVector3d& b, const TVector3d& c,
                          const TVector3d& normal = {}) {
    T3DTriangle* t = list->Add();
    t->Vertex1 = a;
    t->Vertex2 = b;
    t->Vertex3 = c;
    t->CalcNormal();
    t->ApplyNormal(normal.Length() > 0 ? normal : t->Normal);
    t->Edge12 = t->Edge23 = t->Edge31 = true;
    return t;
  }
  // The triangle and its reversed copy, as the import makes two-sided faces.
  static void AddTwoSided(TTriangleList* list, const TVector3d& a, const TVector3d& b, const TVector3d& c) {
    const T3DTriangle* front = Add(list, a, b, c);
    T3DTriangle* back = list->Add();
    back->Assign(*front);
    back->SwapVertices();
    back->Normal1 = -back->Normal1;
    back->Normal2 = -back->Normal2;
    back->Normal3 = -back->Normal3;
    back->Normal = -back->Normal;
  }
};

void Grid(TBuilder& b, int columns, int rows, bool twoSided) {
  TTriangleList* list = b.List("Grid");
  auto p = [](int i, int j) { return TVector3d{i * 10.0, j * 10.0, (i + j) % 7 * 0.5 * (i % 3 == 0)}; };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      if (twoSided) {
        TBuilder::AddTwoSided(list, p(i, j), p(i + 1, j), p(i + 1, j + 1));
        TBuilder::AddTwoSided(list, p(i, j), p(i + 1, j + 1), p(i, j + 1));
      } else {
        TBuilder::Add(list, p(i, j), p(i + 1, j), p(i + 1, j + 1));
        TBuilder::Add(list, p(i, j), p(i + 1, j + 1), p(i, j + 1));
      }
    }
}

void Box(TBuilder& b, bool smoothCorners) {
  TTriangleList* list = b.List(nullptr);
  const TVector3d o{15, 25, 35};
  const double sx = 600, sy = 400, sz = 16;
  auto v = [&](int k) { return o + TVector3d{k & 1 ? sx : 0, k & 2 ? sy : 0, k & 4 ? sz : 0}; };
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    const TVector3d normal = smoothCorners ? (v(f[0]) - o - TVector3d{sx / 2, sy / 2, sz / 2}) : TVector3d{};
    TBuilder::Add(list, v(f[0]), v(f[1]), v(f[2]), normal.Length() > 0 ? normal * (1 / normal.Length()) : normal);
    TBuilder::Add(list, v(f[0]), v(f[2]), v(f[3]));
  }
}

void TwoMaterials(TBuilder& b) {
  TTriangleList* oak = b.List("Oak");
  TTriangleList* ash = b.List("Ash");
  for (int i = 0; i < 12; ++i) {
    TTriangleList* list = i % 3 == 0 ? ash : oak;
    const double x = i * 20.0;
    TBuilder::Add(list, {x, 0, 0}, {x + 20, 0, 0}, {x + 20, 30, 0});
    TBuilder::Add(i % 2 ? ash : oak, {x, 0, 0}, {x + 20, 30, 0}, {x, 30, 0});
  }
}

void Degenerate(TBuilder& b) {
  TTriangleList* list = b.List(nullptr);
  TBuilder::Add(list, {0, 0, 0}, {100, 0, 0}, {0, 100, 0});
  TBuilder::Add(list, {100, 0, 0}, {100, 100, 0}, {0, 100, 0});
  // A sliver on the diagonal, a triangle collapsed to a side, one to a point.
  TBuilder::Add(list, {100, 0, 0}, {50, 50, 0}, {0, 100, 0});
  TBuilder::Add(list, {0, 100, 0}, {100, 0, 0}, {100, 0, 0});
  TBuilder::Add(list, {7, 7, 0}, {7, 7, 0}, {7, 7, 0});
  // Corners apart by less than the grid step.
  TBuilder::Add(list, {100, 100.0004, 0}, {100, 200, 0}, {0, 100, 0});
}

// Points on and beside the halves of the grid, where rounding decides
// whether two corners are one.
void GridHalves(TBuilder& b) {
  TTriangleList* list = b.List(nullptr);
  for (int k = -6; k <= 6; ++k) {
    const double h = k * 0.001 + 0.0005;
    const double near[] = {h, std::nextafter(h, 1e9), std::nextafter(h, -1e9), -h};
    for (int m = 0; m < 4; ++m) {
      const double x = 10 * k;
      TBuilder::Add(list, {x, near[m], 0}, {x + 10, 0, 0}, {x + 10, 10, 0});
      TBuilder::Add(list, {x, near[(m + 1) % 4], 0}, {x + 10, 10, 0}, {x, 10, 0});
    }
  }
}

void FarAndBroken(TBuilder& b) {
  TTriangleList* list = b.List(nullptr);
  const double far = 4.5e15;
  TBuilder::Add(list, {far, 0, 0}, {far + 1, 0, 0}, {far + 1, 1, 0});
  TBuilder::Add(list, {far, 0, 0}, {far + 1, 1, 0}, {far, 1, 0});
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  TBuilder::Add(list, {inf, 0, 0}, {1, 0, 0}, {1, 1, 0});
  TBuilder::Add(list, {nan, 0, 0}, {1, 0, 0}, {1, 1, 0});
  TBuilder::Add(list, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
}

// Many triangles on a few lattice points: sides shared by up to a dozen
// triangles, mixed orientations, materials and normals, some flags clear.
void Soup(TBuilder& b) {
  TTriangleList* lists[] = {b.List("A"), b.List("B"), b.List(nullptr)};
  TLcg r{12345};
  auto point = [&] {
    return TVector3d{double(r.Next(4)) * 50, double(r.Next(3)) * 50, r.Next(5) == 0 ? double(r.Next(2)) * 50 : 0};
  };
  for (int i = 0; i < 600; ++i) {
    TTriangleList* list = lists[r.Next(3)];
    const TVector3d n = r.Next(4) == 0 ? TVector3d{0, 0.6, 0.8} : TVector3d{};
    T3DTriangle* t = TBuilder::Add(list, point(), point(), point(), n);
    if (r.Next(6) == 0) t->Edge23 = false;
  }
}

// Backs that are not quite the mirrored copy of the face before them: one
// corner a grid step or a step of the last digit off, zeros of the other sign, a broken
// coordinate (never equal to itself), a copy turned the other way round, and
// a back whose face sits in another list; beside exact two-sided faces.
void AlmostMirrored(TBuilder& b) {
  TTriangleList* list = b.List("Front");
  TTriangleList* other = b.List("Back");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto back = [](TTriangleList* to, const T3DTriangle& front) {
    T3DTriangle* t = to->Add();
    t->Assign(front);
    t->SwapVertices();
    t->Normal1 = -t->Normal1;
    t->Normal2 = -t->Normal2;
    t->Normal3 = -t->Normal3;
    t->Normal = -t->Normal;
    return t;
  };
  for (int i = 0; i < 6; ++i) {
    const double x = i * 20.0;
    for (int half = 0; half < 2; ++half) {
      const TVector3d p0{x, 0, 0}, p1{x + 20, 0, 0}, p2{x + 20, 30, 0}, p3{x, 30, 0};
      const T3DTriangle* front = half ? TBuilder::Add(list, p0, p2, p3) : TBuilder::Add(list, p0, p1, p2);
      T3DTriangle* t = back(i == 5 ? other : list, *front);
      switch (i) {
      case 1:
        if (half)
          t->Vertex3.x = std::nextafter(t->Vertex3.x, 1e9);
        else
          t->Vertex3 = t->Vertex3 + TVector3d{0.0015, 0, 0.0015};
        break;
      case 2: t->Vertex1.z = -0.0; break;
      case 3:
        if (half) t->Vertex2.y = nan;
        break;
      case 4: std::swap(t->Vertex1, t->Vertex3); break;
      default: break;
      }
    }
  }
  // A back made twice: the copy of a copy.
  const T3DTriangle* front = TBuilder::Add(list, {0, 40, 0}, {20, 40, 0}, {20, 70, 0});
  back(list, *back(list, *front));
  TBuilder::Add(list, {0, 40, 0}, {20, 70, 0}, {0, 70, 0});
}

// A flat pair whose common side also carries a face folded back over it
// (sharper than a right angle, so it faces away): the fold keeps the side.
void FoldedBack(TBuilder& b) {
  TTriangleList* list = b.List(nullptr);
  for (int i = 0; i < 3; ++i) {
    const double x = i * 30.0;
    TBuilder::Add(list, {x, 0, 0}, {x + 10, 0, 0}, {x + 5, -10, 0});
    TBuilder::Add(list, {x + 10, 0, 0}, {x, 0, 0}, {x + 5, 10, 0});
    if (i < 2) TBuilder::Add(list, {x + 10, 0, 0}, {x, 0, 0}, {x + 5, -8, i ? -6.0 : 6.0});
  }
}

// Flat pairs whose vertex normals differ by about the tolerance: just
// under it, on it, just over it, and by a broken amount.
void NormalsAtTheTolerance(TBuilder& b) {
  TTriangleList* list = b.List(nullptr);
  const double d[] = {0.000999,  std::nextafter(GeomEpsilon, 0.0),        GeomEpsilon, std::nextafter(GeomEpsilon, 1.0),
                      0.0010005, std::numeric_limits<double>::quiet_NaN()};
  for (int i = 0; i < 6; ++i) {
    const double x = i * 20.0;
    TBuilder::Add(list, {x, 0, 0}, {x + 20, 0, 0}, {x + 20, 30, 0});
    const TVector3d n = i % 2 ? TVector3d{d[i], 0, 1} : TVector3d{0, d[i] * 0.6, 1 - d[i] * 0.8};
    T3DTriangle* t = TBuilder::Add(list, {x, 0, 0}, {x + 20, 30, 0}, {x, 30, 0});
    t->Normal1 = t->Normal2 = t->Normal3 = n;
  }
}

// A flat disc of many triangles around its centre: the centre is a corner
// of every triangle, so one point holds far more corners than its share.
void Fan(TBuilder& b, int count) {
  TTriangleList* list = b.List("Fan");
  const auto rim = [count](int i) {
    const double angle = 2 * std::numbers::pi * i / count;
    return TVector3d{1000 * std::cos(angle), 1000 * std::sin(angle), 0};
  };
  for (int i = 0; i < count; ++i)
    TBuilder::Add(list, {0, 0, 0}, rim(i), rim(i + 1));
}

struct TMeshCase {
  const char* Name;
  std::function<void(TBuilder&)> Build;
};

// The meshes of the table; the last ones are large enough for the search
// to share out its work.
std::vector<TMeshCase> MeshCases() {
  return {
      {"one-sided grid", [](TBuilder& b) { Grid(b, 30, 20, false); }},
      {"two-sided grid", [](TBuilder& b) { Grid(b, 30, 20, true); }},
      {"box", [](TBuilder& b) { Box(b, false); }},
      {"box with smoothed corners", [](TBuilder& b) { Box(b, true); }},
      {"two materials", TwoMaterials},
      {"degenerate triangles", Degenerate},
      {"points on the grid halves", GridHalves},
      {"far and broken coordinates", FarAndBroken},
      {"soup", Soup},
      {"backs not quite mirrored", AlmostMirrored},
      {"a face folded back", FoldedBack},
      {"vertex normals at the tolerance", NormalsAtTheTolerance},
      {"large one-sided grid", [](TBuilder& b) { Grid(b, 400, 200, false); }},
      {"large two-sided grid", [](TBuilder& b) { Grid(b, 300, 150, true); }},
      {"large fan", [](TBuilder& b) { Fan(b, 140000); }},
  };
}

std::vector<bool> Flags(const TTriMesh& mesh) {
  std::vector<bool> flags;
  for (int32_t l = 0; l < mesh.TriListsCount(); ++l)
    for (int32_t i = 0; i < mesh.TriLists(l)->Count(); ++i) {
      const T3DTriangle* t = mesh.TriLists(l)->Triangles(i);
      flags.insert(flags.end(), {t->Edge12, t->Edge23, t->Edge31});
    }
  return flags;
}

} // namespace

TEST(FlatEdgeFlags, TheSearchClearsWhatThePlainSearchClears) {
  const std::vector<TMeshCase> cases = MeshCases();
  int32_t clearedSomewhere = 0;
  for (const TMeshCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDesigner3D ds;
    TBuilder ours{ds, TTriMesh::CreateOwned(ds.Model())};
    TBuilder plain{ds, TTriMesh::CreateOwned(ds.Model())};
    c.Build(ours);
    c.Build(plain);
    ASSERT_EQ(Flags(*ours.Mesh), Flags(*plain.Mesh));
    const int32_t expected = PlainClearFlatEdgeFlags(*plain.Mesh);
    EXPECT_EQ(ours.Mesh->ClearFlatEdgeFlags(), expected);
    EXPECT_EQ(Flags(*ours.Mesh), Flags(*plain.Mesh));
    // Nothing is left to clear.
    EXPECT_EQ(ours.Mesh->ClearFlatEdgeFlags(), 0);
    clearedSomewhere += expected;
  }
  EXPECT_GT(clearedSomewhere, 1000);
}

namespace {

// Every triangle of the mesh as a face of its own list, in order: the faces
// a two-sided import would be given.
struct TFaceLists {
  std::vector<const TMaterial*> Materials;
  std::vector<std::vector<const T3DTriangle*>> Faces;
};

TFaceLists FacesOf(const TTriMesh& mesh) {
  TFaceLists lists;
  for (int32_t l = 0; l < mesh.TriListsCount(); ++l) {
    lists.Materials.push_back(mesh.TriLists(l)->Material());
    lists.Faces.emplace_back();
    for (int32_t i = 0; i < mesh.TriLists(l)->Count(); ++i)
      lists.Faces.back().push_back(mesh.TriLists(l)->Triangles(i));
  }
  return lists;
}

// The faces, each followed by its back, added one by one.
void AddPairs(TTriMesh& mesh, const TFaceLists& faces) {
  for (size_t l = 0; l < faces.Faces.size(); ++l) {
    TTriangleList* list = TTriangleList::Create(&mesh, const_cast<TMaterial*>(faces.Materials[l]));
    for (const T3DTriangle* face : faces.Faces[l]) {
      T3DTriangle* t = list->Add();
      t->Assign(*face);
      list->AddBackFace(*t);
    }
  }
}

// The faces through AddTwoSidedFaces, into new lists of the mesh.
int32_t AddInOneStep(TTriMesh& mesh, const TFaceLists& faces, bool clearFlatSides) {
  std::vector<TTriMesh::TTwoSidedFaces> entries;
  for (size_t l = 0; l < faces.Faces.size(); ++l)
    entries.push_back({TTriangleList::Create(&mesh, const_cast<TMaterial*>(faces.Materials[l])),
                       static_cast<int32_t>(faces.Faces[l].size())});
  return mesh.AddTwoSidedFaces(
      entries,
      [&](size_t entry, int32_t index, T3DTriangle& face) {
        face.Assign(*faces.Faces[entry][static_cast<size_t>(index)]);
        return true;
      },
      clearFlatSides);
}

// Every value of every triangle, in order.
void ExpectSameTriangles(const TTriMesh& actual, const TTriMesh& expected) {
  ASSERT_EQ(actual.TriListsCount(), expected.TriListsCount());
  for (int32_t l = 0; l < actual.TriListsCount(); ++l) {
    const TTriangleList& a = *actual.TriLists(l);
    const TTriangleList& e = *expected.TriLists(l);
    ASSERT_EQ(a.Count(), e.Count()) << "list " << l;
    EXPECT_EQ(a.Material(), e.Material());
    for (int32_t i = 0; i < a.Count(); ++i) {
      const T3DTriangle& x = *a.Triangles(i);
      const T3DTriangle& y = *e.Triangles(i);
      const auto same = [](const TVector3d& p, const TVector3d& q) {
        // Bit for bit: a broken coordinate is no number on both sides.
        return std::memcmp(&p, &q, sizeof p) == 0;
      };
      ASSERT_TRUE(same(x.Vertex1, y.Vertex1) && same(x.Vertex2, y.Vertex2) && same(x.Vertex3, y.Vertex3) &&
                  same(x.Normal, y.Normal) && same(x.Normal1, y.Normal1) && same(x.Normal2, y.Normal2) &&
                  same(x.Normal3, y.Normal3))
          << "list " << l << ", triangle " << i;
      ASSERT_TRUE(x.TexCoord1.x == y.TexCoord1.x && x.TexCoord2.y == y.TexCoord2.y && x.TexCoord3.x == y.TexCoord3.x)
          << "list " << l << ", triangle " << i;
      ASSERT_EQ(x.Owner, &a);
      ASSERT_EQ((std::array{x.Edge12, x.Edge23, x.Edge31}), (std::array{y.Edge12, y.Edge23, y.Edge31}))
          << "list " << l << ", triangle " << i;
    }
  }
}

// The box of every list, bit for bit.
void ExpectSameBoxes(const TTriMesh& actual, const TTriMesh& expected) {
  ASSERT_EQ(actual.TriListsCount(), expected.TriListsCount());
  for (int32_t l = 0; l < actual.TriListsCount(); ++l) {
    TVector3d aMin, aMax, eMin, eMax;
    EXPECT_EQ(actual.TriLists(l)->CalculateGabarits(aMin, aMax, IdentityMatrix),
              expected.TriLists(l)->CalculateGabarits(eMin, eMax, IdentityMatrix));
    EXPECT_EQ(std::memcmp(&aMin, &eMin, sizeof aMin), 0) << "list " << l;
    EXPECT_EQ(std::memcmp(&aMax, &eMax, sizeof aMax), 0) << "list " << l;
  }
}

} // namespace

TEST(FlatEdgeFlags, TwoSidedFacesInOneStepAreTheFacesAndBacksSearchedPlainly) {
  for (const TMeshCase& c : MeshCases()) {
    SCOPED_TRACE(c.Name);
    TDesigner3D ds;
    TBuilder source{ds, TTriMesh::CreateOwned(ds.Model())};
    c.Build(source);
    const TFaceLists faces = FacesOf(*source.Mesh);
    for (const bool clear : {false, true}) {
      SCOPED_TRACE(clear ? "flat sides cleared" : "every side flagged");
      TTriMesh* plain = TTriMesh::CreateOwned(ds.Model());
      AddPairs(*plain, faces);
      const int32_t expected = clear ? PlainClearFlatEdgeFlags(*plain) : 0;
      TTriMesh* ours = TTriMesh::CreateOwned(ds.Model());
      EXPECT_EQ(AddInOneStep(*ours, faces, clear), expected);
      ExpectSameTriangles(*ours, *plain);
      ExpectSameBoxes(*ours, *plain);
      if (clear) {
        EXPECT_EQ(ours->ClearFlatEdgeFlags(), 0);
      }
    }
  }
}

TEST(FlatEdgeFlags, TheBoxOfFacesMadeInOneStepFollowsLaterChanges) {
  TDesigner3D ds;
  TBuilder source{ds, TTriMesh::CreateOwned(ds.Model())};
  Grid(source, 30, 20, false);
  const TFaceLists faces = FacesOf(*source.Mesh);
  const TVector3d far{5000, -7000, 30};
  // Each change of the triangles, made in both meshes.
  const std::vector<std::pair<const char*, std::function<void(TTriangleList&)>>> changes = {
      {"a corner moved", [&](TTriangleList& list) { list.EditTriangle(7)->Vertex2 = far; }},
      {"a triangle added",
       [&](TTriangleList& list) {
         TBuilder::Add(&list, far, far + TVector3d{1, 0, 0}, far);
       }},
      {"a triangle deleted", [](TTriangleList& list) { list.Delete(0); }},
      {"moved", [](TTriangleList& list) { list.Transform(CreateScaleMatrix(2, 3, 4), false); }},
      {"cleared", [](TTriangleList& list) { list.Clear(); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    TTriMesh* plain = TTriMesh::CreateOwned(ds.Model());
    AddPairs(*plain, faces);
    TTriMesh* ours = TTriMesh::CreateOwned(ds.Model());
    AddInOneStep(*ours, faces, true);
    ExpectSameBoxes(*ours, *plain);
    change(*plain->TriLists(0));
    change(*ours->TriLists(0));
    ExpectSameBoxes(*ours, *plain);
  }
}

TEST(FlatEdgeFlags, TwoSidedFacesBesideEarlierTrianglesSearchTheWholeMesh) {
  // A one-sided grid first, then the faces of a two-sided one over it: the
  // sides they share are searched together.
  TDesigner3D ds;
  TBuilder first{ds, TTriMesh::CreateOwned(ds.Model())};
  Grid(first, 30, 20, false);
  const TFaceLists faces = FacesOf(*first.Mesh);
  TBuilder plain{ds, TTriMesh::CreateOwned(ds.Model())};
  Grid(plain, 30, 20, false);
  AddPairs(*plain.Mesh, faces);
  const int32_t expected = PlainClearFlatEdgeFlags(*plain.Mesh);
  EXPECT_EQ(AddInOneStep(*first.Mesh, faces, true), expected);
  ExpectSameTriangles(*first.Mesh, *plain.Mesh);
}

TEST(FlatEdgeFlags, AFillThatStopsEndsItsListBeforeTheFace) {
  TDesigner3D ds;
  TBuilder source{ds, TTriMesh::CreateOwned(ds.Model())};
  Grid(source, 400, 200, false);
  Grid(source, 30, 20, false);
  const TFaceLists faces = FacesOf(*source.Mesh);
  // The first list stops at face 100000 and at every face from 150000 on
  // (the lowest stop counts, whichever thread meets it); the second at 7.
  const auto stops = [](size_t entry, int32_t index) {
    return entry == 0 ? (index == 100000 || index >= 150000) : index == 7;
  };
  TFaceLists kept = faces;
  kept.Faces[0].resize(100000);
  kept.Faces[1].resize(7);
  for (const bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "flat sides cleared" : "every side flagged");
    TTriMesh* plain = TTriMesh::CreateOwned(ds.Model());
    AddPairs(*plain, kept);
    const int32_t expected = clear ? PlainClearFlatEdgeFlags(*plain) : 0;
    TTriMesh* ours = TTriMesh::CreateOwned(ds.Model());
    std::vector<TTriMesh::TTwoSidedFaces> entries;
    for (size_t l = 0; l < faces.Faces.size(); ++l)
      entries.push_back({TTriangleList::Create(ours, const_cast<TMaterial*>(faces.Materials[l])),
                         static_cast<int32_t>(faces.Faces[l].size())});
    EXPECT_EQ(ours->AddTwoSidedFaces(
                  entries,
                  [&](size_t entry, int32_t index, T3DTriangle& face) {
                    if (stops(entry, index)) return false;
                    face.Assign(*faces.Faces[entry][static_cast<size_t>(index)]);
                    return true;
                  },
                  clear),
              expected);
    ExpectSameTriangles(*ours, *plain);
    ExpectSameBoxes(*ours, *plain);
    // The slots left over serve triangles added later.
    T3DTriangle* more = ours->TriLists(1)->Add();
    EXPECT_EQ(ours->TriLists(1)->Count(), 15);
    EXPECT_EQ(more->Vertex1, TVector3d{});
  }
}

TEST(FlatEdgeFlags, TwoSidedFacesRefuseListsTheyCannotFillAndLeaveNothingHalfMade) {
  TDesigner3D ds;
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  TTriMesh* other = TTriMesh::CreateOwned(ds.Model());
  TTriangleList* empty = TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr));
  TTriangleList* filled = TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr));
  filled->Add();
  TTriangleList* foreign = TTriangleList::Create(other, static_cast<TMaterial*>(nullptr));
  const auto fill = [](size_t, int32_t, T3DTriangle&) { return true; };
  const std::vector<std::vector<TTriMesh::TTwoSidedFaces>> refused = {
      {{filled, 1}}, {{foreign, 1}}, {{empty, 1}, {empty, 1}}, {{nullptr, 1}}};
  for (const auto& entries : refused)
    EXPECT_THROW(mesh->AddTwoSidedFaces(entries, fill, true), EInvalidOperation);
  EXPECT_EQ(empty->Count(), 0);
  EXPECT_EQ(filled->Count(), 1);
  EXPECT_EQ(foreign->Count(), 0);
  // A fill that fails, on whichever thread, leaves the lists empty.
  filled->Clear();
  for (const int32_t count : {5, 300000}) {
    EXPECT_THROW(mesh->AddTwoSidedFaces(
                     {{empty, count}, {filled, count}},
                     [&](size_t entry, int32_t index, T3DTriangle& face) {
                       if (entry == 1 && index == count - 3) throw std::runtime_error("no more");
                       face.Vertex2 = {1, 0, 0};
                       face.Vertex3 = {0, 1, 0};
                       return true;
                     },
                     true),
                 std::runtime_error);
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_EQ(filled->Count(), 0);
  }
  // Afterwards the lists take faces as before.
  EXPECT_EQ(mesh->AddTwoSidedFaces({{empty, 2}}, fill, false), 0);
  EXPECT_EQ(empty->Count(), 4);
}
