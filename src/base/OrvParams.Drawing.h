// The sections of the 2D drawing engine: "Colors", "Lines", "Text" and
// "Drawings" (with "Sizes", "Hatch" and "AutoBinding"). Some values live in
// these groups, the others in the drawing state of the 2D engine
// (Draw2DState.h), which the groups read into and write from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/NativeXml.h"

namespace orv {

class TOvParamsColors {
public:
  bool CursorBlack = false;
  uint32_t SysColor = 0;
  uint32_t jrk_color = 0;
  uint32_t wid_color = 0;
  uint32_t ColorFon = 0;
  uint32_t LskColor = 0;
  int32_t LskSize = 0;

  void LoadFromXml(TXmlNode node);
  void SaveToXml(TXmlNode node) const;
};

class TOvParamsLines {
public:
  uint16_t LineType = 0;
  int32_t LineTypeHide = 0;
  uint16_t WidthTolst = 0;
  uint16_t WidthTonk = 0;
  double WidthCustom = 0;
  uint16_t WidthAllTonk = 0;
  bool AllTonk = false;

  void LoadFromXml(TXmlNode node);
  void SaveToXml(TXmlNode node) const;
};

class TOvParamsText {
public:
  double HSimStr = 0;
  int16_t NakSimStr = 0;
  double Suzhenie = 0;
  double Step = 0;
  double UgolNaklon = 0;
  int16_t Napravlen = 0;

  void LoadFromXml(TXmlNode node);
  void SaveToXml(TXmlNode node) const;
};

// The snapping kinds of the 2D window: bit n for kind n.
class TOvParamsAutoBinding {
public:
  std::array<uint8_t, 16> AutoBindingStyle{};
  bool AutoBindingEnabled = false; // in memory only

  // The node's text is the set as a Base64 block; an empty node or an empty
  // set gives {1, 2, 3, 4, 10}.
  void LoadFromXml(TXmlNode node);
  void SaveToXml(TXmlNode node) const;
};

// The current dimension parameters of the 2D engine ("Sizes").
class TOvParamsRazmer {
public:
  void LoadFromXml(TXmlNode node);
  void SaveToXml(TXmlNode node) const;
};

// The current hatch parameters of the 2D engine ("Hatch").
class TOvParamsShtrih {
public:
  void LoadFromXml(TXmlNode node);
  void SaveToXml(TXmlNode node) const;
};

class TOvParamsDrawing {
public:
  TOvParamsDrawing();

  TOvParamsAutoBinding& AutoBinding() { return FAutoBinding; }
  TOvParamsRazmer& Razmer() { return FRazmer; }
  TOvParamsShtrih& Shtrih() { return FShtrih; }
  // False while the grid step is below 0.005.
  bool ShowGrig() const { return GridStep < 0.005 ? false : FShowGrig; }
  void SetShowGrig(bool v) { FShowGrig = v; }

  std::vector<std::string> MasStep;
  double CurrentStep = 0;
  std::vector<std::string> MasMstb;
  double CursorStep = 10.0;
  double GridStep = 0;
  std::vector<std::string> MasGridStep;
  double GridPointSize = 0;
  double StepOrtogonal = 0;

  // The three nodes, then the keys; an empty list gets its defaults.
  void LoadFromXml(TXmlNode node);
  void SaveToXml(TXmlNode node) const;

private:
  TOvParamsAutoBinding FAutoBinding;
  TOvParamsRazmer FRazmer;
  TOvParamsShtrih FShtrih;
  bool FShowGrig = false;
};

} // namespace orv
