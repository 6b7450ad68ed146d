// Edge bands and facings of a panel.
//
// An edge band (TFurnButt) is a strip of tape or sheet material glued to one
// element of the panel contour. It lies outside the contour, or inside it
// when ClipPanel is set (the contour is then the finished size); it may have
// a profile (a cross-section modelled as a solid along the element; X <= 0
// is the depth into the board) and a groove record. A facing (TFurnPlastic)
// is a layer of material glued to the front or back face. Both live in
// owning lists of the panel and are stored inside the panel's record.
//
// Band record (XBS; XML has the same keys, written against the defaults):
//   "Mat"       string, when not empty
//   "Thick"     float, always (read default 0)
//   "Width"     float, when not -1
//   "Elem"      integer, when not -1
//   "Sign"      string, when not empty
//   "Type"      integer, when not fbtTape
//   "Overhung"  float, always
//   "Allowance" float, always
//   "Cut"       integer (the cut index), when not -1
//   "Clip"      Boolean, when true
//   "Profile"   contour node, when there is a profile (absent: the profile
//               is left as it was)
//   "Front"     Boolean, with the profile, when false (read default true)
//   "FurnCut"   the groove record, when there is one (absent: no groove)
//
// Facing record: "Mat", "Thick" (always), "MtWidth" (when not -1), "Side"
// (when not fpfFront), "TexDir" (when not ftoNone).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnPanelTypes.h"
#include "geometry/Geometry2D.h"

namespace orv {

class TFurnButtList;
class TFurnPanel;
class TFurnPlasticList;
class TObject3D;

// The stored record of a band's groove, kept as it was read so that a model
// saved again carries it unchanged. It stays in the form it was read in: a
// writer of the other form leaves it out.
class TFurnButtCutRecord {
public:
  // The record last set has at least one element in its "Contour".
  bool Assigned() const { return FAssigned; }
  const TXBSNode* XBS() const { return FXBS ? FXBS->Nodes(0) : nullptr; }
  TXmlNode Xml() const { return FXml ? FXml->Root() : TXmlNode(); }
  void SetXBS(const TXBSNode& node);
  void SetXml(const TXmlNode& node);

private:
  std::unique_ptr<TXBSDoc> FXBS;
  std::unique_ptr<TNativeXml> FXml;
  bool FAssigned = false;
};

class TFurnButt {
public:
  // A band of the list with the defaults; TFurnButtList::Add also appends it.
  explicit TFurnButt(TFurnButtList* list = nullptr) : FButtList(list) {}
  // Leaves its owning list.
  virtual ~TFurnButt();
  TFurnButt(const TFurnButt&) = delete;
  TFurnButt& operator=(const TFurnButt&) = delete;

  // A copy through a temporary document, then Tag. The copy is faithful: a
  // source without profile leaves this band without one.
  virtual void Assign(const TFurnButt& src);

  // Equal material names, cut indexes and ClipPanel, thicknesses within
  // 0.001.
  bool CompareButt(const TFurnButt& butt) const;
  // The profile depth: max(-(minimum X of the profile's box), 0).
  double CalcProfileThickness() const;
  // The signed amount by which the band moves its element in the mode
  // (positive grows the material).
  double ContourOffset(TFurnContourMode mode) const;
  // Appends a copy of the band's prepared element to traj; false when the
  // element index is outside the panel contour or the element was prepared
  // into no closed contour.
  bool MakeTrajectory(const TFurnPanel& panel, T2DElemList& traj) const;

  void SaveToXBS(TXBSNode* node) const;
  void LoadFromXBS(const TXBSNode* node);
  void SaveToXml(TXmlNode node) const;
  void LoadFromXml(const TXmlNode& node);

  TFurnButtList* ButtList() const { return FButtList; }
  int32_t ElemIndex() const { return FElemIndex; }
  void SetElemIndex(int32_t value) { FElemIndex = value; }
  const std::string& Material() const { return FMaterial; }
  void SetMaterial(const std::string& value) { FMaterial = value; }
  const std::string& Sign() const { return FSign; }
  void SetSign(const std::string& value) { FSign = value; }
  double Thickness() const { return FThickness; }
  void SetThickness(double value) { FThickness = value; }
  double Width() const { return FWidth; }
  void SetWidth(double value) { FWidth = value; }
  bool ClipPanel() const { return FClipPanel; }
  void SetClipPanel(bool value) { FClipPanel = value; }
  TFurnButtType ButtType() const { return FButtType; }
  void SetButtType(TFurnButtType value) { FButtType = value; }
  double Overhung() const { return FOverhung; }
  void SetOverhung(double value) { FOverhung = value; }
  double Allowance() const { return FAllowance; }
  void SetAllowance(double value) { FAllowance = value; }
  int32_t CutIndex() const { return FCutIndex; }
  void SetCutIndex(int32_t value) { FCutIndex = value; }
  T2DElemList* Profile() const { return FProfile.get(); }
  // Frees the previous profile and takes the new one (nil: none).
  void SetProfile(std::unique_ptr<T2DElemList> value) { FProfile = std::move(value); }
  bool FrontFace() const { return FFrontFace; }
  void SetFrontFace(bool value) { FFrontFace = value; }
  // A groove record with a non-empty contour.
  bool CutAssigned() const { return FCut && FCut->Assigned(); }
  // The groove record, created empty on first use.
  TFurnButtCutRecord& Cut();
  // Frees the groove.
  void ClearCut() { FCut.reset(); }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t value) { FTag = value; }

private:
  friend class TFurnButtList;

  double FThickness = 0;
  double FWidth = -1;
  int32_t FElemIndex = -1;
  std::string FMaterial;
  std::string FSign;
  TFurnButtType FButtType = fbtTape;
  double FOverhung = 0;
  double FAllowance = 0;
  int32_t FCutIndex = -1;
  bool FClipPanel = false;
  std::unique_ptr<T2DElemList> FProfile;
  bool FFrontFace = false;
  std::unique_ptr<TFurnButtCutRecord> FCut;
  int32_t FTag = -1;
  TFurnButtList* FButtList = nullptr;
};

// The bands of a panel. The list owns its bands: Delete, Clear and the
// destructor free them, and a band freed on its own leaves the list.
class TFurnButtList {
public:
  TFurnButtList() = default;
  ~TFurnButtList();
  TFurnButtList(const TFurnButtList&) = delete;
  TFurnButtList& operator=(const TFurnButtList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  // EListError outside the list.
  TFurnButt* Butts(int32_t index) const;
  auto begin() const { return FList.begin(); }
  auto end() const { return FList.end(); }

  // A new band of this list, appended.
  TFurnButt* Add();
  // Frees the band at the index.
  void Delete(int32_t index);
  // Removes the entry; the band is not freed and belongs to no list then.
  void Remove(TFurnButt* butt);
  // The first band on the element, or nil.
  TFurnButt* FindButt(int32_t elemIndex) const;
  // The index of the first band for which CompareButt holds, or -1.
  int32_t FindButt(const TFurnButt& butt) const;
  // After the element was deleted from the contour: its bands are freed,
  // those on later elements move down by one.
  void FixAfterElemDelete(int32_t elemIndex);
  void Clear();

  // One child "Butt" per band.
  void SaveToXBS(TXBSNode* node) const;
  void SaveToXml(TXmlNode node) const;
  // Clears, then one band per child of any name (nil: none).
  void LoadFromXBS(const TXBSNode* node);
  void LoadFromXml(const TXmlNode& node);
  // Through a temporary document.
  void Assign(const TFurnButtList& src);

private:
  std::vector<TFurnButt*> FList;
};

class TFurnPlastic {
public:
  explicit TFurnPlastic(TFurnPlasticList* list = nullptr) : FOwnerList(list) {}
  // Leaves its owning list.
  virtual ~TFurnPlastic();
  TFurnPlastic(const TFurnPlastic&) = delete;
  TFurnPlastic& operator=(const TFurnPlastic&) = delete;

  // Through a temporary document.
  void Assign(const TFurnPlastic& src);

  void SaveToXBS(TXBSNode* node) const;
  void LoadFromXBS(const TXBSNode* node);
  void SaveToXml(TXmlNode node) const;
  void LoadFromXml(const TXmlNode& node);

  TFurnPlasticList* OwnerList() const { return FOwnerList; }
  // The owning list's panel.
  TObject3D* Panel() const;
  TFurnPanelFaceType Side() const { return FSide; }
  void SetSide(TFurnPanelFaceType value) { FSide = value; }
  double Thickness() const { return FThickness; }
  void SetThickness(double value) { FThickness = value; }
  const std::string& Material() const { return FMaterial; }
  void SetMaterial(const std::string& value) { FMaterial = value; }
  double MaterialWidth() const { return FMaterialWidth; }
  void SetMaterialWidth(double value) { FMaterialWidth = value; }
  TFurnTextureOrientation TextureOrientation() const { return FTextureOrientation; }
  void SetTextureOrientation(TFurnTextureOrientation value) { FTextureOrientation = value; }

private:
  friend class TFurnPlasticList;

  TFurnPlasticList* FOwnerList = nullptr;
  std::string FMaterial;
  double FThickness = 0;
  double FMaterialWidth = -1;
  TFurnPanelFaceType FSide = fpfFront;
  TFurnTextureOrientation FTextureOrientation = ftoNone;
};

// The facings of a panel, owning them like the band list.
class TFurnPlasticList {
public:
  explicit TFurnPlasticList(TObject3D* panel = nullptr) : FPanel(panel) {}
  ~TFurnPlasticList();
  TFurnPlasticList(const TFurnPlasticList&) = delete;
  TFurnPlasticList& operator=(const TFurnPlasticList&) = delete;

  TObject3D* Panel() const { return FPanel; }
  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  // EListError outside the list.
  TFurnPlastic* Plastics(int32_t index) const;
  auto begin() const { return FList.begin(); }
  auto end() const { return FList.end(); }

  TFurnPlastic* Add();
  // Removes the entry; the facing is not freed and belongs to no list then.
  void Remove(TFurnPlastic* plastic);
  // Frees the facing at the index.
  void Delete(int32_t index);
  void Clear();
  void ReverseList();

  // One child "Plastic" per facing.
  void SaveToXBS(TXBSNode* node) const;
  void SaveToXml(TXmlNode node) const;
  // Clears, then one facing per child (nil: none).
  void LoadFromXBS(const TXBSNode* node);
  void LoadFromXml(const TXmlNode& node);
  // Through a temporary XML document.
  void Assign(const TFurnPlasticList& src);

private:
  TObject3D* FPanel;
  std::vector<TFurnPlastic*> FList;
};

} // namespace orv
