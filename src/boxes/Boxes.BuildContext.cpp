/*
 * Walks the materials of a setup and a drawer and adds their edging fragments and groove sets to
 * one snapshot. The first Collect only finds and rereads the groove document, then passes it to
 * the second, which does the walk. Setup, parameters and document may each be null, and the part
 * that depends on them is then left out.
 */
#include "boxes/Boxes.BuildContext.h"

#include "base/FurnOptions.h"
#include "base/OrvParams.h"
#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Params.h"
#include "formats/NativeXml.h"
#include "platform/Exceptions.h"

namespace orv {

void TBoxBuildContext::Collect(const TBoxesSetupParams* setup, const TBoxParamsCustom* params) {
  TCutEdgeDocument* doc = nullptr;
  if (TOvParams* settings = OvParams()) {
    // A document without a file name is used as it stands in memory, without a reread.
    doc = &settings->CutEdgeDoc();
    // A file that cannot be read leaves the document empty: no groove set
    // is found, as for an unknown name.
    if (!doc->FileName().empty()) try {
        doc->ReOpen();
      } catch (const EStreamError&) {
      } catch (const EXmlError&) {
      } catch (const EConvertError&) {
      }
  }
  Collect(setup, params, doc);
}

void TBoxBuildContext::Collect(const TBoxesSetupParams* setup, const TBoxParamsCustom* params, TCutEdgeDocument* doc) {
  auto butt = [&](IButtMaterial* material) {
    if (!material) return;
    // The edging does not depend on the groove document, so it is added even when doc is null.
    FCutEdge.AddFragment(material->GetEdging());
    if (doc) FCutEdge.AddCut(*doc, material->GetCutName());
  };
  auto panel = [&](const TBoxMaterialPanel* material) {
    if (material) butt(material->FButtMaterial.Get());
  };
  if (setup) {
    if (const TBoxesSetupParamsMaterials* materials = setup->FMaterials.get()) {
      panel(materials->FPanelSide.get());
      panel(materials->FPanelFront.get());
      panel(materials->FPanelBack.get());
      panel(materials->FPanelBottom.get());
      // A facade has a separate edge material for each of its four sides, unlike the panels above.
      if (const TBoxMaterialFacades* facades = materials->FPanelsFacade.get()) {
        butt(facades->FButtLeft.Get());
        butt(facades->FButtRight.Get());
        butt(facades->FButtTop.Get());
        butt(facades->FButtBottom.Get());
      }
    }
    panel(setup->FRailMaterial.get());
  }
  if (params) {
    // Every rail size is taken, not just the active one, so the snapshot also serves after another
    // size is chosen.
    const TBoxWidthList& rails = params->BoxWidthList();
    for (int32_t i = 0; i < rails.Count(); ++i)
      panel(rails.Items(i).FMaterial.get());
    if (const auto* standart = dynamic_cast<const TBoxParamsStandart*>(params)) {
      // Passed to the profile builder as they are: only their free-form
      // sections are needed.
      for (const TCutParams* cut : {standart->FCutForBottom.get(), standart->FCutForRails.get()})
        if (cut && cut->FCutType == ctFreeForm) FCutEdge.AddFragment(cut->FFragment);
    }
  }
}

} // namespace orv
