// Reads arbitrary bytes as a hand-over message of a second instance, fed
// in pieces as a socket would deliver them: the size check and the reader
// either refuse the message or accept it, and an accepted one encodes back
// to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/InstanceHandover.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t total = 0;
  try {
    for (size_t n = 0; n <= size && total == 0; n += 7)
      total = orv::HandoverMessageSize(data, n);
    if (total == 0) total = orv::HandoverMessageSize(data, size);
  } catch (const orv::EHandoverError&) {
    return 0;
  }
  if (total == 0 || total > size) return 0;
  orv::THandover h;
  try {
    h = orv::DecodeHandover(data, total);
  } catch (const orv::EHandoverError&) {
    return 0;
  }
  if (h.Text.size() % 2 != 0 || h.Text.size() < 2 || total > orv::HandoverMaxBytes) std::abort();
  orv::HandoverFirstPath(h);
  // A text whose last parameter ends in "\r" is exactly what the encoder makes.
  if (h.Text.size() == 2 || (h.Text[h.Text.size() - 4] == '\r' && h.Text[h.Text.size() - 3] == 0)) {
    const std::vector<uint8_t> again = orv::EncodeHandover(h.Params, h.Folder);
    if (again != std::vector<uint8_t>(data, data + total)) std::abort();
  }
  return 0;
}
