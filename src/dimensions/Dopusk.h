// The tolerance file "DOPUSK.WIN" of the program folder and the lookup of a
// tolerance field's deviations for a size.
//
// The file is little-endian, fixed-size fields, no header mark:
//   0              int32   N, the number of size intervals
//   4              int32   M, the number of tolerance fields
//   8              8 * N   upper bounds of the intervals in mm (doubles),
//                          ascending; a size belongs to the first interval
//                          whose bound is not below it
//   8 + 8N         6 * M   field names, 6 bytes each in the ANSI code page,
//                          padded with blanks, lower case (shaft fields)
//   8 + 8N + 6M    16*M*N  for field q and interval k, at
//                          8 + 8N + 6M + 16 * (q * N + k): the upper and the
//                          lower deviation of the shaft in micrometres
// A pair of two zeros: the field has no deviations for that interval. Hole
// fields (upper-case Latin letters) are not stored: a hole's deviations are
// the shaft's negated and exchanged.
//
// A file is taken only when 0 < N <= 10000, 0 < M <= 10000, it is at least
// 8 + 8N + 6M + 16MN bytes long and its bounds are finite and ascending;
// anything else raises EReadError "Ошибка в структуре файла %s" (the path)
// before anything is sized from the counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

class TOvStreamWrapper;

constexpr const char* DopuskFileTitle = "DOPUSK.WIN";
constexpr int32_t MaxDopuskCount = 10000;

// The messages the lookup leaves in the drawing state's TekSoobsh.
constexpr const char* DopuskNoFileText = "Файл допусков не создан";
constexpr const char* DopuskNoSizeText = "Допусков для данного размера нет в файле допусков.";
constexpr const char* DopuskNoFieldText = "Нет указанного квалитета";

struct TDopuskTable {
  std::vector<double> Bounds;     // N upper bounds, mm
  std::vector<std::string> Names; // M names in UTF-8, as stored (with their blanks)
  std::vector<std::string> Keys;  // the names without trailing blanks
  std::vector<double> Pairs;      // 2 * M * N: upper, lower of (q, k) at 2 * (q * N + k), µm

  int32_t N() const { return static_cast<int32_t>(Bounds.size()); }
  int32_t M() const { return static_cast<int32_t>(Names.size()); }
  // The interval of a size (0-based); -1 when it lies above every bound
  // or is no number.
  int32_t Interval(double Size) const;
  // The field whose name without trailing blanks equals Name; -1 when none.
  int32_t Field(const std::string& Name) const;
  double Upper(int32_t q, int32_t k) const { return Pairs[2 * (static_cast<size_t>(q) * Bounds.size() + k)]; }
  double Lower(int32_t q, int32_t k) const { return Pairs[2 * (static_cast<size_t>(q) * Bounds.size() + k) + 1]; }
};

// Reads a whole table from the reader's start; FileName goes into the
// message of a damaged file.
void LoadDopuskTable(TOvStreamWrapper& Reader, const std::string& FileName, TDopuskTable& Table);

// The program folder's (path setting EXE) "DOPUSK.WIN".
std::string DopuskFileName();
bool DopuskFileExists();
// The table of DopuskFileName(), read on first use and again only when the
// file's size, time or identity changes; null when the file is missing.
// Raises the read error of a damaged file (and forgets the table). The
// file's state is looked at again once the check interval has passed since
// the last look (the drawing generator writes thousands of inscriptions in
// a run, and asking the file system costs more than writing one), or when
// the program folder changes.
const TDopuskTable* DopuskTable();
// Drops the table read last, so that the next use reads the file again.
void ForgetDopuskTable();
// The check interval in milliseconds (1000 at start; 0 looks every time).
int32_t DopuskCheckInterval();
void SetDopuskCheckInterval(int32_t Milliseconds);

// Trailing blanks removed; Latin letters A..Z turned to lower case.
std::string DopuskTrim(const std::string& s);
std::string DopuskLatinLower(const std::string& s);
std::string DopuskLatinUpper(const std::string& s);

// The deviations in millimetres of the field Kw for Size. A Kw empty after
// trailing blanks are removed gives 0 and 0 and leaves TekSoobsh alone; a
// missing file, a size above every bound or an unknown field give 0 and 0
// and their message in TekSoobsh. A hole field (Kw with upper-case Latin
// letters) gets the shaft's values with their signs changed, the larger one
// as Upper.
void FindDopusk(const std::string& Kw, double& Upper, double& Lower, double Size);

} // namespace orv
