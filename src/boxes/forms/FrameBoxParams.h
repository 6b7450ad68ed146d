// FrameBoxParams: the parameter page control of the drawer wizard and the
// adapters between a drawer kind and its frame.
//
// An adapter (TBoxesFrameAdapter, one subclass per kind) creates its kind's
// frame on a tab sheet and the guide-rail frame on one page of that frame,
// edits a private copy of the definition, writes the copy into the
// controls, reads the controls back with validation and assigns the copy to
// the library item only when no error was listed. The page control
// (TFrmBoxParams) holds one tab per kind, in the order Sys, Standart,
// Board, Korob, and is the only object the main window talks to.
//
// A kind's adapter is a subclass with these class operations, used by the
// page control's table of kinds (TBoxesFrameAdapterClass::Of):
//   static const char* ClassName();            "TBoxesFrameAdapterSys"
//   static bool OfBoxParamsClass(const TBoxParamsCustom*);  the item is of
//                                              the kind or a descendant
//   static std::string TabName();              the translated caption
// and the virtual slots below. A new kind's page replaces its row of
// TFrmBoxParams::AdapterClasses().
#pragma once

#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boxes/Boxes.BoxFurnCustom.h"

class QLineEdit;

namespace orv {

class TFrmBoxGuideRails;
class TStringGrid;

// Filters the keys typed into a number edit or grid cell with FiltrKlaw
// (minus sign and decimal separator allowed). One filter serves any number
// of controls.
class TBoxNumberKeyFilter : public QObject {
public:
  explicit TBoxNumberKeyFilter(QObject* parent = nullptr) : QObject(parent) {}
  // Filters the edit's keys.
  void Attach(QLineEdit* edit);
  // Filters the keys of the grid's cell editors.
  void Attach(TStringGrid* grid);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The colour of an edit: clAqua (base colour #00FFFF) or clWindow (the
// style's own).
void SetBoxEditColor(QLineEdit* edit, uint32_t color);
uint32_t BoxEditColor(const QLineEdit* edit);

// What a number edit of the parameter pages takes, both included; every
// number edit is wide enough for the largest one.
constexpr double BoxNumberMin = 0;
constexpr double BoxNumberMax = 99999;

class TBoxesFrameAdapter {
public:
  virtual ~TBoxesFrameAdapter();
  TBoxesFrameAdapter(const TBoxesFrameAdapter&) = delete;
  TBoxesFrameAdapter& operator=(const TBoxesFrameAdapter&) = delete;

  // Makes the adapter of the class T on the tab sheet parent: the frame,
  // its connection (InitFrame), the guide-rail frame on GetRailsParent,
  // the marking of its fastener grids and the fixed pictures.
  template <class T> static std::unique_ptr<T> Create(QWidget* parent) {
    std::unique_ptr<T> adapter(new T());
    adapter->Construct(parent);
    return adapter;
  }

  // ---- Virtual operations, in slot order ----
  // Connects the new frame (FFrame) to the adapter.
  virtual void InitFrame() = 0;
  virtual void LoadFixedImages() = 0;
  // A control that enabling changes skip with its children; none here.
  virtual bool IsControlExcluded(const QWidget* control) const;
  // The frame's page that holds the guide-rail frame.
  virtual QWidget* GetRailsParent() = 0;
  // Creates the kind's frame (parent: the tab sheet) and names its class
  // ("TFrmBoxParamsStandart").
  virtual QWidget* CreateFrame(QWidget* parent) = 0;
  virtual std::string GetFrameClassName() const = 0;
  // The guide-rail frame from the copy; a kind loads its own controls
  // after calling this.
  virtual void LoadFrameParams();
  // The guide-rail frame into the copy; a kind saves its own controls
  // first and calls this last.
  virtual void SaveFrameParams(std::vector<std::string>& errorList);
  // Enabling, visibility and pictures; nothing here; a kind calls this
  // first.
  virtual void UpdateControls();
  // A kind with its own pages runs EnableControls over them when value
  // changes, then calls this: nothing when value is in force, else the
  // value, the guide-rail frame's read-only state and UpdateControls.
  virtual void SetEnabledBox(bool value);
  // The copy of params (a new one each time), the fixed pictures, the
  // controls, the update and the enabling.
  virtual void LoadBoxParams(TBoxParamsCustom* params, bool enabledBox);
  // The fastener editing mode: the guide-rail frame's fastener grids and
  // the frame itself enabled with their parents.
  virtual void EnabledFastener();
  // The class operations of the kind, for an adapter at hand.
  virtual bool IsBoxParamsClass(const TBoxParamsCustom* params) const = 0;
  virtual std::string GetTabName() const = 0;

  // Reads every control into the copy (SaveFrameParams); when errorList
  // then holds no line at all the copy is assigned to the library item and
  // the result is true; otherwise nothing is assigned.
  bool ApplyBoxParams(std::vector<std::string>& errorList);

  // The number in the edit; a text that does not parse marks the edit
  // clAqua, focuses it (its pages brought forward), lists the translated
  // "Некорректный ввод параметров" and gives 0. A number outside
  // BoxNumberMin .. BoxNumberMax (the pages' sizes, offsets and counts are
  // never negative) is marked and focused the same way and lists the
  // range: "Значение \"<caption>\" должно быть от 0 до 99999" (the caption
  // of the edit's label, when it has one). A good number gives the edit
  // clWindow again.
  double ReadEditFloat(QLineEdit* edit);
  // The same for one cell of a grid, without colours.
  double ReadGridFloat(TStringGrid* grid, int col, int row);
  // Sets the enabled state of the control's child controls, depth first,
  // skipping excluded ones with their children; the control itself keeps
  // its state. Composite controls (edits, buttons, combo boxes, grids)
  // count as one control; a tab widget's pages are walked.
  void EnableControls(QWidget* control, bool value);
  // Marks a fastener grid while fastener editing is on: an unfilled
  // clAqua frame 2 pixels wide inside the grid's client area, its viewport
  // (see BoxFastGridMarkRect).
  void ConnectFastGrid(TStringGrid* grid);

  TBoxParamsCustom* ParamsCustom() const { return FParams.get(); }
  TBoxParamsCustom* ParamsAddr() const { return FParamsAddr; }
  QWidget* FrameCustom() const { return FFrame; }
  TFrmBoxGuideRails* FrameBoxesGuideRails() const { return FFrameBoxesGuideRails; }
  bool EnabledBox() const { return FEnabledBox; }
  bool IsEnabledFastener() const { return FEnabledFastener; }
  // The error list of the apply in progress; nil between applies.
  std::vector<std::string>* ErrorList() const { return FErrorList; }

protected:
  TBoxesFrameAdapter();
  // The six steps of creation.
  void Construct(QWidget* parent);
  // The frame as the kind's frame class; std::bad_cast for another.
  template <class F> F* FrameAs() const {
    auto* frame = dynamic_cast<F*>(FFrame);
    if (!frame) ThrowInvalidCast();
    return frame;
  }
  template <class P> P* ParamsAs() const {
    auto* params = dynamic_cast<P*>(FParams.get());
    if (!params) ThrowInvalidCast();
    return params;
  }
  [[noreturn]] static void ThrowInvalidCast();

  std::unique_ptr<TBoxParamsCustom> FParams;
  TBoxParamsCustom* FParamsAddr = nullptr;
  QWidget* FFrame = nullptr;
  TFrmBoxGuideRails* FFrameBoxesGuideRails = nullptr;
  bool FEnabledBox = true;
  bool FEnabledFastener = false;
  std::vector<std::string>* FErrorList = nullptr;
};

// The corners of the fastener-grid marking in a grid of the size: the
// client rectangle moved in by 1 pixel at the left, top and right and by 5
// pixels at the bottom (left, top, right, bottom).
struct TBoxMarkRect {
  int Left, Top, Right, Bottom;
};
constexpr TBoxMarkRect BoxFastGridMarkRect(int width, int height) {
  return {1, 1, width - 1, height - 5};
}

// A kind as the page control knows it.
struct TBoxesFrameAdapterClass {
  std::string ClassName;
  std::function<bool(const TBoxParamsCustom*)> IsBoxParamsClass;
  std::function<std::string()> GetTabName;
  std::function<std::unique_ptr<TBoxesFrameAdapter>(QWidget* parent)> Create;

  template <class T> static TBoxesFrameAdapterClass Of() {
    return {
        T::ClassName(), &T::OfBoxParamsClass, &T::TabName,
        [](QWidget* parent) -> std::unique_ptr<TBoxesFrameAdapter> { return TBoxesFrameAdapter::Create<T>(parent); }};
  }
};

// The frame of a kind whose own page is not built yet: its only page
// "TabSheetRails" holds the guide-rail frame.
class TFrmBoxParamsRailsOnly : public QWidget {
public:
  explicit TFrmBoxParamsRailsOnly(QWidget* parent = nullptr);
  QTabWidget* PageControl;
  QWidget* TabSheetRails;
};

// The adapter of such a kind: loads and applies the copy with its guide
// rails. P is the kind's parameter class; the names come from Traits.
template <class P, class Traits> class TBoxesFrameAdapterRailsOnly : public TBoxesFrameAdapter {
public:
  static const char* ClassName() { return Traits::ClassName(); }
  static bool OfBoxParamsClass(const TBoxParamsCustom* params) { return dynamic_cast<const P*>(params) != nullptr; }
  static std::string TabName() { return Traits::TabName(); }

  void InitFrame() override {}
  void LoadFixedImages() override {}
  QWidget* GetRailsParent() override { return FrameAs<TFrmBoxParamsRailsOnly>()->TabSheetRails; }
  QWidget* CreateFrame(QWidget* parent) override { return new TFrmBoxParamsRailsOnly(parent); }
  std::string GetFrameClassName() const override { return Traits::FrameClassName(); }
  bool IsBoxParamsClass(const TBoxParamsCustom* params) const override {
    return dynamic_cast<const P*>(params) != nullptr;
  }
  std::string GetTabName() const override { return Traits::TabName(); }
  void SetEnabledBox(bool value) override {
    if (value != FEnabledBox) EnableControls(GetRailsParent(), value);
    TBoxesFrameAdapter::SetEnabledBox(value);
  }
};

class TFrmBoxParams : public QTabWidget {
public:
  explicit TFrmBoxParams(QWidget* parent = nullptr);
  // Frees the adapters before the tabs go.
  ~TFrmBoxParams() override;

  // The kinds, in the order of their tabs: Sys, Standart, Board, Korob.
  static std::vector<TBoxesFrameAdapterClass> AdapterClasses();

  // One tab per kind ("Tab" and the adapter's class name, captioned with
  // its tab name) with its adapter; then no tab is visible. Once.
  void InitBoxes();
  // Shows a library item (not owned) in the adapter of its kind, every
  // editable control disabled when readOnly; only its tab stays visible.
  void LoadBoxParams(TBoxParamsCustom* params, bool readOnly);
  // Validates and applies the current adapter; false without one.
  bool ApplyBoxParams(std::vector<std::string>& errorList);
  // The current adapter's state; false without one.
  bool EnabledBox() const;
  // The current adapter's SetEnabledBox; without an item every page and
  // its tab is hidden.
  void SetEnabledBox(bool value);
  void EnabledFastener();
  // The current adapter's copy; nil without one.
  TBoxParamsCustom* Params() const;

  // The first adapter, in tab order, whose kind the item shown is of; nil
  // without an item.
  TBoxesFrameAdapter* CurrentAdapter() const;
  int AdapterCount() const { return static_cast<int>(FAdapterList.size()); }
  TBoxesFrameAdapter* Adapter(int index) const { return FAdapterList[static_cast<size_t>(index)].get(); }
  // The tab sheet of an adapter.
  QWidget* TabSheet(int index) const { return FTabSheets[static_cast<size_t>(index)]; }
  TBoxParamsCustom* ParamsAddr() const { return FParamsAddr; }

private:
  std::vector<std::unique_ptr<TBoxesFrameAdapter>> FAdapterList;
  std::vector<QWidget*> FTabSheets;
  TBoxParamsCustom* FParamsAddr = nullptr;
};

} // namespace orv
