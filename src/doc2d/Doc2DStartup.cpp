#include "doc2d/Doc2DStartup.h"

#include "doc2d/ScreenDraw2D.h"
#include "draw2d/Typebuf.h"

namespace orv {

namespace {

class TDrawServices2D : public IDrawServices2D {
public:
  void DrawBackgroundAndGrid() override { orv::DrawBackgroundAndGrid(); }
  void DrawLskMarker(double x, double y) override { orv::DrawLskMarker({x, y}); }
  void DrawXorPointSquare(const Pnt& p) override { orv::DrawXorPointSquare(p); }
};

} // namespace

void StartUpDoc2D() {
  static TDrawServices2D services;
  SetDrawServices2D(&services);
}

} // namespace orv
