/*
 * Puts Qt behind the window and timer interfaces and creates the object a host works with. Showing
 * the estimate window prepares the shared estimates, connects the base, creates the lists, runs
 * the form modally and then takes all of it down again. A pointer to the open form lets a project
 * load reuse that window instead of opening a second one. The windows have to be registered before
 * an interface object is constructed, because its constructor asks them for the release timer.
 */
#include "estimate/forms/EstimateForms.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "base/DrawingSpecif.h"
#include "base/MessageDialogs.h"
#include "base/forms/Localization.Forms.h"
#include "estimate/Un_CorMatFile.h"
#include "estimate/Un_Estimates.h"
#include "estimate/Un_PartnerSoft.h"
#include "estimate/forms/FormEstimate.h"
#include "estimate/forms/FrmCorMat.h"
#include "estimate/forms/FrmPriceCost.h"
#include "estimate/forms/FrmPriceMat.h"
#include "estimate/forms/FrmPriceOpr.h"
#include "estimate/forms/FrmSelMat.h"
#include "estimate/forms/FrmTableOper.h"
#include "stoverk/Un_BaseErrors.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/forms/StoverkForms.h"
#include "view3d/Startup.h"

namespace estimate {

namespace {

// Points at a local variable of ShowForm, so it is set just around the modal loop and cleared on
// the error path too.
TFormEstimate* OpenForm = nullptr;

class TQtReleaseTimer : public TReleaseTimer {
public:
  TQtReleaseTimer() {
    FTimer.setSingleShot(true);
    FTimer.setInterval(ReleaseInterval);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (OnTimer) OnTimer();
    });
  }
  void Start() override {
    // QTimer::start would restart a running countdown, and frequent calls could then put the
    // release off without end.
    if (!FTimer.isActive()) FTimer.start();
  }
  void Stop() override { FTimer.stop(); }
  bool Active() const override { return FTimer.isActive(); }

private:
  QTimer FTimer;
};

// The host's window of a handle: a top-level widget of this process with
// that address or that native window; else the active window.
QWidget* OwnerWindow(uintptr_t handle) {
  // The created state is tested before winId, which would otherwise force a native window into
  // being for each widget looked at.
  if (handle)
    for (QWidget* w : QApplication::topLevelWidgets())
      if (reinterpret_cast<uintptr_t>(w) == handle ||
          (w->testAttribute(Qt::WA_WState_Created) && static_cast<uintptr_t>(w->winId()) == handle))
        return w;
  return QApplication::activeWindow();
}

// The returned function keeps a reference to the estimates and the bare parent pointer, so it may
// be called only while both exist. The list and the base connection are looked up at each call,
// not when it is made.
TMaterCorrespChooser CorrespWindow(TEstimates& work, QWidget* parent) {
  return [&work, parent](TListMaterCorresp& list, const std::string& fileName, bool noCorresp) {
    TListEstimate* est = work.ListEstimate();
    const TListParamModel& grooves = est->ListUserParamModel().FListGroove;
    TCorrespChoosers choosers;
    choosers.Groove = [&grooves](std::string& name) { return ChooseGrooveKind(grooves, name); };
    if (stoverk::Tmdm* mdm = work.Mdm())
      choosers.Material = [mdm, parent](std::string& name, std::string& article, int32_t& id) {
        return SelectMaterial(*mdm, name, article, id, parent);
      };
    choosers.GrooveExists = GrooveKindExists(grooves);
    IEstimateLookups* lookups = est->Lookups();
    // The material is loaded just to learn whether it exists and is then dropped; without lookups
    // the answer is false.
    choosers.MaterialExists = [lookups](const std::string& name, const std::string& article) {
      std::unique_ptr<stoverk::TBaseMaterial> m;
      return lookups && lookups->LoadBaseMaterial(m, name, article, 0);
    };
    return TFrmCorMat::ShowForm(list, fileName, noCorresp, choosers, parent);
  };
}

class TQtEstimateWindows : public TEstimateWindows {
public:
  bool ShowForm(TVariableRunEst& run) override {
    TEstimates& work = Estimates();
    bool result = false;
    try {
      work.Prepare(run);
      if (work.ConnectBase()) {
        work.CreateLists();
        work.BeginWindow(run);
        if (TdmEst* dm = work.DmEst()) {
          dm->OnUpdatePriceMaterial = [] { EventUpdatePriceMaterial(); };
          dm->OnUpdatePriceOperation = [] { EventUpdatePriceOperation(); };
          dm->OnUpdatePriceCosts = [] { EventUpdatePriceCosts(); };
        }
        QWidget* owner = OwnerWindow(run.AppHandle);
        TFormEstimate form(work, owner);
        work.CorrespChooser = CorrespWindow(work, &form);
        OpenForm = &form;
        // The zero timer fires once exec runs its event loop, so loading starts inside the modal
        // window. With the form as context, a pending start is dropped if the form goes first.
        QTimer::singleShot(0, &form, [&form] { form.Start(); });
        form.exec();
        OpenForm = nullptr;
        // The saved text decides the answer, not the dialog result.
        if (!work.SaveEst().empty()) {
          run.EstimateData = work.SaveEst();
          result = true;
        }
      }
    } catch (const orv::Exception& e) {
      OpenForm = nullptr;
      orv::TDialogs::ErrBox(stoverk::BaseErrorText(e));
    }
    // Reached after a failed connection and a caught error as well. The lists are freed before the
    // data modules.
    work.EndWindow();
    work.FreeLists();
    work.Options().NullInterface();
    work.FreeDataModules();
    return result;
  }

  void LoadFileProject(const TVariableRunEst& run) override {
    if (OpenForm) {
      // Just the project name passes to the open window; its queued Start then sees the name and
      // chooses project mode.
      Estimates().SetProjectFileName(run.ProjectFileName);
      TFormEstimate* form = OpenForm;
      QTimer::singleShot(0, form, [form] { form->Start(); });
      return;
    }
    // The record is const, so the window writes its estimate text into this copy and the host's
    // record keeps the old text.
    TVariableRunEst copy = run;
    ShowForm(copy);
  }

  bool ShowTableOper(TVariableRunEst& run) override {
    // The window needs the host service (the sheet maker, the pictures).
    if (!run.OrvelMaker) return false;
    TEstimates& work = Estimates();
    stoverk::TBaseOption& o = stoverk::BaseOption();
    o.SetUILanguage(run.UILanguage);
    o.SetDirectorySetting(run.DirSetting);
    o.SetAppHandle(run.AppHandle);
    o.LoadFromFile(run.DirSetting + stoverk::BaseSettingsFileName);
    TOptionEstimate& options = work.Options();
    try {
      // A load that throws is ignored, and the window opens with what the options hold.
      options.LoadFromXml(run.DirSetting + "EstimateSettings.xml");
    } catch (const orv::Exception&) {
    }
    orv::IOrvQueryable* raw = nullptr;
    run.OrvelMaker->GetSheetMaker(&raw);
    orv::TIntf<orv::IOrvQueryable> maker(raw);
    if (orv::TIntf<orv::ISheetMaker> sheets = orv::Supports<orv::ISheetMaker>(maker))
      sheets->SetTablesInBlocks(options.IsTableBlock());
    stoverk::Tmdm mdm;
    if (!mdm.ConnectionBase(o, false)) return false;
    TEstimateLookups lookups(mdm);
    // Made after the connection succeeds, so a failed connection leaves the earlier kept list
    // alone.
    TListEstimate& list = TPartnerSoft::NewKeptList(&lookups);
    list.SetModeRoundEstimate(options.HasMatAftRound(), options.HasOprAftRound());
    bool ok = false;
    try {
      TTableOperWork table(run, list, options);
      TFrmTableOper form(table, &mdm, list, OwnerWindow(run.AppHandle));
      orv::TStream* stream = run.ModelStream;
      QTimer::singleShot(0, &form, [&form, stream] { form.Start(stream); });
      ok = form.exec() == QDialog::Accepted;
    } catch (const orv::Exception& e) {
      orv::TDialogs::ErrBox(stoverk::BaseErrorText(e));
    }
    // The kept list outlives this connection.
    list.SetLookups(nullptr);
    return ok;
  }

  std::unique_ptr<TReleaseTimer> MakeTimer() override { return std::make_unique<TQtReleaseTimer>(); }
};

} // namespace

TFormEstimate* OpenFormEstimate() {
  return OpenForm;
}

void ConnectLibraryWindows() {
  static bool done = false;
  // Without a QApplication the flag stays false, so a later call can still register. A plain
  // QCoreApplication does not count, as it cannot show widgets.
  if (done || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  orv::RegisterQtForms();
  stoverk::ConnectLibraryWindows();
  // Static, because the registered pointer is used long after this function returns.
  static TQtEstimateWindows windows;
  SetEstimateWindows(&windows);
  done = true;
}

orv::IEstimate* CreateEstimateInterface(const char* dirSetting, const char* dirTexture, const char* language,
                                        void* appHandle) {
  orv::StartUp();
  ConnectLibraryWindows();
  auto* intf = new TIntfEstimate(dirSetting ? dirSetting : "", dirTexture ? dirTexture : "", language ? language : "",
                                 reinterpret_cast<uintptr_t>(appHandle));
  intf->AddRef();
  return intf;
}

} // namespace estimate
