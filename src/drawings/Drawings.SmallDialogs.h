// The small dialogs of drawing creation without their windows: the
// title-block signatures, the user title block and the base of hole
// dimensions. Each works on copies of the values and writes them back only
// when accepted.
#pragma once

#include <functional>
#include <string>

#include "drawings/core/Drawings.Params.Groups.h"

namespace orv {

// "Настройка полей штампа".
class TShtampOptionsDialog {
public:
  TShtampOptionsDialog(TCrDrawingShtamp& shtamp, const std::string& razrab);
  std::string Razrab, Firm, Utv, NKontr, TKontr, Proveril;
  // OK: the five texts as typed into the title block, the developer text
  // to the caller.
  void Accept(std::string& razrab) const;

private:
  TCrDrawingShtamp& FShtamp;
};

// "Настройка пользовательского формата".
class TUserShtampDialog {
public:
  explicit TUserShtampDialog(TCrDrawingShtamp& shtamp);
  std::string FileName, X1, Y1, X2, Y2;
  // "...": the fragment-file dialog; a chosen file replaces the name.
  std::function<bool(std::string& fileName)> ChooseFile;
  void ChooseFragment();
  // OK: an edit that is not a number keeps the stored coordinate.
  void Accept() const;

private:
  TCrDrawingShtamp& FShtamp;
};

// "Выбор базы".
class TSelectBaseDialog {
public:
  explicit TSelectBaseDialog(TCreateDrawingsParamsDrawing& drawing);
  int32_t Nomer = 0;  // the base button pressed (tag 0-7)
  int32_t Basing = 0; // "Базирование": sbtNone, sbtValue, sbtCenter
  std::string Value;  // the edit of "База"
  bool ValueEnabled() const { return Basing == sbtValue; }
  void Accept() const;
  // The picture of a base: "DrawingBase1".."DrawingBase8".
  static std::string BaseResourceName(TBaseType base);

private:
  TCreateDrawingsParamsDrawing& FDrawing;
};

} // namespace orv
