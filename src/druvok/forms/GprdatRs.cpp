/*
 * Keeps three groups of numbered texts as list rows, so that form translation can rewrite them
 * before they go back to the text tables. The constructor resets the built-in texts, fills the
 * lists and then translates; LoadCommandTexts has to follow it for the translated rows to take
 * effect.
 */
#include "druvok/forms/GprdatRs.h"

#include <QListWidget>

#include "druvok/DrvTexts.h"
#include "druvok/forms/LcUnit.Forms.h"

namespace orv::druvok {

namespace {

// Both bounds are included and row i holds text first + i, so with a first number of 6 row 0 is
// text 6.
QListWidget* MakeList(QWidget* parent, const char* name, int32_t first, int32_t last, std::string (*text)(int32_t)) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  for (int32_t n = first; n <= last; ++n)
    list->addItem(QString::fromStdString(text(n)));
  return list;
}

std::vector<std::string> Lines(const QListWidget& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.count(); ++i)
    lines.push_back(list.item(i)->text().toStdString());
  return lines;
}

} // namespace

TFormRes::TFormRes(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("FormRes");
  setAttribute(Qt::WA_DontShowOnScreen);
  SetFormClass(*this, "TFormRes");
  // The built-in texts are the lists' first lines.
  ResetCommandTexts();
  ListBoxZap = MakeList(this, "ListBoxZap", FirstPrompt, LastPrompt, GetPromptText);
  ListBoxRes = MakeList(this, "ListBoxRes", FirstCommandText, LastCommandText, GetCommandText);
  ListBoxErr = MakeList(this, "ListBoxErr", FirstErrorText, LastErrorText, GetErrorText);
  TranslateAllForms();
}

void TFormRes::LoadCommandTexts() {
  druvok::LoadCommandTexts(Lines(*ListBoxZap), Lines(*ListBoxRes), Lines(*ListBoxErr));
}

} // namespace orv::druvok
