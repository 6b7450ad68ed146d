// Gives arbitrary bytes as the exchange text of the cost estimate, as UTF-8
// and as UTF-16. A text either reads or raises the XML error and leaves the
// object as it was; what reads is written again and reads back to the same
// text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "drawings/Drawings.Specific.PartnerSoft.Inter.h"
#include "formats/NativeXml.h"

namespace {

void Check(orv::TPSDataExchange& x, bool loaded) {
  const std::string text = x.WriteToString();
  if (!loaded) return;
  orv::TPSDataExchange again;
  again.LoadFromString(text);
  if (again.WriteToString() != text) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    orv::TPSDataExchange x;
    const std::string before = x.WriteToString();
    bool loaded = true;
    try {
      x.LoadFromString(bytes);
    } catch (const orv::EXmlError&) {
      loaded = false;
      if (x.WriteToString() != before) std::abort();
    }
    Check(x, loaded);
  }
  {
    std::u16string wide(size / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i)
      wide[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    orv::TPSDataExchange x;
    bool loaded = true;
    try {
      x.LoadFromWideString(wide);
    } catch (const orv::EXmlError&) {
      loaded = false;
    }
    Check(x, loaded);
  }
  return 0;
}
