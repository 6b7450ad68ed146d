// Reads the previous generation's box libraries (".bb") and drawer files
// (".box") from arbitrary bytes through the importer. A read either fails
// with one of the system's own errors or gives drawers that save to an XBS
// document and copy.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "base/MessageDialogs.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/Boxes.Importer.h"
#include "boxes/Boxes.Params.h"
#include "formats/XBSFormat.h"
#include "platform/Exceptions.h"
#include "view3d/Startup.h"

namespace {

// Answers every message box at once.
class TSilentPresenter : public orv::TDialogPresenter {
public:
  orv::HRESULT ExecuteTaskDialog(const orv::TTaskDialogConfig& c, int32_t& button, int32_t& radio,
                                 bool& checked) override {
    button = c.pButtons.empty() ? orv::IDOK : c.pButtons.front().nButtonID;
    radio = 0;
    checked = false;
    return orv::S_OK;
  }
};

std::string FileOf(const char* ext, const uint8_t* data, size_t size) {
  const std::string path = "/tmp/fuzz_box_importer_" + std::to_string(getpid()) + ext;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orv::StartUp();
  static TSilentPresenter presenter;
  orv::TDialogs::SetPresenter(&presenter);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    orv::TBoxesLibrary lib;
    try {
      orv::TBoxesImporter().LoadLibraryFromFile(FileOf(".bb", data, size), lib);
    } catch (const orv::Exception&) {
      // the read error of a cut file; the drawers read so far stay
    }
    orv::TXBSDoc doc("BoxesLibrary");
    lib.SaveToRoot(&doc);
    for (int32_t i = 0; i < lib.Count(); ++i)
      lib.Items(i).MakeCopy();
  }
  {
    orv::TBoxesSetupParams setup;
    std::unique_ptr<orv::TBoxParamsCustom> box;
    try {
      orv::TBoxesImporter().LoadParamsFromFile(FileOf(".box", data, size), setup, box);
    } catch (const orv::Exception&) {
    }
    orv::TXBSDoc doc("BoxesSetupParams");
    setup.SaveTo(&doc);
    if (box) box->MakeCopy();
  }
  return 0;
}
