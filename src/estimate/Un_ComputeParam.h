// A built furniture model becomes the quantities of an estimate: for every
// panel, edge, facing, hole, groove, fastener, kit and profile the material
// the model names is found in (or added to) the current estimate and gets
// a quantity in its unit and model parameters keyed by the PARAM_MODEL
// identifiers (1 to 46, lengths in metres, areas in square metres); a few
// product counts go to the estimate's own parameter list.
//
// Materials and grooves that the base does not know are collected in a
// correspondence list (TListMaterCorresp); grooves get temporary parameter
// numbers -1, -4, -7, ... (three each: total, curved, straight length).
// ResolveMaterialCorresp lets the user choose base counterparts and moves
// the quantities onto them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "estimate/Un_TypeEstimateData.h"

namespace orv {
class TObject3D;
class T3DObjectList;
class THoleDrilling;
class TDrillHoleList;
class TFurnPanel;
class TFurnCut;
} // namespace orv

namespace estimate {

class TCuttingParamEstimate;

enum class TTypeMaterCorresp : uint8_t { tmcMaterial = 0, tmcCuts = 1 };

// One unknown material or groove of a model.
struct TMaterialCorresp {
  std::string NameMatMod, ArticleMatMod; // as the model carries them
  int32_t IDMatCor = -1;                 // the chosen base material; -1 until chosen
  std::string NameMatCor, ArticleMatCor; // the chosen counterpart; empty until chosen
  int32_t CountCuts = 0;                 // a groove's temporary parameter number; 0 for a material
  TTypeMaterCorresp TypeMatCor = TTypeMaterCorresp::tmcMaterial;
};

class TListMaterCorresp {
public:
  // An item of the same name and article (any type): its CountCuts, nothing
  // added. Else a new item: a groove takes the next temporary number (-1,
  // -4, -7, ...), which is returned; a material returns 0.
  int32_t Add(const std::string& nameMat, const std::string& artMat, TTypeMaterCorresp type);
  // Exact, case-sensitive.
  bool HasNameMaterial(const std::string& nameMat, const std::string& artMat) const;
  // The chosen name, article and identifier of the first item of that
  // model name and article.
  bool GetNameMatCor(const std::string& nameMatMod, const std::string& artMatMod, std::string& nameMatCor,
                     std::string& artMatCor, int32_t& idMatCor) const;
  // The chosen name of the groove item of that temporary number.
  bool GetNameMatCor(int32_t numCut, std::string& nameMatCor) const;
  TMaterialCorresp* GetMaterialCorresp(const std::string& nameMatMod, const std::string& artMatMod,
                                       TTypeMaterCorresp type) const;
  // Materials first, then by model name without case.
  void SortByNameMatMod();

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TMaterialCorresp& Items(int32_t i) const { return *FItems.at(i); }
  void Delete(int32_t i) { FItems.erase(FItems.begin() + i); }
  void Clear() {
    FItems.clear();
    FCountCuts = -1;
  }

private:
  std::vector<std::unique_ptr<TMaterialCorresp>> FItems;
  int32_t FCountCuts = -1;
};

// The correspondence window: shows the list with the file of remembered
// answers (fileName) and the switch that applies them without showing the
// window when they answer every item; true when the user confirmed.
using TMaterCorrespChooser = std::function<bool(TListMaterCorresp& list, const std::string& fileName, bool noCorresp)>;

// The name of the remembered answers in the settings folder.
inline constexpr const char* CorrespFileName = "EstCorrespMaterials.xml";

// Shows the chooser (nothing when the list is empty); when confirmed the
// items without a counterpart are dropped, groove parameters renumbered in
// every material of every estimate, the quantities of unknown materials of
// the estimates not marked modified moved onto their counterparts and the
// list's caches cleared of the unknown names. In every case the list is
// emptied and every estimate marked modified.
void ResolveMaterialCorresp(TListEstimate& listEst, TListMaterCorresp& listMatCor, const TMaterCorrespChooser& chooser,
                            const std::string& correspFile, bool noCorresp);

class TComputeParam {
public:
  // Walks the objects of a list in order: a clone stands for its original,
  // a panel takes its drilled holes from the drilling (may be null), and a
  // list not handled as an object is walked. The current estimate of
  // listEst receives the quantities; listMatCor may be null.
  static void LoadDataFromModel(const orv::T3DObjectList& list, orv::THoleDrilling* holeDrilling,
                                TListEstimate& listEst, TListMaterCorresp* listMatCor);
  // One object with its drilled holes (may be null); false when the object
  // is not handled and its children are to be walked.
  static bool LoadDataFromObject(orv::TObject3D* object3D, const orv::TDrillHoleList* holes, TListEstimate& listEst,
                                 TListMaterCorresp* listMatCor);
  // Builds a loaded model for its quantities and drills its holes into the
  // drilling: the quantities and holes are those of the model's own build
  // followed by the drilling of every body with every fastener, but a panel
  // whose surface no one reads is built without its mesh (its contours and
  // face heights are prepared as always). A panel keeps its mesh when a
  // hole might reach its box, when it is bent, has profiled bands or cuts
  // that add material, lies in a list that builds more than its objects
  // (a Boolean operation, a parametric container) or the model shows
  // anything through a clone. The drilling gets the bodies with a surface.
  static void BuildAndDrill(orv::T3DObjectList& model, orv::THoleDrilling& drilling);
  // Kept for the callers of the cutting program's data: no effect.
  static bool LoadDataFromEstimateCutting(TCuttingParamEstimate* cutParams, TEstimate* est);
};

} // namespace estimate
