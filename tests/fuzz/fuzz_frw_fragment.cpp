// Feeds arbitrary bytes to the fragment reader. A read either succeeds or
// fails with the structure error and an empty list; a fragment that was
// read writes a fragment that reads again, never into more: what writes
// nothing (lights, empty blocks) or only an empty head (a structure whose
// members were all refused) is gone after a save.
#include <cstdint>

#include "doc2d/Doc2DStartup.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"
#include "platform/Classes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    orv::StartUpDoc2D();
    return true;
  }();
  (void)started;
  orv::Gpr().Reset();
  orv::TOblBufer list(orv::ScratchLayerNumber);
  orv::TMemoryStream in(data, size);
  double mm = 0;
  if (!orv::TRWFiles::ReadFrgFromStreamMstb(in, &list, mm)) {
    if (list.Count() != 0 || orv::Gpr().TekSoobsh.empty()) __builtin_trap();
    return 0;
  }
  orv::TMemoryStream out;
  orv::TRWFiles::WriteFrgToStream(&list, out);
  orv::TOblBufer again(orv::ScratchLayerNumber);
  out.SetPosition(0);
  if (!orv::TRWFiles::ReadFrgFromStream(out, &again)) __builtin_trap();
  orv::TMemoryStream second;
  orv::TRWFiles::WriteFrgToStream(&again, second);
  if (again.Count() > list.Count() || second.Size() > out.Size()) __builtin_trap();
  return 0;
}
