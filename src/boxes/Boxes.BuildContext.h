// What a drawer build may need of files and settings, taken on the main
// thread before the build: the groove parameter sets and edging profiles of
// every edge material of the setup and the drawer, and the drawer's own
// free-form groove sections. The builders on the preview's worker read only
// this; the main thread may meanwhile reload, edit and save the groove
// document and any fragment file.
#pragma once

#include "contour/RevetSide2DAction.h"

namespace orv {

class TBoxesSetupParams;
class TBoxParamsCustom;
class TCutEdgeDocument;

class TBoxBuildContext {
public:
  TBoxBuildContext() = default;
  TBoxBuildContext(const TBoxBuildContext&) = delete;
  TBoxBuildContext& operator=(const TBoxBuildContext&) = delete;

  // Main thread: the settings' groove document is read again from its file
  // once, then Collect with it; without settings only the drawer's own
  // groove sets are taken.
  void Collect(const TBoxesSetupParams* setup, const TBoxParamsCustom* params);
  // The edge materials of the setup's panels and facades and of the guide
  // rails (of the setup and of every rail size of the drawer), with the
  // groove sets they name in doc and their edging fragments; the drawer's
  // own groove sections (their free-form fragments). Adds to what is there.
  void Collect(const TBoxesSetupParams* setup, const TBoxParamsCustom* params, TCutEdgeDocument* doc);

  const TCutEdgeSnapshot& CutEdge() const { return FCutEdge; }
  TCutEdgeSnapshot& CutEdge() { return FCutEdge; }

private:
  TCutEdgeSnapshot FCutEdge;
};

} // namespace orv
