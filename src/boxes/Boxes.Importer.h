// The importer of the previous generation's binary files: box libraries
// ".bb" and drawer files ".box". Both are read through TOvFileReader (so a
// path inside a furniture library works too); every fixed-size record is
// read whole and its fields taken at their offsets in the record buffer.
//
// ".bb": string[12] signature "Tessalorn 40" or "Tessalorn 70", int32 count,
// then count drawer entries. A drawer entry: the drawer record (769 bytes
// after "Tessalorn 70", 745 bytes after "Tessalorn 40"), four old fastener
// records (sides, bottom, facade, additional), int32 n + n front holes,
// int32 n + n back holes, int32 n + n guide rails.
//
// ".box": a 264-byte header (string[255] "orvel_box_7.0" or
// "orvel_box_8.0", an int32 0 at 260), an unused string[255], the 15224-byte
// parameter record, after "orvel_box_8.0" a 35-byte cut-out, eight old
// fastener records (only the first, the handle, is kept), six 821-byte edge
// layouts, then string[12] and one drawer entry when it is a library
// signature.
//
// A file shorter than its contents, or a count that cannot fit into the
// bytes left, raises EReadError naming the file; what was read before it
// stays in the library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TBoxesLibrary;
class TBoxesSetupParams;
class TBoxParamsCustom;
class TOvFileReader;
class TParamFastener;

// The values of an old fastener record, as its reader found them.
struct TOldFastenerRecord {
  std::string Name;
  std::string Code;
  int32_t Type = 0;
  // The stored values when their count lies in 1..100, else the single 0.
  std::vector<double> Values;
};

class TBoxesImporter {
public:
  // Appends the drawers of a ".bb" file. False for an empty file, an
  // unsupported signature (after the information box "Данная версия файла
  // не поддерживается") or a count that is not positive.
  bool LoadLibraryFromFile(const std::string& fileName, TBoxesLibrary& boxLib);
  // Fills the setup from a ".box" file in place and gives its drawer (none
  // without one, or for a carcass drawer). False, without a message, for a
  // header that is not "orvel_box_7.0"/"orvel_box_8.0" with 0 at 260.
  bool LoadParamsFromFile(const std::string& fileName, TBoxesSetupParams& params,
                          std::unique_ptr<TBoxParamsCustom>& box);
  // "Tessalorn 40" and "Tessalorn 70".
  static bool IsBoxLibSignature(const std::string& text);

  // The parametric fastener template of an old fastener record (through
  // the legacy fastener import, the values fitted to the record's type);
  // none when its type has no kind.
  static std::unique_ptr<TParamFastener> ConvertFastener(const TOldFastenerRecord& record);

private:
  // One drawer entry; none for a carcass drawer or an unknown kind, whose
  // entry is read all the same.
  std::unique_ptr<TBoxParamsCustom> ReadOldDrawer(TOvFileReader& reader, bool layout769);
};

} // namespace orv
