// FrameBoxParamsSys: the plain rules of the parameter frame of metal drawer
// systems (boxes/forms/FrameBoxParamsSys.h shows them): which pictures,
// captions and controls the kind of front panel F ("Ящик с фасадом" 0,
// "Внутренний ящик" 1), the place of the back Z ("Сзади" 0, "Сверху" 1) and
// the bases of the front and back holes ("Снизу" 0, "Сверху" 1) give.
#pragma once

#include <string>

namespace orv {

struct TBoxSysPageRules {
  // The construction picture.
  const char* ImageKonstr = "";
  // The front hole list: caption (untranslated), picture, base selector.
  const char* FacadeHolesCaption = "";
  const char* FacadeHolesPicture = "";
  bool FacadeHolesBaseVisible = false;
  // The back hole list's picture.
  const char* BackHolesPicture = "";
  // Enabled while the frame is editable: the group "Передняя панель", "Xf
  // =" and "Xz =".
  bool FalsityGroupEnabled = false;
  bool InsertFrontEnabled = false;
  bool InsertBackEnabled = false;
  // The label "Передняя панель" of the bottom group and "с учетом толщины
  // дна".
  bool LabelBottomFrontVisible = false;
  bool LabelBackTopVisible = false;
  // The bottom-length grid: 3 rows (both front materials) for a false
  // front, else 2 (the header row and the chipboard row).
  int BottomGridRows = 2;
};

TBoxSysPageRules BoxSysPageRules(int facadeItem, int backItem, int facadeBase, int backBase);

// The fixed pictures.
inline constexpr const char* kSysPictureAdv1 = "StandartAdv1";
inline constexpr const char* kSysPictureInsert = "USTPEREDZAD";
inline constexpr const char* kSysPictureNeo = "YMinBox";
inline constexpr const char* kSysPictureBottomHoles = "USTDNO2";

} // namespace orv
