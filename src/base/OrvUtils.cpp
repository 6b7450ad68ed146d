#include "base/OrvUtils.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "base/FurnOptions.h"
#include "base/Localization.h"
#include "base/OrvParams.h"
#include "formats/NativeXml.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileUtils.h"

namespace orv {

// ---- command line ----

namespace {
struct TCommandLine {
  bool Set = false;
  std::vector<std::string> Params;
};
TCommandLine& CmdLine() {
  static TCommandLine c;
  return c;
}
std::vector<std::string> SystemParams() {
  std::vector<std::string> out;
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFileBytes("/proc/self/cmdline");
  } catch (const Exception&) {
    return out;
  }
  std::string cur;
  bool first = true;
  for (uint8_t b : bytes) {
    if (b == 0) {
      if (!first) out.push_back(cur);
      first = false;
      cur.clear();
    } else {
      cur += static_cast<char>(b);
    }
  }
  return out;
}
bool SameTextAscii(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
} // namespace

std::vector<std::string> CommandLineParams() {
  TCommandLine& c = CmdLine();
  return c.Set ? c.Params : SystemParams();
}

void SetCommandLineParams(std::vector<std::string> params) {
  CmdLine().Set = true;
  CmdLine().Params = std::move(params);
}

bool IsCmdLineSwitch(const std::string& name, const std::vector<std::string>& params) {
  for (const std::string& p : params)
    if (p.size() == name.size() + 1 && p[0] == '/' && SameTextAscii(p.substr(1), name)) return true;
  return false;
}

bool IsCmdLineSwitch(const std::string& name) {
  return IsCmdLineSwitch(name, CommandLineParams());
}

// ---- numbers ----

int DisplayDigits() {
  TOvParams* p = OvParams();
  int d = p ? p->Main().DigitsCount : 3;
  return std::min(d, 20);
}

namespace {
double RoundToDigits(double value, int digits) {
  if (!std::isfinite(value)) return value;
  digits = std::clamp(digits, 0, 20);
  double scale = std::pow(10.0, digits);
  double scaled = value * scale;
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9007199254740992.0) return value;
  return std::nearbyint(scaled) / scale;
}

// The run-time's general format of 15 digits; not a number shows as "NAN".
std::string GeneralFormat(double v) {
  if (std::isnan(v)) return "NAN";
  return XmlFloatToText(v, 15);
}
} // namespace

std::string FloatToStrDigits(double value, int digits) {
  return GeneralFormat(RoundToDigits(value, digits));
}

std::string FloatToStrDigits(double value) {
  return FloatToStrDigits(value, DisplayDigits());
}

bool TryTextToFloat(const std::string& text, double& value, int digits) {
  std::string t;
  for (char c : text)
    t += c == ',' ? '.' : c;
  size_t b = 0, e = t.size();
  while (b < e && (t[b] == ' ' || t[b] == '\t'))
    ++b;
  while (e > b && (t[e - 1] == ' ' || t[e - 1] == '\t'))
    --e;
  if (b == e) return false;
  const char* first = t.data() + b;
  const char* last = t.data() + e;
  if (*first == '+') ++first;
  double v = 0;
  auto r = std::from_chars(first, last, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != last) return false;
  value = RoundToDigits(v, digits);
  return true;
}

bool TryTextToFloat(const std::string& text, double& value) {
  return TryTextToFloat(text, value, DisplayDigits());
}

double TextToFloatDef(const std::string& text, double def) {
  double v = 0;
  return TryTextToFloat(text, v) ? v : def;
}

std::string VariantToText(const TVariant& value) {
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, TVarNull>)
          return std::string();
        else if constexpr (std::is_same_v<T, bool>)
          return TranslateStr(v ? "Да" : "Нет");
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
          return FloatToStrDigits(double(v));
        else if constexpr (std::is_integral_v<T>)
          return std::to_string(v);
        else
          return VarToStr(value);
      },
      value);
}

std::string MaterialCaption(const std::string& storedName) {
  TOvParams* p = OvParams();
  bool withArticle = p ? p->Main().MaterialNameWithArticul : true;
  return withArticle ? MaterialDisplayName(storedName) : ExtractMaterialName(storedName);
}

// ---- the sibling libraries ----

namespace {
struct TLibraries {
  std::mutex Lock;
  TLibraryResolver Resolver;
  std::map<std::string, std::unique_ptr<TDelayedLibrary>> Loaded;
  void* AppHandle = nullptr;
  TIntf<IMebrinDll> Mebrin;
};
TLibraries& Libs() {
  static TLibraries l;
  return l;
}

void* Resolve(const std::string& library, const std::string& procedure) {
  TLibraries& l = Libs();
  TLibraryResolver resolver;
  TDelayedLibrary* lib = nullptr;
  {
    std::lock_guard<std::mutex> g(l.Lock);
    resolver = l.Resolver;
    if (!resolver) {
      const std::string folder = TOvFolders::ProgramFolder();
      auto& slot = l.Loaded[folder + library];
      if (!slot) slot = std::make_unique<TDelayedLibrary>(library, folder);
      lib = slot.get();
    }
  }
  if (resolver) {
    void* p = resolver(library, procedure);
    if (!p) throw ELibraryLoadError(Format("Procedure with name %s was not found", procedure.c_str()));
    return p;
  }
  return lib->Procedure(procedure);
}

template <class F> F Proc(const char* library, const char* procedure) {
  return reinterpret_cast<F>(Resolve(library, procedure));
}

// The four host values.
struct THostValues {
  std::string Settings, Textures, Language;
};
THostValues Host() {
  THostValues h;
  if (TOvParams* p = OvParams()) {
    h.Settings = p->Paths().DocSet();
    h.Textures = p->Paths().TEXTUR.Path();
    h.Language = p->Main().ActiveLanguage;
  } else {
    h.Settings = SettingsFolder();
    h.Language = CurrentLanguage();
  }
  return h;
}
} // namespace

TLibraryResolver SetLibraryResolver(TLibraryResolver resolver) {
  TLibraries& l = Libs();
  std::lock_guard<std::mutex> g(l.Lock);
  TLibraryResolver old = std::move(l.Resolver);
  l.Resolver = std::move(resolver);
  return old;
}

void SetApplicationHandle(void* handle) {
  Libs().AppHandle = handle;
}

void RunEstimateModule(TIntf<IEstimate>& estimate) {
  auto run = Proc<TRunEstimateProc>("Estimate", "RunEstimate");
  THostValues h = Host();
  run(estimate.Out(), h.Settings.c_str(), h.Textures.c_str(), h.Language.c_str(), Libs().AppHandle);
}

void GetMebrinDll(TIntf<IMebrinDll>& dll) {
  TLibraries& l = Libs();
  if (!l.Mebrin) {
    auto init = Proc<TInitMebrinDllProc>("Mebrin", "InitMebrinDll");
    THostValues h = Host();
    TIntf<IMebrinDll> got;
    init(got.Out(), h.Settings.c_str(), h.Textures.c_str(), h.Language.c_str(), l.AppHandle);
    l.Mebrin = got;
  }
  dll = l.Mebrin;
}

void GetMebrinerialBase(TIntf<IMebrinerialBase>& base) {
  TIntf<IMebrinDll> dll;
  GetMebrinDll(dll);
  if (dll) dll->GetMaterialBase(base.Out());
}

void GetButtMaterialBase(TIntf<IButtMaterialBase>& base) {
  TIntf<IMebrinDll> dll;
  GetMebrinDll(dll);
  if (dll) dll->GetButtMaterialBase(base.Out());
}

std::string SelectBaseHardware() {
  TIntf<IMebrinDll> dll;
  GetMebrinDll(dll);
  if (!dll) return {};
  std::string name(4096, '\0');
  int32_t n = dll->SelectBaseMaterial(name.data(), static_cast<int32_t>(name.size()));
  name.resize(static_cast<size_t>(std::clamp<int32_t>(n, 0, static_cast<int32_t>(name.size()) - 1)));
  return name;
}

std::string GetMaterialTextureParams(const std::string& materialName) {
  TIntf<IMebrinDll> dll;
  GetMebrinDll(dll);
  if (!dll) return {};
  std::string xml(4096, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    int32_t n = dll->GetTextureParams(materialName.c_str(), xml.data(), static_cast<int32_t>(xml.size()));
    if (n <= 0) return {};
    if (n < static_cast<int32_t>(xml.size())) {
      xml.resize(static_cast<size_t>(n));
      return xml;
    }
    if (n >= (64 << 20)) return {}; // no texture description is that long
    xml.assign(static_cast<size_t>(n) + 1, '\0');
  }
  return {};
}

void ReleaseMebrinDll() {
  Libs().Mebrin.Reset();
}

bool ShowMaterialBaseForm(std::string& pathBase) {
  auto show = Proc<TShowFormOpenBaseProc>("Stoverk", "ShowFormOpenBase");
  THostValues h = Host();
  std::vector<char> buf(4096, '\0');
  pathBase.copy(buf.data(), std::min(pathBase.size(), buf.size() - 1));
  bool ok =
      show(h.Settings.c_str(), h.Language.c_str(), Libs().AppHandle, buf.data(), static_cast<int32_t>(buf.size())) != 0;
  buf.back() = '\0';
  if (ok) pathBase = buf.data();
  return ok;
}

void GetOrvelInterface(TIntf<IOrvelInterface>& intf) {
  auto init = Proc<TInitOrvelProc>("Korvanel", "InitOrvel");
  init(intf.Out());
}

std::string GetCutNameFromBase() {
  auto get = Proc<TGetCutNameProc>("Stoverk", "GetCutName");
  THostValues h = Host();
  std::vector<char> buf(4096, '\0');
  get(buf.data(), static_cast<int32_t>(buf.size()), h.Settings.c_str(), h.Language.c_str(), Libs().AppHandle);
  buf.back() = '\0';
  return buf.data();
}

} // namespace orv
