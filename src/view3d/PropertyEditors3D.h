// PropertyEditors3D: the concrete in-place editors and the pairs of
// property class and editor class of the 3D registration step: the colour
// editor with its colour list, the material editor with its thickness
// question, the name editor with its remembered names, the list editors and
// the number editors with a slider.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "view3d/OrvPropertyEditors.h"

namespace orv {

class TFurnPanel;
class IMebrinerialBase;

// ---- Colours ----
struct TVTColorMapEntry {
  const char* Name;
  uint32_t Value;
};
// The 21 named colours of colour lists.
extern const std::array<TVTColorMapEntry, 21> VTColorMap;
// The colour meaning "the owner's colour", and "nothing selected".
constexpr uint32_t clDefaultColor = 0x1FFFFFFF;
constexpr uint32_t clNoneSelected = 0xFF000000;

// A colour list: "По умолчанию", the 21 colours, "Другой..." (a colour of
// the user's choice).
class TVTColorBox : public TEditorControl {
public:
  TVTColorBox();

  // Builds the items when the window exists (else when it comes).
  void Populate();
  // The widget's window came into being.
  void CreateWnd();
  bool HandleAllocated() const { return FHandleAllocated; }

  uint32_t Selected() const;
  void SetSelected(uint32_t color);

  // The user closed the list (byMouse: with the mouse) on an item; "Другой..."
  // then opens the colour dialog. True when the selection went through.
  bool UserChooseItem(int index, bool byMouse);
  // A key press on the box clears the mouse mark; Enter on "Другой..." opens
  // the colour dialog and is consumed.
  bool KeyDown(int key, TShiftState shift = {}) override;
  // The custom-colour text the colour dialog starts with.
  static std::string CustomColorText(uint32_t color);

  // Paints one item: a swatch as high as the rectangle and the name.
  static void DrawColorItem(IEditorCanvas& canvas, const TEditRect& r, const std::string& name, uint32_t color,
                            bool selected);

  // Called when the selection went through.
  std::function<void()> OnSelect;

private:
  bool PickCustomColor();

  uint32_t FSelectedColor = clDefaultColor;
  bool FListSelected = false;
  bool FNeedToPopulate = false;
  bool FHandleAllocated = true;
};

// The text of the default colour ($1FFFFFFF) for the property's objects:
// "Цвет модели", "Цвет блока", "Цвет сборки", empty for other owners, and
// "По умолчанию" for objects that are not model objects; empty for other
// colours.
std::string DefaultColorText(const TCustomObjectProperty& prop, uint32_t color);

class TVTEditorColor : public TVTPropertyEditor {
public:
  using TVTPropertyEditor::TVTPropertyEditor;
  static const TPropertyEditorClassInfo& ClassInfo;
  TVTColorBox* ColorBox() const { return FColorComboBox; }

protected:
  void CreateControl() override;
  void InitControl() override;
  void AcceptValue() override {}

  TVTColorBox* FColorComboBox = nullptr;
};

// ---- Material ----

// The bent-panel material window of the contour editing subsystem, which
// registers it here.
class IBentPanelMaterialsWindow {
public:
  virtual ~IBentPanelMaterialsWindow() = default;
  virtual void Load(TFurnPanel* panel, IMebrinerialBase* base) = 0;
  // True when closed with OK.
  virtual bool ShowModal(const std::string& caption) = 0;
  virtual void Apply(TFurnPanel* panel) = 0;
};
using TBentPanelMaterialsWindowFactory = std::function<std::unique_ptr<IBentPanelMaterialsWindow>()>;
void SetBentPanelMaterialsWindow(TBentPanelMaterialsWindowFactory factory);

class TVTEditorMaterial : public TVTPropertyEditor {
public:
  using TVTPropertyEditor::TVTPropertyEditor;
  ~TVTEditorMaterial() override;
  static const TPropertyEditorClassInfo& ClassInfo;

  bool BeginEdit() override;
  void SetBounds(const TEditRect& r) override;
  TEditorControl* Button() const { return FBtn.get(); }
  TEditorControl* EditControl() const { return FEdit; }
  // Opens the material choice (the button or Enter in the edit).
  void ChooseMaterial();
  // Replaces the material of every object, as one undo step.
  void ReplaceMaterial(const std::string& name, double thickness, double width);

protected:
  void CreateControl() override;
  void AcceptValue() override {}

  std::unique_ptr<TEditorControl> FBtn;
  TEditorControl* FEdit = nullptr;
};

// ---- Names ----
class TVTEditorObjName : public TVTEditorComboBox {
public:
  using TVTEditorComboBox::TVTEditorComboBox;
  static const TPropertyEditorClassInfo& ClassInfo;
  const std::string& SrcListName() const { return FSrcListName; }

protected:
  void CreateControl() override;
  void InitControl() override;
  void AcceptValue() override;
  void FillItems(std::vector<std::string>& items) override;

  std::string FSrcListName;
};

// ---- Lists ----
// A list editor whose items are a fixed table of texts.
class TVTEditorFixedList : public TVTEditorComboBox {
public:
  TVTEditorFixedList(TCustomObjectProperty* prop, TUndo3D* undo, const std::vector<const char*>* texts)
      : TVTEditorComboBox(prop, undo), FTexts(texts) {}

protected:
  void FillItems(std::vector<std::string>& items) override;
  const std::vector<const char*>* FTexts;
};

std::string GetAnimTypeText(int index);
void FillAnimTypeItems(std::vector<std::string>& items);
std::string GetFastTypeText(int index);
void FillFastTypeItems(std::vector<std::string>& items);
std::string GetPanelKindText(int index);
void FillPanelKindItems(std::vector<std::string>& items);

// The list editors' classes.
extern const TPropertyEditorClassInfo& VTEditorCSGFunctionClass;
extern const TPropertyEditorClassInfo& VTEditorAnimTypeClass;
extern const TPropertyEditorClassInfo& VTEditorFalvisFastTypeClass;
extern const TPropertyEditorClassInfo& VTEditorDrillModeClass;
extern const TPropertyEditorClassInfo& VTEditorPanelTextureClass;
extern const TPropertyEditorClassInfo& VTEditorPanelBentDirClass;
extern const TPropertyEditorClassInfo& VTEditorPanelKindClass;
extern const TPropertyEditorClassInfo& VTEditorLayerClass;
// The slider editors' classes.
extern const TPropertyEditorClassInfo& VTEditorConeSizeClass;
extern const TPropertyEditorClassInfo& VTEditorShadowSoftClass;
extern const TPropertyEditorClassInfo& VTEditorBrightnessClass;
extern const TPropertyEditorClassInfo& VTEditorLightDistanceClass;
extern const TPropertyEditorClassInfo& VTEditorConeAttenuationClass;

// The 3D registration step of the editors: every 3D pair in its order.
void RegisterPropertyEditors3D(TRegisteredEditorsList& list);

} // namespace orv
