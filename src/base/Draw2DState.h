// The global drawing state of the 2D engine that the settings carry: the
// colour table of the line types, the current element and layer colours,
// the current dimension and hatch parameters, the drawing scale, the zoom
// factor and the orthogonal mode. The 2D engine owns these values; they
// live here because the settings, below it, read and write them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orv {

// Colour of a 2D element: its own colour, or the layer's (PoSloy).
struct TPColor {
  uint32_t Color = 0;
  bool PoSloy = false;
  bool operator==(const TPColor&) const = default;
};

// The current hatch parameters.
class TParStrih {
public:
  uint16_t TypStrihV = 1;
  double StepStrihV = 3.0;
  int16_t NaklStrihV = 45;

  // A type outside 1..9 becomes 1.
  void SetTypStrih(int32_t value);
  // A step outside 0.01..10000 (or not a number) becomes 3.
  void SetStepStrih(double value);
  // An angle outside -360..360 becomes 45.
  void SetNaklStrih(int32_t value);
};

// The current dimension parameters. The settings store the decimals only;
// the flags and deviations belong to the dimension commands.
struct Tparraz {
  uint16_t TochnLin = 1; // toslraz: decimals of linear dimensions
  int16_t TochnUgl = 1;  // tosuraz: decimals of angular dimensions
  bool pozdop = false, rezba = false, polka = false, faska = false, diametr = false;
  int8_t zwezda = -1;
  std::string Kwalitet; // tolerance quality
  double vdop = 0, ndop = 0, vUdop = 0, nUdop = 0;
  bool Handrn = false;
  bool izlom = false;
};

constexpr int LineTypeColorCount = 11; // entries 0..10; the settings keep 0..9

struct TDraw2DState {
  uint32_t LayerColor = 0;
  std::array<TPColor, LineTypeColorCount> LineTypeColors{};
  TPColor CurrentColor;
  // Dimensions.
  double RazTextHeight = 5.0;
  int16_t RazCharSlope = 75;
  uint8_t ArrowType = 1;
  double ArrowSize = 5.0;
  uint8_t AdditionalTextMode = 0;
  Tparraz ParRaz;
  // Hatching: the parameters and the line types it takes into account
  // (bit n for line type n; an empty set means every type).
  TParStrih ParStrih;
  std::array<uint8_t, 16> HatchLineTypes{};
  // Drawing.
  double Scale = 1.0;
  double ZoomFactor = 1.4;
  bool RecordMetafiles = false;
  bool Ortho = true;
  double OrthoZone = 7.0;
  bool LayersAvailable = true;
};

// The one drawing state of the process (main thread only).
TDraw2DState& Draw2D();

} // namespace orv
