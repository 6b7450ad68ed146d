/*
 * Moves the screen transform of a document window between its own record and the shared drawing
 * state, and holds the data of a find-and-replace request. SaveParamCanvas captures the current
 * view; LoadParamCanvas makes the window's paint box the drawing target and then puts the view
 * back. Of the request only the place and the object kinds go to XML; texts, results and histories
 * stay in memory.
 */
#include "draw2d/gprdat.Params.h"

#include "draw2d/gprdat.Helpers.h"
#include "formats/NativeXml.Objects.h"

namespace orv {

// ---- TParCanvas ----

TParCanvas::TParCanvas() {
  mas_oknoF[1] = {1, 0, 0};
}

void TParCanvas::Assign(const TParCanvas& Source) {
  XoknoF = Source.XoknoF;
  YoknoF = Source.YoknoF;
  KFoknoF = Source.KFoknoF;
  mstbF = Source.mstbF;
  mas_oknoF = Source.mas_oknoF;
  nom_oknoF = Source.nom_oknoF;
}

void TParCanvas::SaveParamCanvas() {
  TGprDat& g = Gpr();
  XoknoF = g.Xokno;
  YoknoF = g.Yokno;
  KFoknoF = g.KFokno;
  mstbF = g.TekMstb;
  mas_oknoF = g.mas_okno;
  nom_oknoF = g.nom_okno;
}

void TParCanvas::LoadParamCanvas() {
  // This comes before SetGranOkna, which derives the corners from RazmOkna as well as from the
  // restored view. Without a paint box the previous target and window size stay in force.
  if (PaintBox) SetPaint(PaintBox);
  TGprDat& g = Gpr();
  g.Xokno = XoknoF;
  g.Yokno = YoknoF;
  g.KFokno = KFoknoF;
  g.TekMstb = mstbF;
  g.mas_okno = mas_oknoF;
  g.nom_okno = nom_oknoF;
  SetGranOkna();
}

void TParCanvas::SetPaint(IPaintBox2D* APaintBox) {
  TGprDat& g = Gpr();
  g.TekPaintBox = APaintBox;
  g.TekCanvas = APaintBox ? APaintBox->Canvas() : nullptr;
  if (!APaintBox) return;
  g.NizOkna = APaintBox->Height() - 1;
  if (g.TekCanvas) g.TekCanvas->SetBrushClear();
  // With KfEd 1, a 1024 x 768 screen and no reported millimetres, a box 1024 wide and 769 high
  // gives 275 x 200.
  g.RazmOkna = {0, 0, APaintBox->Width() / g.PixMMX / g.KfEd, g.NizOkna / g.PixMMY / g.KfEd};
}

void TParCanvas::NewPaint(IPaintBox2D* APaintBox) {
  PaintBox = APaintBox;
  SetPaint(APaintBox);
}

// ---- TReplaceTextData ----

void TReplaceTextData::NewFind() {
  FindText.clear();
  ReplaceText.clear();
  FResults.clear();
}

void TReplaceTextData::AddResult(const std::string& Old, const std::string& New) {
  auto item = std::make_unique<TReplaceTextItem>();
  item->Old = Old;
  item->New = New;
  FResults.push_back(std::move(item));
}

void TReplaceTextData::ReslutsToList(std::vector<std::string>& Items) const {
  for (size_t i = 0; i < FResults.size(); ++i)
    Items.push_back(std::to_string(i + 1) + ":   " + FResults[i]->Old + " -> " + FResults[i]->New);
}

void TReplaceTextData::SaveTo(TXmlNode Node) const {
  if (!Node) return;
  Node.WriteInteger("ReplaceType", ReplaceType, 0);
  uint8_t b = ReplacedObjects.Byte();
  XmlWriteBinary(Node, "ReplacedObjects", &b, 1);
}

void TReplaceTextData::LoadFrom(TXmlNode Node) {
  int32_t type = Node ? Node.ReadInteger("ReplaceType", 0) : 0;
  ReplaceType = type >= rtCurrent && type <= rtLibrary ? static_cast<TReplacedType>(type) : rtCurrent;
  // A stored byte of 0 is kept as an empty set; all three kinds return only when no byte can be
  // read.
  std::vector<uint8_t> bytes;
  if (Node && XmlReadBinary(Node, "ReplacedObjects", bytes) && !bytes.empty())
    ReplacedObjects = TReplacedObjects::FromByte(bytes[0]);
  else
    ReplacedObjects = {roText, roSpecznak, roShtamp};
}

} // namespace orv
