// The five-drawer model of the drawer benchmarks: five standard drawers
// (grooved bottom 4 x 8, dowels on the box joints, two guide rails each)
// in a 600 x 900 x 500 niche.
#pragma once

#include <memory>

#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Maker.h"
#include "boxes/Boxes.Params.h"
#include "formats/XBSFormat.h"
#include "furniture/ParamFasteners.h"
#include "kernel/Kernel3D.h"

namespace orv {

struct TBenchFiveDrawers {
  std::unique_ptr<TBoxesSetupParams> Setup = std::make_unique<TBoxesSetupParams>();
  std::unique_ptr<TBoxParamsStandart> Params = std::make_unique<TBoxParamsStandart>();

  TBenchFiveDrawers() = default;
  explicit TBenchFiveDrawers(bool preview) { Configure(preview); }

  // The setup of five drawers (a preview build when preview is set) and
  // the drawer definition.
  void Configure(bool preview) {
    TXBSDoc doc("BoxesSetupParams");
    Setup->LoadFrom(&doc);
    Setup->FForPreView = preview;
    Setup->FBoxCount = 5;
    Setup->FFacade->FFacadeHeights->FHeights.assign(5, 0);
    Setup->FBox->FSetupSelectType = bsstLineLine;
    Params->SetDefaults();
    Params->FBoxConstruction = bctFPVertFront;
    Params->FBoxBottomType = bbtCutsAllPanels;
    Params->FCutForBottom->FCutType = ctRectangle;
    Params->FCutForBottom->FWidth = 4;
    Params->FCutForBottom->FDepth = 8;
    Params->FCutForBottom->FOffset = 10;
    Params->FOffsetSide = 5;
    Params->FBoxDepthMinus = 10;
    Params->BoxWidthList().Clear();
    Params->BoxWidthList().AddNew().FWidth = 450;
    Params->BoxWidthList().SetActiveIndex(0);
    for (auto* rule :
         {Params->FFastSetupBottom.get(), Params->FFastSetupFacadeHor.get(), Params->FFastSetupFacadeVert.get()})
      rule->FSetupFastener = false;
    Params->FFastSetupBox->SetDefaults();
    auto dowel = std::make_unique<TPinFastener>();
    dowel->d = 8;
    dowel->h = 30;
    dowel->h1 = 12;
    dowel->h2 = 18;
    Params->Fasts().SetSides(std::move(dowel));
  }

  // Builds the drawers into the designer's model.
  bool Make(TDesigner3D& ds, bool deleteGabPanels = true) {
    TBoxesMaker maker;
    maker.Gabarits = {{0, 0, 0}, {600, 900, 500}};
    maker.Owner = ds.Model();
    maker.SetupParams = Setup.get();
    maker.Params = Params.get();
    maker.DeleteGabPanels = deleteGabPanels;
    return maker.MakeBoxes();
  }
};

} // namespace orv
