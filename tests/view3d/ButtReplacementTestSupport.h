// Fakes for the facing replacement tests: facings and lists of them, a
// materials module whose edge-material base answers a prepared facing and
// records how it was asked, and the handlers of the dialog's caller.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/MaterialDB.h"
#include "base/OrvParams.h"
#include "base/OrvUtils.h"
#include "view3d/ButtReplacement.h"

namespace orv::test {

inline TIntf<IButtMaterial> Facing(const std::string& name, double thickness, const std::string& edging = {}) {
  TIntf<IButtMaterial> m = MakeIntf<TTempButtMaterial, IButtMaterial>(name);
  m->SetThickness(thickness);
  m->SetEdging(edging);
  return m;
}

// A list of facings in use, duplicates kept, each facing the object given.
class TFacingList : public TTempButtMaterials {
public:
  std::vector<TIntf<IButtMaterial>> Items;
  int32_t MtCount() override { return static_cast<int32_t>(Items.size()); }
  TIntf<IButtMaterial> GetButtMaterial(int32_t index) override {
    return index >= 0 && index < MtCount() ? Items[size_t(index)] : TIntf<IButtMaterial>();
  }
};

inline TIntf<IButtMaterialBase> FacingList(std::vector<TIntf<IButtMaterial>> items) {
  TIntf<TFacingList> list = MakeIntf<TFacingList>();
  list->Items = std::move(items);
  list->AddRef();
  return TIntf<IButtMaterialBase>(list.Get());
}

// The edge-material base of the materials module: SelectMaterial answers
// Answer and records (isChange, showTabEdge).
class TChooserBase : public TTempButtMaterials {
public:
  TIntf<IButtMaterial> Answer;
  std::vector<std::pair<bool, bool>> Calls;
  TIntf<IButtMaterial> SelectMaterial(bool isChange, bool showTabEdge) override {
    Calls.emplace_back(isChange, showTabEdge);
    return Answer;
  }
};

// The materials module, reached through the library resolver as the
// program reaches the real one.
class TFakeMebrin : public IMebrinDll {
public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  void GetMaterialBase(IMebrinerialBase** base) override { *base = nullptr; }
  void GetButtMaterialBase(IButtMaterialBase** base) override {
    Base->AddRef();
    *base = Base.Get();
  }
  TIntf<TChooserBase> Base = MakeIntf<TChooserBase>();

  static TFakeMebrin*& Current() {
    static TFakeMebrin* current = nullptr;
    return current;
  }
};

extern "C" inline void InitFakeMebrin(IMebrinDll** intf, const char*, const char*, const char*, void*) {
  *intf = TFakeMebrin::Current();
}

// Installs the fake module (and a settings object of its own) for its life.
class TFakeMebrinScope {
public:
  explicit TFakeMebrinScope(bool withArticle = true) {
    Params.Main().MaterialNameWithArticul = withArticle;
    FOldParams = SetOvParams(&Params);
    TFakeMebrin::Current() = &Module;
    FOld = SetLibraryResolver([](const std::string& lib, const std::string& proc) -> void* {
      if (lib == "Mebrin" && proc == "InitMebrinDll") return reinterpret_cast<void*>(&InitFakeMebrin);
      return nullptr;
    });
    ReleaseMebrinDll();
  }
  ~TFakeMebrinScope() {
    ReleaseMebrinDll();
    SetLibraryResolver(FOld);
    TFakeMebrin::Current() = nullptr;
    SetOvParams(FOldParams);
  }
  TChooserBase& Chooser() { return *Module.Base.Get(); }

  TOvParams Params{"", false};
  TFakeMebrin Module;

private:
  TLibraryResolver FOld;
  TOvParams* FOldParams = nullptr;
};

// The caller's handlers: what the dialog asked for and what it handed back.
struct TReplaceCalls {
  std::vector<bool> GetCalls;
  int ReplaceCount = 0;
  int HandCount = 0;
  bool Selected = false;
  std::vector<TIntf<IButtMaterial>> Old, New;
  TIntf<IButtMaterialBase> InUse;

  TGetMaterialsEvent Get() {
    return [this](bool selected) {
      GetCalls.push_back(selected);
      return InUse;
    };
  }
  TReplaceMaterialEvent Replace() {
    return [this](IButtMaterialBase* oldList, IButtMaterialBase* newList, bool selected) {
      ++ReplaceCount;
      Selected = selected;
      Old.clear();
      New.clear();
      for (int32_t i = 0; i < oldList->MtCount(); ++i)
        Old.push_back(oldList->GetButtMaterial(i));
      for (int32_t i = 0; i < newList->MtCount(); ++i)
        New.push_back(newList->GetButtMaterial(i));
    };
  }
  TReplaceMaterialHandEvent Hand() {
    return [this] { ++HandCount; };
  }
};

} // namespace orv::test
