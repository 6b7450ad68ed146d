#include "commands2d/forms/FormTT.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"

namespace orv {

namespace {

QString Tr(const std::string& text) {
  return QString::fromStdString(TranslateStr(text));
}

// "Текстовые файлы (*.txt)|*.txt|Все файлы(*.*)|*.*" as Qt writes filters.
QString QtFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QChar('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    out.push_back(parts[i].trimmed());
  return out.join(";;");
}

} // namespace

TFormTTDialog::TFormTTDialog(TFormTT& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TTCaption));
  setMinimumSize(MinWidth, MinHeight);

  FMenu = new QMenuBar(this);
  QMenu* file = FMenu->addMenu(Tr("Файл"));
  QAction* open = file->addAction(Tr("Открыть"));
  QAction* save = file->addAction(Tr("Сохранить"));
  file->addSeparator();
  QAction* exit = file->addAction(Tr("Выход"));
  QMenu* format = FMenu->addMenu(Tr("Формат"));
  FDos = format->addAction(QStringLiteral("DOS"));
  format->addAction(QStringLiteral("Windows"));
  FTemplates = FMenu->addMenu(Tr("Шаблоны"));
  for (const std::string& item : TFormTT::TemplateItems())
    FTemplates->addAction(Tr(item));
  FTemplates->setEnabled(false);
  FTemplates->menuAction()->setEnabled(false);

  auto* tools = new QHBoxLayout;
  const std::array<std::pair<const char*, const char*>, 6> buttons{{{"ToolButtonNew", "Начать новый документ"},
                                                                    {"ToolButtonOpen", "Загрузить из файла"},
                                                                    {"ToolButtonSave", "Сохранить в текстовый файл"},
                                                                    {"ToolButtonAddP", "Вставить номер пункта"},
                                                                    {"ToolButtonDelP", "Удалить номер пункта"},
                                                                    {"ToolButtonStm", "Разместить на чертеже"}}};
  std::array<QToolButton*, 6> made{};
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(buttons[i].first));
    b->setText(Tr(buttons[i].second));
    b->setToolTip(Tr(buttons[i].second));
    b->setFocusPolicy(Qt::NoFocus);
    tools->addWidget(b);
    made[i] = b;
  }
  FHeight = new QComboBox(this);
  FHeight->setObjectName(QStringLiteral("ComboBoxHtxt"));
  FHeight->setToolTip(Tr("Высота текста"));
  FHeight->setEditable(true);
  FHeight->setInsertPolicy(QComboBox::NoInsert);
  FHeight->setMinimumContentsLength(6);
  FHeight->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  for (const std::string& h : TFormTT::HeightItems())
    FHeight->addItem(QString::fromStdString(h));
  FHeight->setEditText(QString::fromStdString(model.ComboBoxHtxt));
  FHeight->lineEdit()->installEventFilter(this);
  tools->addWidget(FHeight);
  tools->addStretch();

  FHeader = new QLabel(this);
  FHeader->setObjectName(QStringLiteral("Header1"));
  FHeader->setFrameShape(QFrame::StyledPanel);
  FMemo = new QPlainTextEdit(this);
  FMemo->setObjectName(QStringLiteral("MemoTT"));
  FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMemo->installEventFilter(this);
  FMemo->viewport()->installEventFilter(this);

  auto* main = new QVBoxLayout(this);
  main->setMenuBar(FMenu);
  main->addLayout(tools);
  main->addWidget(FHeader);
  main->addWidget(FMemo, 1);

  made[5]->setEnabled(model.PlaceEnabled);
  FHeight->setEnabled(model.PlaceEnabled);

  auto place = [this] {
    bool close = false;
    Run([this, &close] { close = FModel.Place(); });
    if (close) accept();
  };
  connect(made[0], &QToolButton::clicked, this, [this] { Run([this] { FModel.NewDocument(); }); });
  connect(made[1], &QToolButton::clicked, this, [this] { Run([this] { FModel.OpenFileClick(); }); });
  connect(open, &QAction::triggered, this, [this] { Run([this] { FModel.OpenFileClick(); }); });
  connect(made[2], &QToolButton::clicked, this, [this] { Run([this] { FModel.SaveFileClick(); }); });
  connect(save, &QAction::triggered, this, [this] { Run([this] { FModel.SaveFileClick(); }); });
  connect(made[3], &QToolButton::clicked, this, [this] { Run([this] { FModel.InsertItemNumber(); }); });
  connect(made[4], &QToolButton::clicked, this, [this] { Run([this] { FModel.DeleteItemNumber(); }); });
  connect(made[5], &QToolButton::clicked, this, place);
  connect(exit, &QAction::triggered, this, &QDialog::reject);
  connect(FDos, &QAction::triggered, this, [this] {
    FMemo->setUpdatesEnabled(false);
    Run([this] { FModel.FormatDos(); });
    FMemo->setUpdatesEnabled(true);
  });
  connect(FHeight, &QComboBox::activated, this, [this] { FMemo->setFocus(); });
  connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
    if (FUpdating) return;
    ToModel();
    const std::vector<std::string> before = FModel.Memo;
    FModel.MemoChange();
    if (FModel.Memo != before) FromModel();
  });

  model.OpenDialog = [this](const std::string& title, const std::string& filter, const std::string& folder,
                            std::string& name) {
    const QString chosen = QFileDialog::getOpenFileName(this, QString::fromStdString(title),
                                                        QString::fromStdString(folder), QtFilter(filter));
    name = chosen.toStdString();
    return !chosen.isEmpty();
  };

  FromModel();
  FHeader->setText(QString::fromStdString(model.Header));
  resize(std::max(sizeHint().width(), MinWidth), std::max(sizeHint().height(), MinHeight));
}

TFormTTDialog::~TFormTTDialog() {
  FUpdating = true;
  FHeight->lineEdit()->removeEventFilter(this);
  FMemo->removeEventFilter(this);
  FMemo->viewport()->removeEventFilter(this);
  FMemo->disconnect(this);
  FHeight->disconnect(this);
}

QToolButton* TFormTTDialog::ToolButton(const char* name) const {
  return findChild<QToolButton*>(QString::fromLatin1(name));
}

void TFormTTDialog::ToModel() {
  FModel.Memo.clear();
  for (QTextBlock b = FMemo->document()->firstBlock(); b.isValid(); b = b.next())
    FModel.Memo.push_back(b.text().toStdString());
  if (FMemo->document()->isEmpty()) FModel.Memo.clear();
  const QTextCursor c = FMemo->textCursor();
  FModel.CaretLine = c.blockNumber();
  FModel.CaretColumn = c.positionInBlock();
  FModel.ComboBoxHtxt = FHeight->currentText().toStdString();
}

void TFormTTDialog::FromModel() {
  FUpdating = true;
  QStringList lines;
  for (const std::string& l : FModel.Memo)
    lines.push_back(QString::fromStdString(l));
  const QString text = lines.join(QChar('\n'));
  if (FMemo->toPlainText() != text) FMemo->setPlainText(text);
  QTextBlock block = FMemo->document()->findBlockByNumber(std::max(0, FModel.CaretLine));
  if (block.isValid()) {
    QTextCursor c(block);
    c.setPosition(block.position() + std::clamp(FModel.CaretColumn, 0, block.length() - 1));
    FMemo->setTextCursor(c);
  }
  if (FHeight->currentText().toStdString() != FModel.ComboBoxHtxt)
    FHeight->setEditText(QString::fromStdString(FModel.ComboBoxHtxt));
  FUpdating = false;
}

void TFormTTDialog::Run(const std::function<void()>& action) {
  ToModel();
  try {
    action();
  } catch (const std::exception& e) {
    TDialogs::MessageDlg(e.what(), mtError, {mbOK});
  }
  FromModel();
}

void TFormTTDialog::ShowHeader() {
  ToModel();
  FModel.UpdateHeader();
  FHeader->setText(QString::fromStdString(FModel.Header));
}

void TFormTTDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FMemo->setFocus();
}

bool TFormTTDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == FHeight->lineEdit() && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      Run([this] { FModel.HeightKeyPress(13); });
      return true;
    }
    const QString text = k->text();
    if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127) return false;
    const char32_t key = text[0].unicode();
    const char32_t passed = FModel.HeightKeyPress(key);
    if (passed == 0) return true;
    if (passed == key) return false;
    FHeight->lineEdit()->insert(QString(QChar(static_cast<char16_t>(passed))));
    return true;
  }
  if (watched == FMemo || watched == FMemo->viewport()) {
    const QEvent::Type t = e->type();
    if (t == QEvent::FocusIn && watched == FMemo && FHeight->isEnabled()) {
      ToModel();
      if (!FModel.MemoEnter()) {
        FHeight->setFocus();
        return true;
      }
    }
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::MouseButtonRelease) {
      const bool handled = QDialog::eventFilter(watched, e);
      if (t != QEvent::KeyPress) ShowHeader();
      return handled;
    }
  }
  return QDialog::eventFilter(watched, e);
}

} // namespace orv
