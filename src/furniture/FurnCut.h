// Panel cuts: grooves, rebates, profiles and added pieces of a panel. A cut
// is a plane section swept along a plane path in panel coordinates (or a
// contour extruded along Z); the panel subtracts its body from its solid
// (mode fcmRemove) or unites it (fcmAdd) in its Boolean step.
//
// Ownership: a cut made for a panel belongs to the panel's cut list, which
// frees it in Clear (and so when the panel goes); deleting such a cut
// earlier takes it out of the list. A temporary cut (CreateTemp) keeps no
// panel and never enters a panel's list; a list without a panel (Add) frees
// the temporary cuts it made in its Clear.
//
// Stored form (XBS; XML the same keys, written against the same defaults):
//   "Name"        string, when not empty
//   "Sign"        string, when not empty
//   "Material"    string, when not empty
//   "Mode"        integer, when not 0
//   "Type"        integer, when not 0
//   "Elem"        integer (IndexOfPanelElem), when not 0; read default 0
//   "Thick"       float, always (older files read under "Thickness" when
//                 "Thick" is missing); read default 0
//   "Contour"     node, always
//   "Trajectory"  node, always
// A list writes one child "Cut" per cut.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "geometry/Geometry2D.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Mesh.h"

namespace orv {

class TFurnPanel;

enum TFurnCutMode { fcmRemove, fcmAdd };
enum TFurnCutType { fctFreeForm, fctPlankEnd, fctExtrusion };

class TFurnCut {
public:
  // A cut of the panel (appended to its cut list, which owns it from now
  // on), or without a panel a cut the caller owns.
  explicit TFurnCut(TFurnPanel* panel);
  // A temporary cut: no panel, no list; the caller owns it.
  static std::unique_ptr<TFurnCut> CreateTemp(TFurnPanel* panel);
  // A cut of a panel leaves the panel's cut list; a temporary cut touches
  // no list.
  ~TFurnCut();
  TFurnCut(const TFurnCut&) = delete;
  TFurnCut& operator=(const TFurnCut&) = delete;

  // Through a temporary XBS document: src is written, this cut reads it.
  void Assign(const TFurnCut& src);

  // The solid the cut removes or adds, in panel coordinates; the caller
  // owns it. A build that raises leaves the body without triangles. A
  // plank-end cut takes its path from the panel contour once (see the
  // source) and resets IndexOfPanelElem to -1.
  std::unique_ptr<TSolidBody> CreateBody(TFurnPanel* panel);

  void SaveToXBS(TXBSNode* node) const;
  void LoadFromXBS(const TXBSNode* node);
  void SaveToXml(TXmlNode node) const;
  void LoadFromXml(const TXmlNode& node);

  TFurnPanel* Panel() const { return FPanel; }
  bool Temp() const { return FTemp; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& value) { FName = value; }
  const std::string& Sign() const { return FSign; }
  void SetSign(const std::string& value) { FSign = value; }
  const std::string& Material() const { return FMaterial; }
  void SetMaterial(const std::string& value) { FMaterial = value; }
  TFurnCutMode CutMode() const { return FCutMode; }
  void SetCutMode(TFurnCutMode value) { FCutMode = value; }
  TFurnCutType CutType() const { return FCutType; }
  void SetCutType(TFurnCutType value) { FCutType = value; }
  T2DElemList* Contour() const { return FContour.get(); }
  T2DElemList* Trajectory() const { return FTrajectory.get(); }
  int32_t IndexOfPanelElem() const { return FIndexOfPanelElem; }
  void SetIndexOfPanelElem(int32_t value) { FIndexOfPanelElem = value; }
  double Thickness() const { return FThickness; }
  void SetThickness(double value) { FThickness = value; }
  // Placement applied to the built body; identity in a new cut; not stored.
  const TMatrix4& Matrix() const { return FMatrix; }
  void SetMatrix(const TMatrix4& value) { FMatrix = value; }

private:
  TFurnCut(TFurnPanel* panel, bool temp);

  TFurnPanel* FPanel = nullptr;
  bool FTemp = false;
  std::string FName, FSign, FMaterial;
  TFurnCutMode FCutMode = fcmRemove;
  std::unique_ptr<T2DElemList> FContour;
  std::unique_ptr<T2DElemList> FTrajectory;
  TFurnCutType FCutType = fctFreeForm;
  int32_t FIndexOfPanelElem = -1;
  double FThickness = 0;
  TMatrix4 FMatrix = IdentityMatrix;
};

class TFurnCutList {
public:
  explicit TFurnCutList(TFurnPanel* panel = nullptr) : FPanel(panel) {}
  // Clears (frees the cuts).
  ~TFurnCutList();
  TFurnCutList(const TFurnCutList&) = delete;
  TFurnCutList& operator=(const TFurnCutList&) = delete;

  TFurnPanel* Panel() const { return FPanel; }
  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  // EListError "List index out of bounds (%d)" outside the list.
  TFurnCut* Cuts(int32_t index) const;

  // With a panel a new cut of the panel (it appends itself); without one a
  // new temporary cut appended to this list, which frees it in Clear.
  TFurnCut* Add();
  // Appends an existing cut (not taken over).
  void AddItem(TFurnCut* item);
  // Removes the first entry of the cut; nothing when absent.
  void RemoveItem(const TFurnCut* item);
  // Removes the entry; the cut is not freed.
  void Delete(int32_t index);
  // Frees every cut from the last to the first (cuts of the panel leave
  // the list by themselves); the list is then empty.
  void Clear();

  void SaveToXBS(TXBSNode* node) const;
  void LoadFromXBS(const TXBSNode* node);
  void SaveToXml(TXmlNode node) const;
  void LoadFromXml(const TXmlNode& node);
  // Through a temporary XBS document.
  void Assign(const TFurnCutList& src);

private:
  TFurnPanel* FPanel;
  std::vector<TFurnCut*> FList;
};

} // namespace orv
