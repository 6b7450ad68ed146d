// "Формирование основной надписи спецификации": the title block of a
// specification filled in on a true-size preview of the text-document form
// (form 2). The dialog works on the title-block list of the current
// document: a click on an entry cell selects it, its lines are typed into
// up to three edits or taken from the cell's stored entry list, and every
// change is stored in the cell at once. The Qt dialog of the forms side
// shows this model and forwards the user's actions to it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "doc2d/ListStamp.h"
#include "draw2d/gprdat.Params.h"

namespace orv {

class TFormShtamp {
public:
  static constexpr const char* Caption = "Формирование основной надписи спецификации";
  static constexpr const char* ListExt = ".stm";
  static constexpr const char* ListFilter = "Данные для штампа (*.stm)|*.stm";
  // The preview shows 185 x 55 mm.
  static constexpr double PreviewWidthMM = 185, PreviewHeightMM = 55;

  // The controls the model moves the focus between.
  enum TControl { ctNone, ctEditstr1, ctEditstr2, ctEditstr3, ctWwod };

  // Create: the list becomes form 3 with the cells of its data files; the
  // edits and "Ввод" are hidden.
  explicit TFormShtamp(TListStamp& list);
  ~TFormShtamp();
  TFormShtamp(const TFormShtamp&) = delete;
  TFormShtamp& operator=(const TFormShtamp&) = delete;

  TListStamp& List() const { return FList; }

  // The preview's pixel size at the screen's pixels per millimetre (plus 2
  // each way).
  static int32_t PreviewWidth();
  static int32_t PreviewHeight();
  // The paint box the preview is drawn on (not owned; set before FormActivate).
  void SetPaintBox(IPaintBox2D* box) { FParamCanvas->PaintBox = box; }
  TParCanvas& ParamCanvas() const { return *FParamCanvas; }

  // Activation: saves the drawing canvas state, binds the dialog's own
  // state to the preview, clears the cells without a name and draws.
  void FormActivate();
  // Close, for OK and Cancel alike: the canvas state restored; the list
  // becomes А4, multiplicity 1, vertical, without auxiliary columns.
  void FormClose();

  // The whole preview (only while active and when the list has cells).
  void DrawShtampPreview();
  void PaintBox1Paint() { DrawShtampPreview(); }
  // A press on the preview at a pixel (while active); ignored once after a
  // double click.
  void PaintBox1MouseDown(int32_t x, int32_t y);
  // A double click: the entry list of the selected cell; the press that
  // follows it is ignored.
  void PaintBox1DblClick();
  void BitBtnWwodClick();
  // Enter in edit i (0..2): the focus to the next visible control.
  void EditstrKeyPress(int32_t i);
  // The text of edit i (0..2) changed.
  void EditstrChange(int32_t i, const std::string& text);
  void SpeedButtonMaterialListClick();

  // The index of the cell being edited, -1 when none.
  int32_t SelectedCell() const { return FSelectedCell; }
  bool SkipNextMouseDown() const { return FSkipNextMouseDown; }
  // The state of the controls.
  std::string LabelPodsk;
  std::array<std::string, 3> Editstr;
  std::array<bool, 3> EditstrVisible{};
  bool WwodVisible = false;
  bool ListButtonVisible = false;
  TControl Focus = ctNone;
  // Called after the model changed the preview (the window repaints).
  std::function<void()> OnPreviewChanged;

private:
  void DrawPreviewCellText(const tGrafa& cell);
  void FramePreviewCell(const tGrafa& cell, bool mark);
  void UpdateEditedCell();
  void Commit();
  void Changed();

  TListStamp& FList;
  std::unique_ptr<TParCanvas> FParamCanvas;
  // The drawing state in force before activation.
  TParCanvas FSaved;
  IPaintBox2D* FSavedPaintBox = nullptr;
  ICanvas2D* FSavedCanvas = nullptr;
  int32_t FSavedNizOkna = 0;
  TRazmOkna FSavedRazmOkna;
  bool FActive = false;
  int32_t FSelectedCell = -1;
  bool FSkipNextMouseDown = false;
};

// The dialog: shows the model modally, true for OK. Null removes it.
using TShtampDialog = std::function<bool(TFormShtamp&)>;
void SetShtampDialog(TShtampDialog dialog);
// Runs the dialog on the title-block list of the current document; false
// without a document, a list or a dialog.
bool ShowFormShtamp();

} // namespace orv
