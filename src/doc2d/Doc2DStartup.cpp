/*
 * Connects the 2D drawing code to the service interfaces that the element model calls.
 * StartUpDoc2D hands over one long-lived TDrawServices2D object and then runs the other
 * registrations one after another. The methods of that object forward to the drawing routines of
 * the orv namespace. The two ToLayer methods also pass a TLayerTarget2D, so that the strokes land
 * in a layer as elements.
 */
#include "doc2d/Doc2DStartup.h"

#include "doc2d/Child2D.h"
#include "doc2d/ContourChain.h"
#include "doc2d/Karkas3D.Scene.h"
#include "doc2d/Karkas3D.h"
#include "doc2d/LdwFurniture.h"
#include "doc2d/LineDraw2D.h"
#include "doc2d/ListStamp.h"
#include "doc2d/Obl2DConvert.h"
#include "doc2d/PropertyClasses2D.Drawing.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/Search2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Krepeg.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.h"
#include "geometry/FragmentReader.h"

namespace orv {

namespace {

// The strokes of a drawer appended to a layer as segments and circles.
class TLayerTarget2D : public IElementTarget2D {
public:
  explicit TLayerTarget2D(TOblBufer* layer) : FLayer(layer) {}
  // Inserting at Count() puts each stroke behind the elements already there, so the layer keeps
  // the order in which the strokes arrive.
  void AddLine(const LIN& line, const TPColor& color, uint16_t lineType) override {
    InsertLin(FLayer, FLayer->Count(), color, lineType, 0, 0, -1, line);
  }
  void AddCircle(const OKR& circle, const TPColor& color, uint16_t lineType) override {
    InsertOkr(FLayer, FLayer->Count(), color, lineType, 0, 0, -1, circle);
  }

private:
  // Not owned and used without a null check; the layer has to outlive the single drawing call for
  // which the target is built.
  TOblBufer* FLayer;
};

class TDrawServices2D : public IDrawServices2D {
public:
  // The orv:: prefix is needed here and below: inside the class the plain name finds the method
  // first, and this call would recurse without end.
  void DrawBackgroundAndGrid() override { orv::DrawBackgroundAndGrid(); }
  void DrawLskMarker(double x, double y) override { orv::DrawLskMarker({x, y}); }
  void DrawXorPointSquare(const Pnt& p) override { orv::DrawXorPointSquare(p); }
  void DrawLinElement(int32_t mode, uint32_t color, int32_t lineType, const LIN& line, int32_t startKind,
                      int32_t endKind) override {
    // The null stands where DrawLinToLayer passes its element target; here no layer receives the
    // strokes.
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
  void DrawLinToLayer(uint32_t color, int32_t lineType, const LIN& line, int32_t startKind, int32_t endKind,
                      TOblBufer* layer) override {
    TLayerTarget2D target(layer);
    orv::DrawLinElement(1, color, lineType, &target, line, startKind, endKind);
  }
  void DrawTextToLayer(uint32_t color, const StrTxtNew& text, TOblBufer* layer) override {
    TLayerTarget2D target(layer);
    orv::DrawTextElement(1, color, text, &target);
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
  // Static because only the address is handed over: the object must still exist when drawing is
  // requested long after this function has returned.
  static TDrawServices2D services;
  SetDrawServices2D(&services);
  RegisterSearchServices2D();
  RegisterListStamp();
  RegisterContourServices2D();
  RegisterLdwFurniture();
  SetFragmentReader(ReadFrgTo2DElemList);
  karkas3d::RegisterPanelFrameServices();
  karkas3d::CreateScena(); // freed with the process
  RegisterChild2DHooks();
  RegisterKrepegServices();
  // The property classes of drawing elements, after the 3D step's classes.
  RegisterPropertyClasses2DDrawing();
}

} // namespace orv
