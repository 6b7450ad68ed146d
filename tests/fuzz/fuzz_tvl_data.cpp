// Reads arbitrary bytes as a label data file ".tvl" (byte-order mark or the
// ANSI code page). What loads saves and loads again to the same text, every
// record has a value, and duplicate removal and the data walk end.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/CodePages.h"
#include "tavlo/TavloMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orv::tavlo;
  TTavloMain m("/nonexistent", "/nonexistent/");
  try {
    m.LoadDataBytes(std::vector<uint8_t>(data, data + size));
  } catch (const ETavloError&) {
    if (size != 0 && m.Grid().RecordCount() != 0) std::abort();
    return 0;
  }
  const std::string text = m.DataText();
  TTavloMain back("/nonexistent", "/nonexistent/");
  back.LoadDataBytes(m.DataFileBytes());
  if (back.Grid().RecordCount() > m.Grid().RecordCount()) std::abort();
  int64_t labels = 0, bound = 0;
  for (int32_t r = 0; r < m.Grid().RecordCount(); ++r)
    bound += std::max<int32_t>(1, m.Grid().Record(r).Copies);
  m.ForEachLabel([&](int32_t) {
    if (++labels > bound) std::abort();
  });
  if (labels != bound) std::abort();
  const int32_t before = m.Grid().RecordCount();
  m.RemoveDuplicates();
  if (m.Grid().RecordCount() > before || (before > 0 && m.Grid().RecordCount() == 0)) std::abort();
  for (int32_t r = 0; r < m.Grid().RecordCount(); ++r)
    if (m.Grid().Record(r).Copies < 1) std::abort();
  // Texts the ANSI code page holds come back unchanged.
  if (orv::AnsiToUtf8(orv::Utf8ToAnsi(text)) == text && back.DataText() != text) std::abort();
  return 0;
}
