// The template-group editors of the twelve fastener kinds (and of the hole
// plates of a corner bracket): each declares its columns, its picture and
// a few switches; TFormParamFastEditor does the rest.
#pragma once

#include "furniture/FormParamFastenerEditor.h"

namespace orv {

// EditGroup / EditGroupPos on the kind's class: edits the group through the
// registered window; true on OK, the group then holding the edited
// templates. With x > 0 and y > 0 the window opens there.
template <class TEditor> class TParamEditorOf : public TFormParamFastEditor {
public:
  using TFormParamFastEditor::TFormParamFastEditor;
  static bool EditGroup(TParamFastGroup& group) { return EditGroupPos(group, 0, 0); }
  static bool EditGroupPos(TParamFastGroup& group, int32_t x, int32_t y) {
    TEditor editor;
    return RunParamFastEditor(editor, group, x, y);
  }
};

class TScrewParamEditor : public TParamEditorOf<TScrewParamEditor> {
public:
  TScrewParamEditor() : TParamEditorOf(pftScrew) {}
  std::string PictureName() const override { return "SCREW"; }
  void AddParamColumns() override;
};

class TMiniFixParamEditor : public TParamEditorOf<TMiniFixParamEditor> {
public:
  TMiniFixParamEditor() : TParamEditorOf(pftMiniFix) {}
  std::string PictureName() const override { return "MINIFIX"; }
  void AddParamColumns() override;
};

class TPinParamEditor : public TParamEditorOf<TPinParamEditor> {
public:
  TPinParamEditor() : TParamEditorOf(pftPin) {}
  std::string PictureName() const override { return "PIN"; }
  void AddParamColumns() override;
};

// The columns both hinge kinds share; columns 40 pixels wide.
template <class TEditor> class TCustomHingeParamEditor : public TParamEditorOf<TEditor> {
public:
  explicit TCustomHingeParamEditor(TParamFastType kind) : TParamEditorOf<TEditor>(kind) { this->FKindColumnWidth = 40; }
  void AddParamColumns() override {
    const char* zero[] = {"D", "Y", "D1", "A1", "D2", "A2", "X1", "X2", "X3", "D3"};
    auto isZero = [&](const std::string& c) {
      for (const char* z : zero)
        if (c == z) return true;
      return false;
    };
    for (const char* c : {"D", "H", "Y", "D1", "H1", "Y1", "A1", "D2", "H2", "A2", "X1", "X2", "X3", "D3", "H3"}) {
      std::string caption = c;
      if (caption == "Y1")
        this->AddColumn(caption, caption, true);
      else if (isZero(caption))
        this->AddZeroColumn(caption, caption);
      else
        this->AddThroughColumn(caption, caption);
    }
  }
};

class THingeParamEditor : public TCustomHingeParamEditor<THingeParamEditor> {
public:
  THingeParamEditor() : TCustomHingeParamEditor(pftHinge) {}
  std::string PictureName() const override { return "HINGE"; }
};

class THinge180ParamEditor : public TCustomHingeParamEditor<THinge180ParamEditor> {
public:
  THinge180ParamEditor() : TCustomHingeParamEditor(pftHinge180) {}
  std::string PictureName() const override { return "HINGE180"; }
};

// The holes of one plate of a corner bracket: no picture, no names.
class TLCornerHolesEditor : public TParamEditorOf<TLCornerHolesEditor> {
public:
  TLCornerHolesEditor() : TParamEditorOf(pftHole) {
    FHideNameColumn = true;
    FWindowHeight = 250;
  }
  void AddParamColumns() override;
};

// Corner brackets: the two hole plates are edited as hole groups.
class TLCornerParamEditor : public TParamEditorOf<TLCornerParamEditor> {
public:
  TLCornerParamEditor() : TParamEditorOf(pftLCorner) {}
  std::string PictureName() const override { return "LCORNER"; }
  void AddParamColumns() override;
  void ReadCustomCell(const TParamFastener& fast, int32_t index, std::unique_ptr<TGridCellObject>& object,
                      std::string& text) override;
  bool EditCustomCell(int32_t index, std::unique_ptr<TGridCellObject>& object) override;
  void WriteCustomCell(int32_t index, TGridCellObject* object, TParamFastener& fast) override;
};

class TShelfPinParamEditor : public TParamEditorOf<TShelfPinParamEditor> {
public:
  TShelfPinParamEditor() : TParamEditorOf(pftShelfPin) {}
  std::string PictureName() const override { return "SHELFPIN"; }
  void AddParamColumns() override;
};

class THoleEditor : public TParamEditorOf<THoleEditor> {
public:
  THoleEditor() : TParamEditorOf(pftHole) { FNameColumnCanBeEmpty = true; }
  std::string PictureName() const override { return "HOLE"; }
  void AddParamColumns() override;
};

class TBlindHoleEditor : public TParamEditorOf<TBlindHoleEditor> {
public:
  TBlindHoleEditor() : TParamEditorOf(pftBlindHole) { FNameColumnCanBeEmpty = true; }
  std::string PictureName() const override { return "BLINDHOLE"; }
  void AddParamColumns() override;
};

class TDblMiniFixParamEditor : public TParamEditorOf<TDblMiniFixParamEditor> {
public:
  TDblMiniFixParamEditor() : TParamEditorOf(pftDblMiniFix) {}
  std::string PictureName() const override { return "DBLMINIFIX"; }
  void AddParamColumns() override;
};

class TKnobHandleEditor : public TParamEditorOf<TKnobHandleEditor> {
public:
  TKnobHandleEditor() : TParamEditorOf(pftKnobHandle) {}
  std::string PictureName() const override { return "KNOBHANDLE"; }
  void AddParamColumns() override;
};

class TCabinetHandleEditor : public TParamEditorOf<TCabinetHandleEditor> {
public:
  TCabinetHandleEditor() : TParamEditorOf(pftCabHandle) {}
  std::string PictureName() const override { return "CABINETHANDLE"; }
  void AddParamColumns() override;
};

// The editor of a kind (nil for pftNone and unknown kinds).
std::unique_ptr<TFormParamFastEditor> CreateParamFastEditor(TParamFastType kind);
// EditGroupPos on the editor of the group's kind; false for a group
// without a kind.
bool EditParamFastGroup(TParamFastGroup& group, int32_t x = 0, int32_t y = 0);

} // namespace orv
