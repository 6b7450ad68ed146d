// The label designer of the page "Бирка" without its window: the grid-step
// and scale choices, the selection and the edits the workspace makes (move,
// resize, insert, delete), the names of the label parameters with the marks
// of those in use, the two text objects a dropped name gives, the
// conversion of texts into barcodes and back with the submenu "Редактор",
// and the object inspector's rows: Russian display names, the properties
// each kind shows and their order.
//
// Positions and sizes are report units (UnitsPerMm to the millimetre); the
// inspector shows them in millimetres.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tavlo/TavloTemplate.h"

namespace orv::tavlo {

constexpr const char* DesignerCaption = "Орвел - Формирование бирок";
constexpr const char* ParamPanelCaption = "Параметры";
constexpr const char* EditorMenuCaption = "Редактор";
constexpr const char* GridStepHint = "Шаг сетки";
constexpr const char* ScaleHint = "Масштаб";
constexpr const char* ConvertToBarcodeCaption = "Преобразовать в объект \"Штрихкод\"";
constexpr const char* ConvertToTextCaption = "Преобразовать в объект \"Текст\"";
constexpr const char* ConvertToBarcodeName = "ConvertToBarcode";
constexpr const char* ConvertToTextName = "ConvertToText";

constexpr int32_t DefaultGridStepIndex = 2;
constexpr int32_t DefaultScaleIndex = 2;
constexpr uint32_t GridLineRgb = 0xE8E8E8;     // a line at every grid step
constexpr uint32_t GridHalfLineRgb = 0xF8F8F8; // and one halfway between two

// "0.25 мм" ... "10 мм" and "100%", "150%", "200%".
const std::vector<std::string>& GridStepChoices();
const std::vector<std::string>& ScaleChoices();
// The number before " мм" (a point as decimal separator); 0 when the text
// holds none.
double GridStepOfChoice(const std::string& text);
// "150%" gives 1.5; 0 when the text holds no number.
double ScaleOfChoice(const std::string& text);

// The width of the insertion frame while a name is dragged: (length × 8 +
// 8) units rounded to whole grid steps (at least one).
double InsertFrameWidth(const std::string& name, double grid);

// The object kinds the tool bar inserts, in its order.
const std::vector<TObjectKind>& ToolBarKinds();
// The hint of a tool bar button: Объект "Текст", Объект "Штрихкод" ...
std::string ObjectHint(TObjectKind kind);

// An item of an object's context menu.
struct TEditorItem {
  std::string Caption;
  int32_t Tag = 0;
  bool Checkable = false;
  bool Checked = false;
  std::string Name; // the conversion items keep their names
};

// ---- the object inspector

// What the inspector shows: the label page, or the first selected object's
// kind.
enum class TInspected { Page, Text, Barcode, Picture, Shape, Line, Other };
TInspected InspectedOf(TObjectKind kind);

// The Russian name of a property; other names come back as they are.
std::string PropertyDisplayName(const std::string& name);
// A kind's list of shown properties (Other: none, all are shown) and its
// order with one object and with several selected (empty: none).
const std::vector<std::string>& KindPropertyList(TInspected kind);
const std::vector<std::string>& KindPropertyOrder(TInspected kind);
const std::vector<std::string>& SeveralObjectsOrder();
// The properties of that kind as the inspector lists them: those whose
// name occurs anywhere in the kind's list text, the listed order first,
// the others behind in their own order.
std::vector<std::string> InspectorProperties(const std::vector<std::string>& all, TInspected kind,
                                             int32_t selectedCount);
// The sub-properties of a font and of a frame, as shown (Quality and
// Orientation of the font never are; the frame in its fixed order).
std::vector<std::string> FontSubProperties(const std::vector<std::string>& all);
std::vector<std::string> FrameSubProperties(const std::vector<std::string>& all);

enum class TPropType { Text, Number, Integer, Boolean, Enum, Color, Group, Picture };

// A row of the inspector: the property's path ("Font.Style.fsBold"), its
// depth, what it shows and how it is edited.
struct TInspectorRow {
  std::string Path;
  std::string Caption; // the display name of the last part of the path
  int32_t Level = 0;
  TPropType Type = TPropType::Text;
  std::string Value;
  std::vector<std::string> Choices; // an Enum's values
  bool ReadOnly = false;
};

class TLabelDesigner {
public:
  explicit TLabelDesigner(TTavloTemplate& tmpl);

  TTavloTemplate& Template() { return FTemplate; }
  TReportPage* Page() { return FTemplate.LabelPage(); }
  const TReportPage* Page() const { return FTemplate.LabelPage(); }

  // ---- grid step and scale
  int32_t GridStepIndex() const { return FGridStepIndex; }
  int32_t ScaleIndex() const { return FScaleIndex; }
  // A choice out of range keeps the current one.
  void SetGridStepIndex(int32_t index);
  void SetScaleIndex(int32_t index);
  // The current choices applied again (a template was made or loaded).
  void ApplyChoices();
  double GridStepMm() const { return FGridStepMm; }
  double Grid() const { return FGrid; } // units
  double Scale() const { return FScale; }
  // A position on the nearest grid line.
  double Snap(double units) const;

  // ---- selection (indexes into the page's objects, first selected first)
  const std::vector<int32_t>& Selection() const { return FSelection; }
  void Select(std::vector<int32_t> objects);
  void ClearSelection() { Select({}); }
  const TReportObject* FirstSelected() const;
  // The topmost object at a point of the page; -1 when none.
  int32_t ObjectAt(double x, double y) const;
  // The objects a rectangle of the page touches, in their order.
  std::vector<int32_t> ObjectsIn(double left, double top, double right, double bottom) const;

  // ---- edits
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }
  // Moves the selected objects so that the first one's left top lands on
  // the grid line nearest to its position + (dx, dy).
  bool MoveSelection(double dx, double dy);
  // The first selected object's right bottom corner on the nearest grid
  // line to corner + (dx, dy); a side is never less than one grid step.
  bool ResizeSelection(double dx, double dy);
  // Its corner (0 left top, 1 right top, 2 right bottom, 3 left bottom)
  // onto the grid point nearest to (x, y), the opposite corner staying.
  bool MoveCorner(int32_t corner, double x, double y);
  // A new object of that kind over the rectangle (snapped), formatted as
  // new objects are, and selected; its index.
  int32_t InsertObject(TObjectKind kind, double x, double y, double width, double height);
  void DeleteSelection();
  // The selected objects kept aside (with their conditions), and put back
  // a grid step to the right and down under names of their own, selected.
  void CopySelection();
  bool CanPaste() const { return !FClipboard.empty(); }
  void Paste();
  // A template was made or loaded: nothing selected, nothing modified.
  void Reloaded();

  // ---- the parameter list "Параметры"
  void SetParams(std::vector<std::string> names) { FParams = std::move(names); }
  const std::vector<std::string>& Params() const { return FParams; }
  // Some text's text or some barcode's expression holds "[name]" (a
  // barcode's expression that is the name itself counts too).
  bool IsParamUsed(const std::string& name) const;
  // The two text objects of a dropped name at (x, y): the name, and right
  // of it "[name]", two units wider and selected.
  void DropParam(const std::string& name, double x, double y);

  // ---- context menu and conversion
  std::vector<TEditorItem> ObjectMenuItems(const TReportObject& o) const;
  // The first selected object's items in reverse order ("Редактор").
  std::vector<TEditorItem> EditorItems() const;
  // Runs an item of the first selected object's menu; true when something
  // changed (the template is then modified).
  bool RunEditorItem(const TEditorItem& item);
  void ConvertToBarcode();
  void ConvertToText();

  // ---- the inspector
  std::vector<TInspectorRow> InspectorRows() const;
  // Sets the property of the selected objects (of the page when none is
  // selected); false when the value does not suit it.
  bool SetProperty(const std::string& path, const std::string& value);

  // Something on the page changed (objects or selection).
  std::function<void()> OnChanged;

private:
  void Changed();
  int32_t ReplaceObject(int32_t index, TReportObject o);
  // Puts an object of kind to in the place of each selected object of
  // kind from (same position and size, a new name with prefix), fill
  // giving it what it takes over; selects the new objects.
  void ConvertSelected(TObjectKind from, TObjectKind to, const char* prefix,
                       const std::function<void(const TReportObject& old, TReportObject& made)>& fill);

  TTavloTemplate& FTemplate;
  int32_t FGridStepIndex = DefaultGridStepIndex;
  int32_t FScaleIndex = DefaultScaleIndex;
  double FGridStepMm = 1;
  double FGrid = UnitsPerMm;
  double FScale = 2;
  std::vector<int32_t> FSelection;
  std::vector<std::string> FParams;
  std::vector<TReportObject> FClipboard;
  bool FModified = false;
};

} // namespace orv::tavlo
