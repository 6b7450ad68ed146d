// A price base in tables for the estimate tests: IEstimateLookups over
// plain rows, counting every call per look-up (and per series-coefficient
// count asked), so that a test sees what the estimate read and how often.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "estimate/Un_EstLookups.h"

namespace estimate::test {

// Tests fill the public tables first and hand the object to the estimate, which reads them through
// the overridden look-ups. Each look-up raises its counter before searching, so misses are counted
// too. Base objects are given out as copies, which keeps the estimate from changing the rows.
class TLookupsDouble : public IEstimateLookups {
public:
  // Both ends of the range belong to it, and a row whose Start is 0 is never matched.
  struct TSeriaRow {
    int32_t Group, Start, End;
    double StartCoef, EndCoef;
  };
  struct TOutFormRow {
    int32_t Kind;
    std::string Name, Entry;
  };

  // ---- the tables ----
  stoverk::TBaseMaterial& AddMaterial(int32_t id, int32_t group, const std::string& name,
                                      const std::string& article = "", double price = 0) {
    auto m = std::make_unique<stoverk::TBaseMaterial>(id, group);
    m->SetName(name);
    m->SetArticle(article);
    m->SetPrice(price);
    Materials.push_back(std::move(m));
    // The row lives on the heap, so the reference stays valid when the vector grows, and a test
    // can go on setting classes or coefficients through it.
    return *Materials.back();
  }
  stoverk::TBaseOperation& AddOperation(int32_t id, int32_t group, const std::string& name, double price = 0,
                                        double outNorm = 0) {
    auto o = std::make_unique<stoverk::TBaseOperation>(id, group);
    o->SetName(name);
    o->SetPrice(price);
    o->SetOutNorm(outNorm);
    Operations.push_back(std::move(o));
    return *Operations.back();
  }
  stoverk::TBaseCosts& AddCosts(int32_t id, int32_t group, const std::string& name, const std::string& func = "") {
    auto c = std::make_unique<stoverk::TBaseCosts>(id, group);
    c->SetName(name);
    c->SetFunc(func);
    Costs.push_back(std::move(c));
    return *Costs.back();
  }
  // An attendant row of an item: kind 1 material, 2 operation.
  void AddAttendant(int32_t kind, int32_t id, const TAttendantRow& row) { Attendants[{kind, id}].push_back(row); }

  // Rows are searched from the front, so of two that match the same query the one added first
  // wins.
  std::vector<std::unique_ptr<stoverk::TBaseMaterial>> Materials;
  std::vector<std::unique_ptr<stoverk::TBaseOperation>> Operations;
  std::vector<std::unique_ptr<stoverk::TBaseCosts>> Costs;
  // The key is (kind, id), so a material and an operation with the same id keep separate attendant
  // lists.
  std::map<std::pair<int32_t, int32_t>, std::vector<TAttendantRow>> Attendants;
  std::map<std::pair<int32_t, int32_t>, std::string> GroupNames; // (kind, id)
  std::vector<TSeriaRow> Seria;
  std::vector<TOutFormRow> OutForms;
  TListUserParamModel UserParams;
  std::vector<int32_t> ModelOperations;

  // ---- what was asked ----
  int MaterialCalls = 0, OperationCalls = 0, CostsCalls = 0, AttendantCalls = 0, AllCostsCalls = 0, OutFormCalls = 0,
      UserParamCalls = 0, ModelOperationCalls = 0, GroupNameCalls = 0, SeriaCalls = 0;
  // Keyed by the count asked for, so a test can tell repeated questions for one count from
  // questions for several.
  std::map<int32_t, int> SeriaCallsByCount;

  // A positive id decides alone, and name and article are then ignored. Otherwise the name must be
  // equal, and an empty article accepts any article: asking for "Фасад" with "" finds the row
  // whose article is "Ф-1".
  bool LoadBaseMaterial(std::unique_ptr<stoverk::TBaseMaterial>& base, const std::string& name,
                        const std::string& article, int32_t id) override {
    ++MaterialCalls;
    // Cleared before the search, so that a failed look-up leaves null and not the object of an
    // earlier call.
    base.reset();
    for (const auto& m : Materials) {
      const bool hit = id > 0 ? m->ID() == id : m->Name() == name && (article.empty() || m->Article() == article);
      if (!hit) continue;
      // A matching row in group 0 ends the search as not found, even if a later row would match as
      // well.
      if (m->ID_GR() == 0) return false;
      // CopyCreation returns the base type, so ownership is released and taken up again under the
      // concrete type.
      base.reset(static_cast<stoverk::TBaseMaterial*>(m->CopyCreation().release()));
      if (id <= 0) base->SetName(name);
      return true;
    }
    return false;
  }
  bool LoadBaseOperation(std::unique_ptr<stoverk::TBaseOperation>& base, const std::string& name, int32_t id) override {
    ++OperationCalls;
    base.reset();
    for (const auto& o : Operations) {
      if (!(id > 0 ? o->ID() == id : o->Name() == name)) continue;
      if (o->ID_GR() == 0) return false;
      base.reset(static_cast<stoverk::TBaseOperation*>(o->CopyCreation().release()));
      // The model flag is carried over explicitly, so the copy has it whatever CopyCreation does;
      // the operation window groups by it.
      base->SetIsModelOper(o->IsModelOper());
      return true;
    }
    return false;
  }
  bool LoadBaseCosts(std::unique_ptr<stoverk::TBaseCosts>& base, const std::string& name, int32_t id) override {
    ++CostsCalls;
    base.reset();
    for (const auto& c : Costs) {
      if (!(id > 0 ? c->ID() == id : c->Name() == name)) continue;
      if (c->ID_GR() == 0) return false;
      base.reset(static_cast<stoverk::TBaseCosts*>(c->CopyCreation().release()));
      return true;
    }
    return false;
  }
  // The third argument is ignored, so the same rows come back whatever it holds. An unknown key
  // gives an empty list and adds no entry to the map.
  std::vector<TAttendantRow> LoadAttendants(int32_t kind, int32_t id, int32_t) override {
    ++AttendantCalls;
    auto it = Attendants.find({kind, id});
    return it == Attendants.end() ? std::vector<TAttendantRow>{} : it->second;
  }
  // Copies are appended and the list is not cleared, so a caller that passes a filled list keeps
  // its earlier entries.
  void LoadAllBaseCosts(std::vector<std::unique_ptr<stoverk::TBaseObject>>& list) override {
    ++AllCostsCalls;
    for (const auto& c : Costs)
      list.push_back(c->CopyCreation());
  }
  void LoadOutFormClasses(TListBaseOutFormClass& list) override {
    ++OutFormCalls;
    for (const auto& r : OutForms)
      list.AddItem(r.Kind, r.Name, "", r.Entry);
  }
  // Each of the five tables is replaced, not extended, so loading twice gives the same content.
  void LoadUserParamModel(TListUserParamModel& tables) override {
    ++UserParamCalls;
    CopyAll(UserParams.FListMaterial, tables.FListMaterial);
    CopyAll(UserParams.FListHoleThrough, tables.FListHoleThrough);
    CopyAll(UserParams.FListHoleBlind, tables.FListHoleBlind);
    CopyAll(UserParams.FListHoleButt, tables.FListHoleButt);
    CopyAll(UserParams.FListGroove, tables.FListGroove);
  }
  std::vector<int32_t> LoadModelOperations() override {
    ++ModelOperationCalls;
    return ModelOperations;
  }
  std::string GetGroupName(int32_t kind, int32_t id) override {
    ++GroupNameCalls;
    auto it = GroupNames.find({kind, id});
    return it == GroupNames.end() ? std::string() : it->second;
  }
  // start is both input and output: it brings the count and takes back the start of the range
  // found. With a row of 10 to 50 for the group, asking for 20 returns 10 and 50 with that row's
  // coefficients; asking for 60 returns false with 60 for both ends and coefficients of 1.0.
  bool GetCoefSeriaRange(int32_t idGr, int32_t& start, int32_t& end, double& startCoef, double& endCoef) override {
    ++SeriaCalls;
    // Counted before the search, because a hit overwrites start with the beginning of the range.
    ++SeriaCallsByCount[start];
    end = start;
    startCoef = endCoef = 1.0;
    for (const auto& r : Seria)
      if (r.Group == idGr && r.Start != 0 && r.Start <= start && r.End >= start) {
        start = r.Start;
        end = r.End;
        startCoef = r.StartCoef;
        endCoef = r.EndCoef;
        return true;
      }
    return false;
  }

private:
  // The target is cleared first, so passing the same list as source and target would empty it.
  static void CopyAll(const TListParamModel& from, TListParamModel& to) {
    to.Clear();
    for (int32_t i = 0; i < from.Count(); ++i)
      to.Append(from.Items(i).FNumber, from.Items(i).FValue);
  }
};

} // namespace estimate::test
