// Material records of drawer definitions and of their installation: a
// panel or facade material by its stored name with thickness and width, the
// edge bands that go with it, and the list of facade materials.
//
// Stored by their published values (TXBSObject: every value written, in
// declaration order); the panel record adds the child "ButtMaterial", the
// facade set the children "ButtLeft", "ButtRight", "ButtTop", "ButtBottom"
// and "MatList" (one "Material" per facade material).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/MaterialDB.h"
#include "formats/XBSObject.h"

namespace orv {

// MaterialName, Thickness, Width; defaults "ДСП бук", 16, 0.
class TBoxMaterialCustom : public TXBSClass<TBoxMaterialCustom> {
public:
  TBoxMaterialCustom();
  void SetDefaults() override;

  // Name, thickness and width of a material of the materials base.
  void AssignMat(IMebrinerial* material);
  // The article of the stored name.
  std::string GetFormatCode() const;
  // The display caption of the stored name.
  std::string GetFormatMaterial() const;

  std::string FMaterialName;
  double FThickness = 0;
  double FWidth = 0;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// A panel material: adds the profile material "PogonMat" and the owned edge
// band kept in the child "ButtMaterial".
class TBoxMaterialPanel : public TXBSClass<TBoxMaterialPanel, TBoxMaterialCustom> {
public:
  TBoxMaterialPanel();
  void SaveTo(TXBSNode* node) const override;
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;
  // The published values, then the element "ButtMaterial" when present.
  void LoadFromXML(TXmlNode node);

  TBoxMaterialCustom& PogonMat() { return *FPogonMat; }
  TTempButtMaterial& ButtMaterial() { return *FButtMaterial.Get(); }
  const TTempButtMaterial& ButtMaterial() const { return *FButtMaterial.Get(); }

  std::unique_ptr<TBoxMaterialCustom> FPogonMat;
  TIntf<TTempButtMaterial> FButtMaterial;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// A facade material: adds the facing plastic "Plastic".
class TBoxMaterialFacade : public TXBSClass<TBoxMaterialFacade, TBoxMaterialCustom> {
public:
  TBoxMaterialFacade();
  TBoxMaterialCustom& Plastic() { return *FPlastic; }
  std::unique_ptr<TBoxMaterialCustom> FPlastic;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// An owning list of facade materials.
class TBoxMaterialFacadeList {
public:
  // Grows the list to index + 1 entries first; EListError for a negative
  // index.
  TBoxMaterialFacade& Item(int32_t index);
  // Appends entries until there are n, each a copy of the first entry when
  // there is one (else a fresh record with its defaults unset).
  void SetItemsCount(int32_t n);
  int32_t GetItemsCount() const { return static_cast<int32_t>(FItems.size()); }
  void Clear() { FItems.clear(); }
  TBoxMaterialFacade& Add();
  // Through a temporary XBS document.
  void Assign(const TBoxMaterialFacadeList& source);
  // The node's children are cleared; one child "Material" per entry.
  void SaveTo(TXBSNode* node) const;
  // The list is cleared; every child becomes an entry.
  void LoadFrom(const TXBSNode* node);

private:
  std::vector<std::unique_ptr<TBoxMaterialFacade>> FItems;
};

// The facade materials of a drawer set with their four edge bands.
class TBoxMaterialFacades : public TXBSClass<TBoxMaterialFacades> {
public:
  TBoxMaterialFacades();
  // Replaces nothing; appends one facade material (the translated "ДСП бук",
  // thickness 22).
  void SetDefaults() override;
  void SaveTo(TXBSNode* node) const override;
  // The published values (SetDefaults first), the four edge bands, then
  // "MatList" when present in place of the list.
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;

  TIntf<TTempButtMaterial> FButtLeft, FButtRight, FButtTop, FButtBottom;
  TBoxMaterialFacadeList FMatList;
};

} // namespace orv
