#include "doc2d/Doc2DStartup.h"

#include "doc2d/LineDraw2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.h"

namespace orv {

namespace {

class TDrawServices2D : public IDrawServices2D {
public:
  void DrawBackgroundAndGrid() override { orv::DrawBackgroundAndGrid(); }
  void DrawLskMarker(double x, double y) override { orv::DrawLskMarker({x, y}); }
  void DrawXorPointSquare(const Pnt& p) override { orv::DrawXorPointSquare(p); }
  void DrawLinElement(int32_t mode, uint32_t color, int32_t lineType, const LIN& line, int32_t startKind,
                      int32_t endKind) override {
    orv::DrawLinElement(mode, color, lineType, nullptr, line, startKind, endKind);
  }
  void DrawPntElement(int32_t mode, uint32_t color, const Pnt& point) override {
    orv::DrawPntElement(mode, color, point);
  }
  void DrawDugElement(int32_t mode, uint32_t color, int32_t lineType, const DUGA& arc, int32_t startKind,
                      int32_t endKind) override {
    orv::DrawDugElement(mode, color, lineType, arc, startKind, endKind);
  }
  void DrawOkrElement(int32_t mode, uint32_t color, int32_t lineType, const OKR& circle) override {
    orv::DrawOkrElement(mode, color, lineType, circle);
  }
  void DrawTextElement(int32_t mode, uint32_t color, const StrTxtNew& text) override {
    orv::DrawTextElement(mode, color, text);
  }
  void DrawDashedFrame(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    orv::DrawDashedFrame(kind, x1, y1, x2, y2);
  }
  double GetTextLength(double slantDeg, const std::string& text, double widthFactor, double height) override {
    return orv::GetTextLength(slantDeg, text, widthFactor, height);
  }
};

} // namespace

void StartUpDoc2D() {
  static TDrawServices2D services;
  SetDrawServices2D(&services);
}

} // namespace orv
