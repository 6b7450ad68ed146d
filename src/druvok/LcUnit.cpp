/*
 * Finds translated texts in the resources of a language module held in the kernel state.
 * LoadLanguageBytes reads the header, looks for the requested language and only then stores the
 * module, with the language's position as the column for later lookups. LcResourceString and
 * CollectFormProps work from that stored file; while none is loaded they give the caller's own
 * text or an empty list. Offsets are checked against their resource first, so a damaged entry
 * loses its own text and not the rest.
 */
#include "druvok/LcUnit.h"

#include <algorithm>
#include <cstring>

#include "druvok/DrvGlobals.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

namespace orv::druvok {

namespace {

// Makes no bounds check: the caller must already know that at + 4 lies within r. The bytes are
// widened to unsigned so that the top shift cannot overflow.
int32_t I32(std::span<const uint8_t> r, uint64_t at) {
  const uint8_t* p = r.data() + at;
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// The bytes of an (offset, length) pair at pairAt whose offset counts from
// base; none when the pair or its bytes lie outside the resource or the
// length is negative.
std::optional<std::span<const uint8_t>> PairBytes(std::span<const uint8_t> r, uint64_t pairAt, uint64_t base) {
  if (pairAt + 8 > r.size()) return std::nullopt;
  const int32_t offset = I32(r, pairAt), length = I32(r, pairAt + 4);
  if (length < 0 || offset < 0) return std::nullopt;
  // The sums are formed in 64 bits, so an offset and a length near 2147483647 cannot wrap round
  // and pass the size test.
  const uint64_t from = base + static_cast<uint64_t>(offset);
  if (from + static_cast<uint64_t>(length) > r.size()) return std::nullopt;
  return r.subspan(from, static_cast<size_t>(length));
}

std::string Utf16Text(std::span<const uint8_t> bytes) {
  std::u16string s(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return Utf16ToUtf8(s);
}

struct TLanguageInfo {
  int32_t Code;
  int32_t AnsiCodePage;
  const char* Name;
};

// Windows language codes with their default ANSI code pages (0: the
// language has none) and names.
constexpr TLanguageInfo LanguageTable[] = {
    {1025, 1256, "العربية"},
    {1026, 1251, "Български"},
    {1027, 1252, "Català"},
    {1028, 950, "中文(台灣)"},
    {1029, 1250, "Čeština"},
    {1030, 1252, "Dansk"},
    {1031, 1252, "Deutsch"},
    {1032, 1253, "Ελληνικά"},
    {1033, 1252, "English"},
    {1034, 1252, "Español"},
    {1035, 1252, "Suomi"},
    {1036, 1252, "Français"},
    {1037, 1255, "עברית"},
    {1038, 1250, "Magyar"},
    {1040, 1252, "Italiano"},
    {1041, 932, "日本語"},
    {1042, 949, "한국어"},
    {1043, 1252, "Nederlands"},
    {1044, 1252, "Norsk (bokmål)"},
    {1045, 1250, "Polski"},
    {1046, 1252, "Português (Brasil)"},
    {1048, 1250, "Română"},
    {1049, 1251, "Русский"},
    {1050, 1250, "Hrvatski"},
    {1051, 1250, "Slovenčina"},
    {1053, 1252, "Svenska"},
    {1054, 874, "ไทย"},
    {1055, 1254, "Türkçe"},
    {1058, 1251, "Українська"},
    {1059, 1251, "Беларуская"},
    {1060, 1250, "Slovenščina"},
    {1061, 1257, "Eesti"},
    {1062, 1257, "Latviešu"},
    {1063, 1257, "Lietuvių"},
    {1066, 1258, "Tiếng Việt"},
    {1067, 0, "Հայերեն"},
    {1068, 1254, "Azərbaycan"},
    {1071, 1251, "Македонски"},
    {1079, 0, "ქართული"},
    {1087, 1251, "Қазақ"},
    {1088, 1251, "Кыргыз"},
    {1091, 1254, "O'zbek"},
    {1092, 1251, "Татар"},
    {1104, 1251, "Монгол"},
    {2052, 936, "中文(中国)"},
    {2057, 1252, "English (United Kingdom)"},
    {2070, 1252, "Português"},
    {2074, 1250, "Srpski"},
    {2115, 1251, "Ўзбек"},
    {3082, 1252, "Español"},
    {3098, 1251, "Српски"},
};

const TLanguageInfo* FindLanguage(int32_t code) {
  for (const TLanguageInfo& l : LanguageTable)
    if (l.Code == code) return &l;
  return nullptr;
}

// The header's list; false when the resource is no header.
bool ReadHeader(std::span<const uint8_t> h, bool second, TLcf& lcf) {
  if (h.size() <= 15 || std::memcmp(h.data(), "LCHEADER", 8) != 0) return false;
  lcf.SecondHeader = second;
  lcf.Flags = h[8];
  const int64_t declared = I32(h, 12);
  const uint64_t fits = (h.size() - 16) / 4;
  // The count is cut to the codes that fit: a 24-byte header declaring 10 languages yields (24 -
  // 16) / 4 = 2, a negative count none.
  const uint64_t n = declared < 0 ? 0 : std::min<uint64_t>(static_cast<uint64_t>(declared), fits);
  for (uint64_t i = 0; i < n; ++i)
    lcf.Languages.push_back(I32(h, 16 + 4 * i));
  if (second)
    for (uint64_t i = 0; i < n; ++i) {
      // Code pages follow the n codes kept, from byte 24 for n = 2. A missing one is stored as 0,
      // so CodePages is as long as Languages and LoadLanguageBytes can index it by Position.
      const uint64_t at = 16 + 4 * n + 4 * i;
      lcf.CodePages.push_back(at + 4 <= h.size() ? I32(h, at) : 0);
    }
  return true;
}

std::optional<std::span<const uint8_t>> NumberedResource(const TPeResources& m, int32_t number) {
  if (auto r = m.FindRcData(std::to_string(number))) return r;
  // The range is tested before the cast, which would otherwise turn 65537 into 1 and fetch another
  // resource.
  if (number >= 0 && number <= 0xFFFF) return m.FindRcData(static_cast<uint16_t>(number));
  return std::nullopt;
}

} // namespace

int32_t DefaultAnsiCodePage(int32_t langCode) {
  const TLanguageInfo* l = FindLanguage(langCode);
  return l ? l->AnsiCodePage : 0;
}

std::string LanguageName(int32_t langCode) {
  const TLanguageInfo* l = FindLanguage(langCode);
  return l ? l->Name : std::to_string(langCode);
}

void FreeLanguageFile() {
  Drv().Lcf.reset();
}

const TLcf* LoadedLanguageFile() {
  return Drv().Lcf.get();
}

int32_t LoadLanguageFile(const std::string& fileName, int32_t langCode, const TLanguageCallback& onLanguage) {
  FreeLanguageFile();
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFileBytes(fileName);
  } catch (const Exception&) {
    return -1;
  }
  return LoadLanguageBytes(std::move(bytes), langCode, onLanguage);
}

int32_t LoadLanguageBytes(std::vector<uint8_t> bytes, int32_t langCode, const TLanguageCallback& onLanguage) {
  FreeLanguageFile();
  // Built in a local object and handed to the kernel state at the end, so each early return
  // discards it and leaves no file loaded.
  auto lcf = std::make_unique<TLcf>();
  try {
    lcf->Module.LoadFromBytes(std::move(bytes));
  } catch (const EPeFormatError&) {
    return -1;
  }
  bool second = false;
  std::optional<std::span<const uint8_t>> header = lcf->Module.FindRcData("LCHEADER");
  if (!header) {
    header = lcf->Module.FindRcData("LCHEADE2");
    second = true;
  }
  if (!header || !ReadHeader(*header, second, *lcf)) return -1;
  // Listing comes before the search, so the callback sees the languages even when the call then
  // returns 0. An answer of false ends the listing, not the load.
  if (onLanguage)
    for (int32_t code : lcf->Languages)
      if (!onLanguage(code)) break;
  const auto at = std::find(lcf->Languages.begin(), lcf->Languages.end(), langCode);
  if (at == lcf->Languages.end()) return 0;
  lcf->LangCode = langCode;
  lcf->Position = static_cast<int32_t>(at - lcf->Languages.begin());
  // Position 2 becomes column 3 with flag bit 0 set. The shift concerns the numbered strings;
  // class entries are read by Position itself.
  lcf->StringsColumn = lcf->Position + ((lcf->Flags & 1) ? 1 : 0);
  lcf->CodePage = second ? lcf->CodePages[static_cast<size_t>(lcf->Position)] : DefaultAnsiCodePage(langCode);
  lcf->Redirected = true;
  Drv().Lcf = std::move(lcf);
  return 1;
}

std::string LcResourceString(int32_t number, const std::string& ownText) {
  const TLcf* lcf = LoadedLanguageFile();
  if (!lcf || !lcf->Redirected) return ownText;
  const std::optional<std::span<const uint8_t>> r = NumberedResource(lcf->Module, number);
  if (!r) return ownText;
  // Column 3 is the pair at byte 24. A length of 0 is still a translation and gives an empty text,
  // while a negative length brings back ownText.
  const std::optional<std::span<const uint8_t>> text = PairBytes(*r, static_cast<uint64_t>(lcf->StringsColumn) * 8, 0);
  return text ? Utf16Text(*text) : ownText;
}

// Follows each pair of the table to its entry and reads the name and one translation there. An
// entry whose name cannot be read is dropped; one without a translation stays, with HasTranslation
// false.
std::vector<TProp> ReadClassProps(std::span<const uint8_t> r, int32_t position) {
  std::vector<TProp> props;
  if (r.size() < 4 || position < 0) return props;
  const uint64_t skip = static_cast<uint32_t>(I32(r, 0));
  if (4 + skip + 4 > r.size()) return props;
  // With 10 skipped bytes the count is at byte 14 and the table at 18. The test above keeps the
  // subtraction below from wrapping.
  const uint64_t table = 8 + skip;
  // A count past the bytes that follow is cut to the pairs there are.
  const uint64_t count = std::min<uint64_t>(static_cast<uint32_t>(I32(r, 4 + skip)), (r.size() - table) / 8);
  for (uint64_t i = count; i-- > 0;) {
    const int32_t offset = I32(r, table + 8 * i);
    if (offset < 0) continue;
    const uint64_t entry = table + static_cast<uint64_t>(offset);
    const std::optional<std::span<const uint8_t>> name = PairBytes(r, entry, entry);
    if (!name) continue;
    std::string ansi(name->begin(), name->end());
    ansi = ansi.substr(0, ansi.find('\0'));
    const std::string full = AnsiToUtf8(ansi);
    TProp p;
    // The first dash separates: "Button1-Font.Name" gives Button1 and Font.Name. Without a dash
    // the whole name is the component and the path stays empty.
    const size_t dash = full.find('-');
    p.ComponentName = full.substr(0, dash);
    if (dash != std::string::npos) p.PropertyPath = full.substr(dash + 1);
    // Pair 0 is the name, so position 0 reads the pair at entry + 8 and position 2 the one at
    // entry + 24.
    if (auto text = PairBytes(r, entry + 8 * (static_cast<uint64_t>(position) + 1), entry)) {
      p.Translation = Utf16Text(*text);
      p.HasTranslation = true;
    }
    props.push_back(std::move(p));
  }
  return props;
}

std::vector<TProp> CollectFormProps(const std::vector<std::string>& classChain, bool& ownClassFound) {
  ownClassFound = false;
  std::vector<TProp> props;
  const TLcf* lcf = LoadedLanguageFile();
  if (!lcf) return props;
  // Ancestors go in first, so when a property occurs in several classes the one from the form's
  // own class comes last.
  for (size_t i = 0; i < classChain.size(); ++i) {
    const std::optional<std::span<const uint8_t>> r = lcf->Module.FindRcData(AnsiUpperCase(classChain[i]));
    if (!r) continue;
    if (i + 1 == classChain.size()) ownClassFound = true;
    std::vector<TProp> own = ReadClassProps(*r, lcf->Position);
    props.insert(props.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  }
  return props;
}

std::vector<TPropStep> ParsePropertyPath(const std::string& path) {
  std::vector<TPropStep> steps;
  size_t from = 0;
  // The <= gives a path ending in a dot one more round, whose empty name rejects it; an empty path
  // fails the same way.
  while (from <= path.size()) {
    const size_t dot = path.find('.', from);
    std::string part = path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
    TPropStep step;
    const size_t open = part.find_first_of("<(");
    step.Name = part.substr(0, open);
    if (step.Name.empty()) return {};
    if (open != std::string::npos) {
      const char close = part[open] == '<' ? '>' : ')';
      step.Kind = part[open] == '<' ? TPropStep::Item : TPropStep::Line;
      if (part.back() != close || part.size() - open < 3) return {};
      const std::string digits = part.substr(open + 1, part.size() - open - 2);
      // Nine digits keep the index at 999999999 or less, so stoi cannot overflow; the digit test
      // also rejects signs and a second bracket, as in "A<1><2>".
      if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return {};
      step.Index = std::stoi(digits);
    }
    steps.push_back(std::move(step));
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  return steps;
}

} // namespace orv::druvok
