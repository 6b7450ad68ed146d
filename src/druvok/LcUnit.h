// Language files of the print program: a resource-only Windows module
// beside the program (the program's name with ".lcf") whose raw-data
// resources translate the windows and the numbered texts.
//
// Resources (little-endian, offsets and lengths 32-bit signed):
//   "LCHEADER", or when there is none "LCHEADE2": bytes 0-7 "LCHEADER" (in
//   both kinds), byte 8 flags (bit 0: the string tables have an extra first
//   column), bytes 12-15 the number of languages N, from byte 16 N Windows
//   language codes; an "LCHEADE2" header has N code pages after the codes.
//   A header of 15 bytes or less, or with other first eight bytes, is no
//   header.
//   A numbered string: the resource named by the number in decimal (or,
//   when there is no such name, numbered by it); 8-byte (offset, length)
//   entries, one per column, offsets from the start of the resource, lengths
//   in bytes of UTF-16 text, a negative length: no translation. The column
//   of a language is its position in the header, plus 1 with flag bit 0.
//   A class: the resource named by the class name in upper case: a length L
//   and L bytes (not used), a count K, K 8-byte pairs whose first 32 bits
//   are the offset of an entry from the start of the pair table. An entry:
//   (offset, length) pairs from the entry's start; pair 0 the property name
//   in the ANSI code page ("Component-Path.Of.Properties"), pair 1 + i the
//   UTF-16 translation for the language at position i.
// Every offset, length and count is bounded by its resource: what lies
// outside has no translation, and the rest of the file is still used.
//
// Translations are kept as UTF-8 (the program's texts are Unicode); the
// language's ANSI code page is kept as data only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "druvok/PeResources.h"

namespace orv::druvok {

constexpr int32_t RussianLangCode = 1049;

// The loaded language file (one at a time, held in the kernel state).
struct TLcf {
  TPeResources Module;
  bool SecondHeader = false; // found as "LCHEADE2"
  uint8_t Flags = 0;
  std::vector<int32_t> Languages;
  std::vector<int32_t> CodePages; // of an "LCHEADE2" header, 0 where missing
  int32_t LangCode = 0;
  int32_t Position = -1;      // of the language in the header
  int32_t StringsColumn = -1; // Position, plus 1 with flag bit 0
  int32_t CodePage = 0;
  bool Redirected = false; // the numbered texts go through the file
};

// One translatable property of a form.
struct TProp {
  std::string ComponentName;
  std::string PropertyPath;
  std::string Translation;
  bool HasTranslation = false;
};

// Called with each language code of the file in order until it answers
// false.
using TLanguageCallback = std::function<bool(int32_t langCode)>;

// Frees the loaded file, then loads the new one: -1 when it is missing, not a
// module or has no header; 0 when the language is not in it (the file is
// freed again); 1 when it is loaded and redirects the numbered texts.
int32_t LoadLanguageFile(const std::string& fileName, int32_t langCode, const TLanguageCallback& onLanguage = {});
// The same for a module in memory.
int32_t LoadLanguageBytes(std::vector<uint8_t> bytes, int32_t langCode, const TLanguageCallback& onLanguage = {});
void FreeLanguageFile();
// The loaded file; nil when none.
const TLcf* LoadedLanguageFile();

// The numbered text of the program: the translation of the loaded file
// while one is loaded with result 1 and has one for the number, else the
// program's own text.
std::string LcResourceString(int32_t number, const std::string& ownText);

// The Windows default ANSI code page of a language (0 when unknown) and the
// language's name in its own language (the code in decimal when unknown).
int32_t DefaultAnsiCodePage(int32_t langCode);
std::string LanguageName(int32_t langCode);

// The properties of one class resource for the language at position, last
// entry first.
std::vector<TProp> ReadClassProps(std::span<const uint8_t> resource, int32_t position);
// The properties of a form whose classes are given outermost ancestor first
// (the form's own class last) from the loaded file; ownClassFound tells
// whether the form's own class has a resource.
std::vector<TProp> CollectFormProps(const std::vector<std::string>& classChain, bool& ownClassFound);

// One step of a property path: a name, optionally with "<n>" (item n of a
// collection) or "(n)" (line n of a string list).
struct TPropStep {
  enum TKind { Plain, Item, Line };
  std::string Name;
  TKind Kind = Plain;
  int32_t Index = 0;
};
// The steps of "Name.Name<n>.Name(n)"; empty when a step is malformed (an
// empty name, a bad number, text after the index).
std::vector<TPropStep> ParsePropertyPath(const std::string& path);

} // namespace orv::druvok
