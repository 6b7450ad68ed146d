// The files of the price base, one base a file.
//
// Field types (little-endian): Integer 32-bit signed, Double IEEE 754, text
// field of capacity N: a length byte and N bytes in Windows-1251.
//
// A file: a text 255 header naming the base and layout, then the body:
//   header  "Вариант60-материал" / "Вариант601-материал" (materials),
//           "Вариант60-операции" / "Вариант601-операции" (operations),
//           "Вариант60-затраты"  / "Вариант601-затраты"  (costs)
//   body    Integer G, then G groups
//   group   Integer 1, text 255 name, Integer m and m times Integer 2 and a
//           material block (attendant materials), Integer o and o times
//           Integer 3 and an operation block, Integer n and n elements
//           (a group, or Integer 2 / 3 and a block)
//   material block   material fields, Integer m and m material fields,
//                    Integer o and o operation fields, parameters (Integer
//                    c, then c times Integer kind, Double value, text 40)
//   operation block  operation fields, Integer m and m material fields,
//                    Integer o and o operation fields
//
// Material fields, layout 60 / 61: imj text 40 / 255, kod text 40 / 255,
// kodG text 10, EdIz text 10, FF text 255, Cena, Kol, KolHand, Kf Double:
// 392 / 822 bytes. Operation fields: imjM, imj, kod text 40 / 255, kodG,
// EdIz text 10, FF text 255, Cena, Kol, KolHand Double, ParamPanel Integer:
// 429 / 1074 bytes.
//
// Readers stop quietly at the end of the stream before a top group's
// remainder and after a group's element count; a stream ending anywhere
// else raises EReadError with what was read so far kept. Writers always
// write layout 61.
#pragma once

#include <string>

#include "pricebase/gprdatCena.h"

namespace orv {

inline constexpr int32_t MaterialFields60Size = 392;
inline constexpr int32_t MaterialFields61Size = 822;
inline constexpr int32_t OperationFields60Size = 429;
inline constexpr int32_t OperationFields61Size = 1074;

struct TZapisMaterial60 {
  std::string imj, kod, kodG, EdIz, FF;
  double Cena = 0, Kol = 0, KolHand = 0, Kf = 0;
  void LoadFromStream(TOvStreamWrapper& Stream);
  void SaveToStream(TOvStreamWrapper& Stream) const;
};
struct TZapisMaterial61 : TZapisMaterial60 {
  void LoadFromStream(TOvStreamWrapper& Stream);
  void SaveToStream(TOvStreamWrapper& Stream) const;
};
struct TZapisOperacij60 {
  std::string imjM, imj, kod, kodG, EdIz, FF;
  double Cena = 0, Kol = 0, KolHand = 0;
  int32_t ParamPanel = -1;
  void LoadFromStream(TOvStreamWrapper& Stream);
  void SaveToStream(TOvStreamWrapper& Stream) const;
};
struct TZapisOperacij61 : TZapisOperacij60 {
  void LoadFromStream(TOvStreamWrapper& Stream);
  void SaveToStream(TOvStreamWrapper& Stream) const;
};

// The header of a base kind (1 materials, 2 operations, 3 costs) in layout
// 60 or 61.
std::string PriceBaseHeader(int32_t kind, int32_t layout);

// Reads a base of the kind from its header on into B (not emptied first):
// false, with nothing read past the header, for a header of another kind
// or layout.
bool LoadBazaStream(TBaza& B, TStream& Stream, int32_t kind);

// Opens a base file when flag is set: the base is emptied, then read when
// the file exists with a header of its kind; otherwise it gets the single
// group "Noname". EsPath tells whether a file was read.
void LoadFileM(TBaza& B, const std::string& FileName, bool flag);
void LoadFileO(TBaza& B, const std::string& FileName, bool flag);
void LoadFileZ(TBaza& B, const std::string& FileName, bool flag);
// Writes the layout-61 header and the body; the old file is replaced only
// once the new one is whole.
void SaveFileM(const TBaza& B, const std::string& FileName);
void SaveFileO(const TBaza& B, const std::string& FileName);
void SaveFileZ(const TBaza& B, const std::string& FileName);

} // namespace orv
