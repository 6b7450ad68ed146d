/*
 * Edits the customer list through its window, with a scripted presenter in place of the input
 * forms. Additions, renames and deletions are stored in the settings file as they happen, so
 * closing with Cancel does not take them back.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <deque>
#include <string>

#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "../support/EstimateTestSupport.h"
#include "estimate/forms/FrmCustomer.h"

namespace estimate {
namespace {

// Answers the input forms from a script and every question with Yes.
class TScriptedPresenter : public orv::test::TNotingPresenter {
public:
  TScriptedPresenter() : TNotingPresenter(orv::mrYes) {}
  bool ExecuteInputQuery(orv::TInputQuery& query) override {
    Prompts.push_back(query.Caption() + "|" + query.Prompt() + "|" + query.Text());
    // An empty script acts like a cancelled form. Otherwise the query's own Accept decides whether
    // the text is taken. The prompt is noted before the text is replaced, so it shows the old
    // name.
    if (Answers.empty()) return false;
    query.SetText(Answers.front());
    Answers.pop_front();
    return query.Accept();
  }
  std::deque<std::string> Answers;
  std::vector<std::string> Prompts;
};

TEST(FrmCustomer, EditsKeptWhenCancelled) {
  orv::test::WidgetApp();
  const std::string file = orv::test::FreshTestDir("estimate/forms/customers") + "/EstimateSettings.xml";
  test::WriteText(file, "<Settings><Options><Comment>Y</Comment></Options><TableCustomer>"
                        "<Customer><Name>Иванов</Name></Customer><Customer><Name>Петров</Name></Customer>"
                        "</TableCustomer></Settings>");
  TScriptedPresenter presenter;
  TFrmCustomer form(file);
  ASSERT_EQ(form.Grid()->count(), 2);
  EXPECT_EQ(form.CurrentName(), "Иванов");
  // Differs from an existing name in case alone and is not added: the count stays 2.
  presenter.Answers = {"иванов"};
  form.AddCustomer();
  EXPECT_EQ(form.Grid()->count(), 2);
  // The start of a name is enough, and case does not matter.
  form.Search("пет");
  EXPECT_EQ(form.CurrentName(), "Петров");
  presenter.Answers = {"Сидоров"};
  form.RenameCustomer();
  EXPECT_EQ(presenter.Prompts.back(), "Редактировать|Введите новое имя заказчика|Петров");
  form.Search("ив");
  form.DeleteCustomer();
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0], "Удалить заказчика \"Иванов\"?");
  form.CancelButton()->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  // Петров became Сидоров and Иванов was deleted, which leaves one name. The comment under Options
  // shows that the other settings survive the saving.
  EXPECT_EQ(test::PyXml(file, "print([c.find('Name').text for c in root.find('TableCustomer')], "
                              "root.find('Options').find('Comment').text)"),
            "['Сидоров'] Y\n");
}

} // namespace
} // namespace estimate
