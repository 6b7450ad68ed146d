// The sheet layouts of panel drawings: the default trees of sheet 1 (the
// contour views with the tables below them, the right-hand tables and the
// title block in a column on the right) and sheet 2 (the tables sent to
// the next sheet), the drawer class and own scale of every item kind, and
// the pair of them kept together and in step with the per-item next-sheet
// flags of the drawing settings.
//
// Stored form: the node of the pair holds "Page1" and "Page2", each the
// layout XML of one sheet (Drawings.AlignViews.h).
#pragma once

#include <memory>

#include "drawgen/Drawings.AlignViews.h"

namespace orv {

class TCreateDrawingsParamsDrawingAdvanced;

class TPanelPage1AlignViews : public TAlignViewsModel {
public:
  TPanelPage1AlignViews();
  std::unique_ptr<TXmlObject> Create() const override { return std::make_unique<TPanelPage1AlignViews>(); }
  void Init() override;
  void SetItemsParams() override;
};

class TPanelPage2AlignViews : public TAlignViewsModel {
public:
  TPanelPage2AlignViews();
  std::unique_ptr<TXmlObject> Create() const override { return std::make_unique<TPanelPage2AlignViews>(); }
  void Init() override;
  void SetItemsParams() override;
};

class TAlignModelsPanel : public TAlignViewsModels {
public:
  TAlignModelsPanel();
  ~TAlignModelsPanel() override;
  TAlignModelsPanel(const TAlignModelsPanel&) = delete;
  TAlignModelsPanel& operator=(const TAlignModelsPanel&) = delete;

  // Sheet 1 from "Page1", sheet 2 from "Page2" (both created when
  // missing), then the models synchronised.
  void LoadFrom(TXmlNode Node) override;
  void SaveTo(TXmlNode Node) override;
  // Each next-sheet flag sends its item of sheet 1 to sheet 2 (on) or 1
  // (off); the title block of sheet 1 is shown unless it is written into
  // the sheet frame (NeedWriteToFormat); then sheet 2 takes the sheets and
  // visibility of sheet 1's items.
  void LoadParamsFromOld(const TCreateDrawingsParamsDrawingAdvanced& AdvParams);
  // Each flag: its item of sheet 1 is on sheet 2.
  void SaveParamsToOld(TCreateDrawingsParamsDrawingAdvanced& AdvParams) const;

  TPanelPage1AlignViews& Page1() const { return *FPage1; }
  TPanelPage2AlignViews& Page2() const { return *FPage2; }

private:
  std::unique_ptr<TPanelPage1AlignViews> FPage1;
  std::unique_ptr<TPanelPage2AlignViews> FPage2;
};

} // namespace orv
