// Boxes.Pictures: the pictures of the drawer parameter pages. Every name a
// page asks the picture bundle for is a row here; the build draws each row
// into the bundle "TessalornRes.rcc" beside the program (folder ":/Boxes/").
#pragma once

#include <cstddef>

namespace orv {

// Names in the table carry no file extension, so the format has to travel with each row. The
// scoped enum does not convert to a number or a string by itself, so code that needs an extension
// has to map each value explicitly.
enum class TBoxPictureFormat { Svg, Png };

// Rows are filled by position, so the field order is part of the table's contract. Part and Size
// have the same type, and swapping them in a row would still compile. The pointers refer to string
// literals, which live as long as the program and are never freed.
struct TBoxPictureName {
  // The key of the row, and the one field the lookup compares. Part cannot serve as a key, because
  // "Дно в паз, вырез" stands in three rows.
  const char* Name;
  TBoxPictureFormat Format;
  // What the picture shows and the size its field sets.
  const char* Part;
  // Display text rather than an identifier: "X" recurs in many rows, and one row holds "X max"
  // with a space.
  const char* Size;
};

// Inline makes this one shared array for every source file that includes the header, and constexpr
// lets the lookup below run at compile time. The bound is deduced from the rows, so a new row
// needs no other edit here. Keep names unique, since the lookup cannot tell two equal rows apart.
inline constexpr TBoxPictureName kBoxPictures[] = {
    // Preview parameters and the standard drawer frame.
    {"MainHeightFacade", TBoxPictureFormat::Svg, "Фасад", "H"},
    {"MainHeightKorob", TBoxPictureFormat::Svg, "Короб", "H"},
    {"StandartAdv1", TBoxPictureFormat::Svg, "Глубина ниши", "Ymin"},
    {"StandartAdv2", TBoxPictureFormat::Svg, "Длина ящика", "L"},
    {"StandartAdv3", TBoxPictureFormat::Svg, "Зазор дна", "Y"},
    {"YminNapr", TBoxPictureFormat::Svg, "Направляющие", "Ymin"},
    {"YMinBox", TBoxPictureFormat::Svg, "Металлобокс", "Ymin"},
    {"YMinKulak", TBoxPictureFormat::Svg, "Кулак", "Ymin"},
    {"KULAKBOK", TBoxPictureFormat::Png, "Боковина кулака", "X"},
    {"KULAKFAS4", TBoxPictureFormat::Png, "Фасад кулака", "X"},
    {"KULAKFAS5", TBoxPictureFormat::Png, "Фасад кулака", "Y"},
    {"FacadeCutType1", TBoxPictureFormat::Svg, "Паз пилой", "G"},
    {"FacadeCutType2", TBoxPictureFormat::Svg, "Паз фрезой", "G"},
    {"StandBotCutsPanelsRailBottom", TBoxPictureFormat::Svg, "Дно в паз, направляющие снизу", "X1"},
    {"StandBotCutsPanelsRailBottom_Cut", TBoxPictureFormat::Svg, "Дно в паз, вырез", "X3"},
    {"StandBotCutsPanelsRailSide", TBoxPictureFormat::Svg, "Дно в паз, направляющие сбоку", "X2"},
    {"StandBotCutsPanelsRailSide_Cut", TBoxPictureFormat::Svg, "Дно в паз, вырез", "X3"},
    {"StandBotCutsPanelsRailUnderBottom", TBoxPictureFormat::Svg, "Дно в паз, направляющие под дном", "X max"},
    {"StandBotCutsPanelsRailUnderBottom_Cut", TBoxPictureFormat::Svg, "Дно в паз, вырез", "X3"},
    {"StandBotAddOnPanelDVPRailBottom", TBoxPictureFormat::Svg, "Накладное ДВП, направляющие снизу", "Y1"},
    {"StandBotAddOnPanelDVPRailBottom_Cut", TBoxPictureFormat::Svg, "Накладное ДВП, вырез", "X3"},
    {"StandBotAddOnPanelDVPRailSide", TBoxPictureFormat::Svg, "Накладное ДВП, направляющие сбоку", "X2"},
    {"StandBotAddOnPanelDVPRailSide_Cut", TBoxPictureFormat::Svg, "Накладное ДВП, вырез", "X3"},
    {"StandBotAddOnPanelDSPRailBottom", TBoxPictureFormat::Svg, "Накладное ДСП, направляющие снизу", "Y1"},
    {"StandBotAddOnPanelDSPRailSide", TBoxPictureFormat::Svg, "Накладное ДСП, направляющие сбоку", "X2"},
    {"StandBotInsertPanelRailBottom", TBoxPictureFormat::Svg, "Вкладное ДСП, направляющие снизу", "Y3"},
    {"StandBotInsertPanelRailSide", TBoxPictureFormat::Svg, "Вкладное ДСП, направляющие сбоку", "Y3"},
    {"StandBotInsertPanelRailUnderBottom", TBoxPictureFormat::Svg, "Вкладное ДСП, направляющие под дном", "Y3"},
    {"StandHolesBackCutPanelsAndInsertNakl", TBoxPictureFormat::Svg, "Отверстия задней стенки, накладной", "X"},
    {"StandHolesBackCutPanelsAndInsertVkl", TBoxPictureFormat::Svg, "Отверстия задней стенки, вкладной", "X"},
    {"StandHolesBackCutSidesNakl", TBoxPictureFormat::Svg, "Отверстия в боковинах, накладной", "X"},
    {"StandHolesBackCutSidesVkl", TBoxPictureFormat::Svg, "Отверстия в боковинах, вкладной", "X"},
    {"StandCutBackNakl", TBoxPictureFormat::Svg, "Вырез в задней стенке, накладной", "Xzs"},
    {"StandCutBackVkl", TBoxPictureFormat::Svg, "Вырез в задней стенке, вкладной", "Xzs"},
    {"StandCutFalsityNakl", TBoxPictureFormat::Svg, "Вырез в фальшпанели, накладной", "Xfs"},
    {"StandCutFalsityVkl", TBoxPictureFormat::Svg, "Вырез в фальшпанели, вкладной", "Xfs"},
    {"USTFAS", TBoxPictureFormat::Png, "Крепеж фасада", "X"},
    {"USTDNO2", TBoxPictureFormat::Png, "Крепеж дна", "X"},
    {"USTPEREDZAD", TBoxPictureFormat::Png, "Крепеж передней и задней стенок", "X"},
    {"USTZADBAZANIZ", TBoxPictureFormat::Png, "Задняя стенка от низа", "Y"},
    {"USTZADBAZAVERH", TBoxPictureFormat::Png, "Задняя стенка от верха", "Y"},
    {"USTZADBAZANIZ_SZ", TBoxPictureFormat::Png, "Задняя стенка от низа, со стяжкой", "Y"},
    {"USTZADBAZAVERH_SZ", TBoxPictureFormat::Png, "Задняя стенка от верха, со стяжкой", "Y"},
    {"USTFALSHBAZANIZ", TBoxPictureFormat::Png, "Фальшпанель от низа", "Y"},
    {"USTFALSHBAZAVERH", TBoxPictureFormat::Png, "Фальшпанель от верха", "Y"},
    // Guide rails and side holes.
    {"NaprBokFacade", TBoxPictureFormat::Svg, "Боковина секции от фасада", "L"},
    {"NaprBokSys", TBoxPictureFormat::Svg, "Боковина секции от передней панели", "L"},
    {"SVERBOKFAS", TBoxPictureFormat::Png, "Боковина ящика от фасада", "X"},
    {"SVERBOKZAD", TBoxPictureFormat::Png, "Боковина ящика от задней стенки", "X"},
    {"StandHolesSidePlastBaseFacade", TBoxPictureFormat::Svg, "Отверстия в пласти от фасада", "L"},
    {"StandHolesSidePlastBaseBack", TBoxPictureFormat::Svg, "Отверстия в пласти от задней стенки", "L"},
    {"StandHolesSideTorecBaseFacade", TBoxPictureFormat::Svg, "Отверстия в торце от фасада", "L"},
    {"StandHolesSideTorecBaseBack", TBoxPictureFormat::Svg, "Отверстия в торце от задней стенки", "L"},
    // Pull-out shelves, metal systems and carcass drawers.
    {"BoardAdv1", TBoxPictureFormat::Svg, "Длина полки", "L"},
    {"BoardRailsBottom", TBoxPictureFormat::Svg, "Полка на направляющих", "Y1"},
    {"MetaBoxParamsFacadeBackBottom", TBoxPictureFormat::Svg, "Металлобокс, задняя стенка снизу", "Y"},
    {"MetaBoxParamsFacadeBackTop", TBoxPictureFormat::Svg, "Металлобокс, задняя стенка сверху", "Y"},
    {"MetaBoxParamsFalsityBackBottom", TBoxPictureFormat::Svg, "Фальшпанель, задняя стенка снизу", "Y"},
    {"MetaBoxParamsFalsityBackTop", TBoxPictureFormat::Svg, "Фальшпанель, задняя стенка сверху", "Y"},
};

// Bytes of the whole array divided by bytes of one row: with 32-byte rows, 59 rows give 1888 / 32
// = 59. This works because kBoxPictures is a true array here; a pointer to it would give a wrong
// count.
inline constexpr size_t kBoxPictureCount = sizeof(kBoxPictures) / sizeof(kBoxPictures[0]);

// True for a name of the table.
constexpr bool IsBoxPictureName(const char* name) {
  // A linear scan that needs no sorted order. The name must be a non-null, zero-terminated string,
  // because its first character is read without a check.
  for (const TBoxPictureName& p : kBoxPictures) {
    const char* a = p.Name;
    const char* b = name;
    // Stops at the end of the row's name or at the first difference. A shorter argument ends the
    // loop at its terminator, so neither string is read past its end. Case matters: "YMinNapr"
    // differs from "YminNapr" at the second letter.
    while (*a && *a == *b) {
      ++a;
      ++b;
    }
    // The characters can be equal here only when both are the terminator, so a mere prefix does
    // not match. For "StandBotCutsPanelsRailBottom_Cut", the row without "_Cut" ends while the
    // argument still has "_", and the scan goes on to the next row, which matches.
    if (*a == *b) return true;
  }
  // An empty name also ends here, as no row has an empty Name.
  return false;
}

} // namespace orv
