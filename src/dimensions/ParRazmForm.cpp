/*
 * Copies the dimension settings held by Gpr() into the boxes of a dialog model, checks what was
 * typed, and copies the boxes back. ShowParRazm fills a fresh model and hands it to the registered
 * dialog, which shows it. The settings take the box values only in FormClose with OK, so
 * FormCloseQuery belongs before it. List boxes work with item indexes from 0, while the two number
 * boxes hold free text.
 */
#include "dimensions/ParRazmForm.h"

#include <utility>

#include "draw2d/gprdat.Helpers.h"
#include "draw2d/gprdat.h"

namespace orv {

namespace {

TParRazmDialog& Dialog() {
  static TParRazmDialog dialog;
  return dialog;
}

// An index out of range falls to the first item, not the nearest: with count 4, both -1 and 4 give
// 0.
int32_t Clamp(int32_t v, int32_t count) {
  return v >= 0 && v < count ? v : 0;
}

} // namespace

const std::vector<std::string>& TFormParRazm::SlopeItems() {
  static const std::vector<std::string> items{"75", "90"};
  return items;
}
const std::vector<std::string>& TFormParRazm::MethodItems() {
  static const std::vector<std::string> items{"Квалитет и допуска", "Квалитет", "Допуска", "Ничего"};
  return items;
}
const std::vector<std::string>& TFormParRazm::LinearItems() {
  static const std::vector<std::string> items{"0", "1", "2", "3"};
  return items;
}
const std::vector<std::string>& TFormParRazm::AngularItems() {
  static const std::vector<std::string> items{"град.", "мин.", "сек."};
  return items;
}

void TFormParRazm::FormCreate() {
  TGprDat& g = Gpr();
  TParRazRis& p = g.ParRazRis;
  // The reset goes straight into the settings, so it outlasts a cancel. Types count from 1 and
  // items from 0: type 3 selects item 2.
  if (p.TipStrel == 0 || p.TipStrel > 4) p.TipStrel = 1;
  ArrowItem = p.TipStrel - 1;
  HeightItems = {ChisloToStr(3.5), ChisloToStr(5), ChisloToStr(7)};
  HeightText = ChisloToStr(p.VysTxt);
  SlopeItem = p.NaklSim == 75 ? 0 : 1;
  MethodItem = Clamp(p.SposobDop, 4);
  ArrowSizeItems = {"5.0", "2.0", "1.5"};
  ArrowSizeText = ChisloToStr(p.RazmStrel);
  LinearItem = Clamp(g.TekParRaz.TochnLin, 4);
  AngularItem = Clamp(g.TekParRaz.TochnUgl, 3);
  Focus = fcNone;
}

char32_t TFormParRazm::FiltrKey(char32_t key, const std::string& text) {
  return FiltrKlawChisla(key, false, text, false, true);
}

// With both numbers wrong the arrow size gets the focus, as it is checked first.
bool TFormParRazm::FormCloseQuery(bool ok) {
  Focus = fcNone;
  if (!ok) return true;
  double v = 0;
  if (!StrToChislo(ArrowSizeText, v, 1, 10)) {
    Focus = fcArrowSize;
    return false;
  }
  if (!StrToChislo(HeightText, v, 0.1, 1000)) {
    Focus = fcTextHeight;
    return false;
  }
  return true;
}

void TFormParRazm::FormClose(bool ok) {
  if (!ok) return;
  TGprDat& g = Gpr();
  TParRazRis& p = g.ParRazRis;
  double height = p.VysTxt, arrow = p.RazmStrel;
  // Both passed FormCloseQuery; a failure here keeps the old value.
  TGprGuard<bool> quiet(g.NetSoobsh, true);
  // The old value is assigned again explicitly, so the result does not depend on what a failed
  // parse leaves in the variable.
  if (!StrToChislo(HeightText, height, 0.1, 1000)) height = p.VysTxt;
  if (!StrToChislo(ArrowSizeText, arrow, 1, 10)) arrow = p.RazmStrel;
  p.TipStrel = static_cast<uint8_t>(Clamp(ArrowItem, 4) + 1);
  p.VysTxt = height;
  p.NaklSim = SlopeItem == 1 ? 90 : 75;
  p.RazmStrel = arrow;
  p.SposobDop = static_cast<uint8_t>(Clamp(MethodItem, 4));
  g.TekParRaz.TochnLin = static_cast<uint16_t>(Clamp(LinearItem, 4));
  g.TekParRaz.TochnUgl = static_cast<int16_t>(Clamp(AngularItem, 3));
}

void SetParRazmDialog(TParRazmDialog dialog) {
  Dialog() = std::move(dialog);
}

void ShowParRazm() {
  if (!Dialog()) return;
  TFormParRazm form;
  form.FormCreate();
  Dialog()(form);
}

} // namespace orv
