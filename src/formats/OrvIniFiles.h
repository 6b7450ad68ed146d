// The legacy INI file, held in memory: the whole file is read into hashed
// string lists when the object is created, every read and write works on
// memory, and UpdateFile writes everything back at once.
//
// File form: lines of text; a line beginning with ";" is a comment and an
// empty line is ignored; "[name]" starts a section (name trimmed); other
// lines belong to the current section and are dropped before the first
// section. A key line is kept as the trimmed name, "=" and the rest of the
// line; a line without "=" as it stands. A second section of the same name
// is kept as another entry and is never found by name.
//
// The encoding comes from the byte-order mark (UTF-8, UTF-16 LE or BE) when
// none is given; without a mark the text is in the ANSI code page. The file
// is written back in the encoding it was read with, lines ending in CR LF.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/DateTime.h"

namespace orv {

enum class TIniEncoding { ieAuto, ieAnsi, ieUtf8, ieUtf16LE, ieUtf16BE };

// A list of lines with a hashed index of their names (the text before the
// first "=") or, for a list of section names, of the whole entries.
class THashedStringList {
public:
  explicit THashedStringList(bool ByName) : FByName(ByName) {}
  size_t Count() const { return FItems.size(); }
  const std::string& operator[](size_t i) const { return FItems[i]; }
  void Add(std::string S);
  void Put(size_t i, std::string S);
  void Delete(size_t i);
  void Clear();
  // The first entry whose name (whole entry for a name list) matches; -1.
  int IndexOf(const std::string& Name) const;
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);

private:
  std::string Key(const std::string& S) const;
  void Changed() { FValid = false; }

  bool FByName;
  bool FCaseSensitive = false;
  std::vector<std::string> FItems;
  mutable std::unordered_map<std::string, size_t> FIndex;
  mutable bool FValid = false;
};

// The class library's abstract INI file: the file name and the typed reads
// and writes, which go through ReadString and WriteString.
class TCustomIniFile {
public:
  explicit TCustomIniFile(std::string FileName) : FFileName(std::move(FileName)) {}
  virtual ~TCustomIniFile() = default;
  const std::string& FileName() const { return FFileName; }

  virtual std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) = 0;
  virtual void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) = 0;
  virtual void ReadSection(const std::string& Section, std::vector<std::string>& Strings) = 0;
  virtual void ReadSections(std::vector<std::string>& Strings) = 0;
  virtual void ReadSectionValues(const std::string& Section, std::vector<std::string>& Strings) = 0;
  virtual void EraseSection(const std::string& Section) = 0;
  virtual void DeleteKey(const std::string& Section, const std::string& Ident) = 0;
  virtual void UpdateFile() = 0;

  // Decimal or hexadecimal ("$1F", "0x1F"); Default for a missing or bad value.
  int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default);
  void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value);
  // An integer other than 0 is true; written as "1" or "0".
  bool ReadBool(const std::string& Section, const std::string& Ident, bool Default);
  void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
  // Default for a missing or empty value; raises EConvertError for text
  // that is no number.
  virtual double ReadFloat(const std::string& Section, const std::string& Ident, double Default);
  // With a point as decimal separator, 15 significant digits.
  void WriteFloat(const std::string& Section, const std::string& Ident, double Value);
  // Dates as "dd.mm.yyyy"; Default for a missing value, EConvertError for
  // text that is no date.
  TDateTime ReadDate(const std::string& Section, const std::string& Ident, TDateTime Default);
  void WriteDate(const std::string& Section, const std::string& Ident, TDateTime Value);
  bool SectionExists(const std::string& Section);
  bool ValueExists(const std::string& Section, const std::string& Ident);

private:
  std::string FFileName;
};

class TOvIniFile : public TCustomIniFile {
public:
  // Reads the file when it exists; a missing file gives an empty object, a
  // file that cannot be read raises the file error.
  explicit TOvIniFile(const std::string& FileName);
  TOvIniFile(const std::string& FileName, TIniEncoding Encoding);

  bool CaseSensitive() const { return FSections.CaseSensitive(); }
  void SetCaseSensitive(bool Value);
  // On: WriteString appends a line without looking for an existing key.
  void SetDisableCheck(bool Value) { FDisableCheck = Value; }
  TIniEncoding Encoding() const { return FEncoding; }

  void Clear();
  std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) override;
  void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
  // A comma or, when there is none, a period is the decimal separator.
  double ReadFloat(const std::string& Section, const std::string& Ident, double Default) override;
  void ReadSection(const std::string& Section, std::vector<std::string>& Strings) override;
  void ReadSections(std::vector<std::string>& Strings) override;
  void ReadSectionValues(const std::string& Section, std::vector<std::string>& Strings) override;
  void EraseSection(const std::string& Section) override;
  void DeleteKey(const std::string& Section, const std::string& Ident) override;
  // The whole content: per section "[name]", its lines, an empty line.
  void GetStrings(std::vector<std::string>& List);
  // Replaces the content by parsing the lines as a file.
  void SetStrings(const std::vector<std::string>& List);
  // Decodes file bytes (byte-order mark, then the encoding) and parses them.
  void LoadFromBytes(const std::vector<uint8_t>& Bytes);
  // The file's bytes as UpdateFile writes them.
  std::vector<uint8_t> SaveToBytes();
  // Writes the content to the file, replacing it atomically.
  void UpdateFile() override;

private:
  void LoadValues();
  THashedStringList* Section(const std::string& Name);
  THashedStringList* AddSection(const std::string& Name);

  THashedStringList FSections{false};
  std::vector<std::unique_ptr<THashedStringList>> FLines; // parallel to FSections
  TIniEncoding FEncoding;
  bool FDisableCheck = false;
};

} // namespace orv
