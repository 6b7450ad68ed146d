// The drafting routines the 2D element model reaches through its seam
// (IDraftServices2D of draw2d/Typebuf.h): the hatch generator, the spline
// engine and the question of the current command. The program start-up of the drafting commands registers
// them with RegisterDraftServices2D.
#pragma once

#include "draw2d/Typebuf.h"

namespace orv {

class TDraftServices2D : public IDraftServices2D {
public:
  void ShtrihBufer(int32_t hatchType, double angleDeg, TOblBufer* contour, int32_t drawMode, uint32_t color,
                   double step) override;
  void BuildSplain(uint16_t lineType, const TPColor& color, int32_t drawMode, double thickness,
                   const Mas_PointSplain& x, const Mas_PointSplain& y, int32_t count, int32_t kind, bool draw,
                   bool build) override;
  void ClearSplainList() override;
  // The auxiliary construction lines command ("TcmStrVspomPostr") is the
  // current command; asking makes no command current.
  bool AuxLinesCommandCurrent() override;
};

// Puts the hatch and spline routines into the seam (once; a second call
// registers the same object again).
void RegisterDraftServices2D();

} // namespace orv
