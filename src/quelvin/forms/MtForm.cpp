/*
 * Shows and edits the materials of a designer through widgets built in code, while TMaterialEditor
 * holds the selection and does the editing. User signals call the editor; its OnChanged comes back
 * to RefreshIcons and UpdateControlsState, which write the editor's state into the widgets.
 * UpdateControl is true during such writes, so the handlers that test it do not take them for user
 * input. It is a plain flag, not a counter, and UpdateControlsState ends by clearing it, so
 * callers finish their own guarded section first. The preview and highlight flags live outside the
 * form, in MtEditorFlags.
 */
#include "quelvin/forms/MtForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>
#include <tuple>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "base/forms/DialogPresenter.h"
#include "base/forms/SettingsNotice.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Renderer.h"
#include "kernel/Kernel3D.h"
#include "view3d/OpenGLRender.Textures.h"

namespace orv::quelvin {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
QString T(const char* text) {
  return Q(TranslateStr(text));
}

// The lowest byte is red: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF. Bits above the third
// byte are dropped.
QColor ToQColor(TColor c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Copied row by row because the source rows are packed while QImage pads its rows to four bytes:
// at width 17 a source row has 51 bytes and a QImage row 52.
QImage IconImage(const TSampleImage& img) {
  QImage out(img.Width, img.Height, QImage::Format_RGB888);
  for (int y = 0; y < img.Height; ++y)
    std::memcpy(out.scanLine(y), img.Pixels.data() + static_cast<size_t>(y) * img.Width * 3, size_t(img.Width) * 3);
  return out;
}

QSlider* Slider(int max, QWidget* parent) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setRange(0, max);
  return s;
}

} // namespace

// Gives a view of the image's own pixels, not a copy, so the image must outlive the result and
// keep its buffer. Any format but RGB888 comes back as pfOther with no pixels or size filled in.
// Stride is taken from the image because of the row padding.
TSampleBitmap SampleBitmapOf(QImage& image) {
  TSampleBitmap b;
  b.Format = image.format() == QImage::Format_RGB888 ? TSamplePixelFormat::pf24bit : TSamplePixelFormat::pfOther;
  if (b.Format != TSamplePixelFormat::pf24bit) return b;
  b.Bits = image.bits();
  b.Width = image.width();
  b.Height = image.height();
  b.Stride = int32_t(image.bytesPerLine());
  return b;
}

TMtForm::TMtForm(TDesigner3D* ds, const std::string& texPath, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()) {
  setObjectName("MtForm");
  setWindowTitle(T("Настройка текстур материала"));
  setModal(false);
  // The editor has to exist before BuildControls and the first list update, since the handlers and
  // the fill code go through FEditor.
  FEditor = std::make_unique<TMaterialEditor>(ds, texPath);
  FEditor->OnChanged = [this](bool) {
    RefreshIcons();
    UpdateControlsState();
  };
  BuildControls();
  // The settings decide the captions (the article in the name or not).
  if (TOvParams* settings = OvParams())
    new TSettingsNotice(
        settings->SettingsNotificationMessage(), [this] { UpdateControlsState(); }, this);
  CheckBoxPreview->setChecked(MtEditorFlags().Preview);
  // Needed besides setChecked: a new check box is unchecked, so with the flag false nothing
  // toggles and the handler that hides the label does not run.
  Preview->setVisible(MtEditorFlags().Preview);
  UpdateMtList();
}

TMtForm::~TMtForm() = default;

void TMtForm::BuildControls() {
  auto* root = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  Pages = new QTabWidget(this);
  UsedList = new QListWidget(Pages);
  AllList = new QListWidget(Pages);
  for (QListWidget* list : {UsedList, AllList}) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setIconSize(QSize(TMaterialImageCache::IconSize, TMaterialImageCache::IconSize));
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  }
  Pages->addTab(UsedList, T("Текущие материалы"));
  Pages->addTab(AllList, T("Все"));
  // Connected after the tabs are added: the first addTab makes page 0 current and emits
  // currentChanged, while the buttons this handler touches are created further down. Page 0 holds
  // the current materials, page 1 the full list.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int) {
    if (UpdateControl) return;
    FEditor->SetPage(Pages->currentIndex());
    // Replacing is offered on page 0 and only when a handler is installed; deleting belongs to
    // page 1. UpdateMtList repeats both rules, because this handler returns early while
    // UpdateControl is set.
    btReplace->setVisible(OnMatReplaceQuery && Pages->currentIndex() == 0);
    btDelete->setVisible(Pages->currentIndex() == 1);
    SelectionChanged();
  });
  left->addWidget(Pages);
  CheckBoxHighlightMt = new QCheckBox(T("Подсветить объекты материала"), this);
  connect(CheckBoxHighlightMt, &QCheckBox::toggled, this, [this](bool on) { HighlightChanged(on); });
  left->addWidget(CheckBoxHighlightMt);
  CheckBoxPreview = new QCheckBox(T("Просмотр"), this);
  connect(CheckBoxPreview, &QCheckBox::toggled, this, [this](bool on) {
    MtEditorFlags().Preview = on;
    Preview->setVisible(on);
    RenderPreview();
  });
  left->addWidget(CheckBoxPreview);
  Preview = new QLabel(this);
  Preview->setObjectName("Preview");
  Preview->setFixedSize(128, 128);
  left->addWidget(Preview);
  auto* buttons = new QHBoxLayout;
  btCopy = new QPushButton(T("Копировать параметры"), this);
  btPaste = new QPushButton(T("Вставить параметры"), this);
  btReplace = new QPushButton(T("Заменить материал"), this);
  btRefresh = new QPushButton(T("Обновить из Базы материалов"), this);
  auto* btStore = new QPushButton(T("Записать в Базу материалов"), this);
  auto* btClose = new QPushButton(T("Закончить"), this);
  btDelete = new QPushButton(T("Удалить материал"), this);
  btDelete->setObjectName("DeleteMaterial");
  connect(btDelete, &QPushButton::clicked, this, [this] {
    FEditor->DeleteUnused();
    // The items store plain material pointers, so both lists are rebuilt straight after the
    // deletion. The flag keeps clearing a list from being taken for a user's change of selection.
    UpdateControl = true;
    FillList(UsedList, FEditor->UsedList());
    FillList(AllList, FEditor->AllList());
    UpdateControl = false;
    UpdateControlsState();
  });
  connect(btCopy, &QPushButton::clicked, this, [this] { CopyParams(); });
  connect(btPaste, &QPushButton::clicked, this, [this] { PasteParams(); });
  connect(btReplace, &QPushButton::clicked, this, [this] {
    if (OnMatReplaceQuery && FEditor->ActiveMt()) OnMatReplaceQuery(FEditor->ActiveMt());
    // The lists are read again after the handler returns, because it may have changed which
    // materials exist or are in use.
    UpdateMtList();
  });
  connect(btRefresh, &QPushButton::clicked, this, [this] {
    if (TMaterial* mt = FEditor->ActiveMt()) FEditor->MtList()->NotifyOnAdd(mt);
    UpdateControlsState();
    UpdateModel();
  });
  connect(btClose, &QPushButton::clicked, this, [this] { close(); });
  for (QPushButton* b : {btCopy, btPaste, btReplace, btDelete, btRefresh, btStore, btClose})
    buttons->addWidget(b);
  left->addLayout(buttons);
  root->addLayout(left);

  RightPanel = new QWidget(this);
  auto* right = new QVBoxLayout(RightPanel);
  auto* mode = new QGroupBox(T("Параметры наложения"), RightPanel);
  auto* modeLayout = new QGridLayout(mode);
  rbColor = new QRadioButton(T("Цвет"), mode);
  rbTexture = new QRadioButton(T("Текстура"), mode);
  // One connection serves both radio buttons: they exclude each other, so choosing rbTexture
  // switches rbColor off and arrives here as false.
  connect(rbColor, &QRadioButton::toggled, this, [this](bool on) {
    if (!UpdateControl) FEditor->SetColorUse(on);
  });
  ColorSwatch = new QPushButton(mode);
  ColorSwatch->setObjectName("ColorSwatch");
  ColorSwatch->setFixedSize(ColorSwatch->minimumSizeHint().expandedTo(QSize(40, 20)));
  connect(ColorSwatch, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(ToQColor(FEditor->Controls().Color), this);
    // A cancelled colour dialog returns an invalid colour and changes nothing. The packing is the
    // reverse of ToQColor: red 0x40, green 0x80 and blue 0xFF become 0xFF8040.
    if (c.isValid()) FEditor->SetColor(TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16);
  });
  edTexture = new QLineEdit(mode);
  edTexture->setReadOnly(true);
  auto* btAssign = new QPushButton(T("Назначить текстуру"), mode);
  auto* btCancel = new QPushButton(T("Отменить текстуру"), mode);
  connect(btAssign, &QPushButton::clicked, this, [this] {
    TMaterial* mt = FEditor->ActiveMt();
    if (!mt) return;
    // The file dialog opens at the material's own texture if it has one, otherwise in the list's
    // texture folder.
    const QString start = Q(mt->Path().empty() ? FEditor->MtList()->TexPath() : mt->Path());
    const QString file =
        QFileDialog::getOpenFileName(this, QString(), start, "All (*.jpg *.jpeg *.bmp);;BMP (*.bmp);;JPG (*.jpg)");
    if (!file.isEmpty()) FEditor->AssignTexture(file.toStdString());
  });
  connect(btCancel, &QPushButton::clicked, this, [this] { FEditor->ClearTexture(); });
  TextureImage = new QLabel(mode);
  TextureImage->setFixedSize(96, 96);
  lbDefault = new QLabel(T("По умолчанию"), mode);
  modeLayout->addWidget(rbColor, 0, 0);
  modeLayout->addWidget(ColorSwatch, 0, 1);
  modeLayout->addWidget(rbTexture, 1, 0);
  modeLayout->addWidget(edTexture, 1, 1);
  modeLayout->addWidget(btAssign, 2, 0);
  modeLayout->addWidget(btCancel, 2, 1);
  modeLayout->addWidget(TextureImage, 3, 0);
  modeLayout->addWidget(lbDefault, 3, 1);
  right->addWidget(mode);

  auto* placement = new QGroupBox(T("Размещение"), RightPanel);
  auto* grid = new QGridLayout(placement);
  // Builds the four placement boxes; lo is 1 for the steps, which keeps a step of zero out, and 0
  // for the offsets. editingFinished comes on Enter or loss of focus, so half-typed numbers are
  // not applied, and setValue does not emit it.
  auto spin = [&](int lo) {
    auto* s = new QSpinBox(placement);
    s->setRange(lo, 10000);
    s->setSingleStep(10);
    connect(s, &QSpinBox::editingFinished, this, [this] { ApplyPlacement(); });
    return s;
  };
  seStepX = spin(1);
  seStepY = spin(1);
  seOffsetX = spin(0);
  seOffsetY = spin(0);
  grid->addWidget(new QLabel(T("Шаг"), placement), 0, 0);
  grid->addWidget(seStepX, 0, 1);
  grid->addWidget(seStepY, 0, 2);
  grid->addWidget(new QLabel(T("Смещение"), placement), 1, 0);
  grid->addWidget(seOffsetX, 1, 1);
  grid->addWidget(seOffsetY, 1, 2);
  tbAngle = Slider(360, placement);
  tbAngle->setTickInterval(30);
  tbAngle->setTickPosition(QSlider::TicksBelow);
  edAngle = new QLineEdit(placement);
  // Needs the guard because setValue in UpdateControlsState emits valueChanged too; without it,
  // showing a material's angle would write it back to the editor.
  connect(tbAngle, &QSlider::valueChanged, this, [this](int v) {
    if (UpdateControl) return;
    FEditor->SetAngle(v);
  });
  // textEdited reports typing but not setText, so no guard is needed here.
  connect(edAngle, &QLineEdit::textEdited, this,
          [this](const QString& text) { FEditor->AngleTextChanged(text.toStdString()); });
  grid->addWidget(new QLabel(T("Угол"), placement), 2, 0);
  grid->addWidget(tbAngle, 2, 1);
  grid->addWidget(edAngle, 2, 2);
  Orientation = new QButtonGroup(this);
  auto* orientation = new QHBoxLayout;
  orientation->addWidget(new QLabel(T("Ориентация"), placement));
  // The button ids are the angles themselves, so idClicked delivers a value ready for SetAngle and
  // UpdateControlsState can look a button up by angle.
  for (int angle : {0, 90, 180, 270}) {
    auto* b = new QRadioButton(QString::number(angle), placement);
    Orientation->addButton(b, angle);
    orientation->addWidget(b);
  }
  connect(Orientation, &QButtonGroup::idClicked, this, [this](int angle) { FEditor->SetAngle(angle); });
  grid->addLayout(orientation, 3, 0, 1, 3);
  btStretch = new QToolButton(placement);
  btStretch->setText(T("Растянуть"));
  btStretch->setCheckable(true);
  connect(btStretch, &QToolButton::toggled, this, [this](bool on) {
    if (!UpdateControl) FEditor->SetStretch(on);
  });
  btMirror = new QToolButton(placement);
  btMirror->setText(T("Зеркально"));
  btMirror->setCheckable(true);
  connect(btMirror, &QToolButton::toggled, this, [this](bool on) {
    if (!UpdateControl) FEditor->SetMirror(on);
  });
  grid->addWidget(btStretch, 4, 1);
  grid->addWidget(btMirror, 4, 2);
  right->addWidget(placement);

  auto* extras = new QGroupBox(T("Дополнительно"), RightPanel);
  auto* extraGrid = new QGridLayout(extras);
  int row = 0;
  // The table holds the addresses of the member pointers, so one loop creates the four slider and
  // edit pairs and stores them in the form.
  for (auto [bar, edit, caption] : {std::tuple{&tbTransparency, &edTransparency, "Прозрачность"},
                                    std::tuple{&tbReflection, &edReflection, "Зеркальность"},
                                    std::tuple{&tbSharpness, &edSharpness, "Резкость блика"},
                                    std::tuple{&tbBrightness, &edBrightness, "Яркость блика"}}) {
    *bar = Slider(100, extras);
    *edit = new QLineEdit(extras);
    // A local copy of the pointer for the lambda below, which runs long after the loop has ended.
    QSlider* slider = *bar;
    connect(slider, &QSlider::valueChanged, this, [this] {
      if (!UpdateControl) ApplyExtras();
    });
    connect(*edit, &QLineEdit::textEdited, this, [slider](const QString& text) {
      // Typing does not call the editor directly: it moves the slider, whose valueChanged then
      // applies the extras. Text that yields no value is ignored, setValue limits the rest to
      // 0..100, and an unchanged value emits nothing.
      if (auto v = TMaterialEditor::ExtraTextValue(text.toStdString())) slider->setValue(*v);
    });
    extraGrid->addWidget(new QLabel(T(caption), extras), row, 0);
    extraGrid->addWidget(slider, row, 1);
    extraGrid->addWidget(*edit, row, 2);
    ++row;
  }
  right->addWidget(extras);
  right->addStretch();
  root->addWidget(RightPanel);
}

// Rebuilds a list from scratch, which drops its selection, so callers set UpdateControl around it.
// Giving the list to the item's constructor already appends the item. The material pointer in
// UserRole is how the other methods get from a row back to its material.
void TMtForm::FillList(QListWidget* list, const std::vector<TMaterial*>& materials) {
  list->clear();
  for (TMaterial* mt : materials) {
    auto* item = new QListWidgetItem(Q(TMaterialEditor::Caption(mt)), list);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(mt)));
    item->setToolTip(Q(mt->MaterialName()));
    // A material with neither a colour nor a texture path gets no icon.
    if (mt->ColorUse() || !mt->Path().empty())
      item->setIcon(QPixmap::fromImage(IconImage(FEditor->Cache().Image(FEditor->Cache().ImageIndex(mt)))));
  }
}

// Changes icons in place, so rows, selection and scroll position stay as they are, unlike a
// refill. The empty QIcon removes an old picture once a material has neither colour nor texture.
void TMtForm::RefreshIcons() {
  for (QListWidget* list : {UsedList, AllList})
    for (int i = 0; i < list->count(); ++i) {
      auto* mt = static_cast<TMaterial*>(list->item(i)->data(Qt::UserRole).value<void*>());
      list->item(i)->setIcon(
          mt->ColorUse() || !mt->Path().empty()
              ? QIcon(QPixmap::fromImage(IconImage(FEditor->Cache().Image(FEditor->Cache().ImageIndex(mt)))))
              : QIcon());
    }
}

// Reloads the editor's lists and then brings the widgets in line: rows, page, selected row and
// page buttons. After the refill just the active material is selected again, so a multiple
// selection shrinks to one row. The controls are updated after the flag is cleared.
void TMtForm::UpdateMtList() {
  UpdateControl = true;
  FEditor->UpdateMtList();
  FillList(UsedList, FEditor->UsedList());
  FillList(AllList, FEditor->AllList());
  Pages->setCurrentIndex(FEditor->Page());
  QListWidget* list = FEditor->Page() == 0 ? UsedList : AllList;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).value<void*>() == FEditor->ActiveMt()) list->item(i)->setSelected(true);
  btReplace->setVisible(OnMatReplaceQuery && FEditor->Page() == 0);
  btDelete->setVisible(FEditor->Page() == 1);
  UpdateControl = false;
  UpdateControlsState();
}

void TMtForm::SetActive(TMaterial* mt) {
  // The editor goes first, because its Page() then tells which tab and list to show.
  FEditor->SetActive(mt);
  UpdateControl = true;
  Pages->setCurrentIndex(FEditor->Page());
  QListWidget* list = FEditor->Page() == 0 ? UsedList : AllList;
  // With extended selection setSelected adds to what is selected, so the old rows must be cleared
  // first.
  list->clearSelection();
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).value<void*>() == FEditor->ActiveMt()) list->item(i)->setSelected(true);
  UpdateControl = false;
  UpdateControlsState();
}

// Passes the selected materials of the visible page to the editor in row order, not in the order
// of the clicks. An empty selection is passed on as an empty vector. The editor decides which
// material becomes active, so the highlight is set from ActiveMt after Select.
void TMtForm::SelectionChanged() {
  if (UpdateControl) return;
  QListWidget* list = Pages->currentIndex() == 0 ? UsedList : AllList;
  std::vector<TMaterial*> selection;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected())
      selection.push_back(static_cast<TMaterial*>(list->item(i)->data(Qt::UserRole).value<void*>()));
  FEditor->Select(selection);
  if (MtEditorFlags().Highlight && FEditor->DS()->Render())
    FEditor->DS()->Render()->SetSelectedMaterial(FEditor->ActiveMt());
  UpdateControlsState();
}

void TMtForm::HighlightChanged(bool on) {
  if (UpdateControl) return;
  // The highlight is removed first, because SelectionChanged sets it only while the flag is on:
  // switching off would otherwise leave the last material highlighted.
  if (TRenderer* render = FEditor->DS()->Render()) render->SetSelectedMaterial(nullptr);
  MtEditorFlags().Highlight = on;
  SelectionChanged();
}

// Writes one snapshot of the editor's state into the widgets, with UpdateControl set so that the
// sliders, toggles and radio buttons do not send it back as edits. The texture and the preview are
// redrawn as part of it, so callers need not do so.
void TMtForm::UpdateControlsState() {
  UpdateControl = true;
  const TMtControls c = FEditor->UpdateControlsState();
  RightPanel->setEnabled(c.Enabled);
  rbColor->setChecked(c.ColorUseIndex == 0);
  rbTexture->setChecked(c.ColorUseIndex == 1);
  ColorSwatch->setStyleSheet(QString("background-color: %1").arg(ToQColor(c.Color).name()));
  seStepX->setValue(c.StepX);
  seStepY->setValue(c.StepY);
  seOffsetX->setValue(c.OffsetX);
  seOffsetY->setValue(c.OffsetY);
  tbAngle->setValue(c.Angle);
  // A field that has the focus is left alone; rewriting it during typing would replace the user's
  // text and move the cursor.
  if (!edAngle->hasFocus()) edAngle->setText(QString::number(c.Angle));
  if (QAbstractButton* b = Orientation->button(c.Orientation)) {
    b->setChecked(true);
  } else {
    // For a value other than 0, 90, 180 or 270 there is no button, and none may stay checked. An
    // exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the loop
    // and then restored.
    Orientation->setExclusive(false);
    for (QAbstractButton* other : Orientation->buttons())
      other->setChecked(false);
    Orientation->setExclusive(true);
  }
  tbTransparency->setValue(c.Transparency);
  tbReflection->setValue(c.Reflection);
  tbSharpness->setValue(c.Sharpness);
  tbBrightness->setValue(c.Brightness);
  for (auto [edit, value] : {std::pair{edTransparency, c.Transparency}, std::pair{edReflection, c.Reflection},
                             std::pair{edSharpness, c.Sharpness}, std::pair{edBrightness, c.Brightness}})
    if (!edit->hasFocus()) edit->setText(QString::number(value));
  btStretch->setChecked(c.Stretch);
  btMirror->setChecked(c.Mirror);
  btCopy->setEnabled(c.Enabled);
  // Any text enables the button; whether it holds material parameters is found out when it is
  // pasted.
  btPaste->setEnabled(!QApplication::clipboard()->text().isEmpty());
  ShowTexture();
  UpdateControl = false;
  RenderPreview();
}

// Shows the texture path only if the file exists; the tooltip keeps the path even when the file is
// missing. In texture mode without a usable file the built-in DEFTEXTURE picture is shown, and in
// colour mode without one the picture is cleared.
void TMtForm::ShowTexture() {
  const TMtControls& c = FEditor->Controls();
  const bool exists = !c.TexturePath.empty() && QFileInfo::exists(Q(c.TexturePath));
  edTexture->setText(exists ? Q(c.TexturePath) : QString());
  edTexture->setToolTip(Q(c.TexturePath));
  lbDefault->setVisible(!exists);
  TextureImage->setVisible(c.ColorUseIndex == 1);
  QPixmap picture;
  if (exists) {
    picture.load(Q(c.TexturePath));
  } else if (c.ColorUseIndex == 1) {
    TGLBitmap fallback;
    if (LoadBitmapResource("DEFTEXTURE", fallback)) {
      // The row length is given because the pixels are packed, where QImage would otherwise assume
      // rows padded to four bytes. This image only borrows the buffer of fallback, which ends with
      // the block, so a copy is used for the pixmap.
      QImage image(fallback.Pixels.data(), fallback.Width, fallback.Height, fallback.Width * 3, QImage::Format_RGB888);
      picture = QPixmap::fromImage(image.copy());
    }
  }
  if (!picture.isNull()) {
    // Leaves three pixels free on each side: in the 96 pixel label the room is 90 by 90, so a 200
    // by 100 picture is shown as 90 by 45.
    const QSize room = TextureImage->size() - QSize(6, 6);
    TextureImage->setPixmap(picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    TextureImage->setAlignment(Qt::AlignCenter);
  } else {
    TextureImage->clear();
  }
}

void TMtForm::RenderPreview() {
  if (!MtEditorFlags().Preview || !FEditor->ActiveMt()) {
    Preview->clear();
    return;
  }
  // Must be RGB888, or SampleBitmapOf hands over no pixels to draw into. The sample is drawn
  // straight into this image, so it has to live until the pixmap is made.
  QImage image(Preview->size(), QImage::Format_RGB888);
  RenderMaterialSample(FEditor->ActiveMt(), FEditor->DS()->Render(), SampleBitmapOf(image), TSampleMode::smSphere);
  Preview->setPixmap(QPixmap::fromImage(image));
}

// Sends the four values together, whichever slider moved. There is no guard here; the slider
// handler tests UpdateControl before calling.
void TMtForm::ApplyExtras() {
  FEditor->SetExtras(tbTransparency->value(), tbReflection->value(), tbSharpness->value(), tbBrightness->value());
}

// Passes the texts rather than the numbers, so reading them is left to the editor. The angle text
// goes along with steps and offsets, even when only one spin box was edited.
void TMtForm::ApplyPlacement() {
  if (UpdateControl) return;
  FEditor->ApplyPlacement(seStepX->text().toStdString(), seStepY->text().toStdString(), seOffsetX->text().toStdString(),
                          seOffsetY->text().toStdString(), edAngle->text().toStdString());
}

void TMtForm::CopyParams() {
  const std::string xml = FEditor->CopyParams();
  // An empty result leaves the clipboard as it was, so earlier contents are not lost.
  if (!xml.empty()) QApplication::clipboard()->setText(Q(xml));
  btPaste->setEnabled(true);
}

// The clipboard may hold any text; when the editor rejects it, the user gets a message.
void TMtForm::PasteParams() {
  if (!FEditor->PasteParams(QApplication::clipboard()->text().toStdString()))
    TDialogs::ErrBox(TranslateStr(TMaterialEditor::BadParamsMessage()));
}

void TMtForm::UpdateModel() {
  FEditor->DS()->Repaint();
}

// Redraws the model and the sample but does not reload the controls or the lists.
void TMtForm::UpdateMaterialAndModel() {
  UpdateModel();
  RenderPreview();
}

void TMtForm::SaveWindowSize(TXmlNode node) const {
  SaveFormPosition(this, node);
}

void TMtForm::LoadWindowSize(TXmlNode node) {
  LoadFormPosition(this, node);
}

void TMtForm::showEvent(QShowEvent* event) {
  if (QWidget* owner = parentWidget()) {
    const QPoint origin = owner->mapToGlobal(QPoint(0, 0));
    // Lines the form up with the owner's right edge, at the top of its client area: with the
    // owner's origin at 100, its frame 1000 wide and this form 300 wide, x is 100 + 1000 - 300 =
    // 800.
    move(origin.x() + owner->frameGeometry().width() - frameGeometry().width(), origin.y());
  }
  // Read afresh on each showing, since the materials may have changed while the form was hidden.
  UpdateMtList();
  // The box only mirrors the shared flag here; without the guard, HighlightChanged would run as if
  // the user had clicked.
  UpdateControl = true;
  CheckBoxHighlightMt->setChecked(MtEditorFlags().Highlight);
  UpdateControl = false;
  QDialog::showEvent(event);
}

// Ends the highlight together with the form, so no material stays marked in the view. As the flag
// is cleared too, the next showEvent finds it off and unchecks the box.
void TMtForm::hideEvent(QHideEvent* event) {
  if (MtEditorFlags().Highlight) {
    MtEditorFlags().Highlight = false;
    if (TRenderer* render = FEditor->DS()->Render()) render->SetSelectedMaterial(nullptr);
  }
  QDialog::hideEvent(event);
}

} // namespace orv::quelvin
