/*
 * Keeps a light's direction, spot and shadow settings, stores them in both file formats, and
 * maintains the designer's index of lights. A direction is split in two: the rotation turns the Z
 * axis onto it, and FDirLength holds its length, so Direction multiplies the two together again.
 * The constructor enters the light in the index and the destructor takes it out, which AddLight
 * and Clear rely on. Setters that affect the lighting end with a scene update, and loading sends
 * the style and spot values through them.
 */
#include "kernel/Kernel3D.Lights.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/Geometry3D.IO.h"
#include "kernel/Kernel3D.h"

namespace orv {

const TObject3DClass TLightSource::ClassInfo{"TLightSource", &TObject3D::ClassInfo, &TObject3DClass::New<TLightSource>};

namespace {

// value limited to 0..max; NaN gives 0.
double ClampSpot(double value, double max) {
  // The negated test is also true for NaN, which a plain value < 0 would let through.
  if (!(value >= 0)) return 0;
  return value > max ? max : value;
}

} // namespace

TLightSource::TLightSource(const TObject3DInit& init) : TObject3D(init) {
  // Paired with Remove in the destructor; a light without a designer is in no index.
  if (DS()) DS()->LightList()->Add(this);
  SetColor(0xFFFFFF);
  // Going through the setter keeps rotation and length in step: the Z axis is turned onto (0, 0,
  // -1) and the length becomes 100.
  SetDirection({0, 0, -100});
}

TLightSource::~TLightSource() {
  if (DS()) DS()->LightList()->Remove(this);
}

void TLightSource::SetLightStyle(int32_t value) {
  // An unknown value keeps the old style, though the scene is still updated.
  if (value == lsSpot || value == lsOmni) FLightStyle = static_cast<TLightSourceStyle>(value);
  UpdateScene();
}

void TLightSource::SetSpotAttenuation(double value) {
  FSpotAttenuation = ClampSpot(value, 1);
  UpdateScene();
}

void TLightSource::SetSpotCutOff(double value) {
  FSpotCutOff = ClampSpot(value, 90);
  UpdateScene();
}

void TLightSource::SetLightDistance(double value) {
  FLightDistance = value;
  UpdateScene();
}

void TLightSource::SetBrightness(double value) {
  FBrightness = value;
  UpdateScene();
}

TVector3d TLightSource::Direction() const {
  return NObjectToGlobal({0, 0, 1}) * FDirLength;
}

void TLightSource::SetDirection(const TVector3d& value) {
  const double length = value.Length();
  // A zero (or not finite) vector cannot be turned into a rotation.
  if (!(length > NearZeroEpsilon) || !std::isfinite(length)) return;
  FDirLength = length;
  // The rotation takes a unit vector: (0, 3, 4) has length 5, so the axis is turned onto (0, 0.6,
  // 0.8) and 5 stays in FDirLength.
  SetRotMatrix(CreateRotationBetween({0, 0, 1}, value / length));
  UpdateScene();
}

TVector3d TLightSource::GPosition() const {
  // Without an owner the position already is the global one.
  return Owner() ? Owner()->ObjectToGlobal(Position()) : Position();
}

void TLightSource::SetGPosition(const TVector3d& value) {
  SetPosition(Owner() ? Owner()->GlobalToObject(value) : value);
}

TVector3d TLightSource::TargetPoint() const {
  return Position() + Direction();
}

void TLightSource::SetTargetPoint(const TVector3d& value) {
  // A target equal to the position gives a zero vector, which SetDirection ignores, so the former
  // direction stays.
  SetDirection(value - Position());
  UpdateScene();
}

// ---------------------------------------------------------------------------
// Persistence

void TLightSource::ReadStyleAndSpot(int32_t style, double attenuation, double cutOff, double distance) {
  // Stored values go through the setters, so that a file cannot give an
  // unknown style or a cone the renderer cannot draw.
  SetLightStyle(style);
  SetSpotAttenuation(attenuation);
  SetSpotCutOff(cutOff);
  SetLightDistance(distance);
}

void TLightSource::SaveToXBS(TXBSNode* node) const {
  TObject3D::SaveToXBS(node);
  node->WriteBool("Visible", Visible(), true);
  // Just the length is written here, whereas the XML form stores the whole direction vector.
  // LoadFromXBS accordingly sets FDirLength directly and does not call SetDirection.
  node->WriteFloat("DirLength", FDirLength);
  node->WriteBool("Attached", FAttached);
  node->WriteInteger("Style", FLightStyle);
  node->WriteFloat("SpotAttenuation", FSpotAttenuation);
  node->WriteFloat("SpotCutOff", FSpotCutOff);
  node->WriteFloat("Distance", FLightDistance);
  TXBSNode* shadow = node->NodeNew("Shadow");
  shadow->WriteBool("Enabled", ShadowEnabled);
  shadow->WriteFloat("Softness", Softness);
  shadow->WriteInteger("Type", ShadowType);
  shadow->WriteInteger("MapSize", ShadowMapSize);
  shadow->WriteInteger("MapRadius", ShadowMapRadius);
}

void TLightSource::LoadFromXBS(TXBSNode* node) {
  TObject3D::LoadFromXBS(node);
  SetVisible(node->ReadBool("Visible", true));
  FDirLength = node->ReadFloat("DirLength", 0);
  FAttached = node->ReadBool("Attached", false);
  // Missing entries read as 0, not as the values of a new light: without "SpotCutOff" the angle
  // becomes 0 and not 60.
  ReadStyleAndSpot(node->ReadInteger("Style", 0), node->ReadFloat("SpotAttenuation", 0),
                   node->ReadFloat("SpotCutOff", 0), node->ReadFloat("Distance", 0));
  // A light without the shadow child has the shadow values of an empty one.
  const TXBSNode* shadow = node->FindNode("Shadow");
  ShadowEnabled = shadow && shadow->ReadBool("Enabled", false);
  Softness = shadow ? shadow->ReadFloat("Softness", 0) : 0;
  // Every stored type other than stRayTrace becomes stShadowMap, so the enum cannot take an
  // undeclared value.
  ShadowType =
      static_cast<TShadowType>(shadow && shadow->ReadInteger("Type", 0) == stRayTrace ? stRayTrace : stShadowMap);
  ShadowMapSize = shadow ? shadow->ReadInteger("MapSize", 0) : 0;
  ShadowMapRadius = shadow ? shadow->ReadInteger("MapRadius", 0) : 0;
}

void TLightSource::SaveToXml(TXmlNode node) const {
  TObject3D::SaveToXml(node);
  node.WriteBool("Visible", Visible(), true);
  SaveVectorToXml(node, "Direction", Direction());
  // The defaults given from here on equal those LoadFromXml reads with. Change both sides
  // together, or an entry that is absent would load as another value.
  node.WriteBool("Attached", FAttached, false);
  node.WriteInteger("Style", FLightStyle, 0);
  node.WriteFloat("SpotAttenuation", FSpotAttenuation, 0);
  node.WriteFloat("SpotCutOff", FSpotCutOff, 0);
  node.WriteFloat("Distance", FLightDistance, 0);
  TXmlNode shadow = node.NodeNew("Shadow");
  shadow.WriteBool("Enabled", ShadowEnabled, false);
  shadow.WriteFloat("Softness", Softness, 0);
  shadow.WriteInteger("Type", ShadowType, 0);
  shadow.WriteInteger("MapSize", ShadowMapSize, 0);
  shadow.WriteInteger("MapRadius", ShadowMapRadius, 0);
}

void TLightSource::LoadFromXml(TXmlNode node) {
  TObject3D::LoadFromXml(node);
  SetVisible(node.ReadBool("Visible", true));
  SetDirection(LoadVectorFromXml(node, "Direction"));
  FAttached = node.ReadBool("Attached", false);
  ReadStyleAndSpot(node.ReadInteger("Style", 0), node.ReadFloat("SpotAttenuation", 0), node.ReadFloat("SpotCutOff", 0),
                   node.ReadFloat("Distance", 0));
  const TXmlNode shadow = node.NodeByName("Shadow");
  ShadowEnabled = shadow.ReadBool("Enabled", false);
  Softness = shadow.ReadFloat("Softness", 0);
  ShadowType = shadow.ReadInteger("Type", 0) == stRayTrace ? stRayTrace : stShadowMap;
  ShadowMapSize = shadow.ReadInteger("MapSize", 0);
  ShadowMapRadius = shadow.ReadInteger("MapRadius", 0);
}

// ---------------------------------------------------------------------------
// The light index

TLightSource* TLightSourceList::Light(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FList[static_cast<size_t>(index)];
}

int32_t TLightSourceList::IndexOf(const TLightSource* light) const {
  const auto it = std::find(FList.begin(), FList.end(), light);
  return it == FList.end() ? -1 : static_cast<int32_t>(it - FList.begin());
}

TLightSource* TLightSourceList::AddLight() {
  // Entering the light in the index is left to its constructor.
  TLightSource* light = TLightSource::CreateOwned(FDS->ActiveRoot());
  TModel3D* model = FDS->Model();
  light->SetPosition(model->GCenter());
  // A model radius of 10 gives (0, 0, 3). A radius of 0 gives a zero vector, which is ignored, so
  // the light keeps the direction from its constructor.
  light->SetDirection({0, 0, 0.3 * model->SphereRad()});
  return light;
}

void TLightSourceList::Clear() {
  // The loop ends because each light's destructor calls Remove, which shortens FList. An iterator
  // over FList would not survive that, so the front is read anew each time.
  while (!FList.empty())
    delete FList.front();
}

void TLightSourceList::Remove(TLightSource* light) {
  // Does nothing when the light is not in the index; the remaining lights keep their order.
  FList.erase(std::remove(FList.begin(), FList.end(), light), FList.end());
}

} // namespace orv
