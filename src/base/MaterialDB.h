// Sheet materials (boards) and edge materials (tapes and edge facings) as
// the reference-counted interfaces the material module hands out, the local
// value objects and lists the program fills itself, and the stored form of a
// material name: the name, a carriage return and the article, or the name
// alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/OrvInterfaces.h"
#include "formats/NativeXml.h"

namespace orv {

class TXBSNode;

// Clip mode of an edge material: none, clip the panel, do not clip.
enum TButtClipMode : int32_t { bcmNone, bcmClip, bcmNotClip };

// The operations of each interface follow those of IOrvUnknown in the
// order declared here; a derived interface appends to its base.
class ICustomMaterial : public IOrvUnknown {
public:
  virtual std::string Name() = 0;
};

class IMebrinerial : public ICustomMaterial {
public:
  static constexpr const char* IID = "{DE904E0E-BF34-42AC-B23D-EE01FB8A2A01}";
  virtual double GetThickness() = 0;
  virtual void SetThickness(double value) = 0;
  virtual double GetWidth() = 0;
  virtual void SetWidth(double value) = 0;
};

class IButtMaterial : public ICustomMaterial {
public:
  static constexpr const char* IID = "{FA6B36E7-7173-498B-93B2-E02EC9625019}";
  virtual double GetThickness() = 0;
  virtual void SetThickness(double value) = 0;
  virtual double GetWidth() = 0;
  virtual void SetWidth(double value) = 0;
  virtual bool GetIsTape() = 0;
  virtual void SetIsTape(bool value) = 0;
  virtual std::string GetSign() = 0;
  virtual void SetSign(const std::string& value) = 0;
  virtual double GetOverhung() = 0;
  virtual void SetOverhung(double value) = 0;
  virtual TButtClipMode GetClipPanel() = 0;
  virtual void SetClipPanel(TButtClipMode value) = 0;
  virtual double GetAllowance() = 0;
  virtual void SetAllowance(double value) = 0;
  virtual bool GetSingleCut() = 0;
  virtual void SetSingleCut(bool value) = 0;
  // The name of the edging profile.
  virtual std::string GetEdging() = 0;
  virtual void SetEdging(const std::string& value) = 0;
  // The name of the cut parameters the edge needs.
  virtual std::string GetCutName() = 0;
  virtual void SetCutName(const std::string& value) = 0;
  virtual void SaveToXml(TXmlNode node) = 0;
  virtual void LoadFromXml(TXmlNode node) = 0;
  virtual void SaveToXBS(TXBSNode* node) = 0;
  virtual void LoadFromXBS(const TXBSNode* node) = 0;
  virtual void Assign(IButtMaterial* src) = 0;
};

class ICustomMaterialBase : public IOrvUnknown {
public:
  virtual int32_t MtCount() = 0;
};

class IMebrinerialBase : public ICustomMaterialBase {
public:
  static constexpr const char* IID = "{2E0E60B5-50B1-49F4-A2C0-DDEC23F41B4A}";
  virtual TIntf<IMebrinerial> GetMebrinerial(int32_t index) = 0;
  virtual TIntf<IMebrinerial> GetMebrinerialByName(const std::string& name) = 0;
  virtual TIntf<IMebrinerial> SelectProfileMaterial() = 0;
  virtual TIntf<IMebrinerial> SelectMaterial(bool isChange) = 0;
  virtual TIntf<IMebrinerial> GetActiveMaterial() = 0;
};

class IButtMaterialBase : public ICustomMaterialBase {
public:
  static constexpr const char* IID = "{3A639329-D1C1-4D9A-A6EA-503F788AD3CB}";
  virtual TIntf<IButtMaterial> GetButtMaterial(int32_t index) = 0;
  virtual TIntf<IButtMaterial> GetButtMaterialByName(const std::string& name) = 0;
  virtual TIntf<IButtMaterial> GetActiveMaterial() = 0;
  virtual TIntf<IButtMaterial> SelectMaterial(bool isChange, bool showTabEdge) = 0;
  virtual TIntf<IButtMaterial> ChooseButtMaterial() = 0;
};

// What the materials base keeps of one material's sheet: its width and
// height, price, group name and availability (fixed when made).
class IMebrinerialInfo : public IOrvUnknown {
public:
  virtual double GetSheetWidth() = 0;
  virtual double GetSheetHeight() = 0;
  virtual double GetPrice() = 0;
  virtual std::string GetGroupName() = 0;
  virtual bool GetIsAvailable() = 0;
};

// ---- stored material names ----

// name CR article, or the name alone when the article is empty.
std::string MakeMaterialName(const std::string& name, const std::string& article);
// The text before the first CR (all of it without one), trimmed.
std::string ExtractMaterialName(const std::string& storedName);
// The text after the first CR, trimmed; empty without one.
std::string ExtractMaterialArticle(const std::string& storedName);
// The name alone, or "%s (Артикул %s)" with the article when there is one.
std::string MaterialDisplayName(const std::string& storedName);
// Back from the display form: the text before " (Артикул ", CR, the text
// after it without its closing parenthesis; any other text unchanged.
std::string DisplayNameToMaterialName(const std::string& displayName);
// Every property but the name.
void AssignButtMaterial(IButtMaterial* source, IButtMaterial* dest);

// ---- local materials ----

class TTempMebrinerial : public TRefCountedImpl<IMebrinerial> {
public:
  TTempMebrinerial(std::string name, double thickness, double width)
      : FName(std::move(name)), FThickness(thickness), FWidth(width) {}
  std::string Name() override { return FName; }
  double GetThickness() override { return FThickness; }
  void SetThickness(double value) override { FThickness = value; }
  double GetWidth() override { return FWidth; }
  void SetWidth(double value) override { FWidth = value; }

  std::string FName;
  double FThickness = 0;
  double FWidth = 0;
};

// Stored in XBS and XML under the same keys ("Mat" … "CutName").
class TTempButtMaterial : public TRefCountedImpl<IButtMaterial> {
public:
  explicit TTempButtMaterial(std::string name = {}) : FName(std::move(name)) {}
  std::string Name() override { return FName; }
  double GetThickness() override { return FThickness; }
  void SetThickness(double value) override { FThickness = value; }
  double GetWidth() override { return FWidth; }
  void SetWidth(double value) override { FWidth = value; }
  bool GetIsTape() override { return FIsTape; }
  void SetIsTape(bool value) override { FIsTape = value; }
  std::string GetSign() override { return FSign; }
  void SetSign(const std::string& value) override { FSign = value; }
  double GetOverhung() override { return FOverhung; }
  void SetOverhung(double value) override { FOverhung = value; }
  TButtClipMode GetClipPanel() override { return FClipPanel; }
  void SetClipPanel(TButtClipMode value) override { FClipPanel = value; }
  double GetAllowance() override { return FAllowance; }
  void SetAllowance(double value) override { FAllowance = value; }
  bool GetSingleCut() override { return FSingleCut; }
  void SetSingleCut(bool value) override { FSingleCut = value; }
  std::string GetEdging() override { return FEdging; }
  void SetEdging(const std::string& value) override { FEdging = value; }
  std::string GetCutName() override { return FCutName; }
  void SetCutName(const std::string& value) override { FCutName = value; }
  void SaveToXml(TXmlNode node) override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) override;
  void LoadFromXBS(const TXBSNode* node) override;
  // The name and every property.
  void Assign(IButtMaterial* src) override;

  std::string FName;
  double FThickness = 0;
  double FWidth = 0;
  bool FIsTape = false;
  std::string FSign;
  double FOverhung = 0;
  TButtClipMode FClipPanel = bcmNone;
  double FAllowance = 0;
  bool FSingleCut = false;
  std::string FEdging;
  std::string FCutName;
};

// A list of sheet materials without a database: the selections answer none.
class TTempMebrinerials : public TRefCountedImpl<IMebrinerialBase> {
public:
  int32_t MtCount() override { return static_cast<int32_t>(FList.size()); }
  TIntf<IMebrinerial> GetMebrinerial(int32_t index) override;
  // The last material of exactly that name.
  TIntf<IMebrinerial> GetMebrinerialByName(const std::string& name) override;
  TIntf<IMebrinerial> SelectProfileMaterial() override { return {}; }
  TIntf<IMebrinerial> SelectMaterial(bool) override { return {}; }
  TIntf<IMebrinerial> GetActiveMaterial() override { return {}; }

  void Clear() { FList.clear(); }
  void Delete(int32_t index);
  void Move(int32_t curIndex, int32_t newIndex);
  void Add(const std::string& name, double thickness, double width) { Insert(-1, name, thickness, width); }
  // Without duplicates a material of the same name absorbs the insertion:
  // a thickness that is not positive or lies within 1e-4 of its own adds
  // nothing, and one without a thickness of its own takes the given one.
  // A negative index appends.
  void Insert(int32_t index, const std::string& name, double thickness, double width);
  // By name, without regard to case.
  void Sort();

  bool AllowDuplicates() const { return FAllowDuplicates; }
  void SetAllowDuplicates(bool value) { FAllowDuplicates = value; }

private:
  std::vector<TIntf<IMebrinerial>> FList;
  bool FAllowDuplicates = false;
};

class TTempButtMaterials : public TRefCountedImpl<IButtMaterialBase> {
public:
  int32_t MtCount() override { return static_cast<int32_t>(FList.size()); }
  TIntf<IButtMaterial> GetButtMaterial(int32_t index) override;
  TIntf<IButtMaterial> GetButtMaterialByName(const std::string& name) override;
  TIntf<IButtMaterial> GetActiveMaterial() override { return {}; }
  TIntf<IButtMaterial> SelectMaterial(bool, bool) override { return {}; }
  TIntf<IButtMaterial> ChooseButtMaterial() override { return {}; }

  // Without duplicates the first material of that name with a thickness
  // within 1e-4 (any of that name when the thickness is not positive) takes
  // the thickness and is returned; else a new one is appended.
  TIntf<IButtMaterial> Add(const std::string& name, double thickness);

  bool AllowDuplicates() const { return FAllowDuplicates; }
  void SetAllowDuplicates(bool value) { FAllowDuplicates = value; }

private:
  std::vector<TIntf<IButtMaterial>> FList;
  bool FAllowDuplicates = false;
};

} // namespace orv
