/*
 * Turns the two binary files of the older price base into sorted lists of classes and output
 * tables. ReadClassFile and ReadFormFile only decode records, through the shared ReadList.
 * LoadClassList and LoadFormList then derive the numbers from the codes, put default entries in
 * place of an empty list and sort. Content that cannot be used raises EOldBaseError, so the caller
 * never gets a partial list.
 */
#include "stoverk/Un_OldBaseFiles.h"

#include <algorithm>
#include <climits>

#include "base/Localization.h"
#include "formats/OvStreamWrapper.h"
#include "platform/FileUtils.h"

namespace stoverk {

namespace {

// A whole decimal integer with an optional sign, as the old program's
// conversion accepted it.
bool ParseInteger(const std::string& s, int32_t& value) {
  // value is written only on success: "-7" gives -7, while "", "+" and "1a" are refused.
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i >= s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // Checked at every digit, so v cannot overflow however long the text is. The limit is one
    // above INT32_MAX because the sign is applied later: "-2147483648" passes, "2147483648" fails
    // the range check below.
    if (v > static_cast<int64_t>(INT32_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

std::string StructureError(const std::string& fileName) {
  return orv::TranslateFmt("Ошибка в структуре файла %s", {fileName});
}

// Reads a list: the count checked against the bytes left, then each record;
// a stream that ends inside a record is a structure error of the file.
template <typename T, typename F>
std::vector<T> ReadList(orv::TStream& stream, const std::string& fileName, int32_t recordSize, F readOne) {
  std::vector<T> out;
  try {
    orv::TOvStreamWrapper s(&stream);
    const int32_t count = s.ReadInteger();
    // The count comes from the file, so it is checked before it sizes the reservation; a damaged
    // one could otherwise ask for a huge amount of memory.
    stream.CheckCount(count, recordSize);
    out.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
      out.push_back(readOne(s));
  } catch (const orv::EReadError&) {
    throw EOldBaseError(StructureError(fileName));
  }
  return out;
}

} // namespace

std::string RemoveApostrophes(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\''), s.end());
  return s;
}

// Two text fields of 256 bytes make up the 512 of OldClassRecordSize. The name is stored before
// the code, and the reads must keep that order.
std::vector<TGruppTabl> ReadClassFile(orv::TStream& stream, const std::string& fileName) {
  return ReadList<TGruppTabl>(stream, fileName, OldClassRecordSize, [](orv::TOvStreamWrapper& s) {
    TGruppTabl c;
    c.komment = RemoveApostrophes(s.ReadShortString());
    c.kod = RemoveApostrophes(s.ReadShortString());
    return c;
  });
}

// The fields add up to 1 + 4 + 4 * 256 = 1029 bytes, the value of OldTableRecordSize.
std::vector<TFormTabl> ReadFormFile(orv::TStream& stream, const std::string& fileName) {
  return ReadList<TFormTabl>(stream, fileName, OldTableRecordSize, [](orv::TOvStreamWrapper& s) {
    TFormTabl t;
    t.Inf = s.ReadBoolean();
    t.tip = s.ReadInteger();
    t.kod = RemoveApostrophes(s.ReadShortString());
    t.imjFull = RemoveApostrophes(s.ReadShortString());
    t.imjMin = RemoveApostrophes(s.ReadShortString());
    t.nomera = RemoveApostrophes(s.ReadShortString());
    return t;
  });
}

// "M12" gives Nomer 12 and Tip 1. An unknown first letter is no error: the class gets Tip 0 and
// sorts before the others.
void SetClassNumbers(TGruppTabl& c) {
  int32_t n = 0;
  if (c.kod.empty() || !ParseInteger(c.kod.substr(1), n))
    throw EOldBaseError(orv::TranslateFmt("Неверный код класса %s", {c.kod}));
  c.Nomer = n;
  switch (c.kod[0]) {
  case 'M': c.Tip = 1; break;
  case 'O': c.Tip = 2; break;
  case 'S': c.Tip = 3; break;
  default: c.Tip = 0;
  }
}

std::vector<TGruppTabl> LoadClassList(const std::string& fileName) {
  std::vector<TGruppTabl> classes;
  if (!orv::FileExists(fileName)) return classes;
  orv::TMemoryStream file;
  file.LoadFromFile(fileName);
  classes = ReadClassFile(file, fileName);
  if (classes.empty()) {
    const std::string name = orv::TranslateStr("Общий");
    classes = {{"M0", name}, {"O0", name}, {"S0", name}};
  }
  for (TGruppTabl& c : classes)
    SetClassNumbers(c);
  // Numbers are compared as integers, so "M2" precedes "M10"; classes with equal keys keep their
  // file order.
  std::stable_sort(classes.begin(), classes.end(), [](const TGruppTabl& a, const TGruppTabl& b) {
    return a.Tip != b.Tip ? a.Tip < b.Tip : a.Nomer < b.Nomer;
  });
  return classes;
}

std::vector<TFormTabl> PrepareFormList(std::vector<TFormTabl> tables) {
  std::vector<TFormTabl> out;
  for (TFormTabl& t : tables) {
    if (t.tip == 0) {
      // Emptying the list here makes the default tables below take over.
      out.clear();
      break;
    }
    if (!t.kod.empty()) t.kod[0] = 'T';
    // A code "XM12" is "TM12" by now and gives CurNom 12. One shorter than three characters has no
    // number and is refused.
    if (t.kod.size() < 3 || !ParseInteger(t.kod.substr(2), t.CurNom))
      throw EOldBaseError(orv::TranslateFmt("Неверный код таблицы %s", {t.kod}));
    // A list of blanks alone counts as empty too; any tip other than 1 and 2 gets "S0".
    if (SplitClassCodes(t.nomera).empty()) t.nomera = t.tip == 1 ? "M0" : t.tip == 2 ? "O0" : "S0";
    out.push_back(std::move(t));
  }
  if (out.empty()) {
    const std::string name = orv::TranslateStr("Общая");
    for (int32_t tip = 1; tip <= 3; ++tip) {
      TFormTabl t;
      t.Inf = true;
      t.tip = tip;
      t.kod = tip == 1 ? "TM0" : tip == 2 ? "TO0" : "TS0";
      t.imjFull = t.imjMin = name;
      t.nomera = tip == 1 ? "M0" : tip == 2 ? "O0" : "S0";
      out.push_back(std::move(t));
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const TFormTabl& a, const TFormTabl& b) {
    return a.tip != b.tip ? a.tip < b.tip : a.CurNom < b.CurNom;
  });
  return out;
}

std::vector<TFormTabl> LoadFormList(const std::string& fileName) {
  if (!orv::FileExists(fileName)) throw EOldBaseError(orv::TranslateFmt("Не найден файл %s", {fileName}));
  orv::TMemoryStream file;
  file.LoadFromFile(fileName);
  return PrepareFormList(ReadFormFile(file, fileName));
}

std::vector<std::string> SplitClassCodes(const std::string& nomera) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < nomera.size()) {
    while (i < nomera.size() && nomera[i] == ' ')
      ++i;
    size_t j = i;
    while (j < nomera.size() && nomera[j] != ' ')
      ++j;
    // After trailing blanks i equals j and nothing is stored, so "M1 M12 " gives two words.
    if (j > i) out.push_back(nomera.substr(i, j - i));
    i = j;
  }
  return out;
}

} // namespace stoverk
