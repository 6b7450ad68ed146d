/*
 * Lets the user tick output-form tables and writes them to the host's sheets or into an .xls
 * workbook. The constructor loads the earlier choice and fills the tree from it; done() reads the
 * ticks back, does the writing and stores the choice before the dialog closes. The two public
 * functions run the same dialog and differ in the mode they pass and in the check for a sheet
 * maker.
 */
#include "estimate/forms/FrmSaveTableOut.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/FileUtils.h"

namespace estimate {

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}
} // namespace

// The estimate and the options are held by reference and must outlive the dialog; the tables are
// its own.
TFrmSaveTableOut::TFrmSaveTableOut(TEstimate& estimate, std::vector<TTableOutForm> tables, TTypeSaveFile type,
                                   const std::string& settingsFile, const TOptionEstimate& options, QWidget* parent)
    : QDialog(parent), FEstimate(estimate), FTables(std::move(tables)), FTypeSave(type), FSettingsFile(settingsFile),
      FOptions(options) {
  setWindowTitle(Tr("Сохранение таблиц выходных форм"));
  resize(420, 380);
  FChoice.LoadFromFile(FSettingsFile);
  auto* layout = new QVBoxLayout(this);
  FTree = new QTreeWidget(this);
  FTree->setColumnCount(1);
  FTree->setHeaderLabels({Tr("Наименование таблицы")});
  QTreeWidgetItem* group = nullptr;
  int32_t lastType = -1;
  for (const TTableOutForm& t : FTables) {
    // A new group starts whenever the type differs from the previous table's, so tables must
    // arrive ordered by type: types 1, 1, 2 give two groups, but 1, 2, 1 would give three.
    if (t.Type != lastType) {
      group = new QTreeWidgetItem(FTree, {QString::fromStdString(t.GroupName())});
      lastType = t.Type;
    }
    auto* item = new QTreeWidgetItem(group, {QString::fromStdString(t.Name)});
    item->setData(0, Qt::UserRole, t.ID);
    item->setCheckState(0, FChoice.Ticked(t.ID) ? Qt::Checked : Qt::Unchecked);
  }
  FTree->expandAll();
  layout->addWidget(FTree);
  FEach = new QCheckBox(Tr("Сохранять каждую таблицу в отдельный лист"), this);
  FEach->setChecked(FChoice.SaveAllDifferentFile);
  // In workbook mode the box is hidden but keeps the loaded value, so saving the choice carries
  // that setting through unchanged.
  FEach->setVisible(FTypeSave == TTypeSaveFile::sfOrvel);
  layout->addWidget(FEach);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

// Both buttons end up here through accept and reject. A rejected dialog leaves the choice and the
// settings file as they were.
void TFrmSaveTableOut::done(int result) {
  if (result != QDialog::Accepted) {
    QDialog::done(result);
    return;
  }
  const std::vector<int32_t> earlier = FChoice.ListSelect;
  FChoice.ListSelect.clear();
  for (int g = 0; g < FTree->topLevelItemCount(); ++g)
    for (int i = 0; i < FTree->topLevelItem(g)->childCount(); ++i) {
      QTreeWidgetItem* item = FTree->topLevelItem(g)->child(i);
      if (item->checkState(0) == Qt::Checked) FChoice.ListSelect.push_back(item->data(0, Qt::UserRole).toInt());
    }
  FChoice.SaveAllDifferentFile = FEach->isChecked();
  try {
    if (FTypeSave == TTypeSaveFile::sfOrvel) {
      SaveTablesToSheets(FEstimate, FTables, FChoice, FOptions);
    } else {
      // The current runner is obtained by swapping in an empty one, then put back at once; without
      // the second call later file dialogs would find no runner.
      orv::TFileDialogRunner runner = orv::TFileDialogTable::SetRunner({});
      orv::TFileDialogTable::SetRunner(runner);
      std::string name;
      // A missing runner, a cancelled dialog and an empty name all count as nothing chosen.
      const bool chosen = runner.Save &&
                          runner.Save(orv::TranslateStr("Экспорт"), "Microsoft Excel (*.xls)|*.xls",
                                      orv::ExcludeTrailingPathDelimiter(FOptions.PathEST()), name, 1) &&
                          !name.empty();
      if (chosen) {
        // "report" becomes "report.xls", while a name with any extension is kept as typed.
        if (orv::ExtractFileExt(name).empty()) name += ".xls";
        SaveTablesToWorkbook(FEstimate, FTables, FChoice, name, FOptions);
      } else {
        FChoice.ListSelect = earlier;
      }
    }
    // Inside the try block, so when writing the tables throws, the new choice is not stored. The
    // error is shown and the dialog closes all the same.
    FChoice.SaveToFile(FSettingsFile);
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
  }
  QDialog::done(result);
}

namespace {
void Show(TEstimate& estimate, stoverk::Tmdm& mdm, TTypeSaveFile type, const std::string& settingsFile,
          const TOptionEstimate& options, QWidget* parent) {
  TFrmSaveTableOut form(estimate, LoadTablesOutForm(mdm), type, settingsFile, options, parent);
  form.exec();
}
} // namespace

void SaveToOrvelWindow(TEstimate& estimate, stoverk::Tmdm& mdm, const std::string& settingsFile,
                       const TOptionEstimate& options, QWidget* parent) {
  // Without the host's sheet maker there is nowhere to write to.
  if (!options.SheetMakerIntf()) return;
  Show(estimate, mdm, TTypeSaveFile::sfOrvel, settingsFile, options, parent);
}

void SaveToFileXLS(TEstimate& estimate, stoverk::Tmdm& mdm, const std::string& settingsFile,
                   const TOptionEstimate& options, QWidget* parent) {
  Show(estimate, mdm, TTypeSaveFile::sfXLS, settingsFile, options, parent);
}

} // namespace estimate
