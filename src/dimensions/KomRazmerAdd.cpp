/*
 * Builds the text and attributes of a dimension inscription from a dialog model that the user
 * edits. RunForm81 fills the model from the shared TekParRaz, RazmPrim and working texts with
 * FormActivate, hands it to the registered runner, takes the fields back with FormClose and, after
 * OK, writes the inscription and R. In between, the handlers change both the controls and
 * TekParRaz, so the two have to be kept in step. The number vdop means the upper deviation, the
 * thread pitch or the chamfer angle, depending on the form flags. Angular dimensions (TipRazm 2)
 * use degree, minute and second fields with vUdop and nUdop instead.
 */
#include "dimensions/KomRazmerAdd.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "dimensions/Dopusk.h"
#include "dimensions/Form811.h"
#include "dimensions/ParRazmForm.h"
#include "dimensions/RazmEdit.h"
#include "dimensions/RazmSeries.h"
#include "dimensions/RazmerState.h"
#include "dimensions/RazmerText.h"
#include "doc2d/Commands2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/gprdat.Helpers.h"
#include "draw2d/gprdat.h"

namespace orv {

namespace {

// The function-local static is built at the first call, so a runner can be registered even during
// static initialisation of another unit.
TForm81Runner& Dialog81() {
  static TForm81Runner dialog;
  return dialog;
}

// Comma and dot both count as the separator: "1,5" and "1.5" give 1.5. The whole text must be used
// up: "12a" leaves 12 in v but answers false, so v counts only with a true result. A number too
// large for a double becomes infinite and is refused.
bool ParseNumber(const std::string& text, double& v) {
  std::string s = text;
  while (!s.empty() && s.front() == ' ')
    s.erase(s.begin());
  while (!s.empty() && s.back() == ' ')
    s.pop_back();
  if (s.empty()) return false;
  for (char& c : s)
    if (c == ',') c = '.';
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end && *end == 0 && std::isfinite(v);
}

std::string Trim(const std::string& text) {
  const auto b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = text.find_last_not_of(" \t");
  return text.substr(b, e - b + 1);
}

// A field's number: up to six decimals, trailing zeros dropped, the
// user's separator.
std::string DeviationText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  // The dot ends the stripping, so zeros of the whole part survive: 100 goes from "100.000000" to
  // "100." and then "100", while 0.025 stays "0.025".
  while (!s.empty() && s.back() == '0')
    s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.0000001 is printed as "-0.000000" and shrinks to "-0"; the sign is
  // dropped here.
  if (s == "-0") s = "0";
  for (char& c : s)
    if (c == '.') c = DecimalSeparator();
  return s;
}

bool IsAngular() {
  return Gpr().TipRazm == 2;
}

} // namespace

// Holds the value unrounded, while NumZna shows only a rounded text of it. The deviation lookup
// and the inscription therefore read this variable and not the field.
double& RazmZna() {
  static double value = 0;
  return value;
}

TForm81::TForm81() {
  auto set = [this](TId id, TKind kind, const char* text, bool visible = true) {
    TControl& c = Controls[id];
    c.Kind = kind;
    c.Text = text ? TranslateStr(text) : std::string();
    c.Visible = visible;
  };
  // Leaves Visible at its default of true, so the value and angle fields are hidden separately
  // below until FormActivate shows those that fit the dimension kind.
  auto number = [this](TId id, TKind kind, double min, double max) {
    TControl& c = Controls[id];
    c.Kind = kind;
    c.Min = min;
    c.Max = max;
    c.Text = "0";
  };
  set(LZna, TKind::Label, "Значение");
  set(LTosRaz, TKind::Label, "Точность");
  set(LPered, TKind::Label, "Текст перед размером");
  set(LPosle, TKind::Label, "Текст после размера");
  set(LPod, TKind::Label, "Текст под размером");
  set(LZvezda, TKind::Label, "Звезда");
  set(LKv, TKind::Label, "Квалитет");
  set(LVd, TKind::Label, "Верхний допуск");
  set(LNd, TKind::Label, "Нижний допуск");
  set(SpeedButton1, TKind::Button, "Выбрать...", false);
  set(SBDiam, TKind::Toggle, "Размер со знаком диаметра");
  set(SBRezba, TKind::Toggle, "Резьбовой размер");
  set(SBPozDop, TKind::Toggle, "Позиционный допуск");
  set(SBFaska, TKind::Toggle, "Размер для фаски");
  set(SpeedButtonParR, TKind::Button, "Параметры размеров");
  number(NumZna, TKind::Number, -1000000, 1000000);
  Controls[NumZna].Visible = false;
  set(EditKv, TKind::Edit, nullptr, false);
  number(NumEditVd, TKind::Number, -1000, 1000);
  number(NumEditNd, TKind::Number, -1000, 1000);
  const TId angles[9] = {ZnaGra, ZnaMin, ZnaSec, VdGra, VdMin, VdSec, NdGra, NdMin, NdSec};
  // Three triples of degrees, minutes and seconds. The value triple (i = 0..2) takes no negative
  // numbers, the deviation triples do: i = 0 gives 0..359, i = 3 gives -359..359 and i = 4 gives
  // -59..59.
  for (int i = 0; i < 9; ++i) {
    const bool deg = i % 3 == 0;
    const bool dev = i >= 3;
    number(angles[i], TKind::Angle, dev ? (deg ? -359 : -59) : 0, deg ? 359 : 59);
    Controls[angles[i]].Visible = false;
  }
  set(EditTPered, TKind::Edit, nullptr);
  Controls[EditTPered].MaxLength = 40;
  set(EditTPosle, TKind::Edit, nullptr);
  Controls[EditTPosle].MaxLength = 40;
  set(EditTPod, TKind::Edit, nullptr);
  Controls[EditTPod].MaxLength = 80;
  set(EditZvezda, TKind::Edit, nullptr);
  Controls[EditZvezda].MaxLength = 4;
  set(CheckAvto, TKind::Check, "Авторазмещение");
  Controls[CheckAvto].Down = true;
  set(CheckPolka, TKind::Check, "Полка");
  set(CBTosLRaz, TKind::List, nullptr, false);
  set(CBTosURaz, TKind::List, nullptr, false);
  set(BitBtn1, TKind::Button, "ОК");
  set(BitBtn2, TKind::Button, "Отмена");
}

// The limits are inclusive. Angle parts must also be whole, so "30,5" in ZnaMin fails although it
// lies within 0..59. An empty field fails too.
bool TForm81::NumberValid(TId id) const {
  const TControl& c = Controls[id];
  double v = 0;
  if (!ParseNumber(c.Text, v)) return false;
  if (c.Kind == TKind::Angle && v != std::floor(v)) return false;
  return v >= c.Min && v <= c.Max;
}

// Does not check the limits; where they matter, NumberValid has to be asked as well.
double TForm81::Number(TId id) const {
  double v = 0;
  return ParseNumber(Controls[id].Text, v) ? v : 0.0;
}

void TForm81::SetNumber(TId id, double v) {
  Controls[id].Text = DeviationText(v);
}

void TForm81::UserEdit(TId id, const std::string& text) {
  TControl& c = Controls[id];
  c.Text = c.MaxLength > 0 && text.size() > static_cast<size_t>(c.MaxLength) ? text.substr(0, c.MaxLength) : text;
  // ShowValue writes the same field without setting this flag, so merely displaying the rounded
  // text never turns it into the value.
  if (id == NumZna) ZnaEdited = true;
}

void TForm81::ShowValue() {
  Controls[NumZna].Text = ChisloToStrN(Gpr().TekParRaz.TochnLin, RazmZna());
}

// ---- the field helpers ----

void TForm81::NextRazmField(TId sender) {
  const TControl& s = Controls[sender];
  // A number outside its limits keeps the focus in its own field, so Enter cannot walk past it.
  if ((s.Kind == TKind::Number || s.Kind == TKind::Angle) && !NumberValid(sender)) {
    Focus = sender;
    return;
  }
  // The panel of OK and Cancel closes the order: the search stops at OK.
  for (int32_t i = sender + 1; i < ControlCount; ++i) {
    const TControl& c = Controls[i];
    if (c.Visible && c.Enabled && !c.ReadOnly) {
      Focus = static_cast<TId>(i);
      return;
    }
  }
  // Reached only when OK is hidden or disabled, or the sender stands at or behind it.
  Focus = BitBtn1;
}

// Kw is written only when the field is shown. A hidden EditKv keeps its text, and KvEntered and
// FormClose still read it as the quality.
void TForm81::ShowKvField(bool ShowKw, bool ShowChoose, const std::string& Kw) {
  Controls[LKv].Visible = ShowKw;
  Controls[SpeedButton1].Visible = ShowChoose;
  if (ShowChoose) Controls[SpeedButton1].Enabled = DopuskFileExists();
  if (ShowKw) Controls[EditKv].Text = Kw;
  Controls[EditKv].Visible = ShowKw;
}

// Value goes into vdop even when Show is false, so hiding the field with 0 clears the stored
// number. A caller that wants to keep it passes par.vdop itself.
void TForm81::ShowVdField(bool Show, const std::string& Caption, double Value) {
  if (Show) {
    Controls[LVd].Text = TranslateStr(Caption);
    SetNumber(NumEditVd, Value);
  }
  Controls[LVd].Visible = Controls[NumEditVd].Visible = Show;
  Gpr().TekParRaz.vdop = Value;
}

// Overwrites ndop in the same way, shown or hidden.
void TForm81::ShowNdField(bool Show, const std::string& Caption, double Value) {
  if (Show) {
    Controls[LNd].Text = TranslateStr(Caption);
    SetNumber(NumEditNd, Value);
  }
  Controls[LNd].Visible = Controls[NumEditNd].Visible = Show;
  Gpr().TekParRaz.ndop = Value;
}

void TForm81::ShowZnaGMS(bool Show, double Value) {
  if (Show) {
    double d = 0, m = 0, s = 0;
    UglToGMS(false, Value, d, m, s);
    SetNumber(ZnaGra, d), SetNumber(ZnaMin, m), SetNumber(ZnaSec, s);
  }
  // TochnUgl 0 shows degrees only, 1 adds the minutes, 2 and more the seconds. Hidden parts are
  // still filled above and still added by AngleFields, so a coarser display does not drop them
  // from the angle.
  const int32_t p = Gpr().TekParRaz.TochnUgl;
  Controls[ZnaGra].Visible = Show;
  Controls[ZnaMin].Visible = Show && p != 0;
  Controls[ZnaSec].Visible = Show && p >= 2;
}

// Unlike ShowVdField this leaves the stored vUdop alone. The label LVd is shared with the linear
// field NumEditVd, so when switching between the two sets the hiding call must come before the
// showing one, as in FormActivate.
void TForm81::ShowVdGMS(bool Show, double Value) {
  Controls[LVd].Visible = Show;
  if (Show) {
    double d = 0, m = 0, s = 0;
    UglToGMS(true, Value, d, m, s);
    SetNumber(VdGra, d), SetNumber(VdMin, m), SetNumber(VdSec, s);
  }
  Controls[VdGra].Visible = Controls[VdMin].Visible = Controls[VdSec].Visible = Show;
}

void TForm81::ShowNdGMS(bool Show, double Value) {
  Controls[LNd].Visible = Show;
  if (Show) {
    double d = 0, m = 0, s = 0;
    UglToGMS(true, Value, d, m, s);
    SetNumber(NdGra, d), SetNumber(NdMin, m), SetNumber(NdSec, s);
  }
  Controls[NdGra].Visible = Controls[NdMin].Visible = Controls[NdSec].Visible = Show;
}

// Takes the quality from its field and settles where the deviations come from: looked up for the
// current value and locked, or typed by the user. It reads the form flags, so they must be up to
// date before the call.
void TForm81::KvEntered() {
  TGprDat& g = Gpr();
  Tparraz& par = g.TekParRaz;
  const std::string kw = Trim(Controls[EditKv].Text);
  Controls[EditKv].Text = kw;
  // The field shows the value rounded: only a value the user typed
  // replaces the measured one.
  if (ZnaEdited) RazmZna() = Number(NumZna);
  par.Kwalitet = kw;
  TControl& vd = Controls[NumEditVd];
  TControl& nd = Controls[NumEditNd];
  // With a thread or a chamfer vdop holds the pitch or the angle, which a lookup would overwrite.
  // A text waiting in TekSoobsh also leads to the typed branch; that branch clears it, so the next
  // call can look up again.
  if (!kw.empty() && !par.rezba && !par.faska && g.TekSoobsh.empty()) {
    double upper = 0, lower = 0;
    FindDopusk(kw, upper, lower, RazmZna());
    par.vdop = upper;
    par.ndop = lower;
    SetNumber(NumEditVd, upper);
    SetNumber(NumEditNd, lower);
    // Looked-up deviations are read-only, which also makes NextRazmField step over them.
    vd.Grey = nd.Grey = true;
    vd.ReadOnly = nd.ReadOnly = true;
    return;
  }
  // The fields are refilled from par, where Exit stores typed deviations, and opened for typing.
  SetNumber(NumEditVd, par.vdop);
  SetNumber(NumEditNd, par.ndop);
  vd.Grey = nd.Grey = false;
  vd.ReadOnly = nd.ReadOnly = false;
  g.TekSoobsh.clear();
}

// ---- opening and closing ----

void TForm81::SwitchOff(TId button, bool& flag) {
  flag = false;
  Controls[button].Down = false;
}

void TForm81::QualityWithChoice() {
  ShowKvField(true, true, Gpr().TekParRaz.Kwalitet);
}

void TForm81::FormActivate() {
  TGprDat& g = Gpr();
  Tparraz& par = g.TekParRaz;
  RazmZna() = RazmPrim().MIN;
  ZnaEdited = false;
  // A new dimension starts without deviations, an edited one keeps its own. UnderEdit must
  // therefore be set before this method runs.
  if (!UnderEdit) par.vdop = par.ndop = par.vUdop = par.nUdop = 0;
  // A negative zwezda means no star and shows as an empty field.
  Controls[EditZvezda].Text = par.zwezda < 0 ? std::string() : std::to_string(par.zwezda);
  Controls[EditTPered].Text = RazmTxt1().tt.txt;
  Controls[EditTPosle].Text = RazmTxt2().tt.txt;
  Controls[EditTPod].Text = UnderEdit ? RazmPrev().tt.txt : std::string();
  Controls[CheckPolka].Down = par.polka;
  Controls[CheckAvto].Down = !(par.polka || par.Handrn);
  const int32_t kind = g.TipRazm;
  auto disable = [this](TId button, bool& flag) {
    SwitchOff(button, flag);
    Controls[button].Enabled = false;
  };
  if (kind == 2) {
    // The angular copies must be taken first: the hiding calls of ShowVdField and ShowNdField
    // below set vdop and ndop to 0.
    par.vUdop = par.vdop;
    par.nUdop = par.ndop;
    Controls[NumZna].Visible = Controls[LZna].Visible = false;
    ShowKvField(false, false, "");
    ShowVdField(false, "", 0);
    ShowNdField(false, "", 0);
    Controls[CBTosLRaz].Visible = false;
    Controls[CBTosURaz].Visible = true;
    Controls[CBTosURaz].Index = par.TochnUgl;
    ShowZnaGMS(true, RazmZna());
    ShowVdGMS(true, par.vUdop);
    ShowNdGMS(true, par.nUdop);
    disable(SBDiam, par.diametr);
    disable(SBRezba, par.rezba);
    disable(SBFaska, par.faska);
    if (par.pozdop) {
      Controls[SBPozDop].Down = true;
      SBPozDopClick();
    }
    Focus = ZnaGra;
  } else if (kind == 1 || (kind >= 3 && kind <= 5)) {
    ShowValue();
    ShowZnaGMS(false, 0);
    ShowVdGMS(false, 0);
    ShowNdGMS(false, 0);
    Controls[CBTosURaz].Visible = false;
    if (kind == 1) {
      Controls[CheckAvto].Enabled = true;
      // Subtypes above 1 lose the diameter, thread and chamfer forms: their flags are cleared and
      // the buttons disabled.
      const bool free = g.PodtipRazm <= 1;
      for (auto [button, flag] :
           {std::pair<TId, bool*>{SBDiam, &par.diametr}, std::pair<TId, bool*>{SBRezba, &par.rezba},
            std::pair<TId, bool*>{SBFaska, &par.faska}}) {
        if (free)
          Controls[button].Enabled = true;
        else
          disable(button, *flag);
      }
    } else {
      // Automatic placement is barred for these kinds. As the box is then neither ticked nor
      // enabled, RunForm81 stores Handrn as true.
      if (kind == 3 || kind == 4 || (kind == 5 && g.PodtipRazm == 1)) {
        Controls[CheckAvto].Down = false;
        Controls[CheckAvto].Enabled = false;
      }
      disable(SBDiam, par.diametr);
      disable(SBFaska, par.faska);
    }
    Controls[NumZna].Visible = Controls[LZna].Visible = true;
    Controls[CBTosLRaz].Visible = true;
    Controls[CBTosLRaz].Index = par.TochnLin;
    QualityWithChoice();
    ShowVdField(true, "Верхний допуск", par.vdop);
    ShowNdField(true, "Нижний допуск", par.ndop);
    // The flags are copied before the loop because each click handler changes them. If several are
    // set, the later form wins: with diametr and rezba both true, SBRezbaClick releases the
    // diameter again.
    const std::pair<TId, bool> forms[4] = {
        {SBDiam, par.diametr}, {SBRezba, par.rezba}, {SBFaska, par.faska}, {SBPozDop, par.pozdop}};
    for (const auto& [button, set] : forms)
      if (set) {
        Controls[button].Down = true;
        Click(button);
      }
    if (Controls[SpeedButton1].Visible) Controls[SpeedButton1].Visible = Controls[EditKv].Visible;
    // Runs after the form handlers, so the choice between looked-up and typed deviations sees the
    // final flags.
    KvEntered();
    Focus = NumZna;
  }
}

// For a deviation, a minus in any part makes the whole angle negative, and the parts are added by
// size: -1, 30, 0 gives -1.5, and 0, -30, 0 gives -0.5. Adding the signed parts would turn the
// first into -0.5.
double TForm81::AngleFields(TId gra, bool dev) const {
  const double d = Number(gra), m = Number(static_cast<TId>(gra + 1)), s = Number(static_cast<TId>(gra + 2));
  if (!dev) return d + m / 60 + s / 3600;
  const double v = std::fabs(d) + std::fabs(m) / 60 + std::fabs(s) / 3600;
  return d < 0 || m < 0 || s < 0 ? -v : v;
}

// RunForm81 calls this after Cancel as well, so TekParRaz and RazmZna take the fields either way;
// only the inscription texts and R wait for OK.
void TForm81::FormClose() {
  Tparraz& par = Gpr().TekParRaz;
  if (!IsAngular()) {
    if (ZnaEdited) RazmZna() = Number(NumZna);
    par.Kwalitet = Controls[EditKv].Text;
    // A hidden deviation field was given its value when it was hidden.
    if (Controls[NumEditVd].Visible) par.vdop = Number(NumEditVd);
    if (Controls[NumEditNd].Visible) par.ndop = Number(NumEditNd);
  } else {
    RazmZna() = AngleFields(ZnaGra, false);
    par.vUdop = AngleFields(VdGra, true);
    par.nUdop = AngleFields(NdGra, true);
  }
}

// ---- keys and exits ----

char32_t TForm81::KeyPress(TId id, char32_t key) {
  const TControl& c = Controls[id];
  if (key == 13) {
    // The quality is taken before the focus moves: a lookup locks the deviation fields, and the
    // search for the next field must already see that and go on to EditTPered.
    if (id == EditKv) KvEntered();
    if (c.Kind == TKind::Number || c.Kind == TKind::Angle || c.Kind == TKind::Edit) NextRazmField(id);
    return 0;
  }
  switch (c.Kind) {
  case TKind::Angle:
    // Angle parts are whole numbers, so dot, comma and the user's separator are all swallowed.
    if (key == '.' || key == ',' || key == static_cast<char32_t>(DecimalSeparator())) return 0;
    return FiltrKlawChisla(key, c.Min < 0, c.Text, false, false);
  case TKind::Number: return FiltrKlawChisla(key, c.Min < 0, c.Text, false, true);
  case TKind::Edit:
    if (id == EditZvezda) return FiltrKlaw(key, false, false);
    return key;
  default: return key;
  }
}

bool TForm81::Exit(TId id) {
  switch (id) {
  // The answer is read from Focus, which EditZvezdaExit sets back when it refuses the text. It can
  // be true only if Focus already names another control before the call.
  case EditZvezda: EditZvezdaExit(); return Focus != EditZvezda;
  case EditKv:
  case NumZna: KvEntered(); return true;
  case NumEditVd: Gpr().TekParRaz.vdop = Number(NumEditVd); return true;
  case NumEditNd: Gpr().TekParRaz.ndop = Number(NumEditNd); return true;
  default: return true;
  }
}

void TForm81::EditZvezdaExit() {
  TControl& c = Controls[EditZvezda];
  const std::string t = Trim(c.Text);
  if (t.empty()) {
    Gpr().TekParRaz.zwezda = -1;
    return;
  }
  // At most four digits keep std::stoi within range. Leading zeros pass: "007" gives 7, while "10"
  // is refused.
  bool digits = t.size() <= 4;
  for (char ch : t)
    digits = digits && ch >= '0' && ch <= '9';
  if (digits && std::stoi(t) < 10) {
    Gpr().TekParRaz.zwezda = static_cast<int8_t>(std::stoi(t));
    return;
  }
  // On refusal zwezda keeps its former number; only the field is emptied.
  TDialogs::ErrBox(TranslateStr(MsgZvezdaInterval));
  c.Text.clear();
  Focus = EditZvezda;
}

void TForm81::CBTosLRazChange(int32_t index) {
  Controls[CBTosLRaz].Index = index;
  Gpr().TekParRaz.TochnLin = static_cast<uint16_t>(index);
  ShowValue();
}

void TForm81::CBTosURazChange(int32_t index) {
  Controls[CBTosURaz].Index = index;
  Gpr().TekParRaz.TochnUgl = static_cast<int16_t>(index);
  ShowZnaGMS(true, RazmZna());
}

// ---- the form buttons ----

void TForm81::SBDiamClick() {
  Tparraz& par = Gpr().TekParRaz;
  if (!Controls[SBDiam].Down) {
    par.diametr = false;
    return;
  }
  par.diametr = true;
  // Diameter, thread and chamfer exclude each other, so pressing one releases the other two.
  SwitchOff(SBFaska, par.faska);
  SwitchOff(SBRezba, par.rezba);
  // A position tolerance carries no quality and no deviations here, so those fields go and the
  // stored deviations become 0.
  if (par.pozdop) {
    ShowKvField(false, false, "");
    ShowVdField(false, "", 0);
    ShowNdField(false, "", 0);
  } else {
    // Must come before QualityWithChoice, which refills EditKv from Kwalitet: a quality typed but
    // not yet taken would be lost. It also puts the looked-up deviations into par for the two
    // calls below.
    KvEntered();
    QualityWithChoice();
    ShowVdField(true, "Верхний допуск", par.vdop);
    ShowNdField(true, "Нижний допуск", par.ndop);
  }
}

void TForm81::SBRezbaClick() {
  Tparraz& par = Gpr().TekParRaz;
  if (Controls[SBRezba].Down) {
    par.rezba = true;
    SwitchOff(SBDiam, par.diametr);
    SwitchOff(SBFaska, par.faska);
    ShowKvField(true, false, par.Kwalitet);
    // The upper deviation field now takes the pitch. It starts at 0 for a new dimension and at the
    // stored pitch under the edit command.
    ShowVdField(true, "Шаг резьбы", UnderEdit ? par.vdop : 0);
    // An earlier lookup may have locked this field, and the pitch has to be typed.
    Controls[NumEditVd].Grey = Controls[NumEditVd].ReadOnly = false;
    ShowNdField(false, "", 0);
    return;
  }
  // Cleared before KvEntered below, which skips the lookup while rezba is set. With a quality
  // given, that call then replaces the pitch in vdop by the deviations.
  par.rezba = false;
  if (par.pozdop) {
    ShowKvField(false, false, "");
    ShowVdField(false, "", 0);
    ShowNdField(false, "", 0);
  } else {
    QualityWithChoice();
    ShowVdField(true, "Верхний допуск", par.vdop);
    ShowNdField(true, "Нижний допуск", par.ndop);
    KvEntered();
  }
}

void TForm81::SBFaskaClick() {
  Tparraz& par = Gpr().TekParRaz;
  if (Controls[SBFaska].Down) {
    par.faska = true;
    SwitchOff(SBDiam, par.diametr);
    SwitchOff(SBRezba, par.rezba);
    // The chamfer also excludes the position tolerance, which the diameter and the thread do not.
    SwitchOff(SBPozDop, par.pozdop);
    ShowKvField(false, false, "");
    // The same field holds the chamfer angle, 45 unless a stored dimension is being edited.
    ShowVdField(true, "Угол фаски", UnderEdit ? par.vdop : 45);
    Controls[NumEditVd].Grey = Controls[NumEditVd].ReadOnly = false;
    ShowNdField(false, "", 0);
    return;
  }
  par.faska = false;
  QualityWithChoice();
  // Zeros, so that the chamfer angle does not stay behind as a deviation; a given quality then
  // fills both through KvEntered.
  ShowVdField(true, "Верхний допуск", 0);
  ShowNdField(true, "Нижний допуск", 0);
  KvEntered();
}

void TForm81::SBPozDopClick() {
  Tparraz& par = Gpr().TekParRaz;
  const bool down = Controls[SBPozDop].Down;
  if (IsAngular()) {
    par.pozdop = down;
    // The angular case only shows or hides the fields. vUdop and nUdop stay as they are, and
    // releasing the button fills the fields from them again.
    ShowVdGMS(!down, down ? 0 : par.vUdop);
    ShowNdGMS(!down, down ? 0 : par.nUdop);
    return;
  }
  if (down) {
    par.pozdop = true;
    SwitchOff(SBFaska, par.faska);
    // With a thread the quality and pitch fields stay in view; otherwise both go. A pressed
    // diameter button is left pressed.
    if (par.rezba) {
      ShowKvField(true, false, "");
      ShowVdField(true, "Шаг резьбы", 0);
    } else {
      ShowKvField(false, false, "");
      ShowVdField(false, "", 0);
    }
    ShowNdField(false, "", 0);
    return;
  }
  par.pozdop = false;
  if (par.rezba) {
    ShowKvField(true, false, "");
    ShowVdField(true, "Шаг резьбы", UnderEdit ? par.vdop : 0);
    ShowNdField(false, "", 0);
  } else {
    QualityWithChoice();
    ShowVdField(true, "Верхний допуск", par.vdop);
    ShowNdField(true, "Нижний допуск", par.ndop);
    KvEntered();
  }
}

// Ticking one box clears the other, but unticking leaves the other alone, so both can be off.
// RunForm81 then stores Handrn as true and polka as false.
void TForm81::CheckAvtoClick() {
  if (Controls[CheckAvto].Down) Controls[CheckPolka].Down = false;
}

void TForm81::CheckPolkaClick() {
  if (Controls[CheckPolka].Down) Controls[CheckAvto].Down = false;
}

void TForm81::Click(TId id) {
  switch (id) {
  case SBDiam: SBDiamClick(); break;
  case SBRezba: SBRezbaClick(); break;
  case SBFaska: SBFaskaClick(); break;
  case SBPozDop: SBPozDopClick(); break;
  case CheckAvto: CheckAvtoClick(); break;
  case CheckPolka: CheckPolkaClick(); break;
  case SpeedButton1: SpeedButton1Click(); break;
  case SpeedButtonParR: SpeedButtonParRClick(); break;
  default: break;
  }
}

void TForm81::SpeedButton1Click() {
  std::string quality = Controls[EditKv].Text;
  if (RunForm811(Controls[NumZna].Text, quality)) {
    Controls[EditKv].Text = quality;
    // Treats the chosen field like a typed quality, so the deviations are looked up and locked at
    // once.
    KvEntered();
  }
}

void TForm81::SpeedButtonParRClick() {
  ShowParRazm();
}

// ---- the run ----

void SetForm81Dialog(TForm81Runner dialog) {
  Dialog81() = std::move(dialog);
  // Tests the stored runner, since the parameter has been moved from. The lambda captures nothing
  // and RunForm81 fetches the runner at each run, so a replaced dialog takes effect without
  // further steps.
  if (Dialog81())
    RazmerTextDialogRunner() = [](TRazmer& R) { return RunForm81(R); };
  else
    RazmerTextDialogRunner() = nullptr;
}

bool RunForm81(TRazmer& R) {
  TGprDat& g = Gpr();
  TForm81 form;
  // Set before FormActivate, which clears the deviations unless an edit command is current.
  form.UnderEdit = dynamic_cast<IRazmEditCommand*>(CommandState2D().Current.get()) != nullptr;
  form.FormActivate();
  const bool ok = Dialog81() && Dialog81()(form);
  // Must precede the reads below: it moves the value, the quality and the deviations from the
  // fields into RazmZna and TekParRaz.
  form.FormClose();
  if (!ok) return false;
  Tparraz& par = g.TekParRaz;
  const int32_t kind = g.TipRazm;
  const double upper = kind == 2 ? par.vUdop : par.vdop;
  const double lower = kind == 2 ? par.nUdop : par.ndop;
  uint8_t attr = 0;
  // The code is 1 for diameter, 2 for thread, 3 for chamfer and 0 for a plain dimension. Angular
  // dimensions always get 0.
  if (kind != 2) attr = par.diametr ? 1 : par.rezba ? 2 : par.faska ? 3 : 0;
  par.polka = form[TForm81::CheckPolka].Down;
  par.Handrn = !(form[TForm81::CheckAvto].Down && form[TForm81::CheckAvto].Enabled);
  const std::string& kw = form[TForm81::EditKv].Text;
  const std::string& before = form[TForm81::EditTPered].Text;
  const std::string& after = form[TForm81::EditTPosle].Text;
  const std::string& under = form[TForm81::EditTPod].Text;
  RazmTxt1().tt.txt =
      MakeRazmerText(kind, kw, attr, RazmZna(), upper, lower, par.zwezda, par.pozdop, before, after, under);
  // Subtype 3 of kind 1 leaves the second working text empty; the text under the dimension still
  // goes to MakeRazmerText and SetParamRazmer.
  RazmTxt2().tt.txt = kind == 1 && g.PodtipRazm == 3 ? std::string() : under;
  // For these two texts MIN holds the drawn length, measured after both have been set; an empty
  // text gets 0 without measuring.
  for (Primitiv* t : {&RazmTxt1(), &RazmTxt2()})
    t->MIN = t->tt.txt.empty() ? 0.0 : GetTextLength(g.ParRazRis.NaklSim, t->tt.txt, 1, g.ParRazRis.VysTxt);
  SetParamRazmer(&R, static_cast<uint8_t>(kind), attr, par.pozdop, par.zwezda, g.ParRazRis.SposobDop, kw, RazmZna(),
                 upper, lower, before, after, under);
  return true;
}

} // namespace orv
