#include "dimensions/DimensionsStartup.h"

#include <cmath>

#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "commands2d/Commands2DStartup.h"
#include "dimensions/RazmEdit.h"
#include "dimensions/RazmerLines.h"
#include "dimensions/RazmerNadp.h"
#include "dimensions/RazmerPolka.h"
#include "dimensions/RazmerRescale.h"
#include "dimensions/RazmerState.h"
#include "dimensions/RazmerText.h"
#include "dimensions/Specznak.Rebuild.h"
#include "dimensions/SpecznakEdit.h"
#include "dimensions/SpecznakLeaders.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

// The callers of the framed cells and the position group set the text
// height of the text settings for the call; the builders write at the
// dimension text height, which takes that value for the call.
class TSettingsTextHeight {
public:
  TSettingsTextHeight() : FKeep(Gpr().ParRazRis.VysTxt) {
    if (TOvParams* p = OvParams(); p && p->Text().HSimStr > 0) Gpr().ParRazRis.VysTxt = p->Text().HSimStr;
  }

private:
  TGprGuard<double> FKeep;
};

// The seam's forms over the builders: the dimension line is RazmPrim.L,
// the circle of a diameter goes into RazmPrim.pl and max.
class TDimensionServices : public IDimServices2D {
public:
  void RebuildSpecznak(TSpecznak* sign, double scale) override { orv::RebuildSpecznak(sign, scale); }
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
  // The leader of a kind other than 1 starts at TochkiPrm 4.
  void BuildRazmerPolka(int32_t kind, bool gde) override {
    if (kind != 1) RazmPrim().pl = RazmPnts()[4];
    orv::BuildRazmerPolka(static_cast<uint8_t>(kind), false, gde);
  }
  void LineRazmerNadp(int32_t placement) override { orv::LineRazmerNadp(static_cast<uint8_t>(placement)); }
  // The arc of an angular dimension comes in the fourth NajdPrm record.
  void UglRazmerNadp(int32_t placement) override {
    RazmerState().RazmPolka.D = Gpr().NajdPrm[3].D;
    orv::UglRazmerNadp(static_cast<uint8_t>(placement));
  }
  void RadRazmerNadp(int32_t placement, int32_t variant) override {
    orv::RadRazmerNadp(static_cast<uint8_t>(placement), static_cast<uint8_t>(variant));
  }
  void BuildRamkaText(const Pnt& anchor, const std::string& text, double dx, double dy) override {
    orv::BuildRamkaText(anchor, text, dy, dx);
  }
  // The direction angle is the leader's (cos, sin), an upright or level
  // leader's other component exactly 0; up to four cells.
  void BuildRamkaCells(int32_t kind, const Pnt& anchor, double angle, const std::vector<std::string>& cells) override {
    TSettingsTextHeight height;
    auto cell = [&cells](size_t i) { return i < cells.size() ? cells[i] : std::string(); };
    auto snap = [](double v) { return std::fabs(v) < EpsCosSin ? 0.0 : v; };
    orv::BuildRamkaCells(kind, anchor, cell(0), cell(1), cell(2), cell(3), snap(std::sin(angle)),
                         snap(std::cos(angle)));
  }
  void BuildGroupPozic(const Pnt& anchor, const Pnt& shelfEnd, const std::vector<std::string>& texts) override {
    TSettingsTextHeight height;
    std::vector<std::string> lines = texts;
    orv::BuildGroupPozic(true, anchor, shelfEnd, lines);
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
  ChangeElemsMstbHook() = RescaleElemsMstb;
  RegisterRazmEditCommand();
  RegisterSpecznakEditCommand();
}

} // namespace orv
