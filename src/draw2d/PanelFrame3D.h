// The 3D placement services of the furniture panel block. The panel block
// keeps a 3D position and three angles beside its 2D outline; placing a
// facing, converting a picked point into 3D, turning itself in a view and
// making a hole block need the legacy 3D frame, which the 2D documents
// library registers at start-up. Without it the defaults answer as for a
// block the frame cannot place: points (0, 0, 0) or untouched, no turn,
// no hole block.
//
// View is 0, 1 or 2: the three orthogonal views in which a block is shown
// (0 looks along the frame z axis, 1 along x, 2 along y). Points are in
// frame axes (X = p.z, Y = p.y, Z = p.x of the block).
#pragma once

#include <cstdint>
#include <memory>

#include "draw2d/gprdat.h"

namespace orv {

class TBlockM;

class IPanelFrameServices {
public:
  virtual ~IPanelFrameServices() = default;
  // The point at distance Dl along the panel's normal from its position.
  virtual Pnt3 GetPlastikPoint3D(TBlockM& PanelM, double Dl);
  // A point of the block's drawing plane at Depth to a frame point.
  virtual void BlockPointTo3D(TBlockM& PanelM, const Pnt& p, Pnt3& P3D, double Depth);
  // True when the block stands square to the frame axes, with its new type,
  // whether its face is turned over in the view and its box corner.
  virtual bool GetRotatedBlockTip(int32_t View, TBlockM& PanelM, int32_t& Tip, bool& Flag, Pnt3& Corner);
  // Turns the block by Fi about the line through Centre normal to the view,
  // then shifts it by D1, D2.
  virtual void RotateBlockInView(int32_t View, TBlockM& PanelM, const Pnt& Centre, double D1, double D2, double Fi);
  // A cylinder block standing on the panel at p (null when none is made).
  virtual void CreateHoleBlock(TBlockM& PanelM, const Pnt& p, std::unique_ptr<TBlockM>& HoleBlock, double Diameter,
                               double Depth, double Fi, double Dl);
};

// The registered services (the defaults when none is).
IPanelFrameServices& PanelFrameServices();
// Registers services (not owned; null puts the defaults back); returns the
// previous ones (null for the defaults).
IPanelFrameServices* SetPanelFrameServices(IPanelFrameServices* services);

} // namespace orv
