// The small parameter objects of drafting: the saved canvas state of one
// document window and the find-and-replace request over drawings.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/gprdat.h"
#include "formats/NativeXml.h"

namespace orv {

// The saved screen transform of one document window.
class TParCanvas {
public:
  IPaintBox2D* PaintBox = nullptr;
  double XoknoF = 0, YoknoF = 0;
  double KFoknoF = 1;
  double mstbF = 1;
  Mtip_okn mas_oknoF;
  int32_t nom_oknoF = 1;

  // Origin (0, 0), zoom 1, scale 1, history entry 1 = (1, 0, 0), index 1.
  TParCanvas();
  // Everything but the paint box.
  void Assign(const TParCanvas& Source);
  // The screen globals into the fields.
  void SaveParamCanvas();
  // SetPaint(PaintBox) when there is one, then the fields into the globals
  // and the window corners recomputed.
  void LoadParamCanvas();
  // The paint box becomes the drawing target: TekPaintBox, TekCanvas,
  // NizOkna = height - 1, a clear brush, RazmOkna in millimetres.
  static void SetPaint(IPaintBox2D* APaintBox);
  void NewPaint(IPaintBox2D* APaintBox);
};

enum TReplacedObject : uint8_t { roText, roSpecznak, roShtamp };
enum TReplacedType : int32_t { rtCurrent, rtOpened, rtDirectory, rtLibrary };

// A set of TReplacedObject, stored as one byte (bit n for value n).
class TReplacedObjects {
public:
  constexpr TReplacedObjects() = default;
  constexpr TReplacedObjects(std::initializer_list<TReplacedObject> items) {
    for (TReplacedObject o : items)
      FBits = static_cast<uint8_t>(FBits | (1u << o));
  }
  static constexpr TReplacedObjects FromByte(uint8_t b) {
    TReplacedObjects r;
    r.FBits = b & 0x07;
    return r;
  }
  constexpr bool Contains(TReplacedObject o) const { return (FBits >> o) & 1u; }
  constexpr uint8_t Byte() const { return FBits; }
  constexpr bool operator==(const TReplacedObjects&) const = default;

private:
  uint8_t FBits = 0;
};

class TReplaceTextItem {
public:
  std::string Old, New;
};

// A find-and-replace request and the replacements made.
class TReplaceTextData {
public:
  std::vector<std::unique_ptr<TReplaceTextItem>> FResults;
  std::string FindText;
  std::string ReplaceText;
  TReplacedObjects ReplacedObjects{roText, roSpecznak, roShtamp};
  TReplacedType ReplaceType = rtCurrent;
  void* Undo = nullptr; // owned by the caller
  std::vector<std::string> FFindHistory, FReplaceHistory;
  bool Replace = false;

  // Empties the texts and the results.
  void NewFind();
  void AddResult(const std::string& Old, const std::string& New);
  int32_t ReplaceCount() const { return static_cast<int32_t>(FResults.size()); }
  // One line per result: "<n>:   <old> -> <new>", n from 1.
  void ReslutsToList(std::vector<std::string>& Items) const;
  // "ReplaceType" as an integer (default 0) and the node "ReplacedObjects"
  // with the set as one raw byte.
  void SaveTo(TXmlNode Node) const;
  // "ReplaceType" (default 0; a value that names no place reads as 0) and
  // the set, all three kinds when the node is missing.
  void LoadFrom(TXmlNode Node);
};

} // namespace orv
