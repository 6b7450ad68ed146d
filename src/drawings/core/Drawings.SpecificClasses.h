// Specification items: one item per group of equal model objects (panels,
// their facings and edge bands, other bodies, assemblies and fasteners),
// with what the specification tables print, and the list that builds them
// from model objects, groups, counts, sorts and stores them.
//
// String form of a list: the root "SpecifObjList" with one "Obj" element per
// item, its properties as child elements (Booleans "Y"/"N"); a panel kind
// adds "ButtsLeft", "ButtsRight", "ButtsTop", "ButtsBottom", "ButtsOther"
// (one "Item" per band) and "Cuts" (lines joined by CR LF).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "drawings/core/Drawings.Params.Groups.h"
#include "formats/NativeXml.Objects.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanelTypes.h"

namespace orv {

class TObject3D;
class TFurnPanel;
class TSpecifObjList;

enum TSpecifObjType { otNone, otObject3D, otPanel, otPlastic, otKromka, otAssembly, otFastener };
// TSpecifSortType and TCrDrawingParSpecifPlasticRotate come with the settings.
enum TSpecifSortAxis { ssNone, ssAxisX, ssAxisY };

// How facing items are turned: by the exchange test (prAuto) or only when
// the facing has a texture direction (prFromPanel). One value for the
// process, prAuto at start; the drawing maker sets it before it builds
// specifications.
TCrDrawingParSpecifPlasticRotate SpecifPlasticRotate();
void SetSpecifPlasticRotate(TCrDrawingParSpecifPlasticRotate value);

// Data attached to a panel item that turns and mirrors with it.
class ISpecifData {
public:
  virtual ~ISpecifData() = default;
  // A mirror about the axis when it is not ssNone, else a turn by angle
  // (radians).
  virtual void Transform(TSpecifSortAxis axis, double angle) = 0;
  virtual std::shared_ptr<ISpecifData> Clone() const = 0;
  virtual void Assign(const ISpecifData& source) = 0;
};
using ISpecifDataPtr = std::shared_ptr<ISpecifData>;

// Checked 32-bit arithmetic of counts: EIntOverflow beyond the range.
int32_t SpecifCheckedAdd(int32_t a, int32_t b);
int32_t SpecifCheckedMul(int32_t a, int32_t b);

// ---- edge bands of a panel side ----

class TSpecifButt : public TFurnButt {
public:
  TSpecifButt() = default;
  // The band's values without profile, front face, cut or owner; with a
  // TSpecifButt also MaterialIndex, OnSide and Length.
  void Assign(const TFurnButt& src) override;
  std::unique_ptr<TSpecifButt> CreateCopy() const;
  // The band's own XML form, then "MaterialIndex", "OnSide", "Length".
  void SaveTo(TXmlNode node) const;
  void LoadFrom(const TXmlNode& node);

  int32_t MaterialIndex = -1; // number in the table's legend, -1 until numbered
  bool OnSide = false;        // the band covers a whole side of the box
  double Length = 0;          // millimetres
};

class TSpecifButtList {
public:
  enum TListFillType { lftViewDrawing, lftYes, lftNo };

  void SaveTo(TXmlNode node) const;
  void LoadFrom(const TXmlNode& node);
  void AddList(const TSpecifButtList& source);
  void Assign(const TSpecifButtList& source) { AddList(source); }
  // Adds the length to the first band of the same material, else a copy.
  void AddWithCompare(const TSpecifButt& source);
  // A see-drawing marker (Tag 0, OnSide false) unless there is one.
  void AddViewDrawingElem();
  TSpecifButt& Add(std::unique_ptr<TSpecifButt> butt) { return *FItems.emplace_back(std::move(butt)); }
  void Clear() { FItems.clear(); }
  int32_t VisibleCount() const { return static_cast<int32_t>(FItems.size()); }
  int32_t VisibleCountTag() const;
  int32_t Count() const { return VisibleCount(); }
  TSpecifButt& GetItem(int32_t index) const;

  TListFillType ListFillType = lftViewDrawing;

private:
  std::vector<std::unique_ptr<TSpecifButt>> FItems;
};

// ---- items ----

class TSpecifObject3D;
class TSpecifCustomPanel;
class TSpecifPanel;
class TSpecifPlstic;
class TSpecifKromka;
class TSpecifAssembly;
class TSpecifFastener;

class TCustomSpecifObj : public TXmlClass<TCustomSpecifObj> {
public:
  TCustomSpecifObj() = default;

  // Booleans are written "Y"/"N".
  void SaveTo(TXmlNode node) const override;

  // The object's name and article position.
  virtual void LoadFromObject(const TObject3D* obj);
  virtual void LoadSubItemsFromObject(const TObject3D* obj, TSpecifObjList& list);
  // EIntOverflow beyond the 32-bit range.
  void IncCount() { FCount = SpecifCheckedAdd(FCount, 1); }

  // Casts that verify the kind: EInvalidCast for another.
  TSpecifCustomPanel& AsCustomPanel();
  TSpecifPanel& AsPanel();
  TSpecifPlstic& AsPlstic();
  TSpecifKromka& AsKromka();
  TSpecifObject3D& AsObject3D();
  TSpecifAssembly& AsAssembly();
  TSpecifFastener& AsFastener();

  const std::string& Name() const { return FName; }
  void SetName(const std::string& v) { FName = v; }
  const std::string& Position() const { return FPosition; }
  void SetPosition(const std::string& v) { FPosition = v; }
  int32_t Count() const { return FCount; }
  void SetCount(int32_t v) { FCount = v; }
  TSpecifObjType ObjType() const { return FObjType; }
  void SetObjType(TSpecifObjType v) { FObjType = v; }
  const std::string& Material() const { return FMaterial; }
  void SetMaterial(const std::string& v) { FMaterial = v; }
  int32_t MaterialType() const { return FMaterialType; }
  void SetMaterialType(int32_t v) { FMaterialType = v; }
  bool NeedAddSelf() const { return FNeedAddSelf; }
  void SetNeedAddSelf(bool v) { FNeedAddSelf = v; }

protected:
  void DeclareProperties(TXmlProperties& p) const override;

  std::string FName, FPosition;
  int32_t FCount = 1;
  TSpecifObjType FObjType = otNone;
  std::string FMaterial;
  int32_t FMaterialType = 2;
  bool FNeedAddSelf = true;
};

class TSpecifObject3D : public TXmlClass<TSpecifObject3D, TCustomSpecifObj> {
public:
  TSpecifObject3D() { FObjType = otObject3D; }
  void LoadFromObject(const TObject3D* obj) override;
  void LoadSubItemsFromObject(const TObject3D* obj, TSpecifObjList& list) override;
  // Exchanges width and height of the three size pairs.
  virtual void RotateData(bool reverse);

  double Thickness = 0;
  double GabRaspilWidth = 0, GabRaspilHeight = 0;                   // workpiece
  double GabDetailNotKromkaWidth = 0, GabDetailNotKromkaHeight = 0; // part without edge facing
  double GabDetailWidth = 0, GabDetailHeight = 0;                   // finished part

protected:
  void DeclareProperties(TXmlProperties& p) const override;
};

class TSpecifCustomPanel : public TXmlClass<TSpecifCustomPanel, TSpecifObject3D> {
public:
  TSpecifCustomPanel() { FObjType = otPanel; }

  void SaveTo(TXmlNode node) const override;
  void LoadFrom(TXmlNode node) override;
  // The XML copy; Data becomes a clone of the source's.
  void Assign(const TXmlObject& source) override;
  void LoadFromObject(const TObject3D* obj) override;
  void RotateData(bool reverse) override;
  void MirrorData(TSpecifSortAxis axis);
  // The four side lists (not ButtsOther).
  void ClearButts();
  int32_t CutCount() const { return static_cast<int32_t>(Cuts.size()); }

  TFurnPanelType PanelType = ptHorizontal;
  TFurnTextureOrientation TextureOrientation = ftoNone;
  bool IsRotated = false;
  TSpecifButtList ButtsLeft, ButtsRight, ButtsTop, ButtsBottom, ButtsOther;
  std::vector<std::string> Cuts;
  ISpecifDataPtr Data;

protected:
  void DeclareProperties(TXmlProperties& p) const override;

private:
  void DistributeButts(const TFurnPanel& panel);
  void NormalizeOrientation(const TFurnPanel& panel);
};

class TSpecifPanel : public TXmlClass<TSpecifPanel, TSpecifCustomPanel> {
public:
  TSpecifPanel() { FObjType = otPanel; }
  // Facing items, then edge-band items.
  void LoadSubItemsFromObject(const TObject3D* obj, TSpecifObjList& list) override;
};

class TSpecifPlstic : public TXmlClass<TSpecifPlstic, TSpecifCustomPanel> {
public:
  TSpecifPlstic() { FObjType = otPlastic; }
};

class TSpecifKromka : public TXmlClass<TSpecifKromka, TSpecifCustomPanel> {
public:
  TSpecifKromka() { FObjType = otKromka; }
};

class TSpecifAssembly : public TXmlClass<TSpecifAssembly, TCustomSpecifObj> {
public:
  TSpecifAssembly() { FObjType = otAssembly; }
  void LoadFromObject(const TObject3D* obj) override;
};

class TSpecifFastener : public TXmlClass<TSpecifFastener, TCustomSpecifObj> {
public:
  TSpecifFastener() { FObjType = otFastener; }
  void LoadFromObject(const TObject3D* obj) override;
  // One item per kit element, equal elements counted together.
  void LoadSubItemsFromObject(const TObject3D* obj, TSpecifObjList& list) override;
};

// ---- the list ----

class TSpecifObjList {
public:
  explicit TSpecifObjList(bool ownObjects = true) : FOwnObjects(ownObjects) {}
  ~TSpecifObjList();
  TSpecifObjList(const TSpecifObjList&) = delete;
  TSpecifObjList& operator=(const TSpecifObjList&) = delete;

  // The item that now represents the object, or nil (an object of no
  // listed kind, or a fastener kit).
  TCustomSpecifObj* AddObject(const TObject3D* obj, int32_t count, bool byArtPos, ISpecifDataPtr data = nullptr);
  // Multiplies every count (EIntOverflow beyond the range).
  void CountInZakaz(int32_t value);
  TCustomSpecifObj* FindObjByMaterial(const std::string& materialName, TSpecifObjType objType) const;
  TSpecifPlstic* FindPlastic(const TFurnPlastic& plastic) const;
  void SortList(TSpecifSortType sortType);
  // <0, 0, >0 under the key.
  static int CompareItems(const TCustomSpecifObj& a, const TCustomSpecifObj& b, TSpecifSortType sortType);

  std::string AsString() const;
  // Replaces the items by those of the text; a text that does not parse
  // raises the reader's error and leaves the list as it was.
  void SetAsString(const std::string& text);

  // Appends (taken over when the list owns its items).
  TCustomSpecifObj& Add(std::unique_ptr<TCustomSpecifObj> item);
  void Delete(int32_t index);
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TCustomSpecifObj& Items(int32_t index) const { return *FItems.at(static_cast<size_t>(index)); }

  bool MakeButtsTapeObjects = false;

private:
  TCustomSpecifObj* FindByKey(bool byPosition, const std::string& key);
  void IndexItem(size_t index);
  void RebuildIndex();

  std::vector<TCustomSpecifObj*> FItems;
  bool FOwnObjects;
  // The indices of the items by name and by position, ascending; a lookup
  // checks its answer against the item and rebuilds when items changed.
  std::unordered_map<std::string, std::vector<size_t>> FByName, FByPosition;
  bool FIndexValid = true;
};

} // namespace orv
