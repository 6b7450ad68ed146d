// The interface object of the materials library: what InitMebrinDll hands
// to a host. It keeps the four host values, makes the two lists of used
// materials on first use, and reaches the materials base through one shared
// connection that is closed a minute after the first operation that
// followed the previous close.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "base/OrvUtils.h"
#include "mebrin/MebrinBase.h"
#include "mebrin/MebrinLists.h"

namespace mebrin {

// The connection timer: a single-shot timer of the host's event loop (the
// Qt side) or a stand-in. Fire is called when it runs out.
class IConnectionTimer {
public:
  virtual ~IConnectionTimer() = default;
  virtual bool IsActive() const = 0;
  virtual void Start(int32_t milliseconds, std::function<void()> fire) = 0;
  virtual void Stop() = 0;
};
// Makes the timers of new interface objects (null: a timer that never
// runs out). Returns the previous maker.
using TTimerFactory = std::function<std::unique_ptr<IConnectionTimer>()>;
TTimerFactory SetTimerFactory(TTimerFactory factory);

// A connection to the materials base for a settings folder, null when it
// cannot be had (the connection routine has then told the user).
using TBaseConnector = std::function<std::unique_ptr<IMebrinBase>(const std::string& folderSetting)>;
TBaseConnector SetBaseConnector(TBaseConnector connector);

// The database choosers (the Qt side): the chosen material's key / groove
// name, "" when cancelled or unreachable.
struct TBaseChoosers {
  std::function<std::string(const std::string& folderSetting, void* appHandle)> SelectMaterial;
  std::function<std::string(const std::string& folderSetting, void* appHandle, const std::string& language)> Groove;
};
TBaseChoosers SetBaseChoosers(TBaseChoosers choosers);

class TMebrinerialInfo : public orv::TRefCountedImpl<orv::IMebrinerialInfo> {
public:
  explicit TMebrinerialInfo(const TInfoMaterial& info)
      : FWidth(info.MaxWidth), FHeight(info.MaxHeight), FPrice(info.Price), FGroup(info.GroupName),
        FAvailable(info.IsAvailable) {}
  double GetSheetWidth() override { return FWidth; }
  double GetSheetHeight() override { return FHeight; }
  double GetPrice() override { return FPrice; }
  std::string GetGroupName() override { return FGroup; }
  bool GetIsAvailable() override { return FAvailable; }

private:
  double FWidth, FHeight, FPrice;
  std::string FGroup;
  bool FAvailable;
};

class TMebrinDll : public orv::IMebrinDll {
public:
  static constexpr int32_t ConnectionMilliseconds = 60000;

  // Made with one reference, held by the caller.
  TMebrinDll(std::string folderSetting, std::string folderTexture, std::string language, void* appHandle);

  int32_t AddRef() override;
  int32_t Release() override;

  void GetMaterialBase(orv::IMebrinerialBase** base) override;
  void GetButtMaterialBase(orv::IButtMaterialBase** base) override;
  int32_t SelectBaseMaterial(char* name, int32_t nameSize) override;
  int32_t GetNameGroove(char* name, int32_t nameSize) override;
  int32_t GetTextureParams(const char* materialName, char* xml, int32_t bufferSize) override;
  void SetTextureParams(const char* materialName, const char* xml) override;
  void GetMaterialInfo(const char* materialName, orv::IMebrinerialInfo** info) override;
  void SetFolderTexture(const char* folder) override { FFolderTexture = folder ? folder : ""; }

  // The same operations with texts of this side.
  std::string SelectBaseMaterial();
  std::string GetNameGroove();
  std::string GetTextureParams(const std::string& key);
  void SetTextureParams(const std::string& key, const std::string& xml);
  TInfoMaterial MaterialInfo(const std::string& key);
  // The lists' callback: the info of a material; true when the base has it.
  bool FindMaterialInfo(const std::string& name, const std::string& article, TInfoMaterial& info);

  const std::string& FolderSetting() const { return FFolderSetting; }
  const std::string& FolderTexture() const { return FFolderTexture; }
  const std::string& UILanguage() const { return FUILanguage; }
  void* AppHandle() const { return FAppHandle; }
  bool Connected() const { return FBase != nullptr; }
  // The timer ran out: the connection is closed.
  void TimerFired();

  // Objects alive in the process (tests).
  static int LiveCount();

private:
  ~TMebrinDll() override;
  IMebrinBase* Base();
  void EnableTimer();

  std::atomic<int32_t> FRefCount{1};
  std::string FFolderSetting;
  std::string FFolderTexture;
  std::string FUILanguage;
  void* FAppHandle = nullptr;
  std::unique_ptr<IMebrinBase> FBase;
  std::unique_ptr<IConnectionTimer> FTimer;
  orv::TIntf<TListMaterialFurn> FFurnDB;
  orv::TIntf<TListMaterialButt> FButtDB;
};

// The real connection: a data module connected with the connection
// settings of folderSetting ("BaseSettings.xml"), without the base-choice
// window at first; null when it fails.
std::unique_ptr<IMebrinBase> ConnectMaterialBase(const std::string& folderSetting);

// The deferred start and end of the library's window components (none are
// needed in this version; both keep the state only).
void InitializeFurn();
void FinalizeFurn();
bool FurnInitialized();

} // namespace mebrin
