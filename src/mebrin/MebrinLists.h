// The two lists of used materials: the sheet materials (TListMaterialFurn)
// and the edge facings (TListMaterialButt) the user works with, kept in
// "Mebrinerials.xml" of the settings folder. A host reaches them through
// IMebrinerialBase and IButtMaterialBase and always receives new value
// objects built from the entries.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/MaterialDB.h"
#include "mebrin/MebrinBase.h"
#include "platform/BmpFile.h"

namespace orv {
class TNativeXml;
class TXmlNode;
} // namespace orv

namespace mebrin {

inline constexpr const char* ListFileName = "Mebrinerials.xml";

// Before a save: the root of the lists file is "SettingMaterials". A
// document read without a root, or with the "root" an unnamed document
// starts with (as earlier saves wrote it), gets that name; its sections
// stay as they are. Any other name is the file's own and is kept.
void NameListFileRoot(orv::TNativeXml& doc);

// One used material.
struct TIntBaseMaterial {
  TIntBaseMaterial(int32_t id = 0, int32_t idGr = 0) : ID(id), ID_GR(idGr) {}
  TIntBaseMaterial(const TIntBaseMaterial& o);
  TIntBaseMaterial& operator=(const TIntBaseMaterial& o);

  int32_t ID = 0, ID_GR = 0;
  std::string Name, Article, LabelMaterial;
  int32_t TypeMaterial = 2; // 2 area / facing, 3 linear / profile
  double Thickness = 0, Width = 0, Length = 0, OverHang = 0;
  std::string Profile_Edge;
  bool NoAvailable = false;
  bool IsTape = true;
  std::unique_ptr<orv::TBmpImage> ProfileBmp; // 90 x 36, a profile's cross-section
  std::string GrooveName;

  bool IsTypeEdge() const { return TypeMaterial == 3; }
  // The sheet data the base gives (the bitmap is dropped).
  void UpdateParameters(const TInfoMaterial& info);
};

// The active material and its group, or a row last focused in a window.
struct TActiveItem {
  int32_t ID = -1, GR = -1;
  bool operator==(const TActiveItem&) const = default;
};

class TListIntBaseMaterial {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TIntBaseMaterial& operator[](int i) { return *FItems[static_cast<size_t>(i)]; }
  const TIntBaseMaterial& operator[](int i) const { return *FItems[static_cast<size_t>(i)]; }
  TIntBaseMaterial& Add(int32_t id, int32_t idGr);
  void Clear() { FItems.clear(); }
  void Delete(int i) { FItems.erase(FItems.begin() + i); }
  // Swaps the entries at the two places.
  void Exchange(int a, int b) { std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]); }

  TIntBaseMaterial* FindObjectByID(int32_t id);
  TIntBaseMaterial* FindObjectByID_GR(int32_t id, int32_t gr);
  TIntBaseMaterial* FindObjectByName(const std::string& name, const std::string& article);
  bool ExistsObjectByID(int32_t id) { return FindObjectByID(id) != nullptr; }
  bool ExistsObjectByName(const std::string& name, const std::string& article) {
    return FindObjectByName(name, article) != nullptr;
  }
  static bool ThisMaterial(const TIntBaseMaterial& m, const TActiveItem& item);

  // +1 ascending, -1 descending.
  int SortIndex = 0;
  // Name, thickness and width order entries of one kind among themselves;
  // the sign orders them all.
  void SortByName();
  void SortByLabelMaterial();
  void SortByThinkess();
  void SortByWidth();

private:
  void SortWithinKinds(const std::function<int(const TIntBaseMaterial&, const TIntBaseMaterial&)>& cmp);
  std::vector<std::unique_ptr<TIntBaseMaterial>> FItems;
};

// Texts compared with only a..z folded to upper case.
int CompareLatinFold(const std::string& a, const std::string& b);

// Fills the info of a material (name, article); true when the base has it.
using TGetMaterialInfo = std::function<bool(const std::string& name, const std::string& article, TInfoMaterial&)>;

class TListMaterialFurn;
class TListMaterialButt;

// The windows of the lists, filled by the Qt side: each answers the key of
// the chosen entry, "" when cancelled. Without them the select operations
// answer none.
struct TButtWindowParams {
  double Allowance = 0;
  orv::TButtClipMode ClipPanel = orv::bcmNone;
};
enum class TFurnWindowMode { Profile, Choose, Change };
enum class TButtWindowMode { Panel, EditParams, Choose };
struct TListWindows {
  std::function<std::string(TListMaterialFurn&, TFurnWindowMode)> Furn;
  std::function<std::string(TListMaterialButt&, TButtWindowMode, bool showTabEdge, TButtWindowParams&)> Butt;
};
TListWindows SetListWindows(TListWindows windows);
const TListWindows& ListWindows();

class TListMaterial {
public:
  TListMaterial(std::string folderSetting, std::string dirTexture, std::string language, void* handle,
                TGetMaterialInfo action);
  virtual ~TListMaterial() = default;

  std::string FolderSetting, FolderTexture, UILanguage;
  void* AppHandle = nullptr;
  TListIntBaseMaterial ListObjectMat;
  TGetMaterialInfo OnMaterialInfo;
  TActiveItem ActiveItem;

  // Saves into the file, keeping its other sections. A file that could not
  // be read when loaded or now is kept once as "<file>.bak" before it is
  // replaced (the host is told); the file is replaced whole.
  virtual void SaveToFile(const std::string& fileName);
  // Reads the file; a missing or damaged one gives the defaults (and is
  // remembered, see SaveToFile).
  virtual void LoadFromFile(const std::string& fileName);
  std::string DefaultFile() const { return FolderSetting + ListFileName; }

protected:
  virtual const char* SectionName() const = 0;
  virtual void WriteSettings(orv::TXmlNode settings) const = 0;
  virtual void ReadSettings(orv::TXmlNode settings) = 0;
  virtual void WriteMaterial(orv::TXmlNode node, const TIntBaseMaterial& m) const;
  virtual void ReadMaterial(orv::TXmlNode node, TIntBaseMaterial& m) const;
  virtual void AfterLoad() = 0;
  void CopyBase(const TListMaterial& from);
  TIntBaseMaterial* ActiveEntry() { return ListObjectMat.FindObjectByID_GR(ActiveItem.ID, ActiveItem.GR); }

private:
  std::vector<std::string> FUnreadFiles; // loads that failed, by file name
};

class TListMaterialFurn : public TListMaterial, public orv::TRefCountedImpl<orv::IMebrinerialBase> {
public:
  TListMaterialFurn(std::string folderSetting, std::string dirTexture, std::string language, void* handle,
                    TGetMaterialInfo action, bool readIni);

  TActiveItem Cur_Tape, Cur_NoTape;
  uint8_t CurrentTabSet = 0;

  int32_t MtCount() override { return ListObjectMat.Count(); }
  orv::TIntf<orv::IMebrinerial> GetMebrinerial(int32_t index) override;
  orv::TIntf<orv::IMebrinerial> GetMebrinerialByName(const std::string& key) override;
  orv::TIntf<orv::IMebrinerial> SelectProfileMaterial() override;
  orv::TIntf<orv::IMebrinerial> SelectMaterial(bool isChange) override;
  orv::TIntf<orv::IMebrinerial> GetActiveMaterial() override;

  void Copy(TListMaterialFurn& dest) const;
  orv::TIntf<TListMaterialFurn> CopyCreation() const;
  static orv::TIntf<orv::IMebrinerial> Hand(const TIntBaseMaterial& m);

protected:
  const char* SectionName() const override { return "TableMebrinerial"; }
  void WriteSettings(orv::TXmlNode settings) const override;
  void ReadSettings(orv::TXmlNode settings) override;
  void AfterLoad() override;

private:
  orv::TIntf<orv::IMebrinerial> Select(TFurnWindowMode mode);
};

class TListMaterialButt : public TListMaterial, public orv::TRefCountedImpl<orv::IButtMaterialBase> {
public:
  TListMaterialButt(std::string folderSetting, std::string dirTexture, std::string language, void* handle,
                    TGetMaterialInfo action, bool readIni);

  TActiveItem Cur_Edge, Cur_Prof;
  uint8_t CurrentTabSet = 0;
  double Allowance = 0;
  bool HasAllowance = false, ClipPanel = false, SingleCut = false;

  int32_t MtCount() override { return ListObjectMat.Count(); }
  orv::TIntf<orv::IButtMaterial> GetButtMaterial(int32_t index) override;
  orv::TIntf<orv::IButtMaterial> GetButtMaterialByName(const std::string& key) override;
  orv::TIntf<orv::IButtMaterial> GetActiveMaterial() override;
  orv::TIntf<orv::IButtMaterial> SelectMaterial(bool isChange, bool showTabEdge) override;
  orv::TIntf<orv::IButtMaterial> ChooseButtMaterial() override;

  void Copy(TListMaterialButt& dest) const;
  orv::TIntf<TListMaterialButt> CopyCreation() const;
  orv::TIntf<orv::IButtMaterial> Hand(const TIntBaseMaterial& m) const;
  // Bitmaps of the profiles' cross-sections that have none yet.
  void LoadBitmapProfile();

  // Where the fragments are and how a preview is had (the connection
  // settings, served by the kernel library; replaced in tests).
  struct TFragments {
    std::function<std::string()> Folder;
    std::function<std::unique_ptr<orv::TBmpImage>(const std::string& file, int32_t w, int32_t h)> Preview;
  };
  static TFragments SetFragments(TFragments f);

protected:
  const char* SectionName() const override { return "TableButtMaterial"; }
  void WriteSettings(orv::TXmlNode settings) const override;
  void ReadSettings(orv::TXmlNode settings) override;
  void WriteMaterial(orv::TXmlNode node, const TIntBaseMaterial& m) const override;
  void ReadMaterial(orv::TXmlNode node, TIntBaseMaterial& m) const override;
  void AfterLoad() override;

private:
  orv::TIntf<orv::IButtMaterial> Select(TButtWindowMode mode, bool showTabEdge);
};

} // namespace mebrin
