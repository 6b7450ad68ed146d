/*
 * Builds the modal window for creating drawings and keeps its widgets in step with FLogic, the
 * object that holds the state and makes the decisions. User input goes down through PushToLogic or
 * a direct call on FLogic; changes come back through OnChanged, and RefreshFromLogic writes them
 * into the widgets while FUpdating blocks the echo. The constructor builds the widgets first, then
 * asks the registered makers for the settings pages and small dialogs, and creates FLogic last
 * because it takes both. Inner pages are found by translated caption, and closing ends in done,
 * where the logic can refuse.
 */
#include "drawings/forms/OrvDrawingsMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "drawings/Drawings.Panel.h"
#include "drawings/forms/OrvDrawingMakerWindows.h"
#include "drawings/forms/OrvDrawingsPages.h"
#include "drawings/forms/OrvLayoutDesigner.h"
#include "drawings/forms/OrvSmallDialogs.h"

namespace orv {

namespace {

// The caption tables below keep the untranslated literals and pass through here when a window is
// built, so the translation in force at that moment is the one shown.
QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The function-local static is constructed on the first call, so registering a maker from another
// static initializer works whatever the initialization order.
TDrawingsMainPagesMaker& PagesMaker() {
  static TDrawingsMainPagesMaker maker;
  return maker;
}

TDrawingsSmallDialogsMaker& SmallDialogsMaker() {
  static TDrawingsSmallDialogsMaker maker;
  return maker;
}

// The captions are also the keys of the pages: makeStack stores the translated text in
// "pageCaption" and InnerPage compares against it, so a caption changed here must change in the
// code that looks the page up. "Общие" has to stay first, because index 0 of this table receives
// the template editors.
constexpr const char* DrawingPages[] = {"Общие",
                                        "Чертеж",
                                        "Размеры",
                                        "Отверстия",
                                        "Размеры до отверстий",
                                        "Таблица отверстий",
                                        "Пазы",
                                        "Облицовка",
                                        "Видимость облицовки",
                                        "Таблицы операций",
                                        "Второй лист",
                                        "Разметка"};
constexpr const char* SpecifPages[] = {"Главная",      "Настройка колонок", "Сортировка", "Видимость облицовки",
                                       "Слои и блоки", "Дополнительно"};
constexpr const char* TemplateCaptions[] = {"Формат наименования чертежей", "Формат наименования спецификации",
                                            "Формат наименования сборочного чертежа", "Формат кода детали в штампе",
                                            "Формат наименования библиотеки"};
// The position is the stamp type: BuildLeftPanel casts the index straight to TShtampType, so the
// order must follow that enum and there must be at least DrawingsMainShtampCount entries.
constexpr const char* ShtampCaptions[] = {"Не рисовать", "Мебельный штамп", "Вписать в А4", "Пользовательский формат"};

// A file dialog for settings files; true with the chosen path.
bool ChooseSettingsFile(QWidget* parent, bool save, std::string& fileName) {
  QFileDialog dlg(parent, Q(TDrawingsMain::FileDialogTitle()));
  dlg.setNameFilter(Q(FileDialogFilterToNameFilters(TDrawingsMain::FileDialogFilter())));
  // Added by the dialog when the typed name has no suffix, so "my" is returned as "my.pdrw".
  dlg.setDefaultSuffix("pdrw");
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // On cancel the caller's fileName is left untouched, so it may be read only after a true result.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  fileName = dlg.selectedFiles().front().toStdString();
  return true;
}

} // namespace

TDrawingsMainPagesMaker SetDrawingsMainPagesMaker(TDrawingsMainPagesMaker maker) {
  TDrawingsMainPagesMaker old = std::move(PagesMaker());
  PagesMaker() = std::move(maker);
  return old;
}

TDrawingsSmallDialogsMaker SetDrawingsSmallDialogsMaker(TDrawingsSmallDialogsMaker maker) {
  TDrawingsSmallDialogsMaker old = std::move(SmallDialogsMaker());
  SmallDialogsMaker() = std::move(maker);
  return old;
}

TFormDrawingsMain::TFormDrawingsMain(IDrawingsMainMaker& drawings, QWidget* parent)
    : QDialog(parent), FDrawings(drawings), FAlignModelsPanel(std::make_unique<TAlignModelsPanel>()) {
  setObjectName("FormDrawingsMain");
  setProperty("helpTopic", DrawingsMainHelpTopic);
  // The design size is meant for 96 dots per inch and grows with the screen. At 120 dpi the ratio
  // is 1.25 and the window becomes 1094 by 873; without a screen the ratio is 1.
  const qreal ratio = (screen() ? screen()->logicalDotsPerInch() : 96.0) / 96.0;
  setFixedSize(qRound(875 * ratio), qRound(698 * ratio));

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 6, 6, 6);
  auto* header = new QWidget(this);
  BuildHeader(header);
  root->addWidget(header);
  auto* middle = new QHBoxLayout;
  middle->setSpacing(4);
  auto* left = new QWidget(this);
  BuildLeftPanel(left);
  middle->addWidget(left);
  // Must exist before BuildPages, which adds its tabs to it.
  FPageControlMain = new QTabWidget(this);
  FPageControlMain->setObjectName("PageControlMain");
  middle->addWidget(FPageControlMain, 1);
  root->addLayout(middle, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  FButtonOk = new QPushButton(Tr("ОК"), this);
  FButtonOk->setObjectName("ButtonOk");
  FButtonOk->setDefault(true);
  FButtonCancel = new QPushButton(Tr("Отмена"), this);
  FButtonCancel->setObjectName("ButtonCancel");
  bottom->addWidget(FButtonOk);
  bottom->addWidget(FButtonCancel);
  root->addLayout(bottom);
  connect(FButtonOk, &QPushButton::clicked, this, [this] { PressOk(); });
  connect(FButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

  BuildPages();
  FPageControlMain->setCurrentIndex(0);

  // The maker receives a window whose inner pages already exist, so this has to follow BuildPages.
  // FLogic is still null here, so a maker may use InnerPage, Drawings and AlignModelsPanel but
  // must not call Logic() until the constructor has finished.
  FPages = PagesMaker() ? PagesMaker()(*this) : nullptr;
  if (!FPages) FPages = std::make_unique<TDrawingsMainPagesStandIn>();
  FDialogs = SmallDialogsMaker() ? SmallDialogsMaker()() : nullptr;
  if (!FDialogs) FDialogs = std::make_unique<TDrawingsSmallDialogsStandIn>();

  // The inner page "Разметка" stays hidden and out of the page list.
  if (QWidget* layoutPage = InnerPage(Tr("Разметка"))) layoutPage->setProperty("pageHidden", true);
  // The lists are filled once, so "pageHidden" must be set before this point to have an effect.
  FillPageList(FListBoxDrawing, FPagesDrawing);
  FillPageList(FListBoxSpecif, FPagesSpecif);
  FListBoxDrawing->viewport()->installEventFilter(this);
  FListBoxSpecif->viewport()->installEventFilter(this);

  // FLogic receives the pages, the dialogs and the panel layouts without owning them. In the class
  // it is declared after all three, so it is destroyed before them; keep that order when adding
  // members.
  FLogic = std::make_unique<TDrawingsMain>(FDrawings, *FPages, *FDialogs, FAlignModelsPanel.get());
  FLogic->ChooseSaveFile = [this](std::string& f) { return ChooseSettingsFile(this, true, f); };
  FLogic->ChooseOpenFile = [this](std::string& f) { return ChooseSettingsFile(this, false, f); };
  // Connected after FLogic is constructed, so nothing that happened during its construction
  // reaches the window. The explicit RefreshFromLogic on the next line shows the initial state.
  FLogic->OnChanged = [this] { RefreshFromLogic(); };
  RefreshFromLogic();
  FEditZakaz->setFocus();
  // Centers the window in the area left free by task bars. With 1920 by 1040 available and a
  // window of 875 by 698, the centers are (959, 519) and (437, 348), which puts the corner at
  // (522, 171).
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

TFormDrawingsMain::~TFormDrawingsMain() {
  // The logic's callbacks point into the window.
  if (FLogic) FLogic->OnChanged = nullptr;
}

// Rows 0 and 1 of the grid hold captions over their editors, and row 2 holds the line of named
// settings across all five columns. The connections come last, when every control they read has
// been made.
void TFormDrawingsMain::BuildHeader(QWidget* host) {
  auto* grid = new QGridLayout(host);
  grid->setContentsMargins(0, 0, 0, 0);
  auto addEdit = [&](int col, const char* caption, const char* name) {
    auto* label = new QLabel(Tr(caption), host);
    auto* edit = new QLineEdit(host);
    edit->setObjectName(name);
    label->setBuddy(edit);
    grid->addWidget(label, 0, col);
    grid->addWidget(edit, 1, col);
    return edit;
  };
  FEditZakaz = addEdit(0, "Заказ", "EditZakaz");
  FEditIzdelie = addEdit(1, "Изделие", "EditIzdelie");
  FEditKodIzd = addEdit(2, "Артикул изделия", "EditKodIzd");
  // The break is converted after translation, so the text handed to Tr keeps its "\r\n" form while
  // the label gets a plain newline.
  auto* countLabel = new QLabel(Tr("Количество \r\nизделий").replace("\r\n", "\n"), host);
  countLabel->setWordWrap(true); // two lines by design
  grid->addWidget(countLabel, 0, 3);
  FCopyCount = new QSpinBox(host);
  FCopyCount->setObjectName("CopyCount");
  // The spin box clamps what RefreshFromLogic gives it: a CopyCount of 0 in the logic is shown as
  // 1, and the next PushToLogic writes that 1 back.
  FCopyCount->setRange(1, 10000);
  grid->addWidget(FCopyCount, 1, 3);
  auto* makeType = new QGroupBox(Tr("Записать"), host);
  makeType->setObjectName("RadioGroupMakeType");
  auto* mtLayout = new QHBoxLayout(makeType);
  FMakeTypeButtons = {new QRadioButton(Tr("Листами"), makeType), new QRadioButton(Tr("Библиотекой"), makeType)};
  for (QRadioButton* b : FMakeTypeButtons)
    mtLayout->addWidget(b);
  grid->addWidget(makeType, 0, 4, 2, 1);

  auto* setRow = new QHBoxLayout;
  setRow->addWidget(new QLabel(Tr("Настройка"), host));
  FComboSetList = new QComboBox(host);
  FComboSetList->setObjectName("ComboSetList");
  setRow->addWidget(FComboSetList, 1);
  auto addButton = [&](const QString& text, const char* hint, const char* name) {
    auto* b = new QPushButton(text, host);
    b->setObjectName(name);
    b->setToolTip(Tr(hint));
    setRow->addWidget(b);
    return b;
  };
  FButtonAddSet = addButton("+", "Добавить настройку", "ButtonAddSet");
  FButtonDeleteSet = addButton("-", "Удалить настройку", "ButtonDeleteSet");
  FBitBtnRenameSet = addButton(Tr("Переименовать"), "Переименовать настройку", "BitBtnRenameSet");
  FBitBtnSaveSet = addButton(Tr("Сохранить"), "Сохранить настройку", "BitBtnSaveSet");
  FBitBtnLoadSet = addButton(Tr("Загрузить"), "Загрузить настройку", "BitBtnLoadSet");
  grid->addLayout(setRow, 2, 0, 1, 5);

  // textEdited is emitted for typing but not for setText, so a refresh does not come back through
  // these connections. The spin box and radio signals below do fire on programmatic changes and
  // depend on the FUpdating check in PushToLogic.
  for (QLineEdit* e : {FEditZakaz, FEditIzdelie, FEditKodIzd})
    connect(e, &QLineEdit::textEdited, this, [this] { PushToLogic(); });
  connect(FCopyCount, &QSpinBox::valueChanged, this, [this] { PushToLogic(); });
  for (QRadioButton* b : FMakeTypeButtons)
    connect(b, &QRadioButton::toggled, this, [this] { PushToLogic(); });
  // activated reports a choice by the user only, so refilling the list in RefreshFromLogic cannot
  // switch the set. The header fields are pushed first so that the logic holds what the window
  // shows before it changes sets.
  connect(FComboSetList, &QComboBox::activated, this, [this](int index) {
    PushToLogic();
    FLogic->ChooseSet(index);
  });
  connect(FButtonAddSet, &QPushButton::clicked, this, [this] {
    PushToLogic();
    FLogic->AddSet();
  });
  connect(FButtonDeleteSet, &QPushButton::clicked, this, [this] { FLogic->DeleteSet(); });
  connect(FBitBtnRenameSet, &QPushButton::clicked, this, [this] { FLogic->RenameSet(); });
  connect(FBitBtnSaveSet, &QPushButton::clicked, this, [this] { FLogic->SaveSet(); });
  connect(FBitBtnLoadSet, &QPushButton::clicked, this, [this] { FLogic->LoadSet(); });
}

void TFormDrawingsMain::BuildLeftPanel(QWidget* host) {
  auto* v = new QVBoxLayout(host);
  v->setContentsMargins(0, 0, 0, 0);
  auto* shtamp = new QGroupBox(Tr("Штамп"), host);
  shtamp->setObjectName("GroupShtamp");
  auto* sv = new QVBoxLayout(shtamp);
  sv->setContentsMargins(4, 4, 4, 4);
  for (int i = 0; i < DrawingsMainShtampCount; ++i) {
    FShtampButtons[size_t(i)] = new QRadioButton(Tr(ShtampCaptions[i]), shtamp);
    sv->addWidget(FShtampButtons[size_t(i)]);
    // clicked is used instead of toggled, so the setChecked call in RefreshFromLogic does not call
    // SetShtampType again, and the button that loses its mark reports nothing.
    connect(FShtampButtons[size_t(i)], &QRadioButton::clicked, this, [this, i] {
      PushToLogic();
      FLogic->SetShtampType(static_cast<TShtampType>(i));
    });
  }
  // Only the fixed first part of the hint is kept here; RefreshFromLogic appends the changing tail
  // to this base each time, so tails do not pile up in the tooltip.
  FShtampHints[shtMebShtamp] = Tr("Стандартный мебельный штамп");
  FShtampHints[shtUser] = Tr("Штамп из файла фрагмента");
  FWriteToGabarits = new QCheckBox(Tr("Вписать в рамку"), shtamp);
  sv->addWidget(FWriteToGabarits);
  connect(FWriteToGabarits, &QCheckBox::clicked, this, [this](bool on) { FLogic->SetWriteToGabarits(on); });
  FSpeedButton4 = new QPushButton(Tr("Открыть формат"), shtamp);
  FSpeedButton4->setObjectName("SpeedButton4");
  sv->addWidget(FSpeedButton4);
  connect(FSpeedButton4, &QPushButton::clicked, this, [this] { FLogic->OpenUserShtamp(); });
  FLabelDeveloper = new QLabel(Tr("Разработчик"), shtamp);
  sv->addWidget(FLabelDeveloper);
  FEditDeveloper = new QLineEdit(shtamp);
  FEditDeveloper->setObjectName("EditDeveloper");
  sv->addWidget(FEditDeveloper);
  connect(FEditDeveloper, &QLineEdit::textEdited, this, [this] { PushToLogic(); });
  FButtonShtampFields = new QPushButton(Tr("Настройка полей штампа"), shtamp);
  FButtonShtampFields->setObjectName("ButtonShtampFields");
  sv->addWidget(FButtonShtampFields);
  connect(FButtonShtampFields, &QPushButton::clicked, this, [this] {
    PushToLogic();
    FLogic->EditShtampFields();
  });
  v->addWidget(shtamp);

  FRadioGroupPanel = new QGroupBox(Tr("Создавать чертежи"), host);
  FRadioGroupPanel->setObjectName("RadioGroupPanel");
  auto* pv = new QVBoxLayout(FRadioGroupPanel);
  pv->setContentsMargins(4, 4, 4, 4);
  FPanelButtons = {new QRadioButton(Tr("на все панели"), FRadioGroupPanel),
                   new QRadioButton(Tr("только на выделенные"), FRadioGroupPanel)};
  for (int i = 0; i < 2; ++i) {
    pv->addWidget(FPanelButtons[size_t(i)]);
    // Button 0 stands for all panels and button 1 for the selected ones; RefreshFromLogic uses the
    // same order when it marks a button.
    connect(FPanelButtons[size_t(i)], &QRadioButton::clicked, this, [this, i] { FLogic->SetOnlySelected(i == 1); });
  }
  v->addWidget(FRadioGroupPanel);
  v->addStretch(1);
}

// Creates the rows of name templates: two menu buttons, an editor and a preview each. Both menus
// are shared by all rows, so FMenuRow records which row opened the menu. It counts from 1, with 0
// for no row yet, and the handlers subtract 1 before calling the logic: a menu opened from the
// third row changes template 2.
QWidget* TFormDrawingsMain::BuildTemplates() {
  auto* box = new QWidget;
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(4, 4, 4, 4);
  v->setSpacing(2);
  FTemplateMenu = new QMenu(this);
  FPlaceholderMenu = new QMenu(this);
  for (size_t i = 0; i < TDrawingsMain::TemplateItems().size(); ++i) {
    QAction* a = FTemplateMenu->addAction(TDrawingsMain::TemplateItems()[i]);
    a->setToolTip(TDrawingsMain::TemplateItems()[i]);
    connect(a, &QAction::triggered, this, [this, i] {
      if (FMenuRow > 0) FLogic->ChooseTemplate(FMenuRow - 1, int32_t(i));
    });
  }
  const std::vector<std::string> placeholders = TDrawingsMain::PlaceholderMenuCaptions();
  for (size_t i = 0; i < placeholders.size(); ++i) {
    QAction* a = FPlaceholderMenu->addAction(Q(placeholders[i]));
    connect(a, &QAction::triggered, this, [this, i] {
      if (FMenuRow <= 0) return;
      QLineEdit* edit = FTemplateEdits[size_t(FMenuRow - 1)];
      // A selection is replaced and a bare caret inserts. With 4 characters selected from position
      // 3 the call gets start 3 and length 4; with the caret at 7 and no selection it gets 7 and
      // 0.
      const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
      const int length = edit->hasSelectedText() ? edit->selectionLength() : 0;
      const int caret = FLogic->InsertPlaceholder(FMenuRow - 1, start, length, int32_t(i));
      // Set after the insertion, because a refresh replaces the text with setText, which moves the
      // cursor to the end.
      edit->setCursorPosition(caret);
    });
  }
  for (int row = 0; row < DrawingsTemplateRowCount; ++row) {
    auto* group = new QGroupBox(Tr(TemplateCaptions[row]), box);
    auto* g = new QGridLayout(group);
    g->setContentsMargins(6, 2, 6, 2);
    g->setVerticalSpacing(2);
    auto* templates = new QToolButton(group);
    templates->setText(Tr("Шаблоны"));
    templates->setProperty("row", row + 1);
    auto* add = new QToolButton(group);
    add->setText(Tr("Добавить..."));
    add->setProperty("row", row + 1);
    auto* edit = new QLineEdit(group);
    auto* preview = new QLabel(group);
    preview->setWordWrap(true);
    g->addWidget(templates, 0, 0);
    g->addWidget(add, 0, 1);
    g->addWidget(edit, 0, 2);
    g->addWidget(preview, 1, 0, 1, 3);
    g->setColumnStretch(2, 1);
    FTemplateButtons[size_t(row)] = templates;
    FPlaceholderButtons[size_t(row)] = add;
    FTemplateEdits[size_t(row)] = edit;
    FTemplatePreviews[size_t(row)] = preview;
    connect(edit, &QLineEdit::textEdited, this, [this, row](const QString& text) {
      // The caret is saved around SetTemplate: if the logic keeps a different text from the typed
      // one, RefreshFromLogic replaces the editor's text and the cursor would jump to the end in
      // the middle of typing.
      const int caret = FTemplateEdits[size_t(row)]->cursorPosition();
      FLogic->SetTemplate(row, text.toStdString());
      FTemplateEdits[size_t(row)]->setCursorPosition(caret);
    });
    connect(templates, &QToolButton::clicked, this, [this, row, templates] {
      PrepareTemplateMenu(row + 1);
      FTemplateMenu->popup(templates->mapToGlobal(templates->rect().bottomLeft()));
    });
    connect(add, &QToolButton::clicked, this, [this, row, add] {
      PreparePlaceholderMenu(row + 1);
      FPlaceholderMenu->popup(add->mapToGlobal(add->rect().bottomLeft()));
    });
    v->addWidget(group);
  }
  v->addStretch(1);
  return box;
}

// The row counts from 1. The captions are fetched again on each opening and written onto the
// existing actions, so the connections made in BuildTemplates stay valid; the loop stops at the
// shorter of the two lists.
void TFormDrawingsMain::PrepareTemplateMenu(int32_t row) {
  FMenuRow = row;
  const std::vector<std::string> captions = TDrawingsMain::TemplateMenuCaptions();
  const QList<QAction*> actions = FTemplateMenu->actions();
  for (qsizetype i = 0; i < actions.size() && size_t(i) < captions.size(); ++i)
    actions[i]->setText(Q(captions[size_t(i)]));
}

// Records only the row, since the placeholder captions are fixed when the menu is built.
void TFormDrawingsMain::PreparePlaceholderMenu(int32_t row) {
  FMenuRow = row;
}

void TFormDrawingsMain::BuildPages() {
  // The list and stack come by reference to pointer, so that the call also fills the window's
  // members. It returns a page without a parent, which addTab then takes over.
  auto makeStack = [this](const char* const* captions, size_t count, QListWidget*& list, QStackedWidget*& stack,
                          const char* listName) {
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(4, 4, 4, 4);
    list = new QListWidget(page);
    list->setObjectName(listName);
    stack = new QStackedWidget(page);
    for (size_t i = 0; i < count; ++i) {
      // Compares the addresses of the tables, not their texts: only the first page of DrawingPages
      // gets the template editors, and "Главная" of the other table starts empty.
      QWidget* inner = i == 0 && captions == DrawingPages ? BuildTemplates() : new QWidget;
      inner->setProperty("pageCaption", Tr(captions[i]));
      stack->addWidget(inner);
    }
    h->addWidget(list);
    h->addWidget(stack, 1);
    QStackedWidget* s = stack;
    QListWidget* l = list;
    connect(list, &QListWidget::currentRowChanged, this, [s, l](int row) {
      // Row -1 means that nothing is current. The first row is chosen again, which re-enters this
      // slot with a valid row; an empty list has none to choose, so the stack stays as it is.
      if (row < 0 || row >= l->count()) {
        if (l->count() > 0) l->setCurrentRow(0);
        return;
      }
      // The page is taken from the item rather than by row number, because hidden pages are
      // missing from the list. If stack page 1 were hidden, row 1 would stand for stack page 2.
      s->setCurrentWidget(l->item(row)->data(Qt::UserRole).value<QWidget*>());
    });
    return page;
  };
  FPageControlMain->addTab(
      makeStack(DrawingPages, std::size(DrawingPages), FListBoxDrawing, FPagesDrawing, "ListBoxDrawing"), Tr("Чертеж"));
  // This tab has no inner list, and InnerPage reaches it by its fixed index 1, so it must stay the
  // second tab.
  auto* assembly = new QWidget;
  assembly->setProperty("pageCaption", Tr("Сборочный чертеж"));
  FPageControlMain->addTab(assembly, Tr("Сборочный чертеж"));
  FPageControlMain->addTab(
      makeStack(SpecifPages, std::size(SpecifPages), FListBoxSpecif, FPagesSpecif, "ListBoxSpecif"),
      Tr("Спецификация"));
}

// Expects a translated caption and returns the first match, with the drawing pages searched first.
// "Видимость облицовки" exists in both stacks, so this finds the drawing one; the specification
// page needs InnerPageOf with specif true.
QWidget* TFormDrawingsMain::InnerPage(const QString& caption) const {
  for (QStackedWidget* s : {FPagesDrawing, FPagesSpecif})
    for (int i = 0; s && i < s->count(); ++i)
      if (s->widget(i)->property("pageCaption").toString() == caption) return s->widget(i);
  if (caption == Tr("Сборочный чертеж")) return FPageControlMain->widget(1);
  return nullptr;
}

QWidget* TFormDrawingsMain::InnerPageOf(bool specif, const QString& caption) const {
  QStackedWidget* s = specif ? FPagesSpecif : FPagesDrawing;
  for (int i = 0; s && i < s->count(); ++i)
    if (s->widget(i)->property("pageCaption").toString() == caption) return s->widget(i);
  return nullptr;
}

void TFormDrawingsMain::SizePageItems(QListWidget* list) {
  if (list->count() == 0) return;
  const int line = list->fontMetrics().height() + 4;
  // With a text line of 19 pixels and 11 items, a list 600 high gives 54, cut to 30; one 242 high
  // gives 22; one 110 high gives 10, raised to 19, and the list then scrolls. The empty list has
  // returned above, so the division has a nonzero count.
  const int height = std::max(line, std::min(30, list->viewport()->height() / list->count()));
  const int width = list->property("itemWidth").toInt();
  for (int i = 0; i < list->count(); ++i)
    list->item(i)->setSizeHint(QSize(width, height));
}

// The filter sits on the viewports, not on the lists, because the viewport's height is what the
// items share. The event is passed on to QDialog in any case, so the lists still handle their own
// resizing.
bool TFormDrawingsMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize)
    for (QListWidget* list : {FListBoxDrawing, FListBoxSpecif})
      if (list && watched == list->viewport()) SizePageItems(list);
  return QDialog::eventFilter(watched, event);
}

void TFormDrawingsMain::FillPageList(QListWidget* list, QStackedWidget* pages) {
  // Clearing and choosing a row would otherwise run the row handler on a half-filled list. As the
  // signals are blocked, the stack's page is set by hand at the end.
  QSignalBlocker block(list);
  list->clear();
  int widest = 0;
  for (int i = 0; i < pages->count(); ++i) {
    QWidget* page = pages->widget(i);
    if (page->property("pageHidden").toBool()) continue;
    const QString caption = page->property("pageCaption").toString();
    auto* item = new QListWidgetItem(caption, list);
    item->setData(Qt::UserRole, QVariant::fromValue(page));
    widest = std::max(widest, list->fontMetrics().horizontalAdvance(caption));
  }
  list->setFixedWidth(widest + 40);
  list->setProperty("itemWidth", widest);
  SizePageItems(list);
  if (list->count() > 0) {
    list->setCurrentRow(0);
    pages->setCurrentWidget(list->item(0)->data(Qt::UserRole).value<QWidget*>());
  }
}

// FUpdating covers the whole run because setValue and setChecked emit signals. Without it, a new
// CopyCount would call PushToLogic before the radio buttons are updated, and the old button state
// would overwrite SaveToLibrary. It also ends a nested call if the logic reports a change
// meanwhile.
void TFormDrawingsMain::RefreshFromLogic() {
  if (FUpdating || !FLogic) return;
  FUpdating = true;
  TDrawingsMain& l = *FLogic;
  setWindowTitle(Q(l.Caption()));
  auto setText = [](QLineEdit* e, const std::string& s) {
    // An equal text is left alone, so the cursor and selection of the field being edited survive
    // the refresh.
    if (e->text().toStdString() != s) e->setText(Q(s));
  };
  setText(FEditZakaz, l.Zakaz);
  setText(FEditIzdelie, l.Izdelie);
  setText(FEditKodIzd, l.KodIzd);
  FCopyCount->setValue(l.CopyCount);
  FMakeTypeButtons[l.SaveToLibrary ? 1 : 0]->setChecked(true);
  {
    QSignalBlocker block(FComboSetList);
    FComboSetList->clear();
    for (const std::string& n : l.SetNames())
      FComboSetList->addItem(Q(n));
    FComboSetList->setCurrentIndex(l.SetIndex());
    FComboSetList->setToolTip(FComboSetList->currentText());
  }
  FShtampButtons[size_t(l.ShtampType())]->setChecked(true);
  FShtampButtons[shtMebShtamp]->setToolTip(FShtampHints[shtMebShtamp] + Q(l.MebShtampHintTail()).replace('\r', '\n'));
  FShtampButtons[shtUser]->setToolTip(FShtampHints[shtUser] + Q(l.UserShtampHintTail()).replace('\r', '\n'));
  FWriteToGabarits->setChecked(l.WriteToGabarits());
  FWriteToGabarits->setEnabled(l.WriteToGabaritsEnabled());
  FSpeedButton4->setEnabled(l.OpenFormatEnabled());
  FLabelDeveloper->setEnabled(l.DeveloperEnabled());
  FEditDeveloper->setEnabled(l.DeveloperEnabled());
  setText(FEditDeveloper, l.Developer);
  FButtonShtampFields->setEnabled(l.ShtampFieldsEnabled());
  FRadioGroupPanel->setEnabled(l.PanelChoiceEnabled());
  FPanelButtons[l.OnlySelected() ? 1 : 0]->setChecked(true);
  for (int row = 0; row < DrawingsTemplateRowCount; ++row) {
    setText(FTemplateEdits[size_t(row)], l.Template(row));
    FTemplatePreviews[size_t(row)]->setText(Q(l.Preview(row)));
  }
  FUpdating = false;
}

// Copies just the plain fields of the header and the developer name; the stamp, panel choice and
// templates reach the logic through their own setters. It does nothing during a refresh, when the
// widgets are only partly up to date.
void TFormDrawingsMain::PushToLogic() {
  if (FUpdating || !FLogic) return;
  TDrawingsMain& l = *FLogic;
  l.Zakaz = FEditZakaz->text().toStdString();
  l.Izdelie = FEditIzdelie->text().toStdString();
  l.KodIzd = FEditKodIzd->text().toStdString();
  l.CopyCount = FCopyCount->value();
  l.SaveToLibrary = FMakeTypeButtons[1]->isChecked();
  l.Developer = FEditDeveloper->text().toStdString();
}

void TFormDrawingsMain::PressOk() {
  PushToLogic();
  FLogic->PressOk();
  // The focus moves before done asks CloseQuery, so if closing is refused the window stays open
  // with the cursor in the product field.
  if (FLogic->FocusProduct) FEditIzdelie->setFocus();
  done(Accepted);
}

// QDialog sends accept, reject and the window's close button through here, which makes it the one
// place where closing can be refused. Returning without QDialog::done keeps the modal loop
// running. CloseQuery learns whether the result is OK and sees the current field contents, since
// they are pushed first.
void TFormDrawingsMain::done(int r) {
  if (FLogic) {
    PushToLogic();
    if (!FLogic->CloseQuery(r == Accepted)) return;
  }
  QDialog::done(r);
}

bool ShowFormDrawingsMain(IDrawingsMainMaker& drawings) {
  TFormDrawingsMain form(drawings);
  const bool ok = form.exec() == QDialog::Accepted;
  form.hide();
  return ok;
}

// Nothing is opened here: the runner is stored and creates a new dialog on each call. Makers are
// read when a dialog is constructed, so registrations have to be done before the first run.
void RegisterDrawingsForms() {
  SetDrawingsMainRunner([](IDrawingsMainMaker& m) { return ShowFormDrawingsMain(m); });
  RegisterDrawingMakerWindows();
  RegisterDrawingLayoutDesigner();
}

} // namespace orv
