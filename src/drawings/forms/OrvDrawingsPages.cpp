/*
 * Fills the inner pages of the drawing dialog with controls described by the PageControls table
 * and keeps them in step with the values held by the base class TDrawingsPages. Build makes one
 * widget per control and stores it in FWidgets under its id; user input goes to SetChecked,
 * SetText or SetIndex, and OnChanged leads to Refresh, which copies the values back while
 * FUpdating stops the echo. Special buttons and frames are added by hand after the table. Pages
 * are looked up by translated caption, so the dialog must have built them first, and a page that
 * is not found is skipped.
 */
#include "drawings/forms/OrvDrawingsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "dimensions/ParRazmForm.h"
#include "draw2d/forms/LineTypeLists.h"
#include "drawings/Drawings.Panel.h"
#include "drawings/forms/OrvDrawingsFrames.h"
#include "drawings/forms/OrvDrawingsMain.h"
#include "drawings/forms/OrvSmallDialogs.h"
#include "drawings/forms/OrvSymbolDialogs.h"
#include "formats/NativeXml.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <tuple>
#include <utility>

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

// The first call creates the layout with a stretch as its last item, and later calls return the
// same one. AddToPage relies on that last item to keep the controls packed at the top.
QVBoxLayout* PageLayout(QWidget* page) {
  if (auto* v = qobject_cast<QVBoxLayout*>(page->layout())) return v;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(4, 4, 4, 4);
  v->addStretch(1);
  return v;
}

// Adds before the closing stretch of the page.
void AddToPage(QWidget* page, QWidget* w) {
  QVBoxLayout* v = PageLayout(page);
  // A new page has a count of 1, the stretch, so the first widget goes to 0; with three widgets
  // the count is 4 and the next goes to 3.
  v->insertWidget(v->count() - 1, w);
}

// The first filter takes "12", the second also "12,5" or "12.5" but not "1.2.3", the third any mix
// of digits and separators. Each pattern matches empty text, so a field can be cleared. Other
// filters give null, and the field then takes any text; a validator belongs to the parent passed
// in.
QValidator* MakeFilter(TPageKeyFilter filter, QObject* parent) {
  switch (filter) {
  case pkfDigits: return new QRegularExpressionValidator(QRegularExpression("\\d*"), parent);
  case pkfDigitsOneSeparator: return new QRegularExpressionValidator(QRegularExpression("\\d*([.,]\\d*)?"), parent);
  case pkfDigitsSeparator: return new QRegularExpressionValidator(QRegularExpression("[\\d.,]*"), parent);
  default: return nullptr;
  }
}

// A group with one button "Настройка"; returns the button.
QPushButton* SetupGroup(QWidget* page, const char* caption) {
  // The group is not placed in the page's layout here. The caller reaches it through the button's
  // parentWidget and chooses the position.
  auto* group = new QGroupBox(Tr(caption), page);
  auto* h = new QHBoxLayout(group);
  auto* b = new QPushButton(Tr("Настройка"), group);
  h->addWidget(b);
  h->addStretch(1);
  return b;
}

// The view buttons of "Виды": an empty box while released, a marked one
// while pressed.
QIcon ViewButtonIcon() {
  QIcon icon;
  for (bool pressed : {false, true}) {
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.setBrush(pressed ? QColor(40, 120, 220) : QColor(Qt::white));
    // The half-pixel offset puts the one-pixel outline on whole pixels, so it stays sharp with
    // antialiasing.
    painter.drawRect(QRectF(1.5, 1.5, 11, 11));
    if (pressed) {
      painter.setPen(QPen(Qt::white, 2));
      painter.drawPolyline(QPolygonF({QPointF(4, 7), QPointF(6, 10), QPointF(10, 4)}));
    }
    // Painting has to end before the pixmap is handed to the icon. The On and Off pixmaps let the
    // tool button switch pictures by itself when it is checked.
    painter.end();
    icon.addPixmap(p, QIcon::Normal, pressed ? QIcon::On : QIcon::Off);
  }
  return icon;
}

// The view buttons of "Виды" stand in rows of four.
constexpr int ViewButtonColumns = 4;

constexpr int DimensionIconWidth = 40;
constexpr int DimensionIconHeight = 24;

// The dimension settings button: a dimension line with its arrows and
// extension lines.
QIcon DimensionIcon() {
  QPixmap p(DimensionIconWidth, DimensionIconHeight);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  // With an icon of 40 by 24 this gives y = 17, l = 4 and r = 35; the arrowheads reach 6 pixels
  // inward from the extension lines, and the number sits above the dimension line.
  const int y = DimensionIconHeight - 7, l = 4, r = DimensionIconWidth - 5;
  painter.drawLine(l, 2, l, DimensionIconHeight - 2);
  painter.drawLine(r, 2, r, DimensionIconHeight - 2);
  painter.drawLine(l, y, r, y);
  painter.setBrush(Qt::black);
  painter.drawPolygon(QPolygon({QPoint(l, y), QPoint(l + 6, y - 2), QPoint(l + 6, y + 2)}));
  painter.drawPolygon(QPolygon({QPoint(r, y), QPoint(r - 6, y - 2), QPoint(r - 6, y + 2)}));
  QFont f = painter.font();
  f.setPixelSize(9);
  painter.setFont(f);
  painter.drawText(QRect(l, 1, r - l, y - 2), Qt::AlignHCenter | Qt::AlignBottom, "25");
  painter.end();
  return QIcon(p);
}

IDrawingLayoutDesigner*& RegisteredDesigner() {
  static IDrawingLayoutDesigner* designer = nullptr;
  return designer;
}

} // namespace

// The pointer is stored without ownership, so the designer must outlive each view that picks it
// up. The previous one is returned for putting back, and null removes the registration.
IDrawingLayoutDesigner* SetDrawingsPagesDesigner(IDrawingLayoutDesigner* designer) {
  return std::exchange(RegisteredDesigner(), designer);
}

// The designer passed in wins, then the registered one, then the built-in FNoDesigner, so
// FDesigner is not null. The choice is made once: a designer registered later serves only views
// created after that.
TDrawingsPagesView::TDrawingsPagesView(TFormDrawingsMain& form, TAlignModelsPanel& alignModels,
                                       IDrawingLayoutDesigner* designer)
    : TDrawingsPages(alignModels), FForm(form), FAlignModelsRef(alignModels),
      FDesigner(designer               ? designer
                : RegisteredDesigner() ? RegisteredDesigner()
                                       : &FNoDesigner) {
  SetMaker(&form.Drawings());
  if (TOvParams* params = OvParams()) SetSpecifPath(params->Paths().TXT.Descr, params->Paths().TXT.Path());
  // Runs before OnChanged is connected, so no Refresh meets a partly filled FWidgets. The dialog
  // calls this constructor before its own logic exists, so Build must not use FForm.Logic();
  // PanelDrawing does so only on a click.
  Build();
  OnChanged = [this] { Refresh(); };
}

void TDrawingsPagesView::Build() {
  // The group box of each grouped control, made with its first control.
  std::array<const TPageGroupInfo*, PageCtlCount> groupOf{};
  // First and Last are both included. Controls outside every group keep a null entry and go
  // straight onto the page.
  for (const TPageGroupInfo& g : PageGroups())
    for (int c = g.First; c <= g.Last; ++c)
      groupOf[size_t(c)] = &g;
  QGroupBox* box = nullptr;
  const TPageGroupInfo* boxGroup = nullptr;
  for (const TPageControlInfo& info : PageControls()) {
    QWidget* page = FForm.InnerPage(Tr(info.Page));
    if (!page) continue;
    const TPageCtl id = info.Id;
    const TPageGroupInfo* group = groupOf[size_t(id)];
    // A box is started when the group changes, so the controls of one group must not be mixed with
    // those of another group in PageControls, or the group would get a second box.
    if (group && group != boxGroup) {
      box = new QGroupBox(Tr(group->Caption), page);
      boxGroup = group;
      if (group->First == pcViewFront) {
        new QGridLayout(box);
      } else {
        new QVBoxLayout(box);
      }
      AddToPage(page, box);
    }
    // Into the group box, or onto the page.
    const auto place = [&](QWidget* w) {
      if (!group) return AddToPage(page, w);
      if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        // The cell follows from the distance to the group's first id: the sixth button has n = 5
        // and lands in row 1, column 1. The ids of the group must therefore be consecutive.
        const int n = id - group->First;
        grid->addWidget(w, n / ViewButtonColumns, n % ViewButtonColumns);
      } else {
        box->layout()->addWidget(w);
      }
    };
    QWidget* w = nullptr;
    if (info.Kind == pckCheck && id >= pcViewFront && id <= pcViewStandart) {
      auto* b = new QToolButton(page);
      b->setText(Tr(info.Caption));
      b->setCheckable(true);
      b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      b->setIcon(ViewButtonIcon());
      connect(b, &QToolButton::toggled, this, [this, id](bool on) {
        // toggled also fires for the setChecked in Refresh; the flag keeps that from being taken
        // for a click by the user.
        if (!FUpdating) SetChecked(id, on);
      });
      w = b;
    } else if (info.Kind == pckCheck) {
      auto* b = new QCheckBox(Tr(info.Caption), page);
      connect(b, &QCheckBox::toggled, this, [this, id](bool on) {
        if (!FUpdating) SetChecked(id, on);
      });
      w = b;
    } else {
      // The label and its editor share one row widget, and that row is what FWidgets keeps.
      // Refresh thus enables or disables both together and finds the editor as a child of the row.
      auto* row = new QWidget(page);
      auto* form = new QFormLayout(row);
      form->setContentsMargins(0, 0, 0, 0);
      form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
      auto* label = new QLabel(Tr(info.Caption), row);
      label->setWordWrap(true);
      if (info.Kind == pckEdit) {
        auto* e = new QLineEdit(row);
        if (info.MaxLength > 0) e->setMaxLength(info.MaxLength);
        if (QValidator* v = MakeFilter(info.Filter, e)) e->setValidator(v);
        connect(e, &QLineEdit::textEdited, this, [this, id](const QString& t) {
          if (!FUpdating) SetText(id, t.toStdString());
        });
        form->addRow(label, e);
      } else {
        auto* c = new QComboBox(row);
        // Long items show in the drop-down list; the box stays page-wide.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
        if (info.Kind == pckLineType) {
          InitLineTypeCombo(c);
          // Items are removed from the end, so the indices of the remaining line types stay equal
          // to their positions in the full list.
          while (c->count() > PageLineTypeCount)
            c->removeItem(c->count() - 1);
        } else {
          for (const char* item : info.Items)
            c->addItem(Tr(item));
        }
        connect(c, &QComboBox::activated, this, [this, id](int index) {
          if (!FUpdating) SetIndex(id, index);
        });
        form->addRow(label, c);
      }
      w = row;
    }
    w->setObjectName(QString("PageCtl%1").arg(int(id)));
    place(w);
    FWidgets[size_t(id)] = w;
    // The button follows its control at once, while box and group still belong to it, so it lands
    // in the same place on the page. Like the other setup buttons it looks up the active set at
    // the click, because another set may have been chosen since the page was built.
    if (id == pcMstb) {
      FMstbSetup = new QPushButton(Tr("Настройка"), page);
      place(FMstbSetup);
      connect(FMstbSetup, &QPushButton::clicked, this, [] {
        if (TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet()) ShowFormListMSTB(set->Drawing().MstbList());
      });
    }
  }
  // "Условные обозначения отверстий" heads "Отверстия"; the groove symbols
  // close "Пазы".
  if (QWidget* page = FForm.InnerPageOf(false, Tr("Отверстия"))) {
    FHolesSymbols = SetupGroup(page, "Условные обозначения отверстий");
    QVBoxLayout* v = PageLayout(page);
    // Inserted at 0 to stand above the controls already made from the table, which is why this
    // follows the loop.
    v->insertWidget(0, FHolesSymbols->parentWidget());
    connect(FHolesSymbols, &QPushButton::clicked, this,
            [] { TFormHolesFRG::GetHolesFRG(DrawingsParams()->FastSymbols()); });
  }
  if (QWidget* page = FForm.InnerPageOf(false, Tr("Пазы"))) {
    FCutsSymbols = SetupGroup(page, "Условные обозначения сечений пазов");
    AddToPage(page, FCutsSymbols->parentWidget());
    connect(FCutsSymbols, &QPushButton::clicked, this, [] { ShowFormCutsFRG(DrawingsParams()->CutSymbols()); });
  }
  if (QWidget* page = FForm.InnerPageOf(false, Tr("Размеры"))) {
    auto* group = new QGroupBox(Tr("База размеров"), page);
    group->setToolTip(Tr("Базовая точка для простановки размеров до отверстий под крепеж"));
    auto* h = new QHBoxLayout(group);
    FBaseButton = new QToolButton(group);
    FBaseButton->setIconSize(QSize(48, 48));
    FBaseButton->setText("...");
    FBaseButton->setToolTip(Tr("Задание базовой точки  для простановки размеров до отверстий под крепеж"));
    h->addWidget(FBaseButton);
    h->addStretch(1);
    AddToPage(page, group);
    connect(FBaseButton, &QToolButton::clicked, this, [this] {
      TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
      // Without an active set there is nothing to edit, and the click has no effect.
      if (!set) return;
      ShowFormSelectBase(set->Drawing());
      LoadBasePicture(*set);
    });
    // The dimension settings, at the lower right of the page.
    auto* row = new QWidget(page);
    auto* rh = new QHBoxLayout(row);
    rh->setContentsMargins(0, 0, 0, 0);
    FDimensionsButton = new QToolButton(row);
    FDimensionsButton->setObjectName("DimensionSettings");
    FDimensionsButton->setIcon(DimensionIcon());
    FDimensionsButton->setIconSize(QSize(DimensionIconWidth, DimensionIconHeight));
    FDimensionsButton->setToolTip(Tr("Параметры размеров"));
    rh->addStretch(1);
    rh->addWidget(FDimensionsButton);
    // Appended after the stretch, which pushes the row to the bottom of the page. The stretch is
    // then no longer the last item, so a later AddToPage on this page would put its widget below
    // the stretch as well.
    PageLayout(page)->addWidget(row);
    connect(FDimensionsButton, &QToolButton::clicked, this, [] { ShowParRazm(); });
  }
  // Each frame is given a settings object of the base class and is kept in a member, so that
  // Refresh can update it along with the table's controls.
  if (QWidget* page = FForm.InnerPage(Tr("Сборочный чертеж"))) {
    FModelViewFrame = new TFrameModelViewParams(ModelView(), page);
    AddToPage(page, FModelViewFrame);
  }
  if (QWidget* page = FForm.InnerPageOf(false, Tr("Размеры до отверстий"))) {
    FFastHolesFrame = new TFrameFastHolesVisible(FastHoles(), page);
    AddToPage(page, FFastHolesFrame);
  }
  if (QWidget* page = FForm.InnerPageOf(false, Tr("Видимость облицовки"))) {
    FButtsDrawingFrame = new TFrameButtsVisible(ButtsDrawing(), page);
    AddToPage(page, FButtsDrawingFrame);
  }
  // The drawing and specification tabs both have a page with this caption; the true argument
  // selects the specification one, which gets its own frame and settings.
  if (QWidget* page = FForm.InnerPageOf(true, Tr("Видимость облицовки"))) {
    FButtsSpecifFrame = new TFrameButtsVisible(ButtsSpecif(), page);
    AddToPage(page, FButtsSpecifFrame);
  }
  if (QWidget* page = FForm.InnerPageOf(true, Tr("Слои и блоки"))) {
    FBlocksFrame = new TFrameBlockSpecific(Blocks(), page);
    AddToPage(page, FBlocksFrame);
  }
  // The column buttons, each on one table format of the active set.
  using TFormatOf = TOutInfoFormat& (*)(TCreateDrawingsParamsSet&);
  // Each entry holds a function that finds the format, not a reference to it, because the active
  // set can change between building the page and pressing the button. The buttons appear in the
  // order of the entries: on "Облицовка" the first opens OutInfoFormatButts and the second
  // OutInfoFormatPlastics.
  const std::tuple<bool, const char*, const char*, TFormatOf> columns[] = {
      {false, "Облицовка", "Настройка колонок",
       [](TCreateDrawingsParamsSet& s) -> TOutInfoFormat& { return s.Drawing().AdvParams().OutInfoFormatButts; }},
      {false, "Облицовка", "Настройка колонок",
       [](TCreateDrawingsParamsSet& s) -> TOutInfoFormat& { return s.Drawing().AdvParams().OutInfoFormatPlastics; }},
      {true, "Настройка колонок", "Настройка колонок для объектов",
       [](TCreateDrawingsParamsSet& s) -> TOutInfoFormat& { return s.Specif().OutInfoFormatPanel; }},
      {true, "Настройка колонок", "Настройка колонок облицовки кромок в режиме \"Лист\"",
       [](TCreateDrawingsParamsSet& s) -> TOutInfoFormat& { return s.Specif().OutInfoFormatSpecifButts; }},
      {true, "Настройка колонок", "Настройка колонок для сборок и крепежа",
       [](TCreateDrawingsParamsSet& s) -> TOutInfoFormat& { return s.Specif().OutInfoFormatAssembly; }},
  };
  for (const auto& [specif, pageName, caption, formatOf] : columns) {
    QWidget* page = FForm.InnerPageOf(specif, Tr(pageName));
    if (!page) continue;
    auto* b = new QPushButton(Tr(caption), page);
    AddToPage(page, b);
    // The function pointer is copied into the slot, as the array of entries is local and gone by
    // the time of a click.
    TFormatOf of = formatOf;
    connect(b, &QPushButton::clicked, this, [of] {
      if (TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet()) ShowFormColumnsOrder(of(*set));
    });
  }
  if (QWidget* page = FForm.InnerPage(Tr("Разметка"))) {
    FPanelDrawing = new QPushButton(Tr("Чертеж панели"), page);
    AddToPage(page, FPanelDrawing);
    connect(FPanelDrawing, &QPushButton::clicked, this, [this] { PanelDrawing(); });
  }
}

// Copies the values into the widgets and so must run after any change made to them directly.
// Controls whose page was not found have a null entry and are passed over.
void TDrawingsPagesView::Refresh() {
  FUpdating = true;
  for (const TPageControlInfo& info : PageControls()) {
    QWidget* w = FWidgets[size_t(info.Id)];
    if (!w) continue;
    const TPageValue& v = Value(info.Id);
    w->setEnabled(v.Enabled);
    // Check boxes and view buttons are both QAbstractButton and are stored directly; the rest are
    // row widgets, so the editor is searched for among the children.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      b->setChecked(v.Checked);
    } else if (auto* c = w->findChild<QComboBox*>()) {
      c->setCurrentIndex(v.Index);
    } else if (auto* e = w->findChild<QLineEdit*>()) {
      // Equal text is not set again, which keeps the cursor in place while the user types.
      if (e->text().toStdString() != v.Text) e->setText(QString::fromStdString(v.Text));
    }
    // An empty hint leaves the tooltip as it is.
    if (const std::string hint = Hint(info.Id); !hint.empty())
      w->setToolTip(QString::fromStdString(hint).replace('\r', '\n'));
  }
  if (FMstbSetup) FMstbSetup->setEnabled(MstbSetupEnabled());
  if (FBaseButton) FBaseButton->setIcon(TFormSelectBase::LoadBaseType(Base()));
  if (FModelViewFrame) FModelViewFrame->Refresh();
  if (FFastHolesFrame) FFastHolesFrame->Refresh();
  if (FButtsDrawingFrame) FButtsDrawingFrame->Refresh();
  if (FButtsSpecifFrame) FButtsSpecifFrame->Refresh();
  if (FBlocksFrame) {
    FBlocksFrame->Refresh();
    // Set after the frame's own Refresh, so the "pcModelBlocks" check box has the last word on
    // whether the frame can be used.
    FBlocksFrame->setEnabled(Value(pcModelBlocks).Checked);
  }
  FUpdating = false;
}

// The layout designer works on a copy of the advanced parameters: the
// "Второй лист" boxes go in, and come back only when it was confirmed.
void TDrawingsPagesView::PanelDrawing() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  if (!set) return;
  TNativeXml doc("AdvancedParams");
  // The copy is made by writing the parameters to an XML node and reading them back, so it carries
  // what SaveTo and LoadFrom handle. The seven flags are then taken from the page, whose boxes may
  // differ from the stored set.
  set->Drawing().AdvParams().SaveTo(doc.Root());
  TCreateDrawingsParamsDrawingAdvanced copy;
  copy.LoadFrom(doc.Root());
  copy.HolesFRGTableNextList = Value(pcNextHolesFRG).Checked;
  copy.TableHolesCoordNextList = Value(pcNextTableHoles).Checked;
  copy.CutsNextList = Value(pcNextCuts).Checked;
  copy.ButtsNextList = Value(pcNextButts).Checked;
  copy.TableOperNextList = Value(pcNextTableOper).Checked;
  copy.PlasticsTableNextList = Value(pcNextPlastics).Checked;
  copy.PanelBentNextList = Value(pcNextPanelBent).Checked;
  const TShtampType t = FForm.Logic().ShtampType();
  // True for shtA4 whatever the check box says, and for shtUser only with the box marked; the
  // other stamp types give false.
  FAlignModelsRef.SetNeedWriteToFormat(t == shtA4 || (t == shtUser && FForm.Logic().WriteToGabarits()));
  FAlignModelsRef.LoadParamsFromOld(copy);
  // Returning here leaves the page values as they were, and the active set is not written in
  // either case.
  if (!FDesigner->ShowEditorList(FAlignModelsRef)) return;
  FAlignModelsRef.SaveParamsToOld(copy);
  // Only these seven flags come back from the copy, which is then dropped; the edited layouts
  // themselves stay in FAlignModelsRef.
  Value(pcNextHolesFRG).Checked = copy.HolesFRGTableNextList;
  Value(pcNextTableHoles).Checked = copy.TableHolesCoordNextList;
  Value(pcNextCuts).Checked = copy.CutsNextList;
  Value(pcNextButts).Checked = copy.ButtsNextList;
  Value(pcNextTableOper).Checked = copy.TableOperNextList;
  Value(pcNextPlastics).Checked = copy.PlasticsTableNextList;
  Value(pcNextPanelBent).Checked = copy.PanelBentNextList;
  // The flags were assigned through Value without a setter, so the check boxes have to be updated
  // explicitly.
  Refresh();
}

// The maker runs once for each dialog and passes no designer, so the view takes the one registered
// at that time. The panel layouts it hands over already exist, as the dialog creates them before
// calling any maker.
void RegisterDrawingsPages() {
  SetDrawingsMainPagesMaker([](TFormDrawingsMain& form) -> std::unique_ptr<IDrawingsMainPages> {
    return std::make_unique<TDrawingsPagesView>(form, form.AlignModelsPanel());
  });
}

} // namespace orv
