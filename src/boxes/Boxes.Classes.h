// The box library: an owning, ordered list of drawer definitions of the four
// kinds with an active position and a changed flag, and its file ".bbb".
//
// ".bbb" is an uncompressed XBS document with the root "BoxesLibrary":
// "ActiveIndex" (omitted when 0), then one child per drawer named by its
// kind ("StandartBox", "SysBox", "KorobBox", "BoardBox"), sorted by name.
// Files written as XML are read too; older ".bb" libraries go to the
// importer of older files.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boxes/Boxes.BoxFurnCustom.h"

namespace orv {

class TBoxesLibrary;

// Reads an older library (".bb") into the library in place of
// TBoxesImporter (tests); none: TBoxesImporter.
using TBoxLibraryImporter = std::function<bool(const std::string&, TBoxesLibrary&)>;
void SetBoxLibraryImporter(TBoxLibraryImporter importer);

class TBoxesLibrary {
public:
  // The class of a drawer: a factory of a new, undefaulted drawer.
  using TBoxClass = std::function<std::unique_ptr<TBoxParamsCustom>()>;

  TBoxesLibrary() = default;
  TBoxesLibrary(const TBoxesLibrary&) = delete;
  TBoxesLibrary& operator=(const TBoxesLibrary&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // EListError outside the list.
  TBoxParamsCustom& Items(int32_t index) const;
  void Add(std::unique_ptr<TBoxParamsCustom> box);
  void Delete(int32_t index);
  void Clear() { FItems.clear(); }

  // FActiveIndex when within the list, else it becomes 0 and 0 is given.
  int32_t GetActiveIndex();
  void SetActiveIndex(int32_t value) { FActiveIndex = value; }
  // The stored index, unchecked.
  int32_t ActiveIndexValue() const { return FActiveIndex; }
  // A negative index of a library with drawers becomes 0; none when the
  // index lies outside the list.
  TBoxParamsCustom* GetActiveItem();
  bool IsChanged() const { return FIsChanged; }
  void SetIsChanged(bool value) { FIsChanged = value; }

  // The first drawer whose name equals name without regard to case.
  TBoxParamsCustom* FindBoxByName(const std::string& name) const;
  // A drawer of the class with its defaults and a unique name, inserted at
  // index (beyond the end: appended).
  TBoxParamsCustom& InsertBox(int32_t index, const TBoxClass& boxClass);
  // A drawer of the class without defaults, appended.
  TBoxParamsCustom& NewBox(const TBoxClass& boxClass);
  TBoxParamsCustom& NewStandartBox();
  TBoxParamsCustom& NewSysBox();
  TBoxParamsCustom& NewKorobBox();
  TBoxParamsCustom& NewBoardBox();

  static std::string GetBoxNodeName(const TBoxParamsCustom& value);
  // Exact names of the four kinds; none for any other.
  static TBoxClass GetNodeBoxClass(const std::string& name);

  // ".bb" through the importer, ".bbb" as XBS or else XML; false for a
  // missing file, another extension or a file that cannot be read.
  bool LoadFromFile(const std::string& fileName);
  void LoadFromRoot(const TXBSNode* node);
  void LoadFromRootXML(TXmlNode node);
  // Sorts the drawers by name (UTF-16 code units), then writes them; the
  // file is replaced only when the whole document has been written.
  void SaveToFile(const std::string& fileName);
  void SaveToRoot(TXBSNode* node);

private:
  std::vector<std::unique_ptr<TBoxParamsCustom>> FItems;
  int32_t FActiveIndex = 0;
  bool FIsChanged = false;
};

} // namespace orv
