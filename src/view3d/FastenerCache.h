// The process-wide cache of the fastener folder behind the fastener
// selector: the template groups of "Fasteners.config" (section
// "Параметрические") and the hardware model files ".f3d" of the fastener
// folder and its subfolders (section "Произвольные"), as a tree of plain
// items. Of each file only the header document is read. A watcher thread
// (TDirThread) marks the cache stale when the folder changes; it is
// reloaded in the main thread the next time it is asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "furniture/FastenerTypes.h"
#include "platform/Exceptions.h"

namespace orv {

class TDirThread;
class TStream;
class TParamFastDB;
class TParamFastener;
class TParamFastGroup;

// The file filter: a set of datum modes (bit n for mode n).
using TFastFilter = uint8_t;
// The template filter: a set of template kinds (bit n for kind n).
using TParamFastFilter = uint16_t;
constexpr TFastFilter FastFilterOf(TFastenerDatumMode mode) {
  return static_cast<TFastFilter>(1u << mode);
}
constexpr TParamFastFilter ParamFastFilterOf(TParamFastType kind) {
  return static_cast<TParamFastFilter>(1u << kind);
}
constexpr TFastFilter FastFilterAll = 0xFF;
constexpr TParamFastFilter ParamFastFilterAll = 0x1FFF;

// The fastener folder does not exist.
class EFastenerFolderError : public Exception {
public:
  using Exception::Exception;
  static constexpr const char* Message = "Папка фурнитуры %s не найдена";
};

class TCacheFast {
public:
  virtual ~TCacheFast() = default;
  const std::string& Name() const { return FName; }
  void SetName(const std::string& v) { FName = v; }
  // A file path, or for a template the group path, "\" and the name.
  const std::string& Path() const { return FPath; }
  void SetPath(const std::string& v) { FPath = v; }

protected:
  std::string FName;
  std::string FPath;
};

// A hardware model file.
class TCacheFastFile : public TCacheFast {
public:
  // The stored datum mode as read: a later version's value beyond the
  // enumeration is kept as a number (such files are never shown).
  int32_t FastSetupType = fdmNone;
  bool ExistItems = false;
  std::string Code;
};

// A template of the base (owned by the base).
class TCacheFastParam : public TCacheFast {
public:
  TParamFastener* Param = nullptr;
};

using TCacheFastList = std::vector<std::unique_ptr<TCacheFast>>;

class TCacheFastDir : public TCacheFast {
public:
  TCacheFastList& List() { return FList; }
  const TCacheFastList& List() const { return FList; }

  // Empties the list; every subfolder (top level) with AddFolder, then
  // every "*.f3d" file with AddFile. A file that cannot be opened or read is
  // left out (and noted in the debug log). A missing folder raises
  // EFastenerFolderError.
  void LoadFolder(const std::string& path);
  TCacheFastDir* AddFolder(const std::string& path);
  // Reads the file's header (or, for an XML model document, up to its
  // "DatumMode") and appends the item; errors pass on.
  TCacheFastFile* AddFile(const std::string& fileName);

  int32_t GetVisibleCount(TFastFilter filter, TParamFastFilter paramFilter) const;
  // The index-th visible item in list order; nil past the end.
  TCacheFast* GetVisibleItem(int32_t index, TFastFilter filter, TParamFastFilter paramFilter) const;

private:
  TCacheFastList FList;
};

// The code, datum mode and elements flag of a hardware model document
// from the stream's position: the header document of a 3D document file,
// else an XML model document up to its "DatumMode". Read errors pass on.
bool ReadFastenerFileHeader(TStream& stream, TCacheFastFile& item);

// Whether one item counts as visible (a folder by its visible content).
bool CacheItemVisible(const TCacheFast* item, TFastFilter filter, TParamFastFilter paramFilter);

class TCacheFastGroup : public TCacheFastDir {
public:
  TParamFastGroup* Group = nullptr;
};

class TCacheFastSection : public TCacheFastDir {};

class TFastenerCache : public TCacheFastDir {
public:
  static constexpr const char* StandartCaption = "Параметрические";
  static constexpr const char* FreeFormCaption = "Произвольные";
  static constexpr const char* BaseFileName = "Fasteners.config";

  // An empty base and the two sections.
  TFastenerCache();
  // Frees the watcher first, then the base and the items.
  ~TFastenerCache() override;

  // The base from path + "Fasteners.config" and both sections (path ends
  // with a separator).
  void Load(const std::string& path);
  // Marks the cache stale.
  void ContentChanged() { FNeedUpdate = true; }
  // Loads again when stale; it stays stale when the load fails.
  void Prepare();
  // Rebuilds the section "Параметрические" from the base.
  void RebuildStandart();

  TParamFastDB& ParamDB() const { return *FParamDB; }
  TCacheFastSection* Standart() const { return FStandart; }
  TCacheFastSection* FreeForm() const { return FFreeForm; }
  bool NeedUpdate() const { return FNeedUpdate; }
  const std::string& LoadedPath() const { return FPath; }
  TDirThread* Notify() const { return FNotify.get(); }
  void SetNotify(std::unique_ptr<TDirThread> notify);
  // How many times Load ran.
  int32_t LoadCount() const { return FLoadCount; }

private:
  std::unique_ptr<TParamFastDB> FParamDB;
  std::string FPath;
  bool FNeedUpdate = true;
  std::unique_ptr<TDirThread> FNotify;
  TCacheFastSection* FStandart = nullptr;
  TCacheFastSection* FFreeForm = nullptr;
  int32_t FLoadCount = 0;
};

// The change filter of the watcher: file names, folder names, last write
// and creation.
constexpr uint32_t FastenerFolderNotifyFilter = 83;

// The process-wide cache, ready for use: created on first use; when the
// fastener folder of the settings differs from the watched one the watcher
// restarts on it and the cache reloads. A missing folder raises
// EFastenerFolderError, the cache then staying stale.
TFastenerCache* GetFastenerCache();
// Frees the process-wide cache (at the end of the program; tests).
void FreeFastenerCache();

// Number-aware ordering: runs of digits compare by value, other text
// without regard to case (Cyrillic included). Negative, 0 or positive.
int CompareLogical(const std::string& a, const std::string& b);

// The tree caption of a template: its name, for an unnamed hole the
// diameter ("d") or blind hole "dxh" in the program's number format, then
// the material caption rule.
std::string HoleFastenerCaption(const TParamFastener& param);
std::string FastenerCaption(const TParamFastener& param);

// The image of a tree item: the index into the tree's image list and
// whether it is taken from the overlaid list.
struct TCacheImage {
  int32_t Index = 0;
  bool Overlay = false;
  bool operator==(const TCacheImage&) const = default;
};
TCacheImage CacheItemImage(const TCacheFast* item);
int32_t FileDatumImage(int32_t mode);
int32_t TemplateKindImage(TParamFastType kind);

} // namespace orv
