// Child3DActions: the tool side of the 3D document window that stands
// apart from the window itself: the action options of a document window
// (which object a click selects, the projection refused while the contour
// editor runs, the error-notice list as their notification window), the
// window's default tool (Escape, Space and Tab), and the model summary that
// the host uses to enable its commands.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "view3d/ActionOptions.h"
#include "view3d/OrvErrorChecking.h"
#include "view3d/SelectionActions.h"

namespace orv {

class TCustomChild3D;
class T3DObjectList;
class TList3D;

class T3DActionOptions : public TActionOptions {
public:
  // The settings store of the window's host and the window's sheet-material
  // base; an error-notice list as notification window, whose "Проверить"
  // makes the window's running tool check again.
  // (Defined with the window, in Child3DCustomForm.Actions.cpp, as are the
  // projection and UpdateContent.)
  explicit T3DActionOptions(TCustomChild3D* child);
  ~T3DActionOptions() override;

  // p3dNone while the window's contour editor runs.
  TProjection3d GetProjection3d() const override;
  // E3DError "Can not change projection" while the contour editor runs or
  // for p3dNone.
  void SetProjection3d(TProjection3d value) override;
  // The object a click on obj selects (nil: nothing).
  TObject3D* GetSelectObj(TObject3D* obj) override;
  // Then the window's UpdateContent.
  void UpdateContent() override;

  // The model's top-level layers (of exactly the layer class), appended to
  // the list when one is given; answers their count.
  int32_t GetLayersList(TList3D* list) const;

  TCustomChild3D* Child() const { return FChild; }
  TOvErrorChecking* ErrorChecking() const { return FErrorChecking.get(); }
  // A click selects the top-level object that holds the picked one.
  bool SelectTopLevelObjects() const { return FSelectTopLevelObjects; }
  void SetSelectTopLevelObjects(bool v) { FSelectTopLevelObjects = v; }
  // Fasteners are highlighted together with their panel.
  bool HighlightFasteners() const { return FHighlightFasteners; }
  void SetHighlightFasteners(bool v) { FHighlightFasteners = v; }

private:
  TCustomChild3D* FChild;
  std::unique_ptr<TOvErrorChecking> FErrorChecking;
  bool FSelectTopLevelObjects = true;
  bool FHighlightFasteners = true;
};

// The tool a 3D document window runs when no other one does: selection and
// light moving, with point markers, without edge highlighting.
class TDefaultAction : public TMoveLightAction {
  ORV_ACTION_CLASS(TDefaultAction)

public:
  using TMoveLightAction::TMoveLightAction;

  static constexpr const char* FastenersOnText = "Крепеж подсвечивается вместе с панелью";
  static constexpr const char* FastenersOffText = "Крепеж не подсвечивается автоматически";
  static constexpr const char* BlocksOnText = "Выделяются панели в блоках";
  static constexpr const char* BlocksOffText = "Выделяются блоки";

  void InitAction() override;
  // Escape clears selection and highlight (no child tool running); Space
  // switches the setting SelectFasteners, Tab SelectObjectsInsideBlocks,
  // each told in the hint and in a box the user can silence.
  void KeyDown(uint16_t& key, TShiftState shift) override;

protected:
  ~TDefaultAction() override = default;

private:
  void SwitchSetting(bool& setting, const char* onText, const char* offText, const char* key);
};

// The summary of a model, for the host's commands.
class TModelState {
public:
  bool Valid = false;
  bool AssemblyExists = false;
  bool BlockExists = false;
  bool AsmKitExists = false;
  // Mesh objects (model limits included) and model limits.
  int32_t TriMeshCount = 0;
  int32_t ModelLimitsCount = 0;
  bool SolidBodyExists = false;
  bool PanelExists = false;
  // Panels with edge bands, with facings, with cuts.
  bool ButtExists = false;
  bool PlasticExists = false;
  bool CutExists = false;
  // A fastener or a block with a datum mode.
  bool FurnitureExists = false;
  bool AuxExists = false;
  int32_t PanelCount = 0;
  bool Elem2DExists = false;
  // An invisible object other than a layer or model limits.
  bool InvisibleObjects = false;
  // Any object other than model limits, layers and plain lists.
  bool ElemsExists = false;
  // For the host's use.
  bool IsDrawing = false;

  // Every flag and counter anew (Valid and IsDrawing kept) from the objects
  // at any depth below root.
  void Update(T3DObjectList* root);
};

// The texture parameters of a stored material name as an XML text (empty:
// none known) as the materials database gives them; the 3D windows load
// them into every material added to their list. Without a source of its
// own the materials library is asked (a missing library answers nothing).
// Answers the previous source.
using TTextureParamsSource = std::function<std::string(const std::string& materialName)>;
TTextureParamsSource SetTextureParamsSource(TTextureParamsSource source);

} // namespace orv
