/*
 * Generates a four-sided pyramid as binding edges plus a triangle mesh, and stores its three
 * dimensions. The size setters and the readers in this class only store numbers, so the geometry
 * follows them when Build runs. Build discards the earlier triangles and bindings, creates the new
 * ones from the current sizes and then hands over to the solid body. Both storage formats put the
 * base class's data first.
 */
#include "kernel/GeomObjects3D.h"

#include <utility>

#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Lists.h"

namespace orv {

const TObject3DClass TPyramid3D::ClassInfo{"TPyramid3D", &TSolidBody::ClassInfo, &TObject3DClass::New<TPyramid3D>};

void TPyramid3D::Build() {
  ClearTriLists();
  ClearBindings();
  // The base is centred on the origin, so a Width of 4 and a Height of 2 give corners at x = -2
  // and 2, y = -1 and 1.
  const double a = FWidth / 2, b = FHeight / 2;
  TVector3d p1{-a, -b, 0}, p2{a, -b, 0}, p3{a, b, 0}, p4{-a, b, 0};
  // Keeps the triangles facing outwards when the apex lies below the base.
  if (FDepth < 0) {
    // Swapping the corners across the X axis reverses the winding of the base and of the sides
    // together.
    std::swap(p1, p4);
    std::swap(p2, p3);
  }
  const TVector3d apex{0, 0, FDepth};
  T3DEdgeList* edges = Edges();
  // Base edges come first (indexes 0 to 3), then the four edges to the apex; code that refers to
  // an edge by index depends on this order.
  edges->AddLine(p1, p2);
  edges->AddLine(p2, p3);
  edges->AddLine(p3, p4);
  edges->AddLine(p1, p4);
  for (const TVector3d& p : {p1, p2, p3, p4})
    edges->AddLine(p, apex);

  auto add = [this](const TVector3d& v1, const TVector3d& v2, const TVector3d& v3, bool e12, bool e23, bool e31) {
    T3DTriangle* t = AddTriangle();
    t->Vertex1 = v1;
    t->Vertex2 = v2;
    t->Vertex3 = v3;
    t->CalcNormal();
    t->ApplyNormal(t->Normal);
    t->Edge12 = e12;
    t->Edge23 = e23;
    t->Edge31 = e31;
  };
  // The base is two triangles sharing the diagonal p1-p3. That side is flagged false in both,
  // because it is not a real edge of the solid.
  add(p1, p4, p3, true, true, false);
  add(p1, p3, p2, false, true, true);
  add(p1, p2, apex, true, true, true);
  add(p2, p3, apex, true, true, true);
  add(p3, p4, apex, true, true, true);
  add(p4, p1, apex, true, true, true);
  SizeChanged();
  TSolidBody::Build();
}

void TPyramid3D::SaveToXml(TXmlNode node) const {
  TSolidBody::SaveToXml(node);
  node.WriteFloat("Length", FWidth, 0);
  node.WriteFloat("Width", FHeight, 0);
  node.WriteFloat("Height", FDepth, 0);
}

void TPyramid3D::LoadFromXml(TXmlNode node) {
  TSolidBody::LoadFromXml(node);
  // A missing key gives 0 rather than keeping the current size.
  FWidth = node.ReadFloat("Length", 0);
  FHeight = node.ReadFloat("Width", 0);
  FDepth = node.ReadFloat("Height", 0);
}

void TPyramid3D::SaveToXBS(TXBSNode* node) const {
  TSolidBody::SaveToXBS(node);
  node->WriteFloat("Length", FWidth);
  node->WriteFloat("Width", FHeight);
  node->WriteFloat("Height", FDepth);
}

void TPyramid3D::LoadFromXBS(TXBSNode* node) {
  TSolidBody::LoadFromXBS(node);
  FWidth = node->ReadFloat("Length", 0);
  FHeight = node->ReadFloat("Width", 0);
  FDepth = node->ReadFloat("Height", 0);
}

} // namespace orv
