// Loads any ini text as a material table, saves the table into a fresh ini
// object and loads it again: the entries must come back unchanged (up to
// the first name of blanks only).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "draw2d/gprdatMater.h"
#include "formats/OrvIniFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TOvIniFile ini("");
  ini.LoadFromBytes(std::vector<uint8_t>(data, data + size));
  for (bool general : {false, true}) {
    orv::TTabMaterial t;
    const char* section = general ? orv::TTabMaterial::SectionT : orv::TTabMaterial::SectionS;
    t.LoadFromIni(ini, section, general);
    t.GetTekMaterial();
    orv::TOvIniFile out("");
    t.SaveToIni(out, section);
    orv::TTabMaterial back;
    back.LoadFromIni(out, section, general);
    // A name of blanks only is trimmed to nothing and ends the saved list.
    int32_t kept = 0;
    while (kept < t.Count() && !t[kept].imjM.empty())
      ++kept;
    if (kept == 0 && general) kept = 1; // the default entry again
    if (back.Count() != kept) std::abort();
    for (int32_t i = 0; i < kept && i < t.Count(); ++i)
      if (back[i].imjM != t[i].imjM || back[i].tipM != t[i].tipM || back[i].kodM != t[i].kodM) std::abort();
  }
  return 0;
}
