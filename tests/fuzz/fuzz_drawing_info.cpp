// Feeds arbitrary bytes as the drawing record of a window: the record is
// compared with a fixed panel (the stored object and holes rebuilt from it)
// and read as stored material flags. Every failure must be one of the
// suite's exceptions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drawgen/Drawings.Kernel.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "view3d/Startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::StartUp();
  orv::TXBSDoc doc("DrawingInfo");
  try {
    orv::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    doc.LoadFromStream(stream);
  } catch (const orv::Exception&) {
    return 0;
  }
  orv::TDesigner3D ds;
  orv::TFurnPanel* panel = orv::TFurnPanel::CreateOwnedID(ds.Model(), 31);
  panel->MakeRectangleContour(600, 400);
  panel->SetThickness(16);
  panel->SetName("Дверь");
  panel->SetMaterialName("ЛДСП");
  orv::TDrawingObj obj(panel);
  try {
    (void)obj.Compare(&doc);
  } catch (const orv::Exception&) {
  }
  orv::TMaterials materials;
  materials.AddName("ЛДСП");
  materials.AddName("МДФ");
  const orv::TXBSNode* nodes[] = {&doc, doc.FindNode("Materials")};
  for (const orv::TXBSNode* stored : nodes) {
    const int32_t before = materials.Count();
    try {
      materials.LoadFrom(stored);
    } catch (const orv::Exception&) {
      if (materials.Count() != before) std::abort(); // a failed read changes nothing
    }
  }
  return 0;
}
