/*
 * Builds the tree of fastener templates and hardware files and answers which items are visible, in
 * what order and with which caption and image. GetFastenerCache is the way in: it compares the
 * folder of the settings with the cached one, starts the watcher and calls Prepare, which runs
 * Load only while the stale flag is set. Load fills one section from the template base and the
 * other by walking the folder. Template items hold bare pointers into the base, so their section
 * has to be rebuilt after each load of it. A bad file or subfolder is left out, but a missing top
 * folder throws to the caller.
 */
#include "view3d/FastenerCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "base/OrvParams.h"
#include "base/OrvUtils.h"
#include "furniture/ParamFasteners.h"
#include "kernel/DebugLog.h"
#include "platform/Classes.h"
#include "platform/CodePages.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ThumbListView.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

// The datum modes a file filter can hold (one byte).
constexpr int32_t MaxFilterDatumMode = 7;

// A read-only file whose reads hand over at most one small chunk at a
// time: the document reader, which reads ahead as far as it may, then
// takes from the disk only the header it parses, not the whole model
// behind it. The size is known, so every count in the header is still
// checked against the bytes left.
class THeaderFileStream : public TStream {
public:
  static constexpr int64_t ChunkSize = 16 * 1024;

  // A directory can be opened for reading too, so it is turned away by its mode. The handle is
  // closed by hand before the throw, as the destructor doesn't run for an object whose constructor
  // failed.
  explicit THeaderFileStream(const std::string& fileName) {
    FHandle = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (FHandle < 0 || ::fstat(FHandle, &st) != 0 || S_ISDIR(st.st_mode)) {
      const std::string reason = std::strerror(FHandle < 0 ? errno : EISDIR);
      if (FHandle >= 0) ::close(FHandle);
      throw EFOpenError(Format("Cannot open file \"%s\". %s", fileName.c_str(), reason.c_str()));
    }
    FSize = st.st_size;
  }
  ~THeaderFileStream() override { ::close(FHandle); }

  // Short reads are normal: a request for 100000 bytes gives at most 16384, and the caller must
  // ask again for the rest. The end of the file and a failed read both give 0. FPosition is the
  // sole position, since pread leaves the handle's own offset alone.
  int64_t Read(void* buffer, int64_t count) override {
    if (count <= 0) return 0;
    const ssize_t n = ::pread(FHandle, buffer, static_cast<size_t>(std::min(count, ChunkSize)), FPosition);
    if (n <= 0) return 0;
    FPosition += n;
    return n;
  }
  int64_t Write(const void*, int64_t) override { throw EWriteError("The stream is read-only"); }
  // A position past the end is accepted, and a Read there gives 0; only a negative one throws.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    const int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPosition : FSize;
    if (base + offset < 0) throw EStreamError("Seek error");
    FPosition = base + offset;
    return FPosition;
  }
  int64_t Size() override { return FSize; }

private:
  int FHandle = -1;
  int64_t FSize = 0;
  int64_t FPosition = 0;
};

bool IsF3DFile(const fs::path& p) {
  return AnsiLowerCase(p.extension().string()) == ".f3d";
}

// Depth first over an XML element's subtree, a node before its children
// (with a stack of its own: a hostile file may nest deeply); stops at the
// first "DatumMode", as the reader that stops parsing there would.
void ScanXmlHeader(TXmlNode root, TXmlNode& name, TXmlNode& datumMode) {
  // Each entry holds the children of one node and the index of the next child to visit.
  std::vector<std::pair<std::vector<TXmlNode>, size_t>> stack;
  stack.emplace_back(root.Children(), 0);
  while (!stack.empty()) {
    // These references point into the stack, and the emplace_back at the end of the round may move
    // its storage. They must not be used after it and are bound afresh each round.
    auto& [children, next] = stack.back();
    if (next >= children.size()) {
      stack.pop_back();
      continue;
    }
    TXmlNode child = children[next++];
    const std::string n = child.Name();
    if (n == "DatumMode") {
      datumMode = child;
      return;
    }
    // The first "Name" in document order wins; one that stands after "DatumMode" is not seen.
    if (!name && n == "Name") name = child;
    stack.emplace_back(child.Children(), 0);
  }
}

} // namespace

// Tries the binary form first and takes anything else for XML. The skip of 4 bytes counts from the
// current position, so it relies on CheckHeader leaving the stream at the magic.
bool ReadFastenerFileHeader(TStream& stream, TCacheFastFile& item) {
  if (TXBS3DFile::CheckHeader(stream)) {
    // The magic, then the header document alone.
    stream.Seek(4, TSeekOrigin::soCurrent);
    TXBSDoc header("Header");
    header.LoadFromStream(stream);
    const TXBSNode* name = header.Search("Name");
    item.Code = name ? ExtractMaterialArticle(name->AsString()) : std::string();
    const TXBSNode* mode = header.Search("DatumMode");
    item.FastSetupType = mode ? mode->AsInteger() : 0;
    // The flag is the inverse of the stored one: "Furniture" false gives true, while "Furniture"
    // true or no such node gives false.
    const TXBSNode* furniture = header.Search("Furniture");
    item.ExistItems = furniture ? !furniture->AsBool() : false;
    return true;
  }
  FileFormatX3D::TXml3D xml(nullptr);
  xml.LoadFromStream(stream);
  TXmlNode name, mode;
  ScanXmlHeader(xml.Root(), name, mode);
  std::string stored = name ? name.ValueAsString() : std::string();
  // The XML reader hands line ends over as line feeds.
  std::replace(stored.begin(), stored.end(), '\n', '\r');
  item.Code = ExtractMaterialArticle(stored);
  item.FastSetupType = mode ? mode.ValueAsIntegerDef(0) : 0;
  item.ExistItems = false;
  return true;
}

namespace {

// Load appends the base's file name directly, so the separator must be there: "/data/fast" becomes
// "/data/fast/". An empty setting stays empty.
std::string FastenerFolderSetting() {
  TOvParamsHolder holder;
  std::string path = holder.Params().Paths().FAST.Path();
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// Holds the one owner of the cache; after FreeFastenerCache it is null, and the next
// GetFastenerCache makes a new cache.
std::unique_ptr<TFastenerCache>& GCache() {
  static std::unique_ptr<TFastenerCache> cache;
  return cache;
}

} // namespace

// ---- TCacheFastDir ----

void TCacheFastDir::LoadFolder(const std::string& path) {
  // Cleared before the folder is checked, so a failed load leaves an empty list and not the old
  // items.
  FList.clear();
  std::error_code ec;
  if (!fs::is_directory(path, ec)) throw EFastenerFolderError(TranslateFmt(EFastenerFolderError::Message, {path}));
  std::vector<fs::path> folders, files;
  // An error while listing ends the loop without a throw and is turned into the folder error after
  // it.
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    // Has an error code of its own, so that one entry whose kind can't be read doesn't end the
    // listing; such an entry counts as no directory.
    std::error_code tec;
    if (it->is_directory(tec))
      folders.push_back(it->path());
    else if (IsF3DFile(it->path()))
      files.push_back(it->path());
  }
  if (ec) throw EFastenerFolderError(TranslateFmt(EFastenerFolderError::Message, {path}));
  // The directory iterator promises no order; sorting by path makes the item order, and so the
  // indexes of GetVisibleItem, repeatable.
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  for (const fs::path& folder : folders) {
    try {
      AddFolder(folder.string() + "/");
    } catch (const EFastenerFolderError&) {
      // A subfolder that went away meanwhile or cannot be listed.
      WriteDebugLog("Fastener folder skipped: " + folder.string());
    }
  }
  for (const fs::path& file : files) {
    try {
      AddFile(file.string());
    } catch (const EStreamError& e) {
      // A locked or unreadable file hides only itself.
      WriteDebugLog("Fastener file skipped: " + file.string() + ": " + e.what());
    }
  }
}

// The folder is filled before it is appended, so when LoadFolder throws this list stays as it was.
// The returned pointer survives later growth of the list, because the list holds owning pointers
// and not the items themselves.
TCacheFastDir* TCacheFastDir::AddFolder(const std::string& path) {
  auto dir = std::make_unique<TCacheFastDir>();
  dir->LoadFolder(path);
  fs::path p(path);
  // A path with a trailing slash has an empty file name: "/a/b/" is first cut to "/a/b", which
  // gives the name "b".
  if (!p.has_filename()) p = p.parent_path();
  dir->SetName(p.filename().string());
  dir->SetPath(path);
  FList.push_back(std::move(dir));
  return static_cast<TCacheFastDir*>(FList.back().get());
}

// Only a failure to open the file leaves this method as an exception, because the stream is made
// outside the try block. A failure while the header is parsed gives nil and appends nothing.
TCacheFastFile* TCacheFastDir::AddFile(const std::string& fileName) {
  THeaderFileStream stream(fileName);
  auto item = std::make_unique<TCacheFastFile>();
  try {
    ReadFastenerFileHeader(stream, *item);
  } catch (const std::exception&) {
    return nullptr; // not a readable model document
  }
  item->SetPath(fileName);
  item->SetName(fs::path(fileName).stem().string());
  FList.push_back(std::move(item));
  return static_cast<TCacheFastFile*>(FList.back().get());
}

// The group test must come before the folder test: a group is a folder too and would else be
// judged by its content instead of its own kind. Groups and templates answer to paramFilter, files
// to filter; with filter 6, bits 1 and 2, only files of modes 1 and 2 show. A null item is not
// visible.
bool CacheItemVisible(const TCacheFast* item, TFastFilter filter, TParamFastFilter paramFilter) {
  if (auto* group = dynamic_cast<const TCacheFastGroup*>(item)) {
    // The range check keeps the shift within the 16 bits of the filter; a group without a base
    // group counts as pftNone.
    const int kind = group->Group ? group->Group->FastType() : pftNone;
    return kind >= 0 && kind < 16 && (paramFilter & (1u << kind));
  }
  // Goes down recursively through GetVisibleCount, so a folder shows when something at any depth
  // below it does.
  if (auto* dir = dynamic_cast<const TCacheFastDir*>(item)) return dir->GetVisibleCount(filter, paramFilter) > 0;
  if (auto* param = dynamic_cast<const TCacheFastParam*>(item)) {
    const int kind = param->Param ? param->Param->FastType() : pftNone;
    return kind >= 0 && kind < 16 && (paramFilter & (1u << kind));
  }
  if (auto* file = dynamic_cast<const TCacheFastFile*>(item)) {
    const int mode = file->FastSetupType;
    return mode >= 0 && mode <= MaxFilterDatumMode && (filter & (1u << mode));
  }
  return false;
}

// Counts direct items only: a subfolder adds one, however many visible files it holds.
int32_t TCacheFastDir::GetVisibleCount(TFastFilter filter, TParamFastFilter paramFilter) const {
  int32_t n = 0;
  for (const auto& item : FList)
    if (CacheItemVisible(item.get(), filter, paramFilter)) ++n;
  return n;
}

TCacheFast* TCacheFastDir::GetVisibleItem(int32_t index, TFastFilter filter, TParamFastFilter paramFilter) const {
  if (index < 0) return nullptr;
  // The index is lowered only at visible items, as the right side of && is skipped for the others.
  // With hidden, visible, visible and index 1, the second item lowers it to 0 and the third is
  // returned.
  for (const auto& item : FList)
    if (CacheItemVisible(item.get(), filter, paramFilter) && index-- == 0) return item.get();
  return nullptr;
}

// ---- TFastenerCache ----

TFastenerCache::TFastenerCache() : FParamDB(std::make_unique<TParamFastDB>()) {
  // The inherited list owns both sections, while FStandart and FFreeForm are bare pointers taken
  // before the move. Clearing that list, or calling LoadFolder on the cache itself, would leave
  // them dangling.
  auto standart = std::make_unique<TCacheFastSection>();
  standart->SetName(TranslateStr(StandartCaption));
  FStandart = standart.get();
  List().push_back(std::move(standart));
  auto freeForm = std::make_unique<TCacheFastSection>();
  freeForm->SetName(TranslateStr(FreeFormCaption));
  FFreeForm = freeForm.get();
  List().push_back(std::move(freeForm));
}

// The watcher goes first because its callback holds a bare pointer to this cache, and the items go
// before the base whose groups and templates they point to.
TFastenerCache::~TFastenerCache() {
  FNotify.reset();
  List().clear();
  FParamDB.reset();
}

void TFastenerCache::SetNotify(std::unique_ptr<TDirThread> notify) {
  FNotify = std::move(notify);
}

void TFastenerCache::Load(const std::string& path) {
  // Counted at the start, so a load that throws counts as well.
  ++FLoadCount;
  // This is the class's own field behind LoadedPath(), not the inherited one behind Path(), which
  // SetPath sets and Prepare reads.
  FPath = path;
  try {
    FParamDB->LoadFromFile(path + BaseFileName);
  } catch (const Exception&) {
    // The base falls back to its default groups by itself.
  }
  // Comes right after the base was loaded, as the old items may point to groups that are gone. It
  // also comes before the folder walk, so the templates are there even when LoadFolder throws.
  RebuildStandart();
  FFreeForm->LoadFolder(path);
}

void TFastenerCache::RebuildStandart() {
  TCacheFastList& list = FStandart->List();
  list.clear();
  for (int32_t g = 0; g < FParamDB->Count(); ++g) {
    TParamFastGroup* group = FParamDB->Items(g);
    auto item = std::make_unique<TCacheFastGroup>();
    item->Group = group;
    item->SetName(group->Name());
    item->SetPath(group->Name());
    for (int32_t i = 0; i < group->Count(); ++i) {
      auto param = std::make_unique<TCacheFastParam>();
      param->Param = group->Items(i);
      // The caption serves as the name and as the last part of the path, so an unnamed hole is
      // told by its sizes.
      param->SetName(FastenerCaption(*param->Param));
      param->SetPath(item->Path() + "\\" + param->Name());
      item->List().push_back(std::move(param));
    }
    list.push_back(std::move(item));
  }
}

void TFastenerCache::Prepare() {
  if (!FNeedUpdate) return;
  Load(Path());
  FNeedUpdate = false;
}

TFastenerCache* GetFastenerCache() {
  auto& cache = GCache();
  if (!cache) cache = std::make_unique<TFastenerCache>();
  const std::string folder = FastenerFolderSetting();
  // A watcher that ended (its folder was missing) is started again, so
  // that the folder is watched once it exists; what it missed is read
  // again.
  const bool watching = cache->Notify() && cache->Notify()->Running();
  // On the first call there is no watcher, so this branch runs whatever the folder is. The old
  // watcher is dropped before the path changes, and the cache is marked stale so that Prepare
  // reads the folder again.
  if (folder != cache->Path() || !watching) {
    cache->SetNotify(nullptr);
    cache->ContentChanged();
    cache->SetPath(folder);
    // The callback may keep this bare pointer because the cache owns the watcher and frees it
    // before anything else.
    TFastenerCache* target = cache.get();
    cache->SetNotify(std::make_unique<TDirThread>(folder, std::string(), true, FastenerFolderNotifyFilter,
                                                  [target] { target->ContentChanged(); }));
  }
  try {
    cache->Prepare();
  } catch (...) {
    // The folder could not be read (it may not exist yet): the next
    // request watches it afresh.
    cache->SetNotify(nullptr);
    throw;
  }
  return cache.get();
}

// Pointers to the cache, its items and its templates obtained earlier are dead after this.
void FreeFastenerCache() {
  GCache().reset();
}

// ---- Ordering, captions, images ----

int CompareLogical(const std::string& a, const std::string& b) {
  // Lower case first, then UTF-16, so that letters are compared by whole code units and not by
  // single UTF-8 bytes.
  const std::u16string s = Utf8ToUtf16(AnsiLowerCase(a));
  const std::u16string t = Utf8ToUtf16(AnsiLowerCase(b));
  auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  size_t i = 0, j = 0;
  while (i < s.size() && j < t.size()) {
    if (digit(s[i]) && digit(t[j])) {
      // Leading zeros are skipped in both runs, so "a007" and "a7" compare as equal: a result of 0
      // doesn't mean that the texts are the same.
      size_t si = i, tj = j;
      while (si < s.size() && s[si] == u'0')
        ++si;
      while (tj < t.size() && t[tj] == u'0')
        ++tj;
      size_t ei = si, ej = tj;
      while (ei < s.size() && digit(s[ei]))
        ++ei;
      while (ej < t.size() && digit(t[ej]))
        ++ej;
      // Without leading zeros the longer run is the larger number: in "m10" and "m9" the lengths 2
      // and 1 decide. Runs of equal length are compared digit by digit, and as no number is ever
      // formed, a long run can't overflow.
      if (ei - si != ej - tj) return ei - si < ej - tj ? -1 : 1;
      for (size_t k = 0; k < ei - si; ++k)
        if (s[si + k] != t[tj + k]) return s[si + k] < t[tj + k] ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    if (s[i] != t[j]) return s[i] < t[j] ? -1 : 1;
    ++i;
    ++j;
  }
  // One text ran out with all before it equal; the shorter goes first, "screw" before "screw 2".
  if (i < s.size()) return 1;
  if (j < t.size()) return -1;
  return 0;
}

// An unnamed blind hole of diameter 5 and depth 12 gives "5x12", a through hole of 8 gives "8".
// Other unnamed kinds get an empty text, since the last return hands back the empty name.
std::string HoleFastenerCaption(const TParamFastener& param) {
  if (!param.Name().empty()) return param.Name();
  if (auto* hole = dynamic_cast<const THoleFastener*>(&param)) {
    if (param.FastType() == pftBlindHole) return FloatToStrDigits(hole->d) + "x" + FloatToStrDigits(hole->h);
    if (param.FastType() == pftHole) return FloatToStrDigits(hole->d);
  }
  return param.Name();
}

std::string FastenerCaption(const TParamFastener& param) {
  return MaterialCaption(HoleFastenerCaption(param));
}

// Takes a plain number because a file may store a mode beyond the enumeration; such modes share
// image 0.
int32_t FileDatumImage(int32_t mode) {
  switch (mode) {
  case fdmFace: return 13;
  case fdmFaceFace: return 4;
  case fdmFaceButt: return 5;
  case fdmFaceEdge: return 12;
  default: return 0;
  }
}

// Related kinds share an image, as both hinges do, and some numbers also come from FileDatumImage:
// 13 serves fdmFace and pftCabHandle.
int32_t TemplateKindImage(TParamFastType kind) {
  switch (kind) {
  case pftScrew: return 5;
  case pftMiniFix: return 8;
  case pftPin: return 7;
  case pftHinge:
  case pftHinge180: return 10;
  case pftHole:
  case pftBlindHole: return 9;
  case pftLCorner: return 4;
  case pftShelfPin: return 6;
  case pftDblMiniFix: return 12;
  case pftKnobHandle: return 14;
  case pftCabHandle: return 13;
  default: return 0;
  }
}

// The overlay marks files with ExistItems set and templates that have elements. Groups and
// sections are folders and get image 1; a null item fails every cast and gets the default.
TCacheImage CacheItemImage(const TCacheFast* item) {
  if (auto* file = dynamic_cast<const TCacheFastFile*>(item))
    return {FileDatumImage(file->FastSetupType), file->ExistItems};
  if (auto* param = dynamic_cast<const TCacheFastParam*>(item)) {
    if (!param->Param) return {};
    return {TemplateKindImage(param->Param->FastType()), !param->Param->Elements().empty()};
  }
  if (dynamic_cast<const TCacheFastDir*>(item)) return {1, false};
  return {};
}

} // namespace orv
