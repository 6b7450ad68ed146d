/*
 * Manages the drawer list in memory and moves it to and from files. Loading picks a reader by file
 * extension and appends whatever drawers the document yields; saving first sorts the list itself,
 * so positions in memory and in the file agree. The active drawer is kept as a plain index that
 * may lie outside the list, and it is checked when it is read rather than when it is set.
 */
#include "boxes/Boxes.Classes.h"

#include <algorithm>

#include "base/Localization.h"
#include "base/OrvUtils.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Importer.h"
#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

TBoxLibraryImporter& LibraryImporter() {
  static TBoxLibraryImporter importer;
  return importer;
}

// Lower case by the Unicode rules, whatever the script.
std::string Lowered(const std::string& s) {
  return UnicodeLowerCase(s);
}

template <class T> TBoxesLibrary::TBoxClass ClassOf() {
  return [] { return std::unique_ptr<TBoxParamsCustom>(std::make_unique<T>()); };
}

} // namespace

void SetBoxLibraryImporter(TBoxLibraryImporter importer) {
  LibraryImporter() = std::move(importer);
}

TBoxParamsCustom& TBoxesLibrary::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return *FItems[size_t(index)];
}

void TBoxesLibrary::Add(std::unique_ptr<TBoxParamsCustom> box) {
  if (box) FItems.push_back(std::move(box));
}

void TBoxesLibrary::Delete(int32_t index) {
  // Called only for its range check, which throws before erase could get an invalid iterator.
  Items(index);
  FItems.erase(FItems.begin() + index);
}

int32_t TBoxesLibrary::GetActiveIndex() {
  if (FActiveIndex >= 0 && FActiveIndex < Count()) return FActiveIndex;
  FActiveIndex = 0;
  return 0;
}

TBoxParamsCustom* TBoxesLibrary::GetActiveItem() {
  // Only a negative index is repaired here. With three drawers and index 5 the result is nullptr
  // and the index stays 5, whereas GetActiveIndex would reset it to 0.
  if (Count() > 0 && FActiveIndex < 0) FActiveIndex = 0;
  if (FActiveIndex < 0 || FActiveIndex >= Count()) return nullptr;
  return FItems[size_t(FActiveIndex)].get();
}

TBoxParamsCustom* TBoxesLibrary::FindBoxByName(const std::string& name) const {
  std::string wanted = Lowered(name);
  for (const auto& box : FItems)
    if (Lowered(box->FName) == wanted) return box.get();
  return nullptr;
}

TBoxParamsCustom& TBoxesLibrary::InsertBox(int32_t index, const TBoxClass& boxClass) {
  std::unique_ptr<TBoxParamsCustom> box = boxClass();
  if (!box) throw EInvalidOperation("No drawer class given");
  box->SetDefaults();
  std::string base = box->FName;
  std::string name = base;
  // The new drawer is not in the list yet, so it cannot collide with itself. With "Box" and "box1"
  // present, a default name "Box" becomes "Box1", which still matches without regard to case, and
  // then "Box2".
  for (int32_t n = 1; FindBoxByName(name); ++n)
    name = base + std::to_string(n);
  box->FName = name;
  // Taken before the pointer is moved; the move hands over ownership but leaves the drawer at the
  // same address, so the reference stays valid.
  TBoxParamsCustom& ref = *box;
  if (index < 0) index = 0;
  if (index >= Count())
    FItems.push_back(std::move(box));
  else
    FItems.insert(FItems.begin() + index, std::move(box));
  return ref;
}

TBoxParamsCustom& TBoxesLibrary::NewBox(const TBoxClass& boxClass) {
  std::unique_ptr<TBoxParamsCustom> box = boxClass();
  if (!box) throw EInvalidOperation("No drawer class given");
  return *FItems.emplace_back(std::move(box));
}

TBoxParamsCustom& TBoxesLibrary::NewStandartBox() {
  return NewBox(ClassOf<TBoxParamsStandart>());
}
TBoxParamsCustom& TBoxesLibrary::NewSysBox() {
  return NewBox(ClassOf<TBoxParamsSys>());
}
TBoxParamsCustom& TBoxesLibrary::NewKorobBox() {
  return NewBox(ClassOf<TBoxParamsKorob>());
}
TBoxParamsCustom& TBoxesLibrary::NewBoardBox() {
  return NewBox(ClassOf<TBoxParamsBoard>());
}

std::string TBoxesLibrary::GetBoxNodeName(const TBoxParamsCustom& value) {
  return BoxKindNodeName(value);
}

TBoxesLibrary::TBoxClass TBoxesLibrary::GetNodeBoxClass(const std::string& name) {
  if (name == "StandartBox") return ClassOf<TBoxParamsStandart>();
  if (name == "BoardBox") return ClassOf<TBoxParamsBoard>();
  if (name == "SysBox") return ClassOf<TBoxParamsSys>();
  if (name == "KorobBox") return ClassOf<TBoxParamsKorob>();
  return nullptr;
}

bool TBoxesLibrary::LoadFromFile(const std::string& fileName) {
  // The old drawers go before any check, so a missing file or a foreign extension also leaves the
  // library empty.
  FItems.clear();
  if (!FileExists(fileName)) return false;
  std::string ext = AnsiLowerCase(ExtractFileExt(fileName));
  if (ext == ".bb") {
    bool result = false;
    try {
      result = LibraryImporter() ? LibraryImporter()(fileName, *this)
                                 : TBoxesImporter().LoadLibraryFromFile(fileName, *this);
    } catch (...) {
      FActiveIndex = 0;
      // An imported library counts as changed, whether the import succeeds, returns false or
      // throws; loading a ".bbb" file clears the flag instead.
      FIsChanged = true;
      throw;
    }
    FActiveIndex = 0;
    FIsChanged = true;
    return result;
  }
  if (ext != ".bbb") return false;
  bool result = false;
  try {
    // The inner block turns stream errors into a false result, and the outer one only resets the
    // flag for exceptions that pass through. EReadError must be caught ahead of EStreamError,
    // because it is the signal to try the file as XML.
    try {
      TXBSDoc doc;
      doc.LoadFromFile(fileName);
      LoadFromRoot(&doc);
      // A document of another kind (a drawer file, the wizard state) holds
      // no drawer and is no library.
      result = !FItems.empty() || doc.Name() == BoxesLibraryRootName;
    } catch (const EReadError&) {
      // Needs its own handlers, since an exception thrown inside a catch block is not caught by
      // the handlers next to it.
      try {
        // Drops drawers the XBS attempt may have added before it failed; otherwise they would
        // stand beside those read from the XML.
        FItems.clear();
        TNativeXml xml;
        xml.LoadFromFile(fileName);
        LoadFromRootXML(xml.Root());
        result = !FItems.empty() || (xml.Root() && xml.Root().Name() == BoxesLibraryRootName);
      } catch (const EStreamError&) {
        result = false;
      } catch (const EXmlError&) {
        result = false;
      }
    } catch (const EStreamError&) {
      result = false;
    }
  } catch (...) {
    FIsChanged = false;
    throw;
  }
  FIsChanged = false;
  return result;
}

// Appends to the list without clearing it, which LoadFromFile has done beforehand. The stored
// active index is taken unchecked, and becomes -1 when no child produced a drawer.
void TBoxesLibrary::LoadFromRoot(const TXBSNode* node) {
  FActiveIndex = 0;
  if (!node) {
    FActiveIndex = -1;
    return;
  }
  if (const TXBSNode* active = node->FindNode("ActiveIndex")) FActiveIndex = active->AsInteger();
  bool any = false;
  for (int32_t i = 0; i < node->Count(); ++i) {
    // Children that give no drawer are passed over, so other nodes may stand among the drawers.
    std::unique_ptr<TBoxParamsCustom> box = TBoxParamsCustom::CreateBoxFromNode(node->Nodes(i));
    if (!box) continue;
    FItems.push_back(std::move(box));
    any = true;
  }
  if (!any) FActiveIndex = -1;
}

void TBoxesLibrary::LoadFromRootXML(TXmlNode node) {
  FActiveIndex = node ? node.ReadInteger("ActiveIndex", 0) : 0;
  bool any = false;
  if (node)
    for (TXmlNode child : node.Children()) {
      std::unique_ptr<TBoxParamsCustom> box = TBoxParamsCustom::CreateBoxFromNodeXML(child);
      if (!box) continue;
      FItems.push_back(std::move(box));
      any = true;
    }
  if (!any) FActiveIndex = -1;
}

// Saving reorders the drawers in memory as well, so indices a caller noted earlier may point to
// other drawers afterwards. FIsChanged is left as it is.
void TBoxesLibrary::SaveToFile(const std::string& fileName) {
  TXBSDoc doc(BoxesLibraryRootName);
  doc.SetCompress(false);
  SaveToRoot(&doc);
  doc.SaveToFile(fileName);
}

void TBoxesLibrary::SaveToRoot(TXBSNode* node) {
  if (!node) return;
  node->NodesClear();
  // The active drawer is remembered by address before the sort, because its index loses its
  // meaning once the list is reordered.
  TBoxParamsCustom* active = GetActiveItem();
  std::vector<std::pair<std::u16string, std::unique_ptr<TBoxParamsCustom>>> keyed;
  keyed.reserve(FItems.size());
  for (auto& box : FItems) {
    // Code unit order differs from UTF-8 byte order beyond the basic plane: U+1F600 starts with
    // the unit D83D and sorts before U+FF21, though its UTF-8 bytes are higher.
    std::u16string key = Utf8ToUtf16(box->FName);
    keyed.emplace_back(std::move(key), std::move(box));
  }
  // Drawers with equal names keep their relative order, so saving again does not shuffle them.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  FItems.clear();
  for (auto& entry : keyed)
    FItems.push_back(std::move(entry.second));
  // Stays 0 when there was no active drawer. For names C, A, B with C active, the index goes from
  // 0 to 2.
  FActiveIndex = 0;
  for (int32_t i = 0; i < Count(); ++i)
    if (FItems[size_t(i)].get() == active) FActiveIndex = i;
  // Leaving out 0 loses nothing, as both loaders take a missing node as 0.
  if (FActiveIndex != 0) node->NodeNew("ActiveIndex")->SetAsInteger(FActiveIndex);
  for (const auto& box : FItems)
    box->SaveTo(node->NodeNew(GetBoxNodeName(*box)));
}

} // namespace orv
