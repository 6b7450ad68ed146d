// ActionDataStorage: the settings store of the actions of a 3D view, an XML
// document with the root "ActionData" holding one element per action class
// (whatever the class's SaveSettings writes) and one element per named
// string list (its sorted lines, one a line).
//
// A settings file that exists but cannot be read is never written over: the
// store remembers the failure, tells the user once, and before its own file
// is saved again moves the unreadable one aside to a backup. Saves go
// through a temporary file renamed over the old one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/NativeXml.h"

namespace orv {

class TBaseAction;
class TActionDataStorage;

// A sorted string list without duplicates (case-sensitive order), kept in
// the store's element of its name.
class TActionDataStorageList {
public:
  TActionDataStorageList(TActionDataStorage* storage, const std::string& name);
  // Flushes first.
  ~TActionDataStorageList();
  TActionDataStorageList(const TActionDataStorageList&) = delete;
  TActionDataStorageList& operator=(const TActionDataStorageList&) = delete;

  const std::string& Name() const { return FName; }
  // The index of the line; a line already present is not added again.
  int Add(const std::string& line);
  int IndexOf(const std::string& line) const;
  void Delete(int index);
  void Clear() { FLines.clear(); }
  int Count() const { return static_cast<int>(FLines.size()); }
  const std::string& Strings(int index) const { return FLines.at(static_cast<size_t>(index)); }
  // The lines joined by line breaks.
  std::string Text() const;
  // Splits at line breaks (CR LF, LF or CR); empty lines are dropped.
  void SetText(const std::string& text);
  // Writes the text into the list's element.
  void Flush();

private:
  TActionDataStorage* FStorage;
  std::string FName;
  std::vector<std::string> FLines;
};

class TActionDataStorage {
public:
  // Loads the file when a name is given.
  explicit TActionDataStorage(const std::string& fileName = std::string());
  // Saves to the file when a name is given (see Save), then clears.
  ~TActionDataStorage();
  TActionDataStorage(const TActionDataStorage&) = delete;
  TActionDataStorage& operator=(const TActionDataStorage&) = delete;

  const std::string& FileName() const { return FFileName; }
  // An empty document with the root "ActionData".
  void Clear();
  // Clears, then reads the file. A missing file leaves the store empty. A
  // file that cannot be read or parsed leaves it empty too and is
  // remembered as unreadable (LoadFailed); for the store's own file the user
  // is told once. Afterwards the root is named "ActionData".
  void LoadFromFile(const std::string& fileName);
  // Flushes the string lists, then writes the file (readable XML, atomic).
  void SaveToFile(const std::string& fileName);
  // Saves to the store's own file. When that file could not be read, it is
  // first moved to BackupFileName(); when that fails nothing is saved and
  // the unreadable file stays as it was. False when nothing was written.
  bool Save();

  // The settings of the action's class go to its LoadSettings.
  void LoadAction(TBaseAction* action);
  // The element of the action's class is emptied and filled by its
  // SaveSettings, and removed when it holds no elements.
  void SaveAction(TBaseAction* action);
  // The root's child of that name; with create, made when missing.
  TXmlNode NodeByName(const std::string& actionName, bool create);
  // The named list (case-sensitive), made on first request from the text of
  // its element. Owned by the store.
  TActionDataStorageList* GetStringList(const std::string& name);
  TXmlNode GetRootNode() { return FData.Root(); }
  TNativeXml& Data() { return FData; }

  // The last load found a file it could not read; LoadError says why.
  bool LoadFailed() const { return FLoadFailed; }
  const std::string& LoadError() const { return FLoadError; }
  // Where an unreadable settings file is kept: the name with ".bak".
  std::string BackupFileName() const { return FFileName + ".bak"; }

private:
  std::string FFileName;
  TNativeXml FData;
  std::vector<std::unique_ptr<TActionDataStorageList>> FStrLists;
  bool FLoadFailed = false;
  std::string FLoadError;
  std::string FFailedFile;
};

} // namespace orv
