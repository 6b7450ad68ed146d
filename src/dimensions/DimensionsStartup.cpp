#include "dimensions/DimensionsStartup.h"

#include "commands2d/Commands2DStartup.h"
#include "dimensions/RazmerLines.h"
#include "dimensions/RazmerState.h"
#include "dimensions/RazmerText.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv {

namespace {

// The seam's forms over the builders: the dimension line is RazmPrim.L,
// the circle of a diameter goes into RazmPrim.pl and max.
class TDimensionServices : public IDimServices2D {
public:
  bool LoadRazmerTexts(TRazmer* dimension) override { return orv::LoadRazmerTexts(dimension); }
  void BuildLineRazmer(bool gde, int32_t podtip, int32_t arrow1, int32_t arrow2) override {
    orv::BuildLineRazmer(gde, static_cast<uint8_t>(podtip), static_cast<uint8_t>(arrow1), static_cast<uint8_t>(arrow2));
  }
  void BuildDiamRazmer(bool gde, const OKR& circle) override {
    RazmPrim().pl = circle.pl1();
    RazmPrim().max = circle.RO;
    orv::BuildDiamRazmer(gde);
  }
  double RazmerTextAngle() override {
    bool steep = false;
    orv::RazmerTextAngle(RazmPrim().L, steep);
    return RazmerState().UgolTexta;
  }
  void PlaceRazmerTexts() override { orv::PlaceRazmerTexts(RazmPrim().L); }
  void AddRazmerTexts(double angle) override { orv::AddRazmerTexts(angle); }
  double RazmerTextWidth() override {
    orv::RazmerTextWidth();
    return RazmerState().ShirTexta;
  }
  Pnt RazmerTextNearEnd() override {
    Pnt p;
    orv::RazmerTextNearEnd(RazmPrim().L, p);
    return p;
  }
  std::string MakeRazmerText(int32_t tiprazm, const std::string& Kw, uint8_t atrrazm, const std::string& under,
                             const std::string& after, const std::string& before, bool pdop, int8_t nzw, double nd,
                             double vd, double Zna) override {
    return orv::MakeRazmerText(tiprazm, Kw, atrrazm, Zna, vd, nd, nzw, pdop, before, after, under);
  }
};

} // namespace

IDimServices2D& DimensionServices() {
  static TDimensionServices services;
  return services;
}

void StartUpDimensions() {
  StartUpCommands2D();
  static bool started = false;
  if (started) return;
  started = true;
  SetDimServices2D(&DimensionServices());
}

} // namespace orv
