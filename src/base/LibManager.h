// Furniture libraries (".bln"): many drawings, fragments and 3D files of the
// suite in one compound file, arranged in folders, with the record of the
// changes made since the last save.
//
// Each member is one stream of the compound file under an internal name
// ("File" + number + extension); the stream "$$Lib_structure$$" holds the
// folder tree as indented UTF-8 XML:
//   <FileSystem> <FilesCount>n</FilesCount> <Version>81</Version>
//     <Directory> <Name>folder</Name> ...folders and files... </Directory>
//     <File> <Name>visible name.ext</Name> <Storage>File12.ext</Storage> </File>
//   </FileSystem>
// "FilesCount" counts the internal names handed out (it only grows); a
// missing "Version" reads as 80. Names are compared without regard to case.
//
// Library paths: any file path of the suite may point into a library as the
// library file's path, two backslashes and the path inside the library
// ("libs/kitchen.bln\\Кухня\Верх\Шкаф 600.b3d"); inside a library folders
// are separated by one backslash.
//
// Changes are made in memory; Save writes a complete new library file
// beside the old one and renames it over it, so a failed save leaves the
// last saved library as it was. A library closed without saving discards
// its changes.
//
// Messages (ELibraryError, all translated):
//   "Библиотека %s не найдена", "Не удалось открыть библиотеку %s: %s",
//   "Повреждена структура библиотеки \r\n %s", "Неправильно указан путь в библиотеке",
//   "Не удалось добавить файл %s в библиотеку", "Не удалось добавить %s в библиотеку",
//   "Ошибка чтения файла", "Ошибка сохранения файла", "Ошибка сохранения структуры файлов",
//   "Ошибка перемещения объектов", "Не удалось скопировать %s", "Не удалось переместить %s",
//   "Ошибка создания папки \"%s\" на диске", "Ошибка в структуре файла %s",
//   "Недопустимое имя в библиотеке: %s" (a member or folder name that cannot
//   become a file name on disk), "Ошибка запуска файла %s: %s".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "platform/Classes.h"
#include "platform/CompoundFile.h"
#include "platform/Exceptions.h"

namespace orv {

class ELibraryError : public Exception {
public:
  using Exception::Exception;
};

class ILibrary;
class TLibrary;
class TLibUndo;
using ILibraryPtr = std::shared_ptr<ILibrary>;
using TLibOnChangeEvent = std::function<void(const ILibraryPtr& lib)>;
// True: the existing member of the path in the target library is overwritten.
using TLibOverWriteFileEvent = std::function<bool(const ILibraryPtr& target, const std::string& path)>;

inline constexpr const char* kLibStructureStream = "$$Lib_structure$$";
inline constexpr int32_t kLibVersion = 81;
inline constexpr const char* IID_ILibrary = "{0ABA426C-648D-4260-8B9A-4FEA60814F7C}";

// A path is a library path when it holds two backslashes in a row after its
// first character (a network path "\\server\share\a.bln" alone is not one).
bool IsLibraryPath(const std::string& path);
// The part before the two backslashes; empty for a plain path.
std::string ExtractLibraryFileName(const std::string& path);
// The part after them; the whole text for a plain path.
std::string ExtractLibraryInnerPath(const std::string& path);

// One name of a folder listing with its element.
struct TLibListItem {
  std::string Name;
  TXmlNode Node;
};

// The stream of one member. It keeps its library open while it lives; a
// writable one writes straight into the library's copy of the member.
class TLibStream : public TCompoundStream {
public:
  TLibStream(ILibraryPtr lib, std::string name, TCompoundFile::TData data, bool writable)
      : TCompoundStream(std::move(data), writable), FLib(std::move(lib)), FName(std::move(name)) {}
  const std::string& Name() const { return FName; }
  const ILibraryPtr& Library() const { return FLib; }

private:
  ILibraryPtr FLib;
  std::string FName;
};

// The folder tree of a library.
class TLibStructure : public TNativeXml {
public:
  explicit TLibStructure(TLibrary* lib);

  // A fresh structure: "FilesCount" 0, "Version" 81.
  void Reset();
  int32_t FilesCount();
  void SetFilesCount(int32_t value);
  int32_t Version();
  void SetVersion(int32_t value);

  // The folder of the path (empty: the root). With createIsNeed missing
  // folders are made and recorded as additions; without it any missing part
  // gives a null node.
  TXmlNode GetDirectoryNode(const std::string& path, bool createIsNeed);
  TXmlNode GetFileNode(const std::string& fileName, bool createIsNeed);
  // The folder of the path, else the file.
  TXmlNode GetObjNode(const std::string& path, bool createIsNeed);
  TXmlNode CreateDirectoryNode(const std::string& path);
  // The file element of the path (an existing one is reused) pointed at storage.
  TXmlNode CreateFileNode(const std::string& fileName, const std::string& storage);
  // "Неправильно указан путь в библиотеке" when the folder is missing.
  void GetDirectories(const std::string& path, std::vector<TLibListItem>& list);
  void GetFiles(const std::string& path, std::vector<TLibListItem>& list);
  // "File" + the next value of "FilesCount" + fileExt.
  std::string GetUniqueFileName(const std::string& fileExt);
  // Swaps the two elements' whole contents.
  void ExchangeObjects(TXmlNode obj1, TXmlNode obj2);
  // Brings a structure of an older version up to date (see LibManager.Structure.cpp).
  void ConvertToNewFormat(TXmlNode node);
  // The version read when the structure was loaded (80 when missing).
  void SetLoadedVersion(int32_t v) { FLoadedVersion = v; }

  // The "Name" of an element, carriage returns removed.
  static std::string NodeName(TXmlNode node);
  static bool IsDirectory(TXmlNode node) { return node && node.Name() == "Directory"; }
  static bool IsFile(TXmlNode node) { return node && node.Name() == "File"; }
  // The XML text of an element (its children and text, every value kept,
  // blanks too) and the element read back from it, appended to the parent.
  static std::string NodeText(TXmlNode node);
  static TXmlNode AppendNodeText(TXmlNode parent, const std::string& text);

private:
  void ConvertNode(TXmlNode node, int depth);
  TLibrary* FLib;
  int32_t FLoadedVersion = kLibVersion;
};

// ---- the record of changes ----

class TLibUndoObject {
public:
  TLibUndoObject(TLibrary* lib, std::string name, std::string path)
      : FLib(lib), FName(std::move(name)), FPath(std::move(path)) {}
  virtual ~TLibUndoObject() = default;
  virtual void Assign(const TLibUndoObject& src) {
    FName = src.FName;
    FPath = src.FPath;
  }
  virtual std::unique_ptr<TLibUndoObject> NewOf(TLibrary* lib) const = 0;
  virtual void CommitChanges() = 0;
  virtual void RevertChanges() = 0;
  // Deletes the stream from the compound file when it is there, adding its
  // size to FDeleteFilesSize.
  void DeleteFileInStorrage(const std::string& fileName);

  const std::string& Name() const { return FName; }
  const std::string& Path() const { return FPath; }
  int64_t FDeleteFilesSize = 0;

protected:
  TLibrary* FLib;
  std::string FName;
  std::string FPath;
};

// An added folder or file at FPath.
class TLibUndoAdd : public TLibUndoObject {
public:
  using TLibUndoObject::TLibUndoObject;
  std::unique_ptr<TLibUndoObject> NewOf(TLibrary* lib) const override;
  void CommitChanges() override {}
  void RevertChanges() override;
};

// A removed folder or file: FPath is its parent folder, FNodeData its XML.
class TLibUndoDelete : public TLibUndoObject {
public:
  TLibUndoDelete(TLibrary* lib, std::string name, std::string path, std::string nodeData)
      : TLibUndoObject(lib, std::move(name), std::move(path)), FNodeData(std::move(nodeData)) {}
  void Assign(const TLibUndoObject& src) override;
  std::unique_ptr<TLibUndoObject> NewOf(TLibrary* lib) const override;
  void CommitChanges() override;
  void RevertChanges() override;
  std::string FNodeData;
};

class TLibUndoRename : public TLibUndoObject {
public:
  TLibUndoRename(TLibrary* lib, std::string name, std::string path, std::string newPath)
      : TLibUndoObject(lib, std::move(name), std::move(path)), FNewPath(std::move(newPath)) {}
  void Assign(const TLibUndoObject& src) override;
  std::unique_ptr<TLibUndoObject> NewOf(TLibrary* lib) const override;
  void CommitChanges() override {}
  void RevertChanges() override;
  std::string FNewPath;
};

class TLibUndoExchange : public TLibUndoObject {
public:
  TLibUndoExchange(TLibrary* lib, std::string name, std::string path, std::string pathExch)
      : TLibUndoObject(lib, std::move(name), std::move(path)), FPathExch(std::move(pathExch)) {}
  void Assign(const TLibUndoObject& src) override;
  std::unique_ptr<TLibUndoObject> NewOf(TLibrary* lib) const override;
  void CommitChanges() override {}
  void RevertChanges() override;
  std::string FPathExch;
};

// A member added over an existing one: the file element was pointed from
// FOldStorage to FNewStorage. Revert points it back and frees the new
// stream; commit frees the old one.
class TLibUndoReplace : public TLibUndoObject {
public:
  TLibUndoReplace(TLibrary* lib, std::string name, std::string path, std::string oldStorage, std::string newStorage)
      : TLibUndoObject(lib, std::move(name), std::move(path)), FOldStorage(std::move(oldStorage)),
        FNewStorage(std::move(newStorage)) {}
  void Assign(const TLibUndoObject& src) override;
  std::unique_ptr<TLibUndoObject> NewOf(TLibrary* lib) const override;
  void CommitChanges() override;
  void RevertChanges() override;
  std::string FOldStorage;
  std::string FNewStorage;
};

class TLibUndo {
public:
  explicit TLibUndo(TLibrary* lib) : FLib(lib) {}
  void ActionAdd(const std::string& actionName, const std::string& path);
  void ActionDelete(const std::string& actionName, const std::string& path, TXmlNode node);
  void ActionRename(const std::string& actionName, const std::string& path, const std::string& newPath);
  void ActionExchange(const std::string& actionName, const std::string& path1, const std::string& path2);
  void ActionReplace(const std::string& actionName, const std::string& path, const std::string& oldStorage,
                     const std::string& newStorage);
  void CommitChanges();
  void RevertChanges();
  void Assign(const TLibUndo& src);
  void Clear() { FItems.clear(); }
  bool Empty() const { return FItems.empty(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TLibUndoObject& Items(int i) const { return *FItems[static_cast<size_t>(i)]; }

  int64_t FDeleteFilesSize = 0;

private:
  TLibrary* FLib;
  std::vector<std::unique_ptr<TLibUndoObject>> FItems;
};

// ---- the library ----

class ILibrary {
public:
  virtual ~ILibrary() = default;
  virtual void SetReadOnlyLib(bool value) = 0;
  virtual bool GetReadOnlyLib() = 0;
  virtual bool GetIsChanged() = 0;
  virtual std::string GetName() = 0;
  virtual TLibStructure& GetStructure() = 0;
  virtual void SetLockUpdate(bool value) = 0;
  virtual bool GetLockUpdate() = 0;
  virtual std::string GetActivePath() = 0;
  virtual void SetActivePath(const std::string& value) = 0;
  virtual bool CreateNewLib(const std::string& fileName) = 0;
  virtual bool LoadLibrary(const std::string& fileName, bool readOnlyOpen) = 0;
  virtual void LoadLibraryFromBLF(const std::string& fileName) = 0;
  virtual bool RestoreLibrary(const std::string& fileName) = 0;
  virtual void Save() = 0;
  virtual void SaveToFile(const std::string& fileName) = 0;
  virtual void PrintLibrary(const std::string& druvokFileName) = 0;
  virtual void GetDirectories(const std::string& path, std::vector<std::string>& list) = 0;
  virtual void GetFiles(const std::string& path, std::vector<std::string>& list) = 0;
  virtual void CreateDirectory(const std::string& path) = 0;
  virtual void AddFile(const std::string& srcFile, const std::string& destFile) = 0;
  virtual void AddFromStream(const std::string& fileName, TStream& stream) = 0;
  virtual void DeleteDirectory(const std::string& path) = 0;
  virtual void DeleteFile(const std::string& fileName) = 0;
  virtual void RenameDirectory(const std::string& path, const std::string& newName) = 0;
  virtual void RenameFile(const std::string& fileName, const std::string& newName) = 0;
  virtual void ReplaceFile(const std::string& srcFile, const std::string& destFile) = 0;
  virtual std::unique_ptr<TLibStream> ReplaceFileStream(const std::string& destFile, bool needLock) = 0;
  virtual void ExtractFile(const std::string& srcFile, const std::string& destName) = 0;
  virtual void ExtractFilesFromDir(const std::string& srcPath, const std::string& destPath, bool recursive) = 0;
  virtual bool FileExists(const std::string& fileName) = 0;
  virtual void ExchangeObjects(const std::string& obj1, const std::string& obj2) = 0;
  virtual void SortDirectory(const std::string& path, bool byName) = 0;
  virtual std::unique_ptr<TLibStream> GetFileStream(const std::string& fileName, uint32_t mode) = 0;
  virtual void AddOnChangeEvent(TLibOnChangeEvent event) = 0;
  virtual void MoveFile(const std::string& oldPath, const std::string& newPath, TLibOverWriteFileEvent onOverwrite,
                        bool copy) = 0;

  // Properties.
  bool ReadOnlyLib() { return GetReadOnlyLib(); }
  bool IsChanged() { return GetIsChanged(); }
  std::string Name() { return GetName(); }
  TLibStructure& Structure() { return GetStructure(); }
  bool LockUpdate() { return GetLockUpdate(); }
  std::string ActivePath() { return GetActivePath(); }
};

// Access modes of the compound file.
enum TLibAccessMode : uint32_t {
  lamRead = 1,
  lamWrite = 2,
  lamCreate = 4,
  lamDenyRead = 8,
  lamDenyWrite = 16,
  lamTransacted = 32,
};

class TLibManager;

class TLibrary : public ILibrary, public std::enable_shared_from_this<TLibrary> {
public:
  explicit TLibrary(TLibManager* manager);
  ~TLibrary() override;

  void SetReadOnlyLib(bool value) override;
  bool GetReadOnlyLib() override { return FReadOnlyLib; }
  bool GetIsChanged() override { return !FUndo->Empty(); }
  std::string GetName() override { return FFileName; }
  TLibStructure& GetStructure() override { return *FStructure; }
  void SetLockUpdate(bool value) override;
  bool GetLockUpdate() override { return FLockUpdate; }
  std::string GetActivePath() override { return FActivePath; }
  void SetActivePath(const std::string& value) override { FActivePath = value; }
  bool CreateNewLib(const std::string& fileName) override;
  bool LoadLibrary(const std::string& fileName, bool readOnlyOpen) override;
  void LoadLibraryFromBLF(const std::string& fileName) override;
  bool RestoreLibrary(const std::string& fileName) override;
  void Save() override;
  void SaveToFile(const std::string& fileName) override;
  void PrintLibrary(const std::string& druvokFileName) override;
  void GetDirectories(const std::string& path, std::vector<std::string>& list) override;
  void GetFiles(const std::string& path, std::vector<std::string>& list) override;
  void CreateDirectory(const std::string& path) override;
  void AddFile(const std::string& srcFile, const std::string& destFile) override;
  void AddFromStream(const std::string& fileName, TStream& stream) override;
  void DeleteDirectory(const std::string& path) override;
  void DeleteFile(const std::string& fileName) override;
  void RenameDirectory(const std::string& path, const std::string& newName) override;
  void RenameFile(const std::string& fileName, const std::string& newName) override;
  void ReplaceFile(const std::string& srcFile, const std::string& destFile) override;
  std::unique_ptr<TLibStream> ReplaceFileStream(const std::string& destFile, bool needLock) override;
  void ExtractFile(const std::string& srcFile, const std::string& destName) override;
  void ExtractFilesFromDir(const std::string& srcPath, const std::string& destPath, bool recursive) override;
  bool FileExists(const std::string& fileName) override;
  void ExchangeObjects(const std::string& obj1, const std::string& obj2) override;
  void SortDirectory(const std::string& path, bool byName) override;
  std::unique_ptr<TLibStream> GetFileStream(const std::string& fileName, uint32_t mode) override;
  void AddOnChangeEvent(TLibOnChangeEvent event) override;
  void MoveFile(const std::string& oldPath, const std::string& newPath, TLibOverWriteFileEvent onOverwrite,
                bool copy) override;

  // The open compound file (null when closed).
  TCompoundFile* Storage() { return FJclStruct.get(); }
  TLibUndo& Undo() { return *FUndo; }
  // The canonical absolute form of the file name, by which the manager
  // finds open libraries.
  const std::string& CanonicalName() const { return FCanonicalName; }
  uint32_t ModeAccess() const { return FModeAccess; }
  void DetachManager() { FLibManager = nullptr; }
  // The one entry of a ".blf" directory.
  struct TLibOldAdr {
    std::string Name;
    uint16_t lev = 0;
    uint16_t tip = 0;
    int32_t a1 = 0;
    int32_t a2 = 0;
  };
  // One 268-byte entry of a ".blf" table (name short string in 256 bytes,
  // level, kind, start and end; little-endian) from the bytes left at data;
  // false when fewer than 268 are left.
  static bool ReadOldAdr(const uint8_t* data, size_t left, TLibOldAdr& e);

private:
  friend class TLibStructure;
  // Keeps the library alive for the length of an operation.
  std::shared_ptr<TLibrary> Keep() { return weak_from_this().lock(); }
  void Changed();
  void OpenStorage(bool create, bool readOnlyOpen);
  void ReadStructure();
  void WriteStructure();
  void CloseAndCompact(bool reopen);
  void AddBytes(const std::vector<uint8_t>& bytes, const std::string& destFile, const std::string& errorFmt,
                const std::string& errorName);
  void ExtractNode(TXmlNode file, const std::string& destName);
  void ExtractDir(TXmlNode dir, const std::string& destPath, bool recursive);
  void DoExchange(const std::string& obj1, const std::string& obj2);
  void CollectFiles(TXmlNode dir, const std::string& path, const std::string& extPart, std::vector<std::string>& out);

  std::string FFileName;
  std::string FCanonicalName;
  uint32_t FModeAccess = 0;
  TLibManager* FLibManager;
  std::unique_ptr<TLibStructure> FStructure;
  std::unique_ptr<TCompoundFile> FJclStruct;
  std::vector<TLibOnChangeEvent> FOnChangeEvents;
  std::unique_ptr<TLibUndo> FUndo;
  bool FReadOnlyLib = false;
  bool FLockUpdate = false;
  std::string FActivePath;
};

// The libraries open in the process (not owned; each leaves the list when
// it is destroyed).
class TLibManager {
public:
  TLibManager() = default;
  // Libraries still open at program end no longer refer to the manager.
  ~TLibManager();
  TLibManager(const TLibManager&) = delete;
  TLibManager& operator=(const TLibManager&) = delete;

  // The open library of that file (canonical absolute paths compared).
  ILibraryPtr FindOpenLib(const std::string& fileName);
  // An open library is returned as it is; else "Библиотека %s не найдена"
  // when the file is missing, or a new library loaded from it.
  ILibraryPtr OpenLibrary(const std::string& fileName, bool readOnlyOpen);
  ILibraryPtr CreateLibrary(const std::string& fileName);
  bool FileExists(const std::string& fileName);
  // A file stream (mode 0: read) for a plain path, the member's stream for
  // a library path.
  std::unique_ptr<TStream> OpenFileStream(const std::string& fileName, uint32_t mode);
  // Whole files for the documents of the suite: a plain path is read or
  // written (atomically) on disk; a library path through the member's
  // stream, the library saved after writing unless its saves are held.
  std::vector<uint8_t> ReadFileBytes(const std::string& fileName);
  void WriteFile(const std::string& fileName, const std::function<void(TStream&)>& writer);

  // While a hold on a library lasts, WriteFile puts members into it without
  // saving it: a long job writing many members saves the library once at
  // its end (and a library with unsaved changes of its own is not saved
  // under the user's hands). Holds nest.
  class TSaveHold {
  public:
    TSaveHold(TLibManager& manager, const ILibrary* library);
    ~TSaveHold();
    TSaveHold(const TSaveHold&) = delete;
    TSaveHold& operator=(const TSaveHold&) = delete;

  private:
    TLibManager& FManager;
    const ILibrary* FLibrary;
  };
  bool SaveHeld(const ILibrary* library) const;

  void Add(TLibrary* lib) { FLibs.push_back(lib); }
  void Remove(TLibrary* lib);
  int Count() const { return static_cast<int>(FLibs.size()); }

private:
  std::vector<TLibrary*> FLibs;
  std::vector<const ILibrary*> FHeldSaves;
};

// The global manager, made when first asked for.
TLibManager& GetLibManager();

// The canonical absolute form of a file name (the file need not exist).
std::string LibCanonicalFileName(const std::string& fileName);

} // namespace orv
