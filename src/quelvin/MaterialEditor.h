// MaterialEditor: what the material editor's window does without a window.
// It works on the designer's own materials, so every change shows at once
// in the 3D view; the operations apply to every selected material of the
// visible list in turn. The window shows Controls() and forwards the
// user's actions here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kernel/Kernel3D.Types.h"
#include "quelvin/MaterialImageCache.h"

namespace orv {
class TDesigner3D;
class TMaterial;
class TMaterialList;
} // namespace orv

namespace orv::quelvin {

// The colour "Удалить цвет" gives (red 246, green 182, blue 127).
inline constexpr TColor MtEditorResetColor = 8369910;

// The editor's process-wide flags: highlighting the objects of the active
// material and showing the preview. Both off at start; they outlive the
// window.
struct TMtEditorFlags {
  bool Highlight = false;
  bool Preview = false;
};
TMtEditorFlags& MtEditorFlags();

// What the controls show of the active material.
struct TMtControls {
  bool Enabled = false;
  int32_t ColorUseIndex = 1; // 0 "Цвет", 1 "Текстура"
  TColor Color = 0;
  std::string TexturePath;
  int32_t StepX = 1000, StepY = 1000, OffsetX = 0, OffsetY = 0;
  int32_t Angle = 0;        // the track bar, 0 .. 360
  int32_t Orientation = -1; // 0, 90, 180 or 270 when the angle is one of them
  int32_t Transparency = 0; // 0 .. 100 each
  int32_t Reflection = 0;
  int32_t Sharpness = 0;
  int32_t Brightness = 0;
  bool Stretch = false;
  bool Mirror = false;
};

class TMaterialEditor {
public:
  // Keeps the designer and its material list and sets the list's texture
  // folder.
  TMaterialEditor(TDesigner3D* ds, const std::string& texPath);

  TDesigner3D* DS() const { return FDS; }
  TMaterialList* MtList() const { return FMtList; }

  // ---- Lists ----
  // Rebuilds both lists: "Текущие материалы" (used by the model, in the
  // list's order) and "Все" (sorted by caption); names holding "~$$$" are
  // on neither. Selects the first used material, or the first of all and
  // the second page when none is used.
  void UpdateMtList();
  const std::vector<TMaterial*>& UsedList() const { return FUsed; }
  const std::vector<TMaterial*>& AllList() const { return FAll; }
  // 0 the used materials, 1 all.
  int32_t Page() const { return FPage; }
  void SetPage(int32_t page);
  // The selected rows of the visible list; the first becomes ActiveMt.
  void Select(const std::vector<TMaterial*>& selection);
  const std::vector<TMaterial*>& Selection() const { return FSelection; }
  TMaterial* ActiveMt() const { return FSelection.empty() ? nullptr : FSelection.front(); }
  // Shows mt on the page that holds it; ignored when neither does.
  void SetActive(TMaterial* mt);
  // The row caption of a material.
  static std::string Caption(const TMaterial* mt);

  // ---- Controls ----
  // The controls of ActiveMt (disabled without one); a stretched material
  // loses its mirrored repetition here.
  TMtControls UpdateControlsState();
  const TMtControls& Controls() const { return FControls; }

  // ---- Operations on the selection ----
  void SetColorUse(bool colorUse);
  void SetColor(TColor color);
  void AssignTexture(const std::string& fileName);
  void ClearTexture();
  // The colour 8369910 and the texture again, when the active material
  // uses its colour.
  void DeleteColor();
  // The four track bars of "Дополнительно", positions 0 .. 100.
  void SetExtras(int32_t transparency, int32_t reflection, int32_t sharpness, int32_t brightness);
  void SetStretch(bool down);
  void SetMirror(bool down);
  // The step, offset and angle texts as the user typed them; an invalid
  // text, or 0 as a step, leaves the value.
  void ApplyPlacement(const std::string& stepX, const std::string& stepY, const std::string& offsetX,
                      const std::string& offsetY, const std::string& angle);
  // Typing into the angle edit: the track bar takes the number clamped to
  // 0 .. 360 and the placement is applied with it.
  void AngleTextChanged(const std::string& text);
  // Typing into an edit of "Дополнительно": the number clamped to 0 .. 100,
  // nothing for an invalid text.
  static std::optional<int32_t> ExtraTextValue(const std::string& text);
  // The orientation buttons and the angle track bar.
  void SetAngle(int32_t degrees);

  // "Удалить материал" (the page of all materials): the selected materials
  // that the model does not use leave the designer's list; used ones stay.
  // The lists are rebuilt; the number removed.
  int32_t DeleteUnused();

  // ---- Parameters on the clipboard ----
  // Root "Material", attribute "Name" and the material's parameters.
  std::string CopyParams() const;
  // Every parameter but the name into each selected material; false (and
  // nothing changed) for text that is not such XML.
  bool PasteParams(const std::string& xml);
  static const char* BadParamsMessage() { return "Неверные параметры материала"; }

  // 1 to 10 characters, all of them digits.
  static bool IsValidNumberText(const std::string& text);

  // Called before a material changes (the window drops its icon and
  // repaints the row) and after every operation (repaints).
  std::function<void(TMaterial*)> OnMaterialChanging;
  std::function<void(bool textureCoords)> OnChanged;

  TMaterialImageCache& Cache() { return FMtCache; }

private:
  void Apply(const std::function<void(TMaterial*)>& change, bool textureCoords);

  TDesigner3D* FDS;
  TMaterialList* FMtList;
  std::vector<TMaterial*> FUsed, FAll, FSelection;
  int32_t FPage = 0;
  TMtControls FControls;
  TMaterialImageCache FMtCache;
};

} // namespace orv::quelvin
