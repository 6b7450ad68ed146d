/*
 * Turns a compiled gettext catalogue into a map from source text to translation. LoadFromFile
 * reads the whole file and hands the bytes to LoadFromBytes, where a short-lived TMoReader checks
 * the header and then fetches the strings pair by pair. Results gather in local variables and
 * replace the members only at the end, so a load that throws leaves the previous catalogue in
 * place.
 */
#include "base/MoFile.h"

#include <fstream>

#include "base/Localization.h"

namespace orv {

namespace {

constexpr uint32_t MoMagic = 0x950412DEu;
constexpr uint32_t MoMagicSwapped = 0xDE120495u;

// Holds references to the caller's bytes and name, so both must outlive it; the views String
// returns point into those same bytes.
class TMoReader {
public:
  TMoReader(const std::vector<uint8_t>& data, const std::string& name) : FData(data), FName(name) {}

  [[noreturn]] void Fail(const char* reason) const {
    throw ECatalogueError(TranslateFmt("Файл перевода %s повреждён: %s", {FName, TranslateStr(reason)}));
  }

  uint32_t Word(size_t offset) const {
    // Subtracting after the first test cannot wrap, whereas offset + 4 could for a huge offset.
    if (offset > FData.size() || FData.size() - offset < 4) Fail("заголовок короче положенного");
    // Assembled as little-endian whatever the host's byte order; a file written the other way
    // round needs the swap below.
    uint32_t v = static_cast<uint32_t>(FData[offset]) | static_cast<uint32_t>(FData[offset + 1]) << 8 |
                 static_cast<uint32_t>(FData[offset + 2]) << 16 | static_cast<uint32_t>(FData[offset + 3]) << 24;
    return FSwapped ? __builtin_bswap32(v) : v;
  }

  void ReadHeader() {
    // FSwapped is still false here, so the magic is compared as stored; the words read after it
    // depend on the flag set next.
    uint32_t magic = Word(0);
    if (magic == MoMagicSwapped) {
      FSwapped = true;
    } else if (magic != MoMagic) {
      Fail("неверная сигнатура");
    }
    if ((Word(4) >> 16) > 1) Fail("неизвестная версия формата");
    FCount = Word(8);
    FOriginals = Word(12);
    FTranslations = Word(16);
    // With both tables inside the file, the count is at most an eighth of its size, which bounds
    // the loop in LoadFromBytes.
    if (!TableFits(FOriginals) || !TableFits(FTranslations)) Fail("таблица строк выходит за конец файла");
  }

  uint32_t Count() const { return FCount; }

  // String `index` of the table at `table`: length and offset, checked.
  std::string_view String(uint32_t table, uint32_t index) const {
    size_t entry = static_cast<size_t>(table) + static_cast<size_t>(index) * 8;
    uint32_t length = Word(entry);
    uint32_t offset = Word(entry + 4);
    if (offset > FData.size() || FData.size() - offset < length) Fail("строка выходит за конец файла");
    return std::string_view(reinterpret_cast<const char*>(FData.data()) + offset, length);
  }

  uint32_t Originals() const { return FOriginals; }
  uint32_t Translations() const { return FTranslations; }

private:
  bool TableFits(uint32_t table) const {
    // Summed in 64 bits: in 32 bits a count of 0x20000000 times 8 would wrap to 0 and pass.
    uint64_t end = static_cast<uint64_t>(table) + static_cast<uint64_t>(FCount) * 8;
    return end <= FData.size();
  }

  const std::vector<uint8_t>& FData;
  const std::string& FName;
  bool FSwapped = false;
  uint32_t FCount = 0, FOriginals = 0, FTranslations = 0;
};

// A plural entry holds its forms separated by NUL; the first form is the one
// looked up and shown.
std::string_view FirstForm(std::string_view s) {
  return s.substr(0, s.find('\0'));
}

} // namespace

void TMoCatalogue::Clear() {
  FEntries.clear();
  FHeader.clear();
}

void TMoCatalogue::LoadFromFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  if (!in) throw ECatalogueError(TranslateFmt("Не удаётся открыть файл перевода %s", {fileName}));
  std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > MaxFileSize)
    throw ECatalogueError(TranslateFmt("Файл перевода %s слишком велик", {fileName}));
  std::vector<uint8_t> data(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data.data()), size))
    throw ECatalogueError(TranslateFmt("Не удаётся прочитать файл перевода %s", {fileName}));
  LoadFromBytes(data, fileName);
}

void TMoCatalogue::LoadFromBytes(const std::vector<uint8_t>& data, const std::string& name) {
  if (data.size() > MaxFileSize) throw ECatalogueError(TranslateFmt("Файл перевода %s слишком велик", {name}));
  TMoReader reader(data, name);
  reader.ReadHeader();
  std::unordered_map<std::string, std::string, TStringHash, std::equal_to<>> entries;
  std::string header;
  for (uint32_t i = 0; i < reader.Count(); ++i) {
    std::string_view id = FirstForm(reader.String(reader.Originals(), i));
    std::string_view text = FirstForm(reader.String(reader.Translations(), i));
    if (id.empty()) {
      header = std::string(text);
    } else if (!text.empty()) {
      // For a repeated id emplace keeps the first translation.
      entries.emplace(std::string(id), std::string(text));
    }
  }
  FEntries = std::move(entries);
  FHeader = std::move(header);
}

// The pointer refers into FEntries, so the next successful load or Clear invalidates it.
const std::string* TMoCatalogue::Find(std::string_view id) const {
  auto it = FEntries.find(id);
  return it == FEntries.end() ? nullptr : &it->second;
}

} // namespace orv
