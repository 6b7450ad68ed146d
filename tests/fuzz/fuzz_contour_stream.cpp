// Reads arbitrary bytes as a contour in a tagged stream. Every failure must be
// ERWError or a stream error; what is read must save and read back to as
// many elements.
#include <cstdint>
#include <cstdlib>

#include "formats/StreamWrapper.h"
#include "geometry/Geometry2DIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TReadOnlyMemoryStream in(data, size);
  orv::TExStream stream(&in);
  orv::T2DElemList list;
  try {
    orv::LoadContourFromStream(stream, list, true);
  } catch (const orv::ERWError&) {
    return 0;
  } catch (const orv::EStreamError&) {
    return 0;
  }
  orv::TMemoryStream mem;
  {
    orv::TExStream out(&mem);
    orv::SaveContourToStream(out, list);
  }
  mem.SetPosition(0);
  orv::TExStream back(&mem);
  orv::T2DElemList again;
  orv::LoadContourFromStream(back, again, true);
  if (again.Count() != list.Count()) std::abort();
  return 0;
}
