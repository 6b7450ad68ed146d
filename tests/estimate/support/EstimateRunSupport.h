// What the tests of the estimate window's work and of the interface object
// share: a settings folder naming a base copy, model streams of panels,
// a recording host service and a queue standing for the event dispatcher.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../support/FirebirdTestSupport.h"
#include "EstimateTestSupport.h"
#include "RecordingSheets.h"
#include "base/OrvParams.Paths.h"
#include "base/OrvUtils.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_DMBaseMat.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ModelDocument.h"

namespace estimate::test {

// A folder of its own with "BaseSettings.xml" naming the base (none for an
// empty name); removed at the end.
class TSettingsFolder {
public:
  explicit TSettingsFolder(const std::string& baseName) {
    static int n = 0;
    FDir = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "estimate-run" /
           (std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::remove_all(FDir);
    std::filesystem::create_directories(FDir);
    stoverk::TBaseOption o;
    o.SetBaseName(baseName);
    o.SaveToFile((FDir / stoverk::BaseSettingsFileName).string());
  }
  ~TSettingsFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FDir, ec);
  }
  std::string Dir() const { return FDir.string() + "/"; }
  std::string File(const std::string& name) const { return (FDir / name).string(); }

private:
  std::filesystem::path FDir;
};

struct TModelSpec {
  std::vector<std::pair<double, double>> Panels; // width and height, 16 mm of "ЛДСП 16"
  std::string Material = "ЛДСП 16";
  std::string Code, Name, Order;
  std::string Estimate; // the saved estimate text
};

// The ".b3d" document of the model, positioned at its end.
inline void WriteModel(orv::TMemoryStream& s, const TModelSpec& spec) {
  orv::TDesigner3D ds;
  std::unique_ptr<orv::TFurnArticle> article = orv::TFurnArticle::Create(&ds);
  article->SetCode(spec.Code);
  article->SetName(spec.Name);
  article->SetOrderName(spec.Order);
  for (const auto& [w, h] : spec.Panels) {
    orv::TFurnPanel* p = orv::TFurnPanel::CreateOwned(ds.Model());
    orv::T2DElemList c;
    c.AddRectangle(0, 0, w, h);
    p->SetContour(c);
    p->SetThickness(16);
    p->SetMaterialName(spec.Material);
  }
  orv::TXBS3DFile file(&ds);
  file.WriteHeader();
  orv::WriteModelDocument(file, ds, *article, spec.Estimate, false);
  file.SaveToStream(s);
}

inline void WriteModelFile(const std::string& fileName, const TModelSpec& spec) {
  orv::TMemoryStream s;
  WriteModel(s, spec);
  s.SaveToFile(fileName);
}

// All folders are one.
class TOneFolderPaths : public orv::IPathInterface {
public:
  explicit TOneFolderPaths(std::string dir) : FDir(std::move(dir)) {}
  void GetPathB3D(std::string& p) override { p = FDir; }
  void GetPathBLF(std::string& p) override { p = FDir; }
  void GetPathPRK(std::string& p) override { p = FDir; }
  void GetPathRaskr(std::string& p) override { p = FDir; }
  void GetPathOrders(std::string& p) override { p = FDir; }
  void GetPathCMT(std::string& p) override { p = FDir; }
  void GetPathFRW(std::string& p) override { p = FDir; }
  void GetPathTEXTUR(std::string& p) override { p = FDir; }
  void GetPathObrAndZag(std::string& p) override { p = FDir; }

private:
  std::string FDir;
};

class TRecordingProjectDialog : public orv::TRefCountedImpl<orv::IOrvelProjectDialog> {
public:
  explicit TRecordingProjectDialog(std::string text) : FText(std::move(text)) {}
  void Execute(std::string& listText, uint8_t flag, std::string& second) override {
    Flags.push_back(flag);
    listText = FText;
    second = "ignored";
  }
  std::vector<int> Flags;

private:
  std::string FText;
};

// The host service: the project list text it gives, the drawing files it
// was asked to convert (each into the model of LdwModel).
class TRecordingHost : public orv::TRefCountedImpl<orv::IOrvelEstimateInterface> {
public:
  explicit TRecordingHost(std::string folder) : Paths(std::make_shared<TOneFolderPaths>(std::move(folder))) {}
  void GetSheetMaker(orv::IOrvQueryable** maker) override {
    *maker = SheetMaker.Get();
    if (*maker) (*maker)->AddRef();
  }
  void GetProjectDialog(orv::IOrvelProjectDialog** dialog) override {
    auto* d = new TRecordingProjectDialog(ProjectText);
    d->AddRef();
    *dialog = d;
  }
  void GetPathMaker(std::shared_ptr<orv::IPathInterface>& paths) override { paths = Paths; }
  bool ConvertLDWToStream(const char* fileName, orv::TStream* stream) override {
    Converted.push_back(fileName);
    orv::TMemoryStream s;
    WriteModel(s, LdwModel);
    s.SetPosition(0);
    stream->CopyFrom(s, 0);
    return true;
  }
  void GetProductPicture(const char*, std::vector<uint8_t>& picture) override { picture.clear(); }

  std::shared_ptr<orv::IPathInterface> Paths;
  orv::TIntf<TRecordingSheetMaker> SheetMaker; // none unless set
  std::string ProjectText;
  TModelSpec LdwModel;
  std::vector<std::string> Converted;
};

// A project list text of model entries (name, count).
inline std::string ProjectText(const std::vector<std::pair<std::string, int>>& files) {
  std::string s = "<Document><DataProject><ListFiles>";
  for (const auto& [name, count] : files)
    s += "<File><Type>0</Type><Name>" + name + "</Name><Count>" + std::to_string(count) + "</Count></File>";
  return s + "</ListFiles></DataProject></Document>";
}

// Stands for the application's thread: tasks wait until pumped.
class TTaskQueue {
public:
  stoverk::TEventDispatcher Dispatcher() {
    return [this](std::function<void()> task) {
      std::lock_guard<std::mutex> g(FLock);
      FTasks.push_back(std::move(task));
      FCv.notify_all();
    };
  }
  bool WaitForTask(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock<std::mutex> l(FLock);
    return FCv.wait_for(l, limit, [&] { return !FTasks.empty(); });
  }
  int Pump() {
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard<std::mutex> g(FLock);
      tasks.swap(FTasks);
    }
    for (auto& t : tasks)
      t();
    return static_cast<int>(tasks.size());
  }

private:
  std::mutex FLock;
  std::condition_variable FCv;
  std::deque<std::function<void()>> FTasks;
};

inline std::string One(orv::TFbDatabase& db, const std::string& sql) {
  orv::TFbTransaction t(db, orv::TFbTransactionKind::Read);
  orv::TFbQuery q(t, sql);
  q.Execute({});
  if (!q.Next()) return "<none>";
  return q.AsString(q.FieldName(0));
}

} // namespace estimate::test
