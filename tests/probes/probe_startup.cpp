// A program built from orv_kernel and orv_view3d only, as a new program of the
// suite would be, that reads a saved model document through TXBS3D without
// touching FileFormatX3D:
//   probe_startup <file>              runs StartUp() and loads the document;
//                                     succeeds when its objects read back
//   probe_startup <file> --no-startup loads without StartUp(); succeeds when
//                                     the read fails with the registry's own
//                                     error "class 1000 have not been
//                                     registered"
//   probe_startup <file> --write      writes the sample document (the
//                                     fixture tests/fixtures/model/sample.xbs)
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/Kernel3D.Registry.h"
#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "platform/Exceptions.h"
#include "view3d/Startup.h"

using namespace orv;

namespace {

int Write(const std::string& fileName) {
  StartUp();
  TDesigner3D ds;
  TModel3D* model = ds.Model();
  T3DObjectList* frame = T3DObjectList::CreateOwned(model);
  frame->SetName("Frame");
  frame->Translate(100, 0, 0);
  T3DObjectList::CreateOwned(frame)->SetName("Shelf");
  TLayer3D* layer = TLayer3D::CreateOwned(model);
  layer->SetName("Layer");
  T3DObjectClone* clone = T3DObjectClone::CreateOwned(layer);
  clone->SetName("Copy");
  clone->SetOriginal(frame);
  TXBS3D doc(&ds);
  doc.SaveModel(model);
  doc.SaveToFile(fileName);
  return 0;
}

// Frame (with Shelf), Layer (with Copy showing Frame).
bool ReadsBack(TModel3D* model) {
  if (model->Count() != 2 || model->Objects(0)->Name() != "Frame" || model->Objects(1)->Name() != "Layer") return false;
  auto* frame = dynamic_cast<T3DObjectList*>(model->Objects(0));
  auto* layer = dynamic_cast<TLayer3D*>(model->Objects(1));
  if (!frame || !layer || frame->Count() != 1 || layer->Count() != 1) return false;
  auto* clone = dynamic_cast<T3DObjectClone*>(layer->Objects(0));
  return clone && clone->Original() == frame;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: probe_startup FILE [--no-startup | --write]\n");
    return 2;
  }
  const std::string fileName = argv[1];
  const std::string mode = argc > 2 ? argv[2] : "";
  if (mode == "--write") return Write(fileName);
  const bool startUp = mode != "--no-startup";
  if (startUp) StartUp();

  TDesigner3D ds;
  try {
    TXBS3D doc(&ds);
    doc.LoadFromFile(fileName);
    doc.LoadModel(ds.Model());
  } catch (const Exception& e) {
    std::printf("%s\n", e.what());
    const bool expected = !startUp && !ClassRegistered(&TModel3D::ClassInfo) &&
                          std::string(e.what()) == "class 1000 have not been registered" && ds.Model()->Count() == 0;
    return expected ? 0 : 1;
  }
  if (!startUp) {
    std::printf("read without start-up\n");
    return 1;
  }
  const bool ok = ReadsBack(ds.Model());
  std::printf(ok ? "model read back\n" : "model read wrongly\n");
  return ok ? 0 : 1;
}
