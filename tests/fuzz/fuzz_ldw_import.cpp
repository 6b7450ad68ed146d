// Reads arbitrary bytes as a sheet (at most 200 panels) and converts its
// furniture into a fresh model. A conversion either succeeds or raises the
// kernel's error with the model left empty, and drawing suppression is
// back as it was on both paths.
#include <cstdint>
#include <functional>
#include <memory>

#include "doc2d/Doc2DStartup.h"
#include "doc2d/OrvelToFurn.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Model.h"
#include "platform/Classes.h"
#include "view3d/Startup.h"

namespace {

int32_t CountPanels(const orv::TOblBufer& layer) {
  int32_t n = 0;
  for (int32_t i = 0; i < layer.Count(); ++i) {
    const orv::TElement* e = layer.Items(i);
    if (e->nom == 20) ++n;
    if (const orv::TOblBufer* inner = e->InnerLayer()) n += CountPanels(*inner);
  }
  return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    orv::StartUp();
    orv::StartUpDoc2D();
    return true;
  }();
  (void)started;
  orv::Gpr().Reset();
  auto doc = orv::NewOknObl();
  orv::TMemoryStream in(data, size);
  if (!orv::TRWFiles::ReadLDWFromStream(in, doc.get())) return 0;
  int32_t panels = 0;
  for (int32_t v = 0; v < doc->Count(); ++v)
    for (int32_t l = 0; l < doc->Items(v)->Count(); ++l)
      panels += CountPanels(*doc->Items(v)->Items(l));
  if (panels > 200) return 0;
  orv::TDesigner3D ds;
  const bool before = orv::Gpr().NeRisovat;
  try {
    orv::TLDWImporter importer;
    importer.Convert(*doc, ds.Model());
  } catch (const orv::E3DError&) {
    if (ds.Model()->Count() != 0) __builtin_trap();
  }
  if (orv::Gpr().NeRisovat != before) __builtin_trap();
  return 0;
}
