// Feeds arbitrary bytes to the tolerance file reader as "DOPUSK.WIN" of a
// program folder of its own: a table is taken exactly when its counts,
// length and bounds are sound (else the stream's read error, nothing sized
// from the counts); the lookups, the inscription and the fits dialog's
// model then work on it without faults, and a hole field's deviations are
// ordered.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/OrvParams.h"
#include "dimensions/Dopusk.h"
#include "dimensions/Form811.h"
#include "dimensions/RazmerText.h"
#include "draw2d/gprdat.h"
#include "platform/Classes.h"
#include "platform/FileUtils.h"

namespace {

// The reader's rule, written out on its own.
bool Sound(const uint8_t* data, size_t size) {
  if (size < 8) return false;
  int32_t n, m;
  std::memcpy(&n, data, 4);
  std::memcpy(&m, data + 4, 4);
  if (n <= 0 || n > 10000 || m <= 0 || m > 10000) return false;
  if (static_cast<int64_t>(size) < 8 + 8 * int64_t(n) + 6 * int64_t(m) + 16 * int64_t(m) * n) return false;
  double prev = 0;
  for (int32_t k = 0; k < n; ++k) {
    double b;
    std::memcpy(&b, data + 8 + 8 * size_t(k), 8);
    if (!std::isfinite(b) || (k > 0 && b < prev)) return false;
    prev = b;
  }
  return true;
}

const std::string& Folder() {
  static const std::string folder = [] {
    std::string f = orv::TempFolder() + "fuzz_dopusk_" + std::to_string(::getpid()) + "/";
    orv::ForceDirectories(f);
    orv::TOvFolders::SetProgramFolder(f);
    orv::Gpr().NetSoobsh = true;
    return f;
  }();
  return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = Folder() + "DOPUSK.WIN";
  orv::WriteFileAtomically(file, data, size);
  orv::ForgetDopuskTable();
  const bool sound = Sound(data, size);

  // The reader over memory.
  orv::TMemoryStream in(data, size);
  orv::TOvStreamWrapper r(&in);
  orv::TDopuskTable table;
  try {
    orv::LoadDopuskTable(r, "mem", table);
    if (!sound) __builtin_trap();
  } catch (const orv::EReadError&) {
    if (sound) __builtin_trap();
  }

  // Names and sizes taken from the table itself where there is one.
  std::string names[4] = {"h7", "F7", "js6", ""};
  double sizes[3] = {0, 10, 1e9};
  if (sound) {
    names[3] = table.Names[0];
    names[1] = orv::DopuskLatinUpper(orv::DopuskTrim(table.Names[table.Names.size() - 1]));
    sizes[1] = table.Bounds[table.Bounds.size() / 2];
  }
  try {
    for (const std::string& kw : names)
      for (double s : sizes) {
        double up = 1, lo = 1;
        orv::FindDopusk(kw, up, lo, s);
        if (kw != orv::DopuskLatinLower(kw) && up < lo) __builtin_trap();
        orv::MakeRazmerText(1, kw, 0, s, 0, 0, -1, false, "", "", "");
      }
    orv::TForm811 form;
    for (const char* value : {"0", "10", "abc"}) {
      form.FormCreate(value);
      if (form.StringGrid1.ColCount() != form.StringGrid2.ColCount()) __builtin_trap();
      if (form.OkEnabled) {
        form.SBValClick(false);
        if (!form.OkClick()) __builtin_trap();
      }
    }
    if (!sound) __builtin_trap();
  } catch (const orv::EReadError&) {
    if (sound) __builtin_trap();
  }
  return 0;
}
