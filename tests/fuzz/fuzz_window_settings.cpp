// Reads arbitrary bytes as the settings files the windows keep their state
// in: "BaseSettings.xml" for the three base windows (materials, operations,
// cost items) and the selection window's group, "EstimateSettings.xml" for
// the estimate's choice of tables to save, its price windows (sizes, sort,
// tree mode and the column set) and "Mebrinerials.xml" for the pickers'
// options and the used-materials windows' layout. Each reader takes what
// it can and raises nothing; what it read, written back into the file and
// read again, gives the same values, and the file keeps its other
// elements.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../estimate/support/EstimateLookupsDouble.h"
#include "estimate/Un_EstPriceMat.h"
#include "estimate/Un_EstTableSave.h"
#include "estimate/Un_MaterialFilter.h"
#include "formats/NativeXml.h"
#include "mebrin/Un_AddMebrin.h"
#include "mebrin/Un_TableMebrin.h"
#include "stoverk/Un_BaseCost.h"
#include "stoverk/Un_BaseMat.h"
#include "stoverk/Un_BaseOpr.h"

namespace {

std::string Folder() {
  static const std::string dir = [] {
    std::string d = "/tmp/fuzz_window_settings." + std::to_string(::getpid());
    std::filesystem::create_directories(d);
    return d + "/";
  }();
  return dir;
}

void Write(const std::string& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// The names of the root's elements but the one a writer rewrites, when
// the file reads as XML.
std::vector<std::string> Others(const std::string& file, const std::string& own) {
  std::vector<std::string> names;
  orv::TNativeXml doc;
  try {
    doc.LoadFromFile(file);
  } catch (const std::exception&) {
    return names;
  }
  for (const orv::TXmlNode& n : doc.Root().Children())
    if (n.Name() != own) names.push_back(n.Name());
  return names;
}

// Read, write, read again: the same values, the other elements kept (a
// writer may add elements of its own).
template <class T, class Read, class Save, class Same>
void RoundTrip(const std::string& file, const std::string& element, Read read, Save save, Same same) {
  T first{};
  read(first);
  const std::vector<std::string> before = Others(file, element);
  save(first);
  T second{};
  read(second);
  if (!same(first, second)) std::abort();
  // Every other element is still there, in its order.
  const std::vector<std::string> after = Others(file, element);
  size_t k = 0;
  for (const std::string& name : after)
    if (k < before.size() && name == before[k]) ++k;
  if (k != before.size()) std::abort();
}

template <class T> bool SameWindow(const T& a, const T& b) {
  return a.WindowState == b.WindowState && a.ViewRecord == b.ViewRecord && a.IDActiveGroup == b.IDActiveGroup &&
         a.FormHeight == b.FormHeight && a.FormWidth == b.FormWidth && a.TreeWidth == b.TreeWidth;
}

bool SameAttend(const stoverk::TAttendWindowSettings& a, const stoverk::TAttendWindowSettings& b) {
  return SameWindow(a, b) && a.SortSubGroup == b.SortSubGroup && a.SortColumnIndex == b.SortColumnIndex &&
         a.SortOrder == b.SortOrder && a.AttendMaterialColumns == b.AttendMaterialColumns &&
         a.AttendOperationColumns == b.AttendOperationColumns && a.AttendWidth == b.AttendWidth;
}

void BaseWindows(const std::string& file) {
  RoundTrip<stoverk::TBaseMatSettings>(
      file, "Table_Material", [&](auto& s) { s.Load(file); }, [&](auto& s) { s.Save(file); },
      [](const auto& a, const auto& b) {
        return SameAttend(a, b) && a.CheckByArtMat == b.CheckByArtMat && a.MaterialColumns == b.MaterialColumns;
      });
  RoundTrip<stoverk::TBaseOprSettings>(
      file, "Table_Operation", [&](auto& s) { s.Load(file); }, [&](auto& s) { s.Save(file); },
      [](const auto& a, const auto& b) { return SameAttend(a, b) && a.OperationColumns == b.OperationColumns; });
  RoundTrip<stoverk::TBaseCostSettings>(
      file, "Table_Costs", [&](auto& s) { s.Load(file); }, [&](auto& s) { s.Save(file); },
      [](const auto& a, const auto& b) { return SameWindow(a, b) && a.CostColumns == b.CostColumns; });
  const int32_t group = estimate::LoadSelectedGroup(file);
  estimate::SaveSelectedGroup(file, group);
  if (estimate::LoadSelectedGroup(file) != group) std::abort();
}

std::vector<int> Columns(const estimate::TListColumns& l) {
  std::vector<int> t;
  for (int32_t i = 0; i < l.Count(); ++i)
    t.push_back(int(l.Items(i).TypeColumn()) * 4 + int(l.Items(i).State()));
  return t;
}

void EstimateWindows(const std::string& file) {
  RoundTrip<estimate::TTableSaveChoice>(
      file, "TablesOutForm", [&](auto& c) { c.LoadFromFile(file); }, [&](auto& c) { c.SaveToFile(file); },
      [](const auto& a, const auto& b) {
        return a.SaveAllDifferentFile == b.SaveAllDifferentFile && a.ListSelect == b.ListSelect;
      });
  estimate::test::TLookupsDouble lookups;
  estimate::TListEstimate list(&lookups);
  estimate::TOptionEstimate options;
  const std::vector<estimate::TTableOutForm> tables = {{1, 1, "Все", "В", "M0 "}, {2, 1, "Клеи", "К", "M3 "}};
  estimate::TPriceMatWork first(list, options, tables, file);
  first.LoadSettings();
  first.SaveSettings();
  estimate::TPriceMatWork second(list, options, tables, file);
  second.LoadSettings();
  if (first.WindowValues != second.WindowValues || first.SortColumnIndex != second.SortColumnIndex ||
      first.SortOrder != second.SortOrder || first.ModeTree != second.ModeTree ||
      Columns(first.ColumnSet()) != Columns(second.ColumnSet()))
    std::abort();
}

void MebrinWindows(const std::string& file) {
  for (const char* section : {mebrin::SheetPickerSection, mebrin::EdgePickerSection})
    RoundTrip<mebrin::TPickerOptions>(
        file, section, [&](auto& o) { o = mebrin::ReadPickerOptions(file, section); },
        [&](const auto& o) { mebrin::WritePickerOptions(file, section, o); },
        [](const auto& a, const auto& b) {
          return a.ShowAllMaterial == b.ShowAllMaterial && a.ShowAllGroup == b.ShowAllGroup &&
                 a.SortSubGroup == b.SortSubGroup && a.SortColumnIndex == b.SortColumnIndex &&
                 a.SortOrder == b.SortOrder;
        });
  mebrin::TWindowLayout defaults;
  defaults.FormHeight = 400;
  defaults.FormWidth = 640;
  defaults.ColumnWidths = {{"ColumnName_Width", 280}, {"ColumnThink_Width", 97}};
  for (const char* section : {mebrin::SheetLayoutSection, mebrin::EdgeLayoutSection})
    RoundTrip<mebrin::TWindowLayout>(
        file, section, [&](auto& l) { l = mebrin::ReadWindowLayout(file, section, defaults); },
        [&](const auto& l) { mebrin::WriteWindowLayout(file, section, l); },
        [](const auto& a, const auto& b) {
          return a.WindowState == b.WindowState && a.FormHeight == b.FormHeight && a.FormWidth == b.FormWidth &&
                 a.ColumnWidths == b.ColumnWidths;
        });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string base = Folder() + "BaseSettings.xml", est = Folder() + "EstimateSettings.xml",
                    lists = Folder() + "Mebrinerials.xml";
  Write(base, data, size);
  BaseWindows(base);
  Write(est, data, size);
  EstimateWindows(est);
  Write(lists, data, size);
  MebrinWindows(lists);
  return 0;
}
