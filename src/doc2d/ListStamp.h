// The title-block list of a document: the cells of the main inscription of
// a sheet in one of four layouts (drawings and schemes or text documents,
// first or following sheet). The cells of the layouts ship as the cell
// files "Stampl1.dat", "Stampl2.dat" and "Stampl1t.dat" in the program
// folder; a document's own cells are kept in its sheet file.
//
// Cell file: 181-byte cell records, little-endian, no header, to the end of
// the file; a short last record is the stream's read error.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/TypebufOkn.h"
#include "formats/OvStreamWrapper.h"

namespace orv {

struct trectb {
  int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// One cell: its rectangle in millimetres, up to three lines of text.
struct tGrafa {
  static constexpr int32_t RecordSize = 181;
  trectb Gr;
  bool fics = false;  // a fixed caption
  bool centr = false; // lines centred across the cell
  bool lin = false;   // three lines as a fraction
  uint16_t kol_str = 1;
  double h1 = 0, h2 = 0, h3 = 0;
  std::string fics_txt;         // up to 20 characters
  std::array<std::string, 3> s; // s[1..3] of the cell, up to 40 characters
  void LoadFrom(TOvStreamWrapper& Stream);
  void SaveTo(TOvStreamWrapper& Stream) const;
};

class TMasStamp {
public:
  tGrafa Grafa;
};

// The layout names (before translation) and cell files of kinds 1..4.
const char* StampKindName(int32_t kind);
const char* StampKindFile(int32_t kind);
// The orientation last chosen by the title-block command (0 at start).
uint8_t& LastStampOrientation();

class TListStamp : public TListStampSlot {
public:
  bool es_stamp1 = false;
  uint8_t Nomf = 1;
  uint8_t Kratf = 1;
  uint8_t Orienf = 0;
  int32_t NomerStamp = 0;
  bool wsp_graf = false;
  bool es_zona = false;
  double TopStamp = 0;
  std::string ims;

  // The fields of creation, then InitSt(n).
  explicit TListStamp(int32_t n);
  ~TListStamp() override;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TMasStamp* Items(int32_t i) const;
  void Add(const tGrafa& cell);

  // Reads the cells of kind n from the cell files of the program folder;
  // false (and the list empty) without settings or when any of the three
  // files is missing. A damaged file raises the read error after the cells
  // read so far were appended.
  bool InitSt(int32_t n);
  // The name, and the kind whose translated name it is (else 0).
  void SetNom(const std::string& name);
  void AllClear();

  void Clear() override { AllClear(); }
  void CopyFrom(const TListStampSlot& Source) override;

private:
  std::vector<std::unique_ptr<TMasStamp>> FItems;
};

// Target becomes a copy of Source (TopStamp not copied).
void CopyListStamp(const TListStamp& Source, TListStamp& Target);

// Makes every new document's title-block list a TListStamp of kind 1.
void RegisterListStamp();

} // namespace orv
