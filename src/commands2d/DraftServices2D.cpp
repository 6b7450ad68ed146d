/*
 * Forwards the element model's drafting calls to the hatch and spline routines of the command
 * library, and answers from the shared command state whether the auxiliary-lines command is
 * current.
 */
#include "commands2d/DraftServices2D.h"

#include "commands2d/Shtrih.h"
#include "commands2d/splwinDat.h"
#include "doc2d/Commands2D.h"

namespace orv {

void TDraftServices2D::ShtrihBufer(int32_t hatchType, double angleDeg, TOblBufer* contour, int32_t drawMode,
                                   uint32_t color, double step) {
  // The orv:: qualifier reaches the free function; unqualified, the name would find this method
  // and call itself forever.
  orv::ShtrihBufer(hatchType, angleDeg, contour, drawMode, color, step);
}

void TDraftServices2D::BuildSplain(uint16_t lineType, const TPColor& color, int32_t drawMode, double thickness,
                                   const Mas_PointSplain& x, const Mas_PointSplain& y, int32_t count, int32_t kind,
                                   bool draw, bool build) {
  orv::BuildSplain(lineType, color, drawMode, thickness, x, y, count, kind, draw, build);
}

void TDraftServices2D::ClearSplainList() {
  orv::ClearSplainList();
}

bool TDraftServices2D::AuxLinesCommandCurrent() {
  const TCommandState2D& s = CommandState2D();
  return s.Current && s.Current->ClassName() == cmStrVspomPostr;
}

void RegisterDraftServices2D() {
  // Static because the seam is given its address, which must stay valid after this returns.
  static TDraftServices2D services;
  SetDraftServices2D(&services);
}

} // namespace orv
