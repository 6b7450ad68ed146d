// Feeds arbitrary bytes to the materials list reader as a materials XML
// file: the list reads it or answers false, and every material it gives
// can be drawn and written back as stored texture parameters.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "stoverk/Un_TPMaterial.h"
#include "stoverk/Un_TypeBaseData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = "/tmp/fuzz_tp_material_list." + std::to_string(::getpid()) + ".xml";
  static bool once = [] {
    // Any picture file is a small fixed picture: no other file is read.
    stoverk::SetPictureLoader([](const std::string&, orv::TBmpImage& pic) {
      pic.Width = 3;
      pic.Height = 5;
      pic.Pixels.assign(15, 0x8040C0);
      return true;
    });
    return true;
  }();
  (void)once;
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  stoverk::TTPMaterialList list;
  if (!list.LoadFromFileXml(file, "/tex/")) return 0;
  for (int32_t i = 0; i < list.Count() && i < 8; ++i) {
    stoverk::TTPMaterial& m = list.Items(i);
    stoverk::TPreviewBitmap b(12, 9);
    m.DrawPreview(b, i % 2 ? stoverk::TPreviewModeTP::mpmFull : stoverk::TPreviewModeTP::mpmImage,
                  i % 3 ? stoverk::TPreviewShapeTP::mpsSphere : stoverk::TPreviewShapeTP::mpsCube);
    stoverk::TBaseTexture t;
    m.CopyToBaseTexture(t, "/tex/");
  }
  return 0;
}
