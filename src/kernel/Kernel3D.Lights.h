// Kernel3D: light sources. A light is a model object (position, rotation,
// colour, visibility and owner like any other) that the renderer and the ray
// tracer light the scene with: an omni light or a spot light with cut-off
// angle and attenuation, a brightness, a reach and shadow settings. Its
// direction is its rotation: the light's Z axis points along it, and the
// direction's length is kept apart.
//
// Every designer keeps an index of its lights (TLightSourceList), in the
// order of their creation; a light is in it from its construction to its
// destruction.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kernel/Kernel3D.Object.h"

namespace orv {

enum TLightSourceStyle : uint8_t { lsSpot = 0, lsOmni = 1 };
enum TShadowType : uint8_t { stShadowMap = 0, stRayTrace = 1 };

class TLightSource : public TObject3D {
  ORV_OBJECT3D_CLASS(TLightSource)

public:
  ~TLightSource() override;

  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

  TLightSourceStyle LightStyle() const { return FLightStyle; }
  // Only lsSpot and lsOmni are taken; other values leave the style.
  void SetLightStyle(int32_t value);
  bool Attached() const { return FAttached; }
  void SetAttached(bool value) { FAttached = value; }
  // 0..1; negative values and NaN give 0.
  double SpotAttenuation() const { return FSpotAttenuation; }
  void SetSpotAttenuation(double value);
  // Cone half-angle in degrees, 0..90; negative values and NaN give 0.
  double SpotCutOff() const { return FSpotCutOff; }
  void SetSpotCutOff(double value);
  double LightDistance() const { return FLightDistance; }
  void SetLightDistance(double value);
  double Brightness() const { return FBrightness; }
  void SetBrightness(double value);
  double DirLength() const { return FDirLength; }

  // The global direction, as long as the direction that was set.
  TVector3d Direction() const;
  // Turns the light's Z axis onto the vector (in the owner's coordinates)
  // and keeps its length. A zero vector has no direction and is ignored.
  void SetDirection(const TVector3d& value);
  // The position in global coordinates.
  TVector3d GPosition() const;
  void SetGPosition(const TVector3d& value);
  // Position + Direction.
  TVector3d TargetPoint() const;
  void SetTargetPoint(const TVector3d& value);

  bool ShadowEnabled = true;
  double Softness = 0.5;
  TShadowType ShadowType = stShadowMap;
  int32_t ShadowMapSize = 256;
  int32_t ShadowMapRadius = 6;

protected:
  explicit TLightSource(const TObject3DInit& init);

private:
  void ReadStyleAndSpot(int32_t style, double attenuation, double cutOff, double distance);

  TLightSourceStyle FLightStyle = lsOmni;
  bool FAttached = true;
  double FSpotAttenuation = 1.0;
  double FSpotCutOff = 60.0;
  double FLightDistance = 0;
  double FBrightness = 0;
  double FDirLength = 100;
};

// The index of the designer's light sources; owns none of them.
class TLightSourceList {
public:
  explicit TLightSourceList(TDesigner3D* ds) : FDS(ds) {}
  TLightSourceList(const TLightSourceList&) = delete;
  TLightSourceList& operator=(const TLightSourceList&) = delete;

  TDesigner3D* DS() const { return FDS; }
  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  // EListError out of range.
  TLightSource* Light(int32_t index) const;
  TLightSource* GetLight(int32_t index) const { return Light(index); }
  int32_t IndexOf(const TLightSource* light) const;
  // A light in the designer's active root at the model's centre, pointing
  // up the Z axis by 0.3 model radii.
  TLightSource* AddLight();
  // Frees the lights, first to last.
  void Clear();
  // The renderer's switch for lighting; on after creation.
  bool EnableLighting() const { return FEnableLighting; }
  void SetEnableLighting(bool value) { FEnableLighting = value; }
  std::function<void(TLightSourceList* sender)> OnChange;

private:
  friend class TLightSource;
  void Add(TLightSource* light) { FList.push_back(light); }
  void Remove(TLightSource* light);

  TDesigner3D* FDS;
  std::vector<TLightSource*> FList;
  bool FEnableLighting = true;
};

} // namespace orv
