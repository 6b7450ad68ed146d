// Helpers of the tests of the materials base windows: a user who answers
// the modal windows and the message boxes in turn, and a connection of its
// own to a test base.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "../support/FirebirdTestSupport.h"
#include "base/MessageDialogs.h"
#include "stoverk/Un_AttendChoosers.h"
#include "stoverk/Un_BaseCost.h"
#include "stoverk/Un_BaseMat.h"
#include "stoverk/Un_BaseOpr.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_CardCost.h"
#include "stoverk/Un_CardOperation.h"
#include "stoverk/Un_ClassDel.h"
#include "stoverk/Un_Classes.h"
#include "stoverk/Un_CoefSeria.h"
#include "stoverk/Un_ExportBase.h"
#include "stoverk/Un_Groove.h"
#include "stoverk/Un_HourPrice.h"
#include "stoverk/Un_ImportDBF.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_Measure.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/Un_PMMat.h"
#include "stoverk/Un_ParModel.h"
#include "stoverk/Un_SelectGroup.h"
#include "stoverk/Un_TableForm.h"

namespace stoverk::test {

// Answers the modal windows in the order the steps were given: each step
// acts on the window's state as the user would and answers true for OK.
// A window that opens without a step for it, or of another kind than the
// next step, fails the test and is cancelled. Message boxes are noted and
// answered in turn from Answers (mrYes when none is left).
class TModalTurns : public orv::TDialogPresenter {
public:
  TModalTurns() {
    Register<TfrmInputBox>();
    Register<TFrmNormOut>();
    Register<TFrmCardGrMat>();
    Register<TFrmSelGr>();
    Register<TFrmTypeGrMat>();
    Register<TFrmClasses>();
    Register<TFrmCardGrClass>();
    Register<TFrmClassDel>();
    Register<TFrmMeasure>();
    Register<TFrmRepMes>();
    Register<TVarCallCardMaterial>();
    Register<TFrmAttChooser>();
    Register<TFrmPMMat>();
    Register<TFrmTableForm>();
    Register<TFrmCardTab>();
    Register<TVarCallCardCost>();
    Register<TVarCallCardOperation>();
    Register<TOperationValuePick>();
    Register<TFrmHourPrice>();
    Register<TFrmCoeffCoef>();
    Register<TFrmCardCoef>();
    Register<TFrmParModel>();
    Register<TFrmPMHole>();
    Register<TFrmGroove>();
    Register<TFrmOper>();
    Register<TFrmCost>();
    Register<TFrmFunc>();
    Register<TFrmExportBase>();
    Register<TInfoForm>();
    Register<TFrmImportDBF>();
    Register<TFrmUpdatePrice>();
    FOldPresenter = orv::TDialogs::SetPresenter(this);
  }
  ~TModalTurns() override {
    orv::TDialogs::SetPresenter(FOldPresenter);
    for (auto& restore : FRestore)
      restore();
    EXPECT_TRUE(FSteps.empty()) << FSteps.size() << " window(s) expected but not opened";
  }
  TModalTurns(const TModalTurns&) = delete;
  TModalTurns& operator=(const TModalTurns&) = delete;

  template <class TForm> TModalTurns& Then(std::function<bool(TForm&)> step) {
    FSteps.emplace_back(std::type_index(typeid(TForm)),
                        [step](void* form) { return step(*static_cast<TForm*>(form)); });
    return *this;
  }
  // An input box answered with a text and OK (CanCloseOk must pass).
  TModalTurns& Input(const std::string& text) {
    return Then<TfrmInputBox>([text](TfrmInputBox& f) {
      f.SetText(text);
      return f.CanCloseOk();
    });
  }
  // The class group card answered with a name, a code and OK; true when
  // it closed.
  TModalTurns& GroupCard(const std::string& name, const std::string& code) {
    return Then<TFrmCardGrClass>([name, code](TFrmCardGrClass& f) {
      f.SetName(name);
      f.SetCode(code);
      return f.CloseQuery() == TFrmCardGrClass::TCloseResult::Ok;
    });
  }
  TModalTurns& Cancel() {
    FSteps.emplace_back(std::type_index(typeid(void)), nullptr);
    return *this;
  }
  size_t Pending() const { return FSteps.size(); }

  orv::HRESULT ExecuteTaskDialog(const orv::TTaskDialogConfig& c, int32_t& button, int32_t& radio,
                                 bool& checked) override {
    Shown.push_back(c.pszContent.empty() ? c.pszMainInstruction : c.pszContent);
    button = orv::mrYes;
    if (!Answers.empty()) {
      button = Answers.front();
      Answers.pop_front();
    }
    radio = 0;
    checked = false;
    return orv::S_OK;
  }

  std::vector<std::string> Shown;
  std::deque<int32_t> Answers;

private:
  template <class TForm> void Register() {
    auto old =
        TModalForm<TForm>::SetRunner([this](TForm& form) { return Take(std::type_index(typeid(TForm)), &form); });
    FRestore.push_back([old]() mutable { TModalForm<TForm>::SetRunner(std::move(old)); });
  }
  bool Take(std::type_index type, void* form) {
    if (FSteps.empty()) {
      ADD_FAILURE() << "a window opened without a step: " << type.name();
      return false;
    }
    auto step = std::move(FSteps.front());
    FSteps.pop_front();
    if (step.first == std::type_index(typeid(void))) return false; // Cancel
    if (step.first != type) {
      ADD_FAILURE() << "window " << type.name() << " opened, step for " << step.first.name();
      return false;
    }
    return step.second(form);
  }

  std::deque<std::pair<std::type_index, std::function<bool(void*)>>> FSteps;
  std::vector<std::function<void()>> FRestore;
  orv::IDialogPresenter* FOldPresenter = nullptr;
};

// A connection of its own to the test base.
inline std::unique_ptr<Tmdm> ConnectTo(const std::string& file) {
  auto m = std::make_unique<Tmdm>();
  TBaseOption o;
  o.SetBaseName(file);
  EXPECT_TRUE(m->ConnectionBase(o, false));
  return m;
}

// The first column of the first row ("<none>", "<null>") in a read
// transaction of its own.
inline std::string One(orv::TFbDatabase& db, const std::string& sql, const std::vector<orv::TFbValue>& params = {}) {
  orv::TFbTransaction t(db, orv::TFbTransactionKind::Read);
  orv::TFbQuery q(t, sql);
  q.Execute(params);
  if (!q.Next()) return "<none>";
  return q.IsNull(q.FieldName(0)) ? "<null>" : q.AsString(q.FieldName(0));
}

// Runs statements on the base in a committed transaction of a second
// attachment.
inline void Exec(orv::test::TTestMaterialBase& base, const std::vector<std::string>& statements) {
  auto db = base.SecondAttachment();
  orv::TFbTransaction t(*db);
  for (const auto& s : statements)
    t.ExecuteImmediate(s);
  t.Commit();
}

// Loads SQL fixtures of tests/fixtures/stoverk/ into the base with isql-fb,
// in the order given; a script that fails fails the test.
inline void LoadFixtures(orv::test::TTestMaterialBase& base, const std::vector<std::string>& names) {
  for (const auto& name : names) {
    std::ifstream in(std::string(ORV_FIXTURES_DIR) + "/stoverk/" + name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    std::ostringstream text;
    text << in.rdbuf();
    ASSERT_EQ(base.Isql(text.str()), "") << name;
  }
}

// The lines isql-fb prints for a query with "SET HEADING OFF", trimmed,
// empty lines left out.
inline std::vector<std::string> IsqlRows(orv::test::TTestMaterialBase& base, const std::string& select) {
  const std::string out = base.Isql("SET HEADING OFF;\n" + select + ";\n");
  std::vector<std::string> rows;
  size_t p = 0;
  while (p <= out.size()) {
    size_t e = out.find('\n', p);
    if (e == std::string::npos) e = out.size();
    std::string line = out.substr(p, e - p);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
      line.pop_back();
    size_t b = line.find_first_not_of(' ');
    if (b != std::string::npos) rows.push_back(line.substr(b));
    p = e + 1;
  }
  return rows;
}

} // namespace stoverk::test
