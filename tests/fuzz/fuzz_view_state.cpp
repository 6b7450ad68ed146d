// Feeds arbitrary bytes as an XBS document to the readers of the view state:
// the designer's viewports with their cameras, then a light source. Every
// failure must be one of the suite's exceptions; after loading the designer
// must have an active viewport among its viewports, and the derived camera
// values must be computable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TXBSDoc doc;
  try {
    doc.SetDataString(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const orv::Exception&) {
    return 0;
  }
  orv::TDesigner3D ds;
  ds.SetAnimateTime(0);
  try {
    ds.LoadViewports(&doc);
  } catch (const orv::Exception&) {
  }
  if (ds.ViewportCount() < 1 || !ds.ActiveViewport()) std::abort();
  bool found = false;
  for (int32_t i = 0; i < ds.ViewportCount(); ++i)
    found = found || ds.GetViewports(i) == ds.ActiveViewport();
  if (!found) std::abort();
  orv::TCamera3D* camera = ds.Camera();
  (void)camera->InvWindowTransformMatrix();
  (void)camera->ViewPosition();
  (void)ds.ObservedDir();
  ds.ViewAll(0, false);
  orv::TXBSDoc saved;
  ds.SaveViewports(&saved);

  orv::TLightSource* light = orv::TLightSource::CreateOwned(ds.Model());
  try {
    light->LoadFromXBS(&doc);
  } catch (const orv::Exception&) {
  }
  const double cutOff = light->SpotCutOff(), attenuation = light->SpotAttenuation();
  if (!(cutOff >= 0 && cutOff <= 90) || !(attenuation >= 0 && attenuation <= 1)) std::abort();
  if (light->LightStyle() != orv::lsSpot && light->LightStyle() != orv::lsOmni) std::abort();
  (void)light->Direction();
  return 0;
}
