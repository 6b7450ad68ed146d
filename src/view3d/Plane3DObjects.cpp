/*
 * Builds, stores, draws and picks the endless-looking auxiliary line and the flat objects made of
 * lines, circles, contours and dimensions. Data runs one way: the stored parameters are turned
 * into edges by Build, which ends in SizeChanged, while CalculateGabarits works from the
 * parameters and not from the edges. A parameter that was loaded or changed therefore reaches the
 * drawn edges at the next Build. The auxiliary line stands apart: its geometry is fixed in the
 * constructor and it reports no box. The dimension adds arrowheads and text, which it lays out
 * anew for the camera on every draw.
 */
#include "view3d/Plane3DObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "geometry/Geometry2DIO.h"
#include "geometry/Geometry3D.IO.h"
#include "kernel/Kernel3D.h"
#include "platform/StrUtils.h"

namespace orv {

// Each entry gives the class name, the entry of the parent class and the factory. The parent named
// here has to agree with the C++ base, as with TAxis3D, which derives from TLine3D and not
// directly from TPlane3DObject.
const TObject3DClass TAuxLine3D::ClassInfo{"TAuxLine3D", &TObject3D::ClassInfo, &TObject3DClass::New<TAuxLine3D>};
const TObject3DClass TPlane3DObject::ClassInfo{"TPlane3DObject", &TObject3D::ClassInfo,
                                               &TObject3DClass::New<TPlane3DObject>};
const TObject3DClass TLine3D::ClassInfo{"TLine3D", &TPlane3DObject::ClassInfo, &TObject3DClass::New<TLine3D>};
const TObject3DClass TAxis3D::ClassInfo{"TAxis3D", &TLine3D::ClassInfo, &TObject3DClass::New<TAxis3D>};
const TObject3DClass TCircle3D::ClassInfo{"TCircle3D", &TPlane3DObject::ClassInfo, &TObject3DClass::New<TCircle3D>};
const TObject3DClass TContour3D::ClassInfo{"TContour3D", &TPlane3DObject::ClassInfo, &TObject3DClass::New<TContour3D>};
const TObject3DClass TSize3D::ClassInfo{"TSize3D", &TPlane3DObject::ClassInfo, &TObject3DClass::New<TSize3D>};

namespace {

// Flat objects are 0.1 thick on each side of their plane in their boxes.
constexpr double PlaneHalfThickness = 0.1;

// Gate for the DoDraw methods below: these objects consist of strokes and text, so in other render
// modes they draw nothing.
bool IsLinePass(const TRenderer* rd) {
  return rd->Mode() == rmLines || rd->Mode() == rmLinesFill;
}

// What every object asks of a ray before it is hit: not excluded, and
// visible unless hidden objects count.
bool MayHit(const TRayInfo* ray, const TObject3D* obj) {
  if (obj == ray->ExcludedObject()) return false;
  // A selected object can be hit even while it is hidden; exclusion, tested first, overrides both.
  return obj->Visible() || obj->Selected() || ray->IntersectHiddenObjects();
}

} // namespace

// ---------------------------------------------------------------------------
// TAuxLine3D

TAuxLine3D::TAuxLine3D(const TObject3DInit& init) : TObject3D(init), FLines(std::make_unique<TVectorList>()) {
  // One edge covers the whole length, whereas FLines, which DoDraw uses, holds the same line cut
  // into pieces of 20000.
  Edges()->AddLine({0, 0, -HalfLength}, {0, 0, HalfLength});
  constexpr double step = 20000;
  // The margin of 1 stops the loop once z has practically reached the end, so no extra piece
  // starts there and runs past HalfLength.
  for (double z = -HalfLength; z < HalfLength - 1; z += step) {
    FLines->Add(0, 0, z);
    FLines->Add(0, 0, z + step);
  }
}

void TAuxLine3D::UpdateZOrder(const TMatrix4& mt) {
  TObject3D::UpdateZOrder(mt);
  // Assigned after the base call so that this fixed order wins. Without a DS() or an active
  // viewport the line gets OtherModesZOrder.
  const bool linesMode = DS() && DS()->ActiveViewport() && DS()->DrawMode() == dmLines;
  zOrder = linesMode ? LinesModeZOrder : OtherModesZOrder;
}

void TAuxLine3D::DoDraw(TRenderer* rd) {
  if (!IsLinePass(rd)) return;
  const double width = rd->LineWidth();
  // The width is touched only if it differs from 1, and is then put back, because the renderer is
  // shared with whatever draws next.
  const bool setWidth = std::fabs(width - 1) >= GeomEpsilon;
  if (setWidth) rd->SetLineWidth(1);
  rd->DrawLines(*FLines);
  if (setWidth) rd->SetLineWidth(width);
}

// Leaves min and max untouched and returns false, so the great length of the line is not reported
// as an extent.
bool TAuxLine3D::CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  return false;
}

void TAuxLine3D::RayIntersect(TRayInfo* ray) {
  if (ray->Tag() == AuxSkipRayTag || !MayHit(ray, this) || !DS()) return;
  ray->Push(this);
  // The pick radius is given in pixels and converted to model units, so the line is equally easy
  // to hit at any zoom. With 5 pixels at 2 mm per pixel, for example, the radius would be 10 mm.
  const double radius = PickPixels * DS()->MillimetersInPixel();
  // t goes in as the nearest distance so far and comes back as the distance to the cylinder; only
  // a nearer hit replaces the current one.
  double t = ray->Distance();
  if (RayCylinderIntersect(ray->Position(), ray->Direction(), t, radius, -HalfLength, HalfLength) &&
      t < ray->Distance()) {
    ray->SetDistance(t);
    ray->SetIntersected(true);
    ray->SetObject3D(this);
  }
  ray->Pop();
}

// The result is in global coordinates, unlike TLine3D::Direction, which stays in the coordinates
// of its end points.
TVector3d TAuxLine3D::Direction() const {
  return NObjectToGlobal(ZAxis);
}

// Takes a global direction and brings it into local coordinates before building the rotation. The
// new matrix replaces the old rotation entirely, so an earlier turn about the line's own axis is
// not kept.
void TAuxLine3D::SetDirection(const TVector3d& value) {
  SetRotMatrix(CreateRotationBetween(ZAxis, NGlobalToLocal(value)));
}

// ---------------------------------------------------------------------------
// TPlane3DObject

void TPlane3DObject::DoDraw(TRenderer* rd) {
  // EdgeList() is tested because it may be null, while the Build methods go through Edges() and
  // use the result directly.
  if (rd->Rendering() && IsLinePass(rd) && EdgeList()) EdgeList()->DrawLines(rd);
}

// ---------------------------------------------------------------------------
// TLine3D

void TLine3D::SaveToXml(TXmlNode node) const {
  TPlane3DObject::SaveToXml(node);
  SaveVectorToXml(node, "Pos1", FPos1);
  SaveVectorToXml(node, "Pos2", FPos2);
}

void TLine3D::LoadFromXml(TXmlNode node) {
  TPlane3DObject::LoadFromXml(node);
  FPos1 = LoadVectorFromXml(node, "Pos1");
  FPos2 = LoadVectorFromXml(node, "Pos2");
}

void TLine3D::SaveToXBS(TXBSNode* node) const {
  TPlane3DObject::SaveToXBS(node);
  SaveVectorToXBS(node, "Pos1", FPos1);
  SaveVectorToXBS(node, "Pos2", FPos2);
}

void TLine3D::LoadFromXBS(TXBSNode* node) {
  TPlane3DObject::LoadFromXBS(node);
  FPos1 = LoadVectorFromXBS(node, "Pos1");
  FPos2 = LoadVectorFromXBS(node, "Pos2");
}

void TLine3D::Build() {
  TPlane3DObject::Build();
  // The order is the same in the Build methods below: base build, ClearBindings, new edges, and
  // SizeChanged last, when the geometry is complete.
  ClearBindings();
  Edges()->AddLine(FPos1, FPos2);
  SizeChanged();
}

// Transforms the end points first and takes the minimum and maximum afterwards, which gives a
// tighter box than transforming a box would. GeomEpsilon keeps an axis-parallel line from having a
// box of zero thickness: (0,0,0) to (100,0,0) under the identity gives y and z from -GeomEpsilon
// to +GeomEpsilon.
bool TLine3D::CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  const TVector3d p1 = VectorTransformPerspective(FPos1, mt);
  const TVector3d p2 = VectorTransformPerspective(FPos2, mt);
  for (int i = 0; i < 3; ++i) {
    min[i] = std::min(p1[i], p2[i]) - GeomEpsilon;
    max[i] = std::max(p1[i], p2[i]) + GeomEpsilon;
  }
  return true;
}

TVector3d TLine3D::Direction() const {
  const TVector3d d = FPos2 - FPos1;
  // Coinciding points have no direction and could not be normalized; ZAxis stands in, which also
  // gives the marker of TAxis3D a usable normal.
  if (d.Length() <= GeomEpsilon) return ZAxis;
  return VectorNormalize(d);
}

// ---------------------------------------------------------------------------
// TAxis3D

void TAxis3D::Build() {
  // The base build has to come first, since it clears the bindings and adds the line. The marker
  // is a circle around the midpoint, perpendicular to the line and proportional to its length; the
  // second SizeChanged accounts for it.
  TLine3D::Build();
  T3DCircleEdge* marker = Edges()->AddCircle();
  marker->SetCenter((Pos1() + Pos2()) * 0.5);
  marker->SetRadius(MarkerRatio * (Pos2() - Pos1()).Length());
  marker->SetNormal(Direction());
  marker->Approximate();
  SizeChanged();
}

// ---------------------------------------------------------------------------
// TCircle3D

void TCircle3D::SaveToXml(TXmlNode node) const {
  TPlane3DObject::SaveToXml(node);
  node.WriteFloat("Radius", FRadius, 0);
}

void TCircle3D::LoadFromXml(TXmlNode node) {
  TPlane3DObject::LoadFromXml(node);
  FRadius = node.ReadFloat("Radius", 0);
}

void TCircle3D::SaveToXBS(TXBSNode* node) const {
  TPlane3DObject::SaveToXBS(node);
  node->WriteFloat("Radius", FRadius);
}

void TCircle3D::LoadFromXBS(TXBSNode* node) {
  TPlane3DObject::LoadFromXBS(node);
  FRadius = node->ReadFloat("Radius", 0);
}

void TCircle3D::Build() {
  TPlane3DObject::Build();
  ClearBindings();
  // A zero or negative radius leaves the object without a circle, but SizeChanged below still
  // runs.
  if (FRadius > GeomEpsilon) {
    T3DCircleEdge* circle = Edges()->AddCircle();
    circle->SetCenter(ZeroVector);
    circle->SetRadius(FRadius);
    circle->SetNormal(ZAxis);
    circle->Approximate();
  }
  SizeChanged();
}

// Encloses the circle in a flat box before transforming it: radius 50 under the identity gives
// (-50, -50, -0.1) to (50, 50, 0.1).
bool TCircle3D::CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  min = {-FRadius, -FRadius, -PlaneHalfThickness};
  max = {FRadius, FRadius, PlaneHalfThickness};
  TransformGabaritsPerspective(min, max, mt);
  return true;
}

// ---------------------------------------------------------------------------
// TContour3D

TContour3D::TContour3D(const TObject3DInit& init) : TPlane3DObject(init), FContour(std::make_unique<T2DElemList>()) {}

TContour3D::~TContour3D() = default;

void TContour3D::SaveToXml(TXmlNode node) const {
  TPlane3DObject::SaveToXml(node);
  SaveContourToXml(node.NodeNew("Contour"), *FContour);
}

void TContour3D::LoadFromXml(TXmlNode node) {
  TPlane3DObject::LoadFromXml(node);
  // Cleared before the node is looked up, so data without a "Contour" node yields an empty contour
  // and not the previous elements.
  FContour->Clear();
  if (const TXmlNode contour = node.NodeByName("Contour")) LoadContourFromXml(contour, *FContour, true);
}

void TContour3D::SaveToXBS(TXBSNode* node) const {
  TPlane3DObject::SaveToXBS(node);
  SaveContourToXBS(*node->NodeNew("Contour"), *FContour);
}

void TContour3D::LoadFromXBS(TXBSNode* node) {
  TPlane3DObject::LoadFromXBS(node);
  FContour->Clear();
  if (const TXBSNode* contour = node->FindNode("Contour")) LoadContourFromXBS(contour, *FContour, true);
}

void TContour3D::Build() {
  TPlane3DObject::Build();
  ClearBindings();
  // Arcs and circles are approximated by the 2D elements themselves, straight into the vertex list
  // of the edge, with this one accuracy for the whole contour.
  const double accuracy = ObjectAccuracy();
  for (const T2DElement* elem : *FContour) {
    if (!elem) continue;
    if (elem->IsLine()) {
      const T2DLine& line = elem->AsLine();
      Edges()->AddLine({line.Pos1.x, line.Pos1.y, 0}, {line.Pos2.x, line.Pos2.y, 0});
    } else if (elem->IsArc()) {
      const T2DArc& arc = elem->AsArc();
      T3DArcEdge* edge = Edges()->AddArc();
      edge->SetCenter({arc.Center.x, arc.Center.y, 0});
      edge->SetRadius(arc.ArcRadius());
      // The direction of the arc is carried by its normal: with ArcDir set it points along -Z,
      // otherwise along +Z.
      edge->SetNormal({0, 0, arc.ArcDir ? -1.0 : 1.0});
      arc.Approximate(accuracy, edge->VertList(), 0);
    } else if (elem->IsCircle()) {
      const T2DCircle& circle = elem->AsCircle();
      T3DCircleEdge* edge = Edges()->AddCircle();
      edge->SetCenter({circle.Center.x, circle.Center.y, 0});
      edge->SetRadius(circle.CirRadius);
      edge->SetNormal(ZAxis);
      circle.Approximate(accuracy, edge->VertList(), 0);
    }
  }
  SizeChanged();
}

bool TContour3D::CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  // An empty contour has no extent; min and max are then left as they were.
  if (FContour->Count() == 0) return false;
  T2DPoint mn, mx;
  FContour->Gabarits(mn, mx);
  min = {mn.x, mn.y, -PlaneHalfThickness};
  max = {mx.x, mx.y, PlaneHalfThickness};
  TransformGabarits(min, max, mt);
  return true;
}

// ---------------------------------------------------------------------------
// TSize3D

TSize3D::TSize3D(const TObject3DInit& init) : TPlane3DObject(init), FLines(std::make_unique<TVector2fList>()) {
  // Reserves the eight points of the four arrowhead strokes. DoDraw overwrites them by index and
  // never adds any, so the count must stay 8.
  for (int i = 0; i < 8; ++i)
    FLines->Add(0.0f, 0.0f);
}

// Also resets the displayed value, so a value meant to differ from the measured size has to be set
// after this call.
void TSize3D::SetSize(double value) {
  FSize = value;
  FValue = value;
}

std::string TSize3D::ValueText() const {
  return FormatFloat2(FValue);
}

void TSize3D::SaveToXml(TXmlNode node) const {
  TPlane3DObject::SaveToXml(node);
  node.WriteFloat("Size", FSize, 0);
  node.WriteFloat("Length", FLength, 0);
  node.WriteFloat("Value", FValue, 0);
}

// Fills the fields directly and not through SetSize, so a stored "Value" that differs from "Size"
// survives. The text size is not stored; Build derives it from the model.
void TSize3D::LoadFromXml(TXmlNode node) {
  TPlane3DObject::LoadFromXml(node);
  FSize = node.ReadFloat("Size", 0);
  FLength = node.ReadFloat("Length", 0);
  FValue = node.ReadFloat("Value", 0);
}

void TSize3D::SaveToXBS(TXBSNode* node) const {
  TPlane3DObject::SaveToXBS(node);
  node->WriteFloat("Size", FSize);
  node->WriteFloat("Length", FLength);
  node->WriteFloat("Value", FValue);
}

void TSize3D::LoadFromXBS(TXBSNode* node) {
  TPlane3DObject::LoadFromXBS(node);
  FSize = node->ReadFloat("Size", 0);
  FLength = node->ReadFloat("Length", 0);
  FValue = node->ReadFloat("Value", 0);
}

void TSize3D::Build() {
  TPlane3DObject::Build();
  // Set before SizeChanged because CalculateGabarits depends on it. Without a model the previous
  // text size stays in force.
  if (Model()) FTextSize = TextSizeRatio * Model()->SphereRad();
  ClearBindings();
  // Two extension lines rise from the measured points and the dimension line joins their tops.
  // With size 100 and length 30 they stand at x = 0 and x = 100, joined at y = 30.
  Edges()->AddLine({0, 0, 0}, {0, FLength, 0});
  Edges()->AddLine({FSize, 0, 0}, {FSize, FLength, 0});
  Edges()->AddLine({0, FLength, 0}, {FSize, FLength, 0});
  SizeChanged();
}

bool TSize3D::CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  min = {0, 0, -PlaneHalfThickness};
  // The extra 1.5 text sizes make room for the value, which DoDraw starts a quarter of the text
  // size above the dimension line. Length 30 and text size 10 give a top of 45.
  max = {FSize, 1.5 * FTextSize + FLength, PlaneHalfThickness};
  TransformGabarits(min, max, mt);
  return true;
}

// Places the dimension with its origin at pos1, Y towards topPos and X towards pos2. For (0,0,0),
// (100,0,0) and (0,30,0) the size is 100, the length 30 and Z is (0,0,1). Returns false, with
// nothing changed, if pos2 or topPos coincides with pos1.
bool TSize3D::MakeOnPoints(const TVector3d& pos1, const TVector3d& pos2, const TVector3d& topPos) {
  TVector3d d = pos2 - pos1;
  TVector3d e = topPos - pos1;
  if (d.Empty() || e.Empty()) return false;
  SetPosition(pos1);
  // Both lengths are taken before the vectors are normalized below.
  FLength = e.Length();
  SetSize(d.Length());
  d.Normalize();
  e.Normalize();
  // For vectors, * is the dot product and / the cross product. If topPos lies on the measured
  // line, the two directions span no plane, so Y is taken from the view instead; FLength keeps the
  // distance to topPos.
  if (std::fabs(d * e) > 1 - GeomEpsilon && DS()) e = DS()->ObservedRightDir() * -1.0;
  // Z = D × E, Y = E; X = E × Z is then the part of D perpendicular to E.
  TVector3d z = d / e;
  // The cross product of unit vectors that are not perpendicular is shorter than 1, hence the
  // normalization; a zero vector is passed over.
  if (!z.Empty()) z.Normalize();
  Orient(z, e);
  Build();
  return true;
}

void TSize3D::DoDraw(TRenderer* rd) {
  TPlane3DObject::DoDraw(rd);
  if (!IsLinePass(rd)) return;
  TCamera3D* camera = rd->Camera() ? rd->Camera() : (DS() ? DS()->Camera() : nullptr);
  if (!camera) return;
  // 1. The view, up and right directions in object coordinates; the text
  // turns about X towards the larger of -right and up seen in the YZ plane.
  const TVector3d v = NGlobalToObject(camera->ViewDirection());
  TVector3d u = NGlobalToObject(camera->UpDirection());
  TVector3d a = NGlobalToObject(camera->RightDirection()) * -1.0;
  // The text can only turn about X, so the X components have no bearing on the angle and would
  // distort the comparison of lengths.
  u.x = 0;
  a.x = 0;
  const TVector3d w = a.Length() >= u.Length() ? a : u;
  // The angle from Y towards Z: w along Y leaves the text in the object's plane, w along Z turns
  // it by 90 degrees.
  const double theta = std::atan2(w.z, w.y);
  const TMatrix4 turn = CreateRotationMatrixX(theta);

  // 2. The text and its length.
  const std::string text = ValueText();
  const double b = rd->TextLength(text, FTextSize, TextSlant);

  // 3. The arrowheads at both ends of the dimension line.
  const double angle = ArrowAngleDegrees * std::numbers::pi / 180;
  const auto g = static_cast<float>(std::cos(angle) * FTextSize);
  const auto h = static_cast<float>(std::sin(angle) * FTextSize);
  const auto s = static_cast<float>(FSize);
  // Read in pairs: two strokes from the left end at x = 0 and two from the right end at x = s, all
  // pointing inward.
  const TVector2f heads[8] = {{0, 0}, {g, h}, {0, 0}, {g, -h}, {s, 0}, {s - g, h}, {s, 0}, {s - g, -h}};
  for (int i = 0; i < 8; ++i)
    FLines->SetItem(i, heads[i]);
  // The rightmost matrix acts first: the heads turn about X at the origin and are then moved up to
  // the dimension line.
  rd->PushMatrix(MatrixMultiply(CreateTranslationMatrix(0, FLength, 0.001), turn));
  rd->DrawLines(*FLines);
  rd->PopMatrix();

  // 4. The value centred above the dimension line, mirrored along X where
  // it would otherwise read backwards.
  const double sign = (v.z > 0) != (w.y >= 0) ? 1.0 : -1.0;
  // For size 100 and text length 20, sign 1 runs the text from x = 40 to 60. With sign -1, back
  // and mirror map x to 100 - x and place then shifts by -40, so the text runs from 60 down to 40:
  // the same span, reversed.
  const TMatrix4 place = CreateTranslationMatrix((FSize - b) * sign * 0.5, FTextSize * 0.25 + FLength, 0);
  const TMatrix4 mirror = CreateScaleMatrix(sign, 1, 1);
  const TMatrix4 back = sign < 0 ? CreateTranslationMatrix(-FSize, 0, 0) : IdentityMatrix;
  rd->PushMatrix(MatrixMultiply(place, MatrixMultiply(turn, MatrixMultiply(mirror, back))));
  rd->DrawText(text, FTextSize, TextSlant);
  rd->PopMatrix();
}

void TSize3D::RayIntersect(TRayInfo* ray) {
  // Checked before the base call, so that a ray with this tag skips the edges as well as the area.
  if (ray->Tag() == AuxSkipRayTag) return;
  TPlane3DObject::RayIntersect(ray);
  if (!MayHit(ray, this)) return;
  ray->Push(this);
  const TVector3d& p = ray->Position();
  const TVector3d& d = ray->Direction();
  // Besides its edges, the whole rectangle of the dimension can be picked, text included. The ray
  // meets the plane z = 0 at t = -p.z / d.z: from p.z = 500 with d.z = -1, t is 500. A ray
  // parallel to the plane is left out, as the division would fail.
  if (std::fabs(d.z) > GeomEpsilon) {
    const double t = -p.z / d.z;
    const TVector3d hit = p + d * t;
    if (hit.x > GMin().x && hit.x < GMax().x && hit.y > GMin().y && hit.y < GMax().y) {
      // A dimension in front of or behind a surface is picked all the same.
      ray->SetIntersected(true);
      ray->SetObject3D(this);
      ray->SetDistance(t);
    }
  }
  ray->Pop();
}

} // namespace orv
