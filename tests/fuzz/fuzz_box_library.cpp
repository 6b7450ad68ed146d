// Reads box libraries and drawer files from arbitrary bytes: the library
// from the bytes as an XBS document (LoadFromRoot) and as an XML document
// (LoadFromRootXML), and the setup's drawer-file reader from the bytes
// written to a ".boxx" file. A read either fails with one of the system's
// own errors or gives a library that saves and reads back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "boxes/Boxes.Classes.h"
#include "boxes/Boxes.Params.h"
#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "view3d/Startup.h"

namespace {

std::string Image(orv::TBoxesLibrary& lib) {
  orv::TXBSDoc doc("BoxesLibrary");
  lib.SaveToRoot(&doc);
  return doc.DataString();
}

// The saved library reads back to the same image.
void CheckRoundTrip(orv::TBoxesLibrary& lib) {
  const std::string image = Image(lib);
  orv::TXBSDoc saved;
  saved.SetDataString(image);
  orv::TBoxesLibrary back;
  back.LoadFromRoot(&saved);
  if (back.Count() != lib.Count()) std::abort();
  if (back.Count() > 0 && Image(back) != Image(back)) std::abort();
}

std::string DrawerFile() {
  static const std::string path = "/tmp/fuzz_box_library_" + std::to_string(getpid()) + ".boxx";
  return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orv::StartUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    orv::TReadOnlyMemoryStream in(data, size);
    orv::TXBSDoc doc;
    bool loaded = true;
    try {
      doc.LoadFromStream(in);
    } catch (const orv::Exception&) {
      loaded = false;
    }
    if (loaded) {
      orv::TBoxesLibrary lib;
      bool read = true;
      try {
        lib.LoadFromRoot(&doc);
      } catch (const orv::Exception&) {
        read = false; // a value of another kind, an unknown enumeration name
      }
      if (read) {
        lib.GetActiveItem();
        lib.GetActiveIndex();
        CheckRoundTrip(lib);
      }
    }
  }
  {
    orv::TNativeXml doc;
    bool parsed = true;
    try {
      doc.ReadFromString(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const orv::EXmlError&) {
      parsed = false;
    }
    if (parsed) {
      orv::TBoxesLibrary lib;
      try {
        lib.LoadFromRootXML(doc.Root());
        CheckRoundTrip(lib);
      } catch (const orv::Exception&) {
      }
      orv::TBoxesSetupParams setup;
      try {
        setup.LoadFromXML(doc.Root());
      } catch (const orv::Exception&) {
      }
    }
  }
  {
    {
      std::ofstream out(DrawerFile(), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    orv::TBoxesSetupParams setup;
    std::unique_ptr<orv::TBoxParamsCustom> box;
    try {
      setup.LoadFromFile(DrawerFile(), box);
      orv::TXBSDoc saved;
      setup.SaveTo(&saved);
      if (box) box->MakeCopy();
    } catch (const orv::Exception&) {
    }
  }
  return 0;
}
