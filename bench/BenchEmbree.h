// Embree beside our ray casts: one scene of the same triangles (nine floats,
// three corners, a triangle) as one float triangle geometry built with
// RTC_BUILD_QUALITY_HIGH, and the single rays cast into it as ours are
// (from the ray's position along its direction, 0.001 up to its distance).
// Without Embree (no <embree3/rtcore.h>) ORV_HAVE_EMBREE stays undefined and
// the benchmarks leave their Embree side out.
#pragma once

#if __has_include(<embree3/rtcore.h>)
#include <embree3/rtcore.h>
#define ORV_HAVE_EMBREE 1

#include <algorithm>
#include <vector>

#include "view3d/RayCastTriangle.h"

namespace orv::bench {

class TEmbreeScene {
public:
  explicit TEmbreeScene(const std::vector<float>& vertices) { Build(vertices); }
  ~TEmbreeScene() {
    rtcReleaseScene(FScene);
    rtcReleaseDevice(FDevice);
  }
  TEmbreeScene(const TEmbreeScene&) = delete;
  TEmbreeScene& operator=(const TEmbreeScene&) = delete;

  // The scene (built again, the old one released) from the triangles.
  void Build(const std::vector<float>& vertices) {
    if (FScene) rtcReleaseScene(FScene);
    FScene = rtcNewScene(FDevice);
    rtcSetSceneBuildQuality(FScene, RTC_BUILD_QUALITY_HIGH);
    RTCGeometry geom = rtcNewGeometry(FDevice, RTC_GEOMETRY_TYPE_TRIANGLE);
    rtcSetGeometryBuildQuality(geom, RTC_BUILD_QUALITY_HIGH);
    const size_t n = vertices.size() / 9;
    auto* v = static_cast<float*>(
        rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * n));
    std::copy(vertices.begin(), vertices.end(), v);
    auto* idx = static_cast<unsigned*>(
        rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), n));
    for (unsigned i = 0; i < 3 * n; ++i)
      idx[i] = i;
    rtcCommitGeometry(geom);
    rtcAttachGeometry(FScene, geom);
    rtcReleaseGeometry(geom);
    rtcCommitScene(FScene);
  }

  RTCScene Scene() const { return FScene; }

  // The distance to the nearest hit, -1 without one.
  float Intersect(const TRCRayInfo& ray) const {
    RTCIntersectContext ctx;
    rtcInitIntersectContext(&ctx);
    RTCRayHit rh;
    rh.ray.org_x = float(ray.Pos.x);
    rh.ray.org_y = float(ray.Pos.y);
    rh.ray.org_z = float(ray.Pos.z);
    rh.ray.dir_x = float(ray.Dir.x);
    rh.ray.dir_y = float(ray.Dir.y);
    rh.ray.dir_z = float(ray.Dir.z);
    rh.ray.tnear = 0.001f;
    rh.ray.tfar = float(ray.Distance);
    rh.ray.mask = 0xFFFFFFFF;
    rh.ray.flags = 0;
    rh.ray.time = 0;
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(FScene, &ctx, &rh);
    return rh.hit.geomID == RTC_INVALID_GEOMETRY_ID ? -1.0f : rh.ray.tfar;
  }

  // Any hit before the ray's distance (a shadow ray).
  bool Occluded(const TRCRayInfo& ray) const {
    RTCIntersectContext ctx;
    rtcInitIntersectContext(&ctx);
    RTCRay r;
    r.org_x = float(ray.Pos.x);
    r.org_y = float(ray.Pos.y);
    r.org_z = float(ray.Pos.z);
    r.dir_x = float(ray.Dir.x);
    r.dir_y = float(ray.Dir.y);
    r.dir_z = float(ray.Dir.z);
    r.tnear = 0.001f;
    r.tfar = float(ray.Distance);
    r.mask = 0xFFFFFFFF;
    r.flags = 0;
    r.time = 0;
    rtcOccluded1(FScene, &ctx, &r);
    return r.tfar < 0;
  }

private:
  RTCDevice FDevice = rtcNewDevice(nullptr);
  RTCScene FScene = nullptr;
};

} // namespace orv::bench

#endif
