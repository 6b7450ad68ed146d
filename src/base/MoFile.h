// Reader of compiled gettext catalogues (".mo" machine-object files).
// Every offset and length is checked against the file before use: a
// truncated or damaged catalogue raises ECatalogueError and never makes the
// reader look outside the data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Exceptions.h"

namespace orv {

class ECatalogueError : public Exception {
public:
  using Exception::Exception;
};

class TMoCatalogue {
public:
  // Catalogues larger than this are refused rather than read into memory.
  static constexpr size_t MaxFileSize = 64u << 20;

  void LoadFromFile(const std::string& fileName);
  // `name` only labels the error messages.
  void LoadFromBytes(const std::vector<uint8_t>& data, const std::string& name);
  void Clear();

  // The translation of `id`, or nullptr when the catalogue has none (or an
  // empty one). The catalogue header (empty id) is not a translation.
  const std::string* Find(std::string_view id) const;
  size_t Count() const { return FEntries.size(); }
  // The header entry: "Content-Type: ...\nLanguage: ..." lines.
  const std::string& Header() const { return FHeader; }

private:
  struct TStringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, std::string, TStringHash, std::equal_to<>> FEntries;
  std::string FHeader;
};

} // namespace orv
