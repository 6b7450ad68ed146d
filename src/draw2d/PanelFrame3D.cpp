/*
 * Keeps the one registered set of panel frame services and supplies neutral defaults, so
 * PanelFrameServices() can be called before any registration.
 */
#include "draw2d/PanelFrame3D.h"

#include "draw2d/Typebuf.BlockM.h"

namespace orv {

namespace {
IPanelFrameServices*& Slot() {
  static IPanelFrameServices* services = nullptr;
  return services;
}
} // namespace

Pnt3 IPanelFrameServices::GetPlastikPoint3D(TBlockM& PanelM, double Dl) {
  (void)PanelM, (void)Dl;
  return {};
}

// P3D is left untouched, so it still holds whatever the caller put there.
void IPanelFrameServices::BlockPointTo3D(TBlockM& PanelM, const Pnt& p, Pnt3& P3D, double Depth) {
  (void)PanelM, (void)p, (void)P3D, (void)Depth;
}

// The default reports the panel's own Tip and leaves Corner as passed.
bool IPanelFrameServices::GetRotatedBlockTip(int32_t View, TBlockM& PanelM, int32_t& Tip, bool& Flag, Pnt3& Corner) {
  (void)View, (void)Corner;
  Tip = PanelM.Tip;
  Flag = false;
  return false;
}

void IPanelFrameServices::RotateBlockInView(int32_t View, TBlockM& PanelM, const Pnt& Centre, double D1, double D2,
                                            double Fi) {
  (void)View, (void)PanelM, (void)Centre, (void)D1, (void)D2, (void)Fi;
}

void IPanelFrameServices::CreateHoleBlock(TBlockM& PanelM, const Pnt& p, std::unique_ptr<TBlockM>& HoleBlock,
                                          double Diameter, double Depth, double Fi, double Dl) {
  (void)PanelM, (void)p, (void)Diameter, (void)Depth, (void)Fi, (void)Dl;
  // A block passed in by the caller is destroyed, and the null pointer shows that no hole was
  // made.
  HoleBlock.reset();
}

IPanelFrameServices& PanelFrameServices() {
  static IPanelFrameServices none;
  IPanelFrameServices* s = Slot();
  return s ? *s : none;
}

// The previous pointer is returned so that a caller can restore it later; null brings the defaults
// back, and no ownership passes.
IPanelFrameServices* SetPanelFrameServices(IPanelFrameServices* services) {
  IPanelFrameServices* old = Slot();
  Slot() = services;
  return old;
}

} // namespace orv
