// dBase III tables (".dbf") held in memory: the header, the field
// descriptors and the records as raw fixed-width byte rows, with typed
// accessors for character, date, numeric and logical fields.
//
// File layout (integers little-endian):
//   header, 32 bytes: 0 version (3); 1-3 date of the last update as
//     year - 1900, month, day; 4-7 record count (int32); 8-9 header length;
//     10-11 record length; 29 the language driver, the code page of the
//     texts (0x26 for 866, 0xC9 for 1251, 0 for one without an id); the
//     others zero.
//   per field, 32 bytes: 0-10 the name in the ANSI code page, zero-padded;
//     11 the type letter; 12-15 zero; 16 the width; 17 the decimals;
//     18-31 zero.
//   the byte 0x0D, the records (record length bytes each: a deletion flag,
//   blank for a valid record and "*" for a deleted one, then the fields in
//   descriptor order), the byte 0x1A.
// Character and date fields hold text in the OEM code page.
//
// The accessors report through KodErr instead of raising (codes below);
// conversion errors of date and numeric reads propagate as EConvertError.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/DateTime.h"

namespace orv {

// Result codes of TDbfIII.KodErr.
enum : int32_t {
  dbfOk = 0,
  dbfBadRecord = 1,     // the record number is not in the table
  dbfNotCharOrDate = 2, // the field is not "C" (character accessors) or "D" (date accessors)
  dbfNotNumeric = 3,    // the field is not "N"
  dbfNotLogical = 4,    // the field is not "L"
  dbfNoField = 5,       // no field of that name, or the table has no fields
  dbfBadType = 6,       // AddDescriptor: type other than C, D, N, L
  dbfBadDecimals = 7,   // AddDescriptor: more decimals than the width
  dbfDuplicate = 8,     // AddDescriptor: a field of that name exists already
  dbfOverflow = 9,      // WriteFieldNum: the number does not fit the field; stored as "*"
  dbfTooLarge = 10,     // AddDescriptor: the record or the header would exceed its limit
};

// The language driver id of the header for a code page name ("CP866",
// "cp1251", ...); 0 for a code page dBase has no id for.
uint8_t DbfLanguageDriver(const std::string& codePage);

// A number as a numeric field of the width and decimals holds it: right-
// aligned, with the decimals given. False when it does not fit (or is not
// finite); Out is then the field filled with "*", as dBase marks it.
bool FormatDbfNumber(double Num, uint8_t Width, uint8_t Decimals, std::string& Out);

// Size of the raw record buffer: the largest record a table can hold.
constexpr int32_t DbfRecordBufferSize = 8194;

class TZagolovok {
public:
  uint8_t Version = 3;
  std::array<uint8_t, 3> Data{}; // year - 1900, month, day
  int32_t Count = 0;
  uint8_t DeckriptorCount = 0;
  uint16_t DlZagol = 33;
  uint16_t DlRecord = 1;
};

class TDeskriptor {
public:
  std::string Name; // upper case, UTF-8
  char Tip = 'C';
  uint8_t Dlina = 0;
  uint8_t Tos = 0;
};

class TRecord {
public:
  TRecord() { Massiv.fill(0x20); }
  std::array<uint8_t, DbfRecordBufferSize> Massiv;
  std::string Ctr; // sort key of SortField
  double Num = 0;
};

class TDbfIII {
public:
  TDbfIII() = default;
  TDbfIII(const TDbfIII&) = delete;
  TDbfIII& operator=(const TDbfIII&) = delete;

  int32_t KodErr = 0;
  TZagolovok Zagolovok;
  std::vector<std::unique_ptr<TDeskriptor>> SpDeskriptor;
  std::vector<std::unique_ptr<TRecord>> SpRecord;
  // Shows the messages of SaveToFile ("Недопустимое имя файла", "Файл занят
  // другим приложением"); the program sets it to its message box.
  std::function<void(const std::string&)> OnMessage;

  int32_t Count() const { return static_cast<int32_t>(SpRecord.size()); }

  // Appends a field; fields are added before any record is written.
  void AddDescriptor(const std::string& Name, char Tip, uint8_t Dlina, uint8_t Tos);

  // Replaces the whole table by the one in the file. False for a missing or
  // unreadable file and for a header this table cannot hold (header length
  // below 33, record length 0 or above the record buffer, fields wider than
  // the buffer, records missing); the table is then empty.
  bool LoadFromFile(const std::string& NameFile);
  bool LoadFromBytes(const std::vector<uint8_t>& Bytes);
  // Writes the table (replacing the file atomically); false, after the
  // message, when the file cannot be written.
  bool SaveToFile(const std::string& NameFile);
  void SaveToStream(TStream& Stream);
  // Appends the field descriptors of the file to the current ones (through
  // AddDescriptor); the records are not touched. False when the file is
  // missing or its header is not valid.
  bool LoadDeskriptorFromFile(const std::string& NameFile);

  // Record numbers start at 1; in a write, 0 or less appends a new blank
  // record and writes into it.
  void WriteFieldSym(const std::string& NameField, int32_t NomRec, const std::string& Txt);
  void WriteFieldData(const std::string& NameField, int32_t NomRec, TDateTime D);
  void WriteFieldNum(const std::string& NameField, int32_t NomRec, double Num);
  void WriteFieldLog(const std::string& NameField, int32_t NomRec, bool Log);
  std::string ReadFieldSym(const std::string& NameField, int32_t NomRec, bool IsOEM);
  TDateTime ReadFieldData(const std::string& NameField, int32_t NomRec);
  double ReadFieldNum(const std::string& NameField, int32_t NomRec);
  bool ReadFieldLog(const std::string& NameField, int32_t NomRec);

  // Sorts the records by the field: numerically when every value of it is a
  // number, else by its text in binary order.
  void SortField(const std::string& NameField);

private:
  void Reset();
  // The field's index, checked for its type (any type when Tips is null);
  // -1 with KodErr set otherwise.
  int FindField(const std::string& NameField, const char* Tips, int32_t Code);
  // The record to write, appending one for NomRec <= 0; nullptr with KodErr 1.
  TRecord* RecordForWrite(int32_t NomRec);
  TRecord* RecordForRead(int32_t NomRec);
  int32_t FieldOffset(int Field) const;
  void StoreField(TRecord& Rec, int Field, const std::string& Bytes);
  std::string FieldBytes(const TRecord& Rec, int Field) const;
  bool ReadStructure(TStream& S, TZagolovok& Z, std::vector<std::unique_ptr<TDeskriptor>>& Fields);
};

} // namespace orv
