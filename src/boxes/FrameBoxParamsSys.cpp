/*
 * Turns the four selector positions of the page into one set of display rules, with no widgets and
 * no stored state, so equal selections give equal results.
 */
#include "boxes/FrameBoxParamsSys.h"

namespace orv {

TBoxSysPageRules BoxSysPageRules(int facadeItem, int backItem, int facadeBase, int backBase) {
  // Any value but 1 counts as 0, so -1 gives the same rules as the first item.
  const bool falsity = facadeItem == 1;
  const bool backTop = backItem == 1;
  TBoxSysPageRules r;
  if (falsity)
    r.ImageKonstr = backTop ? "MetaBoxParamsFalsityBackTop" : "MetaBoxParamsFalsityBackBottom";
  else
    r.ImageKonstr = backTop ? "MetaBoxParamsFacadeBackTop" : "MetaBoxParamsFacadeBackBottom";
  r.FacadeHolesBaseVisible = falsity;
  if (falsity) {
    r.FacadeHolesCaption = "Установка передней панели";
    r.FacadeHolesPicture = facadeBase == 1 ? "USTFALSHBAZAVERH" : "USTFALSHBAZANIZ";
  } else {
    r.FacadeHolesCaption = "Установка фасада";
    r.FacadeHolesPicture = "USTFAS";
  }
  // backBase counts for both places of the back: backItem 0 with backBase 1 gives
  // "USTZADBAZAVERH_SZ".
  if (backTop)
    r.BackHolesPicture = backBase == 1 ? "USTZADBAZAVERH" : "USTZADBAZANIZ";
  else
    r.BackHolesPicture = backBase == 1 ? "USTZADBAZAVERH_SZ" : "USTZADBAZANIZ_SZ";
  r.FalsityGroupEnabled = falsity;
  r.InsertFrontEnabled = falsity;
  r.InsertBackEnabled = !backTop;
  r.LabelBottomFrontVisible = falsity;
  r.LabelBackTopVisible = backTop;
  r.BottomGridRows = falsity ? 3 : 2;
  return r;
}

} // namespace orv
