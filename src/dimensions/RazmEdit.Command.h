// The dimension editing command's class: its panel ("Малая дуга" and
// "Большая дуга", "Ортогональность", "Редактирование надписи и полки", all
// hidden until a dimension is picked), its stored "Size_Orto" and its start
// with the dimension pick. The work is RazmEdit.h's.
#pragma once

#include <cstdint>
#include <string>

#include "commands2d/OrvCommands.h"
#include "dimensions/RazmEdit.h"

namespace orv {

class TcmRazmEdit : public TcmPanelCommand, public IRazmEditCommand {
public:
  TcmRazmEdit(const std::string& className, IDynParameters* params);
  ~TcmRazmEdit() override;
  // Takes CurSizeAssigned of the command state and registers
  // RazmEditPickProc with pick state 10.
  void AfterCreate() override;
  // Ends the edit (settings back, an unused record rolled back), then the
  // base.
  void BeforeDestroy() override;
  // Repeats for the next dimension once finished.
  void ComDrawProc(int32_t draw) override;
  // "Size_Orto": the pressed state of "Ортогональность" (default on).
  void SaveTo(TXmlNode node) override;
  void LoadFrom(TXmlNode node) override;

  bool TakeCurSizeAssigned() override;
  void ShowControlsFor(int32_t kind, bool Orto) override;

  double Fi = 0;
  bool CurSizeAssigned = false;
  IDynButton* EditMalDuga = nullptr;
  IDynButton* EditBolshDuga = nullptr;
  IDynButton* EditOrto = nullptr;
  IDynButton* EditNadpis = nullptr;

private:
  void ArcChanged(IDynControl* sender);
  void OrtoOrNadpis(IDynControl* sender);
};

} // namespace orv
