/*
 * Turns list files into editable entries and back, and runs one choice from start to end.
 * ParseEntryList decodes the bytes to UTF-8 lines and remembers the encoding, which EntryListBytes
 * uses to write them back. ChooseFromList fills a form model, loads its list, hands it to the
 * installed dialog and on OK lets Confirm write the list and split StrMemo. Editing changes Items
 * in memory; the disk is touched in Confirm and SaveFile, and Choose must have set StrMemo before
 * Confirm.
 */
#include "commands2d/FormGetMaterial.h"

#include <algorithm>
#include <filesystem>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR LF counts as one line end; without this skip the LF would add an empty entry after each
    // line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Only an unterminated last line is added here, so "a\r\nb\r\n" gives two entries, not three,
  // and saving then loading keeps the count.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::u16string Utf16Of(std::span<const uint8_t> bytes, bool bigEndian) {
  std::u16string r(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < r.size(); ++i) {
    const uint8_t a = bytes[2 * i], b = bytes[2 * i + 1];
    // Bytes 04 10 give 0x0410 in big-endian order and 0x1004 in little-endian order.
    r[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  return r;
}

bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> mark) {
  return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

TGetMaterialDialog& Dialog() {
  static TGetMaterialDialog dialog;
  return dialog;
}

} // namespace

TEntryListText ParseEntryList(std::span<const uint8_t> bytes) {
  TEntryListText r;
  std::string text;
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
    r.Encoding = TEntryListEncoding::Utf8;
    text.assign(bytes.begin() + 3, bytes.end());
  } else if (StartsWith(bytes, {0xFF, 0xFE})) {
    r.Encoding = TEntryListEncoding::Utf16LE;
    text = Utf16ToUtf8(Utf16Of(bytes.subspan(2), false));
  } else if (StartsWith(bytes, {0xFE, 0xFF})) {
    r.Encoding = TEntryListEncoding::Utf16BE;
    text = Utf16ToUtf8(Utf16Of(bytes.subspan(2), true));
  } else {
    text = AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  r.Lines = SplitLines(text);
  return r;
}

std::vector<uint8_t> EntryListBytes(const TEntryListText& list) {
  std::string text;
  for (const std::string& line : list.Lines)
    text += line + "\r\n";
  std::vector<uint8_t> out;
  auto utf16 = [&](bool bigEndian) {
    out = bigEndian ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
    // Works on UTF-16 code units, so a character outside the basic plane goes out as its two
    // surrogates, each in the chosen byte order.
    for (char16_t c : Utf8ToUtf16(text)) {
      const uint8_t hi = static_cast<uint8_t>(c >> 8), lo = static_cast<uint8_t>(c & 0xFF);
      out.push_back(bigEndian ? hi : lo);
      out.push_back(bigEndian ? lo : hi);
    }
  };
  switch (list.Encoding) {
  case TEntryListEncoding::Utf8:
    out.reserve(text.size() + 3);
    out.push_back(0xEF);
    out.push_back(0xBB);
    out.push_back(0xBF);
    for (char c : text)
      out.push_back(static_cast<uint8_t>(c));
    break;
  case TEntryListEncoding::Utf16LE: utf16(false); break;
  case TEntryListEncoding::Utf16BE: utf16(true); break;
  case TEntryListEncoding::Ansi: {
    const std::string ansi = Utf8ToAnsi(text);
    out.assign(ansi.begin(), ansi.end());
    break;
  }
  }
  return out;
}

// "a|b|c|d" gives "a", "b", "c"; "a" alone leaves the other two parts empty. After a trailing "|"
// start equals the entry's length, which substr accepts and answers with an empty part.
std::array<std::string, 3> SplitEntry(const std::string& entry) {
  std::array<std::string, 3> parts;
  size_t start = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const size_t bar = entry.find('|', start);
    parts[i] = entry.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

std::string EntryListFileTitle(const std::string& title) {
  std::string r = title;
  std::replace_if(
      r.begin(), r.end(), [](char c) { return c == '/' || c == '\\' || c == ':'; }, '_');
  return r;
}

std::string EntryListPath(const std::string& folder, const std::string& title, const std::string& ext) {
  const std::string name = EntryListFileTitle(title) + ext;
  auto refuse = [&] {
    throw EEntryListName(Format(TranslateStr("Недопустимое имя списка: %s").c_str(), name.c_str()));
  };
  // The title has lost its separators by now, so a "/" found here came from the extension. An
  // embedded zero is refused because a C file call would end the name there.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != name.npos)
    refuse();
  const fs::path dir = fs::path(folder.empty() ? std::string(".") : folder).lexically_normal();
  const fs::path file = (dir / fs::path(name)).lexically_normal();
  const fs::path rel = file.lexically_relative(dir);
  // Second check, on the normalized path: relative to the folder the file must be exactly one
  // component that is not "..".
  if (rel.empty() || rel.begin() == rel.end() || *rel.begin() == ".." || rel.has_parent_path() || rel.is_absolute())
    refuse();
  return IncludeTrailingPathDelimiter(folder.empty() ? std::string(".") : folder) + name;
}

std::string EntryListTitleOfFile(const std::string& fileName) {
  const std::string name = ExtractFileName(fileName);
  const std::string ext = ExtractFileExt(name);
  // Cuts by the extension's length, so earlier dots stay: "list.v2.stm" gives "list.v2".
  return name.substr(0, name.size() - ext.size());
}

std::string EntryListFolder() {
  TOvParams* p = OvParams();
  return p ? p->Paths().TXT.Path() : std::string();
}

// Reads and parses the whole file before any member changes. The encoding is kept beside the lines
// so that a later save writes the same form; an empty file leaves no selection (-1).
void TFormGetMaterial::Load(const std::string& fileName) {
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  TEntryListText text = ParseEntryList(bytes);
  Items = std::move(text.Lines);
  Encoding = text.Encoding;
  ItemIndex = Items.empty() ? -1 : 0;
}

void TFormGetMaterial::FormActivate() {
  const std::string path = ListPath();
  // A list file that does not exist yet is no error: the editor opens with the entries it has, and
  // Confirm creates the file.
  if (FileExists(path)) Load(path);
  ItemIndex = Items.empty() ? -1 : 0;
}

void TFormGetMaterial::Choose() {
  StrMemo = ItemIndex >= 0 && ItemIndex < static_cast<int32_t>(Items.size()) ? Items[static_cast<size_t>(ItemIndex)]
                                                                             : std::string();
}

// Writes to ListPath(), which follows Zagolovok: after OpenFile that is the opened title inside
// Folder, not the file that was opened. Text still in the edit box is not included until EndEdit
// has stored it.
std::array<std::string, 3> TFormGetMaterial::Confirm() {
  const std::string path = ListPath();
  const std::vector<uint8_t> bytes = EntryListBytes({Encoding, Items});
  WriteFileAtomically(path, bytes.data(), bytes.size());
  return SplitEntry(StrMemo);
}

void TFormGetMaterial::StartEdit() {
  if (Items.empty()) {
    Items.emplace_back();
    ItemIndex = 0;
  }
  if (ItemIndex < 0 || ItemIndex >= static_cast<int32_t>(Items.size())) ItemIndex = 0;
  // From here ToolsEnabled() is false until EndEdit resets the index. EditText is a copy, so the
  // entry keeps its old text meanwhile.
  EditIndex = ItemIndex;
  EditText = Items[static_cast<size_t>(EditIndex)];
}

void TFormGetMaterial::EndEdit(const std::string& text) {
  // Lets a second call pass without effect, as when Enter ends the edit and the box then loses the
  // focus too.
  if (EditIndex < 0) return;
  if (EditIndex < static_cast<int32_t>(Items.size())) Items[static_cast<size_t>(EditIndex)] = text;
  ItemIndex = EditIndex;
  EditIndex = -1;
  EditText.clear();
}

void TFormGetMaterial::InsertEntry() {
  if (Items.empty()) {
    Items.emplace_back();
    ItemIndex = 0;
  } else if (!(Items.size() == 1 && Items[0].empty())) {
    if (ItemIndex < 0 || ItemIndex >= static_cast<int32_t>(Items.size())) ItemIndex = 0;
    // The index needs no change, as it now names the new entry: with "A", "B" and index 1 the list
    // becomes "A", "", "B" and the empty one is edited.
    Items.insert(Items.begin() + ItemIndex, std::string());
  } else {
    // The only entry is already empty, so it is edited instead of adding another blank.
    ItemIndex = 0;
  }
  StartEdit();
}

void TFormGetMaterial::DeleteEntry() {
  if (ItemIndex < 0 || ItemIndex >= static_cast<int32_t>(Items.size())) return;
  Items.erase(Items.begin() + ItemIndex);
  // Selects the entry that moved into the gap, or the new last one: deleting index 2 of 3 gives
  // min(2, 1) = 1, and deleting the only entry gives -1.
  ItemIndex = std::min(ItemIndex, static_cast<int32_t>(Items.size()) - 1);
}

bool TFormGetMaterial::DefaultLess(const std::string& a, const std::string& b) {
  return AnsiCompareText(a, b) < 0;
}

// Keeps the selection on the same text, not the same index; among equal entries the first is
// selected. An empty less falls back to DefaultLess, and entries that compare equal keep their
// order.
void TFormGetMaterial::Sort(const std::function<bool(const std::string&, const std::string&)>& less) {
  std::string selected = ItemIndex >= 0 && ItemIndex < static_cast<int32_t>(Items.size())
                             ? Items[static_cast<size_t>(ItemIndex)]
                             : std::string();
  std::stable_sort(Items.begin(), Items.end(), less ? less : DefaultLess);
  if (ItemIndex >= 0) {
    auto it = std::find(Items.begin(), Items.end(), selected);
    ItemIndex = static_cast<int32_t>(it - Items.begin());
  }
}

void TFormGetMaterial::MoveUp() {
  if (ItemIndex <= 0 || ItemIndex >= static_cast<int32_t>(Items.size())) return;
  std::swap(Items[static_cast<size_t>(ItemIndex)], Items[static_cast<size_t>(ItemIndex - 1)]);
  --ItemIndex;
}

void TFormGetMaterial::MoveDown() {
  if (ItemIndex < 0 || ItemIndex + 1 >= static_cast<int32_t>(Items.size())) return;
  std::swap(Items[static_cast<size_t>(ItemIndex)], Items[static_cast<size_t>(ItemIndex + 1)]);
  ++ItemIndex;
}

void TFormGetMaterial::OpenFile(const std::string& fileName) {
  Load(fileName);
  // Set only after the load has succeeded, so a file that fails to load does not rename the list.
  Zagolovok = EntryListTitleOfFile(fileName);
}

void TFormGetMaterial::SaveFile(const std::string& fileName) const {
  const std::vector<uint8_t> bytes = EntryListBytes({Encoding, Items});
  WriteFileAtomically(fileName, bytes.data(), bytes.size());
}

TGetMaterialButtons TFormGetMaterial::PlaceButtons(int32_t clientWidth, int32_t okWidth, int32_t cancelWidth) {
  TGetMaterialButtons r;
  // For widths 400, 75 and 85: (400 - 190) / 2 = 105 for OK and 105 + 75 + 30 = 210 for Cancel,
  // leaving 105 on the right as well.
  r.OkLeft = (clientWidth - (okWidth + ButtonGap + cancelWidth)) / 2;
  r.CancelLeft = r.OkLeft + okWidth + ButtonGap;
  return r;
}

void SetGetMaterialDialog(TGetMaterialDialog dialog) {
  Dialog() = std::move(dialog);
}

void ChooseFromList(std::string& Title, std::string& Ext, std::string& Filter, bool& Flag) {
  TFormGetMaterial form;
  form.Zagolovok = Title;
  form.Ext = Ext;
  form.Filter = Filter;
  form.ShowPanel = Flag;
  form.Folder = EntryListFolder();
  // The arguments double as results, so they are emptied once the form has its copies; a cancelled
  // dialog or a refused path then leaves "nothing chosen" behind.
  Title.clear();
  Ext.clear();
  Filter.clear();
  Flag = false;
  form.FormActivate();
  if (!Dialog() || !Dialog()(form)) return;
  Flag = true;
  const std::array<std::string, 3> parts = form.Confirm();
  Title = parts[0];
  Ext = parts[1];
  Filter = parts[2];
}

} // namespace orv
