/*
 * Composes the inscription as one marked-up string: leading text, sign, value, quality,
 * deviations, star and trailing text, in that order. Angles are split into whole parts by
 * SplitAngle and written by AngleText; lengths are rounded first and written with the user's
 * separator. The settings are read from Gpr() on every call, so the sub-kind and precision must be
 * set before MakeRazmerText is called.
 */
#include "dimensions/RazmerText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "dimensions/Dopusk.h"
#include "draw2d/gprdat.Helpers.h"
#include "draw2d/gprdat.h"

namespace orv {

namespace {

// The angular precision of the settings: 0, 1 or 2.
int32_t AnglePrecision() {
  const int32_t p = Gpr().TekParRaz.TochnUgl;
  return p <= 0 ? 0 : p == 1 ? 1 : 2;
}

struct TGms {
  double Deg = 0, Min = 0, Sec = 0;
};

// |Angle| split by a precision (0 degrees rounded; 1 degrees cut, minutes
// rounded; 2 degrees and minutes cut, seconds rounded), 60 carried.
TGms SplitAngle(double Angle, int32_t precision) {
  const double x = std::fabs(Angle);
  TGms r;
  if (precision == 0) {
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    r.Deg = std::nearbyint(x);
  } else if (precision == 1) {
    r.Deg = std::trunc(x);
    r.Min = std::nearbyint((x - r.Deg) * 60);
  } else {
    r.Deg = std::trunc(x);
    const double m = (x - r.Deg) * 60;
    r.Min = std::trunc(m);
    r.Sec = std::nearbyint((m - r.Min) * 60);
  }
  // Seconds are carried before minutes because one carry can cause the next: 29.9999 degrees at
  // precision 2 gives 29, 59 and 60, then 29, 60 and 0, and finally 30, 0 and 0.
  if (r.Sec == 60) {
    r.Sec = 0;
    r.Min += 1;
  }
  if (r.Min == 60) {
    r.Min = 0;
    r.Deg += 1;
  }
  return r;
}

std::string WholeText(double v) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

TUglText AngleText(const TGms& a) {
  TUglText t;
  t.Deg = WholeText(a.Deg);
  t.Min = WholeText(a.Min);
  t.Sec = WholeText(a.Sec);
  // The parts still read "0" here; just the whole text stays empty, which MakeRazmerText tests
  // for.
  if (a.Deg == 0 && a.Min == 0 && a.Sec == 0) return t;
  t.Text = t.Deg + "\\34";
  // Zero minutes are written when seconds follow, so that the seconds are not read as minutes.
  if (a.Min != 0 || a.Sec != 0) t.Text += t.Min + "\\52";
  if (a.Sec != 0) t.Text += t.Sec + "\"";
  return t;
}

// A deviation with four decimals and the user's separator.
std::string Fixed4(double v) {
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
  std::string s(buf, r.ec == std::errc() ? r.ptr : buf);
  const char sep = DecimalSeparator();
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

// Symmetric deviations: the lower one is the upper one negated.
bool Symmetric(double vd, double nd) {
  return vd != 0 && vd == -nd;
}

const char* Sign(double v) {
  return v > 0 ? "+" : "-";
}

// The deviations of an angle.
void AngleDeviations(std::string& S, double vd, double nd) {
  if (Symmetric(vd, nd)) {
    S += "\\31" + UglDopText(vd).Text;
  } else if (vd != 0 && nd != 0) {
    S += "#" + std::string(Sign(vd)) + UglDopText(vd).Text + "$" + Sign(nd) + UglDopText(nd).Text + "$";
  } else if (vd != 0) {
    S += "#" + std::string(Sign(vd)) + UglDopText(vd).Text + "#";
  } else if (nd != 0) {
    S += "$" + std::string(Sign(nd)) + UglDopText(nd).Text + "$";
  }
}

// The deviations of a length, a radius or a diameter; brackets when they
// follow a written quality.
std::string RazmerDopText(double vd, double nd, bool brackets) {
  if (vd == 0 && nd == 0) return {};
  std::string a = Fixed4(vd), b = Fixed4(nd);
  // Zeros are cut in pairs to keep both deviations at the same number of decimals: 0.1000 and
  // -0.0250 become 0.100 and -0.025.
  while (!a.empty() && !b.empty() && a.back() == '0' && b.back() == '0') {
    a.pop_back();
    b.pop_back();
  }
  const char sep = DecimalSeparator();
  if (!a.empty() && !b.empty() && a.back() == sep && b.back() == sep) {
    a.pop_back();
    b.pop_back();
  }
  if (Symmetric(vd, nd)) {
    // The plus-minus sign already covers both directions, so a negative upper deviation loses its
    // minus.
    if (!a.empty() && a[0] == '-') a.erase(0, 1);
    return brackets ? "(\\31" + a + ")" : "\\31" + a;
  }
  if (vd > 0) a = "+" + a;
  if (nd > 0) b = "+" + b;
  if (nd == 0) return brackets ? "#(" + a + ")#" : "#" + a + "#";
  if (vd == 0) return brackets ? "$(" + b + ")$" : "$" + b + "$";
  return brackets ? "\\43#" + a + "$" + b + "$\\44" : "#" + a + "$" + b + "$";
}

// The thread: "M", the diameter, the pitch, the thread's tolerance field.
void RazmerThreadText(std::string& S, int32_t digits, double Zna, double pitch, const std::string& Kw) {
  S += "M" + ChisloToStrN(digits, Zna);
  if (pitch != 0) S += "\\32" + ChisloToStrN(4, pitch);
  if (!Kw.empty()) S += "-" + Kw;
}

} // namespace

std::string MakeRazmerText(int32_t tiprazm, const std::string& Kw, int32_t atrrazm, double Zna, double vd, double nd,
                           int32_t nzw, bool pdop, const std::string& txtdo, const std::string& txtpo,
                           const std::string& txtpod) {
  (void)txtpod;
  TGprDat& g = Gpr();
  // A leading text without a value stands alone: neither the star nor the trailing text is added.
  if (!txtdo.empty() && Zna == 0) return txtdo;
  std::string S = txtdo;
  const int32_t method = g.ParRazRis.SposobDop;
  const bool withDeviations = !pdop && (method == 0 || method == 2);
  if (tiprazm == 2) {
    std::string T = UglText(Zna).Text;
    // UglText is empty for an angle that rounds to 0; after a leading text the zero is written
    // out.
    if (T.empty() && !txtdo.empty()) T = "0\\34";
    S += T;
    if (withDeviations) AngleDeviations(S, vd, nd);
  } else {
    const int32_t digits = g.TekParRaz.TochnLin;
    // Rounded before FindDopusk, so the tolerance is looked up for the value that is written.
    Zna = OkruglDo(digits, Zna);
    bool value = true;
    if (tiprazm == 1 && g.PodtipRazm < 2) {
      if (atrrazm == 1) {
        S += "\\29";
      } else if (atrrazm == 2) {
        RazmerThreadText(S, digits, Zna, vd, Kw);
        // For a thread or a chamfer vd is a pitch or an angle; skipping the value part keeps it
        // from being written again as a deviation.
        value = false;
      } else if (atrrazm == 3) {
        S += ChisloToStrN(digits, Zna) + "\\32" + ChisloToStrN(4, vd) + "\\34";
        value = false;
      }
    } else if (tiprazm == 3 || tiprazm == 4 || tiprazm == 5) {
      if (atrrazm == 2) {
        RazmerThreadText(S, digits, Zna, vd, Kw);
        value = false;
      } else {
        S += tiprazm == 5 ? "\\29" : "R";
      }
    }
    if (value) {
      S += ChisloToStrN(digits, Zna);
      if (!pdop && method < 2) S += Kw;
      if (withDeviations) {
        // This overwrites the local copies of vd and nd. Without a quality the deviations passed
        // in are used.
        if (!Kw.empty()) FindDopusk(Kw, vd, nd, Zna);
        // Brackets are used when the quality was written just before: 25 with H7 and deviations
        // 0.021 and 0 gives 25H7#(+0.021)#.
        S += RazmerDopText(vd, nd, method != 2 && !Kw.empty());
      }
    }
  }
  if (nzw != -1) S += nzw < 1 ? "\\49" : "\\49#" + std::to_string(nzw) + "#";
  return S + txtpo;
}

TUglText UglText(double Angle) {
  return AngleText(SplitAngle(Angle, AnglePrecision()));
}

TUglText UglDopText(double Angle) {
  // Full precision keeps a deviation of a few seconds from vanishing under a coarser angle
  // setting.
  return AngleText(SplitAngle(Angle, 2));
}

void UglToGMS(bool Full, double Angle, double& Degrees, double& Minutes, double& Seconds) {
  const TGms a = SplitAngle(Angle, Full ? 2 : AnglePrecision());
  Degrees = a.Deg;
  Minutes = a.Min;
  Seconds = a.Sec;
  // At full precision -0.5 degrees gives 0, -30 and 0, since a zero degree field cannot carry the
  // sign.
  if (!(Angle < 0)) return;
  if (Degrees != 0)
    Degrees = -Degrees;
  else if (Minutes != 0)
    Minutes = -Minutes;
  else if (Seconds != 0)
    Seconds = -Seconds;
}

double OkruglPoCifre(int32_t Digits, double X) {
  return OkruglDo(Digits, X);
}

} // namespace orv
