/*
 * Keeps a lookup table of named numbers behind getter and setter functions, and one process-wide
 * fastener chooser behind a mutex. Pages register entries and then read or write them by name,
 * while SelectBoxFast passes the caption, preselection and filter to whichever chooser is
 * registered at that moment.
 */
#include "boxes/Boxes.Classes.Kernel.h"

#include <mutex>

#include "base/Localization.h"
#include "base/NumberText.h"
#include "furniture/ParamFasteners.h"
#include "platform/FileUtils.h"

namespace orv {

void TFloatProperties::Add(const std::string& name, TGetter get, TSetter set) {
  FItems.push_back({name, std::move(get), std::move(set)});
}

void TFloatProperties::Add(const std::string& name, double* field) {
  // Both lambdas keep the bare pointer, so the object that holds the field must outlive this table
  // and its copies.
  Add(
      name, [field] { return *field; }, [field](double v) { *field = v; });
}

const TFloatProperties::TEntry* TFloatProperties::Find(const std::string& name) const {
  // Names are compared exactly and the first match wins, so a second entry added under the same
  // name is never reached.
  for (const TEntry& e : FItems)
    if (e.Name == name) return &e;
  return nullptr;
}

bool TFloatProperties::Has(const std::string& name) const {
  return Find(name) != nullptr;
}

double TFloatProperties::Get(const std::string& name) const {
  const TEntry* e = Find(name);
  return e && e->Get ? e->Get() : 0;
}

void TFloatProperties::Set(const std::string& name, double value) const {
  if (const TEntry* e = Find(name); e && e->Set) e->Set(value);
}

namespace {

struct TChooserState {
  std::mutex Lock;
  TBoxFastChooser Chooser;
};

TChooserState& Chooser() {
  static TChooserState s;
  return s;
}

} // namespace

TBoxFastChooser SetBoxFastChooser(TBoxFastChooser chooser) {
  std::lock_guard<std::mutex> g(Chooser().Lock);
  TBoxFastChooser old = std::move(Chooser().Chooser);
  Chooser().Chooser = std::move(chooser);
  return old;
}

std::string BoxFastActiveName(const TParamFastener* fast) {
  if (!fast) return std::string();
  return IncludeTrailingPathDelimiter(fast->Path()) + fast->Name();
}

std::unique_ptr<TParamFastener> SelectBoxFast(const TParamFastener* fast, TBoxFastFilter filter) {
  TBoxFastChooser chooser;
  {
    // The chooser is copied under the lock and called after its release. The mutex is not
    // recursive, so a chooser that itself called SetBoxFastChooser would otherwise block on it.
    std::lock_guard<std::mutex> g(Chooser().Lock);
    chooser = Chooser().Chooser;
  }
  if (!chooser) return nullptr;
  return chooser(TranslateStr("Выбор фурнитуры"), BoxFastActiveName(fast), filter);
}

std::string BoxHoleCaption(const TParamFastener& fast) {
  if (!fast.Name().empty()) return fast.Name();
  if (auto* hole = dynamic_cast<const THoleFastener*>(&fast)) {
    if (fast.FastType() == pftBlindHole) return ChisloToStr(hole->d) + "x" + ChisloToStr(hole->h);
    if (fast.FastType() == pftHole) return ChisloToStr(hole->d);
  }
  return fast.Name();
}

} // namespace orv
