// The class file and the output-table file of the older file price base,
// read by the import into the materials base.
//
// Field types as in the price base files (little-endian): Integer 32-bit
// signed, Boolean one byte, text field of capacity 255: a length byte and
// 255 bytes in Windows-1251.
//
//   "BazaGrupp.dat"  Integer count, then per class: text 255 name, text 255
//                    code (such as "M12"): 512 bytes a class
//   "BazaForm.dat"   Integer count, then per table: Boolean Inf, Integer
//                    tip (1 materials, 2 operations, 3 costs), text 255
//                    code, text 255 full name, text 255 short name, text 255
//                    the class codes it shows separated by blanks: 1029
//                    bytes a table
//
// Every text read has its apostrophes removed. A count that the bytes left
// cannot hold, or a file that ends inside a record, raises EOldBaseError
// "Ошибка в структуре файла %s" naming the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/Exceptions.h"

namespace stoverk {

class EOldBaseError : public orv::Exception {
public:
  using orv::Exception::Exception;
};

inline constexpr int32_t OldClassRecordSize = 512;
inline constexpr int32_t OldTableRecordSize = 1029;

// A class of the old base.
struct TGruppTabl {
  std::string kod;     // "M12"
  std::string komment; // the name
  int32_t Nomer = 0;   // the integer after the code's first letter
  int32_t Tip = 0;     // 1 "M", 2 "O", 3 "S", else 0
};

// An output table of the old base.
struct TFormTabl {
  bool Inf = false;
  int32_t tip = 0; // 1 materials, 2 operations, 3 costs
  std::string kod, imjFull, imjMin, nomera;
  int32_t CurNom = 0; // the integer from the code's third character on
  double Summa[4] = {};
};

// s without its apostrophes.
std::string RemoveApostrophes(std::string s);

// The classes of a class file, as stored (Nomer and Tip not yet set).
std::vector<TGruppTabl> ReadClassFile(orv::TStream& stream, const std::string& fileName);
// The tables of a table file as stored (CurNom not yet set, codes as
// written).
std::vector<TFormTabl> ReadFormFile(orv::TStream& stream, const std::string& fileName);

// Sets Nomer and Tip from the code: EOldBaseError "Неверный код класса %s"
// when the code's tail is not an integer.
void SetClassNumbers(TGruppTabl& c);

// The class list of the import from "BazaGrupp.dat": none for a missing
// file; the three classes ("M0", "Общий"), ("O0", "Общий"), ("S0",
// "Общий") for a file without classes; sorted by Tip, then by Nomer.
std::vector<TGruppTabl> LoadClassList(const std::string& fileName);

// The table list of the import from "BazaForm.dat" (EOldBaseError "Не
// найден файл %s" when it is missing): codes with their first character
// replaced by "T", CurNom from the third character on (EOldBaseError
// "Неверный код таблицы %s" when that is not an integer), an empty class
// list replaced by "M0", "O0" or "S0" by tip; a table of tip 0 ends the
// reading and discards every table read; without tables the three tables
// "Общая" of the three kinds; sorted by tip, then by CurNom.
std::vector<TFormTabl> LoadFormList(const std::string& fileName);
// The same on the tables already read from a file.
std::vector<TFormTabl> PrepareFormList(std::vector<TFormTabl> tables);

// The blank-separated words of a class list.
std::vector<std::string> SplitClassCodes(const std::string& nomera);

} // namespace stoverk
