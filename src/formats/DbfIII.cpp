/*
 * Keeps a dBASE III table in memory and moves it to and from its file form. SpDeskriptor describes
 * the fields in order, and each record is one fixed byte array, Massiv, in which a field's place
 * follows from the widths of the fields before it. Loading parses bytes into both lists, saving
 * writes header, descriptors and records back, and the field methods find a column by name and
 * convert its bytes. KodErr is reset at the start of the public operations that report through it
 * and then holds the reason for a refusal; text that cannot be converted on reading throws
 * EConvertError instead.
 */
#include "formats/DbfIII.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

constexpr uint16_t EmptyHeaderLength = 33;
constexpr int32_t DescriptorSize = 32;
constexpr int32_t HeaderSize = 32;
constexpr uint8_t HeaderEnd = 0x0D;
constexpr uint8_t FileEnd = 0x1A;
constexpr int32_t LanguageDriverOffset = 29;

// The whole part must be digits: "05" gives 5, while an empty or blank part throws. from_chars
// alone would accept "5x" and stop at the x, hence the check of the end pointer.
int ParseDatePart(const std::string& part) {
  int v = 0;
  auto r = std::from_chars(part.data(), part.data() + part.size(), v);
  if (part.empty() || r.ec != std::errc() || r.ptr != part.data() + part.size())
    throw EConvertError(Format("'%s' is not a valid integer value", part.c_str()));
  return v;
}

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The whole part of a TDateTime is the day, so floor drops the time.
TDateTime Today() {
  return std::floor(Now());
}

// Low byte first, whatever the machine's own order: 65 is stored as 41 00 in hex.
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

uint16_t GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

// Only the digits of the name count, so "CP866" and "866" both give 0x26. A code page outside the
// table gives 0.
uint8_t DbfLanguageDriver(const std::string& codePage) {
  std::string digits;
  for (const char c : codePage)
    if (c >= '0' && c <= '9') digits += c;
  struct TRow {
    const char* CodePage;
    uint8_t Id;
  };
  static const TRow rows[] = {{"437", 0x01}, {"850", 0x02}, {"1252", 0x03}, {"866", 0x26}, {"1251", 0xC9}};
  for (const TRow& r : rows)
    if (digits == r.CodePage) return r.Id;
  return 0;
}

// Right-aligns the number in its field: 12.5 with width 8 and 2 decimals gives three spaces and
// "12.50". With width 4 the five characters do not fit, so Out becomes "****" and the result is
// false. Out has exactly Width characters either way.
bool FormatDbfNumber(double Num, uint8_t Width, uint8_t Decimals, std::string& Out) {
  char buf[720];
  std::to_chars_result res{buf, std::errc::value_too_large};
  if (std::isfinite(Num)) res = std::to_chars(buf, buf + sizeof buf, Num, std::chars_format::fixed, Decimals);
  // A failed conversion, NaN and infinity included, counts as the longest possible length and so
  // takes the overflow branch.
  const size_t len = res.ec == std::errc() ? static_cast<size_t>(res.ptr - buf) : SIZE_MAX;
  if (len > Width) {
    Out.assign(Width, '*');
    return false;
  }
  Out.assign(Width - len, ' ');
  Out.append(buf, len);
  return true;
}

void TDbfIII::Reset() {
  Zagolovok = TZagolovok();
  SpDeskriptor.clear();
  SpRecord.clear();
}

// Adds a field at the end, or leaves the table as it was and sets KodErr. Type letters are
// accepted in either case; dates and logicals get their fixed widths of 8 and 1 whatever the
// caller passed, and only numbers keep decimals.
void TDbfIII::AddDescriptor(const std::string& Name, char Tip, uint8_t Dlina, uint8_t Tos) {
  KodErr = dbfOk;
  if (Tip >= 'a' && Tip <= 'z') Tip = static_cast<char>(Tip - 'a' + 'A');
  switch (Tip) {
  case 'C': Tos = 0; break;
  case 'D':
    Dlina = 8;
    Tos = 0;
    break;
  case 'L':
    Dlina = 1;
    Tos = 0;
    break;
  case 'N':
    if (Tos > Dlina) {
      KodErr = dbfBadDecimals;
      return;
    }
    break;
  default: KodErr = dbfBadType; return;
  }
  std::string name = AnsiUpperCase(Name);
  for (const auto& d : SpDeskriptor)
    if (d->Name == name) {
      KodErr = dbfDuplicate;
      return;
    }
  // Checked before anything is changed: a record has to fit its fixed buffer, and the header
  // length has to fit the 16 bits it is stored in.
  if (Zagolovok.DlRecord + Dlina > DbfRecordBufferSize || Zagolovok.DlZagol + DescriptorSize > 0xFFFF) {
    KodErr = dbfTooLarge;
    return;
  }
  auto d = std::make_unique<TDeskriptor>();
  d->Name = name;
  d->Tip = Tip;
  d->Dlina = Dlina;
  d->Tos = Tos;
  SpDeskriptor.push_back(std::move(d));
  Zagolovok.DlZagol = static_cast<uint16_t>(Zagolovok.DlZagol + DescriptorSize);
  Zagolovok.DlRecord = static_cast<uint16_t>(Zagolovok.DlRecord + Dlina);
  Zagolovok.DeckriptorCount = static_cast<uint8_t>(Zagolovok.DeckriptorCount + 1);
}

// ---- files ----

bool TDbfIII::ReadStructure(TStream& S, TZagolovok& Z, std::vector<std::unique_ptr<TDeskriptor>>& Fields) {
  uint8_t h[HeaderSize];
  if (S.Read(h, HeaderSize) != HeaderSize) return false;
  Z.Version = h[0];
  std::memcpy(Z.Data.data(), h + 1, 3);
  std::memcpy(&Z.Count, h + 4, 4);
  uint16_t headerLength = GetU16(h + 8);
  Z.DlRecord = GetU16(h + 10);
  if (headerLength < EmptyHeaderLength || Z.Count < 0 || Z.DlRecord < 1 || Z.DlRecord > DbfRecordBufferSize)
    return false;
  // The header is 32 bytes, 32 per field and one end byte. A length of 65 gives 64 / 32 - 1 = 1
  // field, and the minimum of 33 gives none.
  int32_t n = (headerLength - 1) / DescriptorSize - 1;
  int32_t width = 1;
  for (int32_t i = 0; i < n; ++i) {
    uint8_t b[DescriptorSize];
    if (S.Read(b, DescriptorSize) != DescriptorSize) return false;
    auto d = std::make_unique<TDeskriptor>();
    const char* name = reinterpret_cast<const char*>(b);
    // A name takes up to 11 bytes and ends at the first zero; one that fills all 11 has no
    // terminator, hence strnlen.
    d->Name = AnsiUpperCase(AnsiToUtf8(std::string_view(name, strnlen(name, 11))));
    d->Tip = static_cast<char>(b[11]);
    d->Dlina = b[16];
    d->Tos = b[17];
    width += d->Dlina;
    // The summed widths are held to the buffer size because FieldOffset later uses them to index
    // into Massiv.
    if (width > DbfRecordBufferSize) return false;
    Fields.push_back(std::move(d));
  }
  // The table describes itself as it would be written.
  Z.DeckriptorCount = static_cast<uint8_t>(n);
  Z.DlZagol = static_cast<uint16_t>(EmptyHeaderLength + DescriptorSize * n);
  // Jumps to the first record by the length the header states, past the end byte and anything else
  // before the data.
  S.SetPosition(headerLength);
  return true;
}

// Parses into locals and takes them over only at the end. Since Reset comes first, a failed load
// leaves an empty table, not the former one.
bool TDbfIII::LoadFromBytes(const std::vector<uint8_t>& Bytes) {
  KodErr = dbfOk;
  Reset();
  TReadOnlyMemoryStream s(Bytes.data(), Bytes.size());
  TZagolovok z;
  std::vector<std::unique_ptr<TDeskriptor>> fields;
  if (!ReadStructure(s, z, fields)) return false;
  // Multiplied in 64 bits and compared with the bytes at hand before reserve, so a false record
  // count cannot ask for a huge allocation.
  if (static_cast<int64_t>(z.Count) * z.DlRecord > s.Remaining()) return false;
  std::vector<std::unique_ptr<TRecord>> records;
  records.reserve(static_cast<size_t>(z.Count));
  for (int32_t i = 0; i < z.Count; ++i) {
    auto r = std::make_unique<TRecord>();
    s.ReadBuffer(r->Massiv.data(), z.DlRecord);
    // An asterisk in the first byte marks a deleted record. Such records are dropped, and Count is
    // then set to the number kept, so record numbers run without gaps.
    if (r->Massiv[0] != '*') records.push_back(std::move(r));
  }
  z.Count = static_cast<int32_t>(records.size());
  Zagolovok = z;
  SpDeskriptor = std::move(fields);
  SpRecord = std::move(records);
  return true;
}

bool TDbfIII::LoadFromFile(const std::string& NameFile) {
  KodErr = dbfOk;
  Reset();
  if (!FileExists(NameFile)) return false;
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFileBytes(NameFile);
  } catch (const EStreamError&) {
    return false;
  }
  return LoadFromBytes(bytes);
}

// Reads the structure only. The fields go through AddDescriptor, so its checks apply and they are
// added after those already present.
bool TDbfIII::LoadDeskriptorFromFile(const std::string& NameFile) {
  KodErr = dbfOk;
  if (!FileExists(NameFile)) return false;
  TZagolovok z;
  std::vector<std::unique_ptr<TDeskriptor>> fields;
  try {
    TFileStream fs(NameFile, fmOpenRead);
    if (!ReadStructure(fs, z, fields)) return false;
  } catch (const EStreamError&) {
    return false;
  }
  for (const auto& d : fields)
    AddDescriptor(d->Name, d->Tip, d->Dlina, d->Tos);
  return true;
}

void TDbfIII::SaveToStream(TStream& Stream) {
  int y, m, d, hh, mm, ss, ms;
  DecodeDateTime(Now(), y, m, d, hh, mm, ss, ms);
  // The year is stored as an offset from 1900 in one byte: 2024 becomes 124.
  Zagolovok.Data = {static_cast<uint8_t>(y - 1900), static_cast<uint8_t>(m), static_cast<uint8_t>(d)};
  Zagolovok.Count = Count();
  uint8_t h[HeaderSize] = {};
  h[0] = Zagolovok.Version;
  std::memcpy(h + 1, Zagolovok.Data.data(), 3);
  std::memcpy(h + 4, &Zagolovok.Count, 4);
  PutU16(h + 8, Zagolovok.DlZagol);
  PutU16(h + 10, Zagolovok.DlRecord);
  h[LanguageDriverOffset] = DbfLanguageDriver(OemCodePage());
  Stream.WriteBuffer(h, HeaderSize);
  for (const auto& f : SpDeskriptor) {
    uint8_t b[DescriptorSize] = {};
    std::string name = Utf8ToAnsi(f->Name);
    // The descriptor was zeroed, so a name shorter than 11 bytes is ended by a zero; a longer one
    // is cut.
    std::memcpy(b, name.data(), std::min<size_t>(name.size(), 11));
    b[11] = static_cast<uint8_t>(f->Tip);
    b[16] = f->Dlina;
    b[17] = f->Tos;
    Stream.WriteBuffer(b, DescriptorSize);
  }
  // The one byte that makes an empty header 33 bytes long and not 32.
  Stream.WriteUInt8(HeaderEnd);
  for (const auto& r : SpRecord)
    Stream.WriteBuffer(r->Massiv.data(), Zagolovok.DlRecord);
  Stream.WriteUInt8(FileEnd);
}

// Failures are told through OnMessage, if set, and the false result; KodErr stays dbfOk.
bool TDbfIII::SaveToFile(const std::string& NameFile) {
  KodErr = dbfOk;
  auto report = [this](const char* msg) {
    if (OnMessage) OnMessage(msg);
    return false;
  };
  // A bare file name has no folder part and passes; a named folder must already exist.
  std::string folder = ExtractFileDir(NameFile);
  if (NameFile.empty() || ExtractFileName(NameFile).empty() || DirectoryExists(NameFile) ||
      (!folder.empty() && !DirectoryExists(folder)))
    return report("Недопустимое имя файла");
  try {
    WriteFileAtomically(NameFile, [this](TStream& s) { SaveToStream(s); });
  } catch (const EStreamError&) {
    return report("Файл занят другим приложением");
  }
  return true;
}

// ---- fields ----

int TDbfIII::FindField(const std::string& NameField, const char* Tips, int32_t Code) {
  std::string name = AnsiUpperCase(NameField);
  for (size_t i = 0; i < SpDeskriptor.size(); ++i) {
    if (SpDeskriptor[i]->Name != name) continue;
    // strchr also finds the terminating zero, so a zero type has to be turned away separately.
    if (Tips && (SpDeskriptor[i]->Tip == 0 || !std::strchr(Tips, SpDeskriptor[i]->Tip))) {
      KodErr = Code;
      return -1;
    }
    return static_cast<int>(i);
  }
  KodErr = dbfNoField;
  return -1;
}

// Record numbers start at 1, and zero or less appends a record. With three records, 3 is the last,
// 0 creates the fourth and 4 fails. Passing 0 for each field of a row would therefore append a
// record per field; after the first, use the new record's number.
TRecord* TDbfIII::RecordForWrite(int32_t NomRec) {
  if (NomRec > Count()) {
    KodErr = dbfBadRecord;
    return nullptr;
  }
  if (NomRec <= 0) {
    SpRecord.push_back(std::make_unique<TRecord>());
    Zagolovok.Count = Count();
    return SpRecord.back().get();
  }
  return SpRecord[static_cast<size_t>(NomRec - 1)].get();
}

TRecord* TDbfIII::RecordForRead(int32_t NomRec) {
  if (NomRec < 1 || NomRec > Count()) {
    KodErr = dbfBadRecord;
    return nullptr;
  }
  return SpRecord[static_cast<size_t>(NomRec - 1)].get();
}

// Starts at 1 because byte 0 holds the deletion mark. After fields of widths 10 and 8 the third
// begins at 19.
int32_t TDbfIII::FieldOffset(int Field) const {
  int32_t offset = 1;
  for (int i = 0; i < Field; ++i)
    offset += SpDeskriptor[static_cast<size_t>(i)]->Dlina;
  return offset;
}

void TDbfIII::StoreField(TRecord& Rec, int Field, const std::string& Bytes) {
  size_t width = SpDeskriptor[static_cast<size_t>(Field)]->Dlina;
  std::string b = Bytes;
  // Pads with spaces or cuts to the exact width, so a value never runs into the next field.
  b.resize(width, ' ');
  std::memcpy(Rec.Massiv.data() + FieldOffset(Field), b.data(), width);
}

std::string TDbfIII::FieldBytes(const TRecord& Rec, int Field) const {
  return std::string(reinterpret_cast<const char*>(Rec.Massiv.data()) + FieldOffset(Field),
                     SpDeskriptor[static_cast<size_t>(Field)]->Dlina);
}

void TDbfIII::WriteFieldSym(const std::string& NameField, int32_t NomRec, const std::string& Txt) {
  KodErr = dbfOk;
  int f = FindField(NameField, "C", dbfNotCharOrDate);
  // The field is checked before the record is asked for, so that a wrong name or type does not
  // append an empty record. The other writers keep this order too.
  if (f < 0) return;
  TRecord* r = RecordForWrite(NomRec);
  if (!r) return;
  std::string ansi = Utf8ToAnsi(Txt);
  // Fitted to the width after leaving UTF-8, where a cut could fall inside a multi-byte letter,
  // and then converted to the OEM code page that the header names.
  ansi.resize(SpDeskriptor[static_cast<size_t>(f)]->Dlina, ' ');
  StoreField(*r, f, ConvertCodePage(ansi, AnsiCodePage(), OemCodePage()));
}

void TDbfIII::WriteFieldData(const std::string& NameField, int32_t NomRec, TDateTime D) {
  KodErr = dbfOk;
  int f = FindField(NameField, "D", dbfNotCharOrDate);
  if (f < 0) return;
  TRecord* r = RecordForWrite(NomRec);
  if (!r) return;
  std::string text;
  // A value that is not finite or is out of range leaves the text empty, and the field is then
  // filled with spaces. 5 March 2024 is stored as "20240305".
  if (std::isfinite(D) && std::fabs(D) < 1e8) {
    int y, m, d, hh, mm, ss, ms;
    DecodeDateTime(D, y, m, d, hh, mm, ss, ms);
    text = Format("%d%02d%02d", y, m, d);
  }
  StoreField(*r, f, Utf8ToOem(text));
}

void TDbfIII::WriteFieldNum(const std::string& NameField, int32_t NomRec, double Num) {
  KodErr = dbfOk;
  int f = FindField(NameField, "N", dbfNotNumeric);
  if (f < 0) return;
  TRecord* r = RecordForWrite(NomRec);
  if (!r) return;
  const TDeskriptor& d = *SpDeskriptor[static_cast<size_t>(f)];
  std::string text;
  // On overflow the asterisks are still stored, and KodErr reports dbfOverflow.
  if (!FormatDbfNumber(Num, d.Dlina, d.Tos, text)) KodErr = dbfOverflow;
  StoreField(*r, f, text);
}

void TDbfIII::WriteFieldLog(const std::string& NameField, int32_t NomRec, bool Log) {
  KodErr = dbfOk;
  int f = FindField(NameField, "L", dbfNotLogical);
  if (f < 0) return;
  TRecord* r = RecordForWrite(NomRec);
  if (!r) return;
  StoreField(*r, f, Log ? "T" : "F");
}

// WriteFieldSym stores OEM text, so reading it back takes IsOEM true; false is for tables whose
// text is in the ANSI code page. Spaces at both ends are lost.
std::string TDbfIII::ReadFieldSym(const std::string& NameField, int32_t NomRec, bool IsOEM) {
  KodErr = dbfOk;
  int f = FindField(NameField, "C", dbfNotCharOrDate);
  if (f < 0) return "";
  TRecord* r = RecordForRead(NomRec);
  if (!r) return "";
  std::string bytes = FieldBytes(*r, f);
  return Trim(IsOEM ? OemToUtf8(bytes) : AnsiToUtf8(bytes));
}

// A missing field or record gives today's date with KodErr set, but a blank or malformed date in
// the record throws.
TDateTime TDbfIII::ReadFieldData(const std::string& NameField, int32_t NomRec) {
  KodErr = dbfOk;
  int f = FindField(NameField, "D", dbfNotCharOrDate);
  if (f < 0) return Today();
  TRecord* r = RecordForRead(NomRec);
  if (!r) return Today();
  std::string text = OemToUtf8(FieldBytes(*r, f));
  // substr throws when it starts past the end, so a text that is too short yields empty parts and
  // fails as a conversion error.
  auto part = [&text](size_t from, size_t n) { return from < text.size() ? text.substr(from, n) : std::string(); };
  int y = ParseDatePart(part(0, 4)), m = ParseDatePart(part(4, 2)), d = ParseDatePart(part(6, 2));
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // "20240229" passes, since the leap year raises the limit from 28 to 29; "20230229" throws.
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > days[m - 1] + (m == 2 && IsLeapYear(y)))
    throw EConvertError("Invalid argument to date encode");
  return EncodeDate(y, m, d);
}

double TDbfIII::ReadFieldNum(const std::string& NameField, int32_t NomRec) {
  KodErr = dbfOk;
  int f = FindField(NameField, "N", dbfNotNumeric);
  if (f < 0) return 0;
  TRecord* r = RecordForRead(NomRec);
  if (!r) return 0;
  std::string text = Trim(FieldBytes(*r, f));
  // A blank numeric field reads as 0.
  if (text.empty()) text = "0";
  double v = 0;
  if (!ParseFloat(text, v))
    throw EConvertError(Format("'%s' is not a valid floating point value", AnsiToUtf8(text).c_str()));
  return v;
}

bool TDbfIII::ReadFieldLog(const std::string& NameField, int32_t NomRec) {
  KodErr = dbfOk;
  int f = FindField(NameField, "L", dbfNotLogical);
  if (f < 0) return false;
  TRecord* r = RecordForRead(NomRec);
  if (!r) return false;
  // Only a capital T, the letter WriteFieldLog stores, counts as true.
  return Trim(FieldBytes(*r, f)) == "T";
}

// Reorders the records themselves, so record numbers change. Keys compare as numbers only if each
// one parses: 9 and 10 sort as 9, 10, but with an "A" in the column all compare as text, giving
// 10, 9, A.
void TDbfIII::SortField(const std::string& NameField) {
  KodErr = dbfOk;
  int f = FindField(NameField, nullptr, dbfNoField);
  if (f < 0) return;
  bool numbers = true;
  for (auto& r : SpRecord) {
    std::string text = Trim(FieldBytes(*r, f));
    if (text.empty()) text = "0";
    // Keys with a decimal comma are made readable as numbers; the stored field bytes are not
    // touched.
    if (size_t p = text.find(','); p != std::string::npos) text[p] = '.';
    r->Ctr = OemToUtf8(text);
    double v = 0;
    if (numbers && ParseFloat(text, v)) {
      r->Num = v;
    } else {
      // One key that does not parse switches the whole sort to text, so the Num values set so far
      // no longer matter.
      numbers = false;
      r->Num = 0;
    }
  }
  // A stable order: equal keys keep their record order (the index breaks
  // ties), then the records are moved into that order.
  std::vector<size_t> order(SpRecord.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const TRecord& ra = *SpRecord[a];
    const TRecord& rb = *SpRecord[b];
    if (numbers ? ra.Num != rb.Num : ra.Ctr != rb.Ctr) return numbers ? ra.Num < rb.Num : ra.Ctr < rb.Ctr;
    return a < b;
  });
  std::vector<std::unique_ptr<TRecord>> sorted;
  sorted.reserve(order.size());
  for (size_t i : order)
    sorted.push_back(std::move(SpRecord[i]));
  SpRecord = std::move(sorted);
}

} // namespace orv
