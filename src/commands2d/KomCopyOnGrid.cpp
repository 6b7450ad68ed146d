/*
 * Backs the grid dialog with a model that keeps its five inputs as text. The constructor fills the
 * texts from the command, the key filters and the exit handler restrict them during typing, and
 * FormCloseQuery turns them into numbers, tests them and writes them back. RunFormCopyOnGrid shows
 * the model through a callback kept in a function static.
 */
#include "commands2d/KomCopyOnGrid.h"

#include <charconv>

#include "base/Localization.h"
#include "commands2d/CommandGeom2D.h"
#include "commands2d/KomCopySteps.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

using namespace cgeom;

namespace {

TCopyOnGridDialog& GridDialog() {
  static TCopyOnGridDialog dialog;
  return dialog;
}

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// A count as typed (digits only); false for an empty or too long text.
bool ReadCount(const std::string& text, int32_t& n) {
  const std::string t = Trimmed(text);
  // The whole text must be used up: "12" gives 12, "12a" fails on the leftover letter, and a
  // number past the int32 range fails with an error code.
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  return !t.empty() && ec == std::errc() && ptr == t.data() + t.size();
}

} // namespace

TFormCopyOnGrid::TFormCopyOnGrid(TcmOperCopyOnGrid& command) : FCommand(command) {
  for (int i = 2; i <= 20; ++i)
    CountItems.push_back(std::to_string(i));
  const TParamOtw& p = command.ParOtw;
  ComboBox1Text = std::to_string(p.kolx);
  ComboBox2Text = std::to_string(p.koly);
  EditSxText = ChisloToStr(p.dx1);
  EditSyText = ChisloToStr(p.dx2);
  EditfText = ChisloToStr(p.fi);
  HelpContext = command.GetHelpContext();
}

char32_t TFormCopyOnGrid::EditdxKeyPress(TControl edit, char32_t key) const {
  if (key == 13) return key;
  const std::string& text = edit == ctEditSx ? EditSxText : edit == ctEditSy ? EditSyText : EditfText;
  return FiltrKlawChisla(key, true, text, false, true);
}

char32_t TFormCopyOnGrid::ComboBoxKolPKeyPress(char32_t key) const {
  if (key == 13) return key;
  return FiltrKlaw(key, false, false);
}

void TFormCopyOnGrid::ComboBoxKolPExit(TControl combo) {
  std::string& text = combo == ctComboBox1 ? ComboBox1Text : ComboBox2Text;
  if (Trimmed(text).empty()) text = "2";
}

bool TFormCopyOnGrid::FormCloseQuery(bool ok) {
  if (!ok) return true;
  int32_t kolx = 0, koly = 0;
  if (!ReadCount(ComboBox1Text, kolx)) {
    // Called for its message alone: 0 is below the range, so the error box appears and the result
    // is not needed.
    CopyCountAllowed(0);
    Focus = ctComboBox1;
    return false;
  }
  if (!ReadCount(ComboBox2Text, koly)) {
    CopyCountAllowed(0);
    Focus = ctComboBox2;
    return false;
  }
  double v[3] = {0, 0, 0};
  const std::string* texts[3] = {&EditSxText, &EditSyText, &EditfText};
  const TControl edits[3] = {ctEditSx, ctEditSy, ctEditf};
  for (int i = 0; i < 3; ++i) {
    std::string t = Trimmed(*texts[i]);
    // An empty spacing or angle counts as 0, which the test after the loop may still refuse for a
    // spacing.
    if (t.empty()) t = "0";
    if (!StrToChislo(t, v[i], -1e12, 1e12)) {
      Focus = edits[i];
      return false;
    }
  }
  // A zero spacing would stack the copies, so it passes only with a single copy in that direction:
  // 1 by 4 with spacings 0 and 50 is accepted, 2 by 4 is not.
  if ((RawnyChisla(v[0], 0) && kolx > 1) || (RawnyChisla(v[1], 0) && koly > 1)) {
    TDialogs2D::MsgDlg(TranslateStr(CannotBuildMessage));
    return false;
  }
  // Multiplied in 64 bits, because 100000 by 100000 overflows int32. The larger count gets the
  // focus, Y when both are equal.
  if (!CopyCountAllowed(static_cast<int64_t>(kolx) * koly)) {
    Focus = kolx > koly ? ctComboBox1 : ctComboBox2;
    return false;
  }
  TParamOtw& p = FCommand.ParOtw;
  p.kolx = kolx;
  p.koly = koly;
  p.dx1 = v[0];
  p.dx2 = v[1];
  p.fi = v[2];
  return true;
}

void SetCopyOnGridDialog(TCopyOnGridDialog dialog) {
  GridDialog() = std::move(dialog);
}

bool RunFormCopyOnGrid(TcmOperCopyOnGrid& command) {
  TFormCopyOnGrid form(command);
  return GridDialog() && GridDialog()(form);
}

} // namespace orv
