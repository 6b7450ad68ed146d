/*
 * Runs the main window in which images are laid out on sheets, viewed and printed. Actions,
 * pointer and keys are handed to FCommander, which is built on the form, while Perform and the
 * smaller methods change FLayout. LayoutChanged then brings the image list, the scale and angle
 * boxes and the exclusion flags into line; Redraw merely asks for a repaint. The drawing state
 * behind Drv() is global, and so is the current paint box, which paintEvent replaces for the
 * length of one paint. Settings are read in the constructor and written back when the window
 * closes.
 */
#include "druvok/forms/FormPrint.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "druvok/DrvGlobals.h"
#include "druvok/DrvLibTree.h"
#include "druvok/DrvScheme.h"
#include "druvok/DrvTexts.h"
#include "druvok/LcUnit.h"
#include "druvok/forms/DrvNumberKeys.h"
#include "druvok/forms/DrvPainterCanvas.h"
#include "druvok/forms/DrvQPrinter.h"
#include "druvok/forms/FormBLF.h"
#include "druvok/forms/FormDialogs.h"
#include "druvok/forms/FormLinii.h"
#include "druvok/forms/FrmLibrary.h"
#include "druvok/forms/GprdatRs.h"
#include "druvok/forms/LcUnit.Forms.h"
#include "platform/FileUtils.h"
#include "platform/UserFolders.h"

// Q_INIT_RESOURCE may not stand inside a namespace.
static void InitDruvokCursors() {
  // Registers the compiled-in cursor pictures. ResourceCursor calls this before it opens a ":/"
  // path, because resources linked from a static library may not be registered by themselves.
  Q_INIT_RESOURCE(DruvokCursors);
}

namespace orv::druvok {

namespace {

// Only the size of PaintPrinter counts outside painting; its canvas draws
// nothing.
class TNullCanvas : public IDrvCanvas {
public:
  void SetPen(uint32_t, int32_t, TDrvPenMode) override {}
  uint32_t BrushColor() const override { return 0xFFFFFF; }
  void SetBrush(uint32_t, bool) override {}
  void MoveTo(int32_t, int32_t) override {}
  void LineTo(int32_t, int32_t) override {}
  void Ellipse(int32_t, int32_t, int32_t, int32_t) override {}
  void FillPolygon(const std::vector<TPixel>&, uint32_t) override {}
  void FillRect(int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
  void DrawPicture(const TDrvPicturePaint&) override {}
};

// Stands for the paint box between paints. The size is read from the widget at each call, so it
// follows a resize without being set again; the widget must outlive this object, since only a
// reference is held.
class TSizeBox : public IDrvPaintBox {
public:
  explicit TSizeBox(QWidget& w) : FWidget(w) {}
  IDrvCanvas& Canvas() override { return FCanvas; }
  int32_t Width() const override { return FWidget.width(); }
  int32_t Height() const override { return FWidget.height(); }
  uint32_t Color() const override { return 0xFFFFFF; }

private:
  QWidget& FWidget;
  TNullCanvas FCanvas;
};

QCursor ResourceCursor(const char* name) {
  InitDruvokCursors();
  const QString base = QString(":/") + name;
  QBitmap bits(base + ".xbm"), mask(base + "_mask.xbm");
  // A missing picture or mask gives the plain cross instead of an empty cursor. The hot spot 15,
  // 15 belongs to the loaded pictures only.
  if (bits.isNull() || mask.isNull()) return QCursor(Qt::CrossCursor);
  return QCursor(bits, mask, 15, 15);
}

QCursor CursorOf(TDrvCursor c) {
  // The two picture cursors are built once, on the first call, which has to come after the
  // application object exists because they need pixmaps.
  static const QCursor frame = ResourceCursor("CURFB"), point = ResourceCursor("CURB");
  switch (c) {
  case TDrvCursor::Frame: return frame;
  case TDrvCursor::Point: return point;
  case TDrvCursor::Drag: return QCursor(Qt::DragMoveCursor);
  }
  return frame;
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// A small picture of a layout command: a sheet and the command's mark.
QIcon CommandIcon(int32_t tag) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QPen sheet(QColor(60, 60, 60), 1.2), mark(QColor(0, 90, 200), 1.6), dash(QColor(0, 90, 200), 1.2, Qt::DashLine);
  auto page = [&](QRectF r) {
    p.setPen(sheet);
    p.setBrush(Qt::white);
    p.drawRect(r);
  };
  // Tags without a case leave the pixmap transparent, so such an action gets an empty icon and no
  // error. CreateActions comes here for the tags that it gives no standard icon.
  switch (tag) {
  case 3: // an image onto a pointed sheet
    page({8, 3, 13, 18});
    p.setPen(mark);
    p.drawLine(QPointF(2, 12), QPointF(12, 12));
    p.drawLine(QPointF(9, 9), QPointF(12, 12));
    p.drawLine(QPointF(9, 15), QPointF(12, 12));
    break;
  case 4: // fitted into a rectangle
    page({3, 3, 18, 18});
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(7, 7, 10, 10));
    break;
  case 5: // moved to a point
    page({3, 3, 18, 18});
    p.setPen(mark);
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
    p.drawEllipse(QPointF(12, 12), 3, 3);
    break;
  case 6:
  case 7: // part of an image copied or cut
    page({2, 2, 14, 14});
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(8, 8, 13, 13));
    if (tag == 7) {
      p.setPen(mark);
      p.drawLine(QPointF(10, 10), QPointF(19, 19));
      p.drawLine(QPointF(19, 10), QPointF(10, 19));
    }
    break;
  case 8: // all on one sheet
    page({3, 2, 18, 20});
    p.setPen(mark);
    p.drawRect(QRectF(6, 5, 5, 5));
    p.drawRect(QRectF(13, 5, 5, 5));
    p.drawRect(QRectF(6, 13, 5, 5));
    break;
  case 9:  // each on a sheet of its own
  case 26: // two on a sheet
    page({1, 4, 10, 14});
    page({13, 4, 10, 14});
    p.setPen(mark);
    // Both commands draw two sheets. For 9 each sheet holds one mark 6 high from y 7 to 13; for 26
    // the mark is 3 high, y 7 to 10, and a second one follows from y 12 to 15.
    p.drawRect(QRectF(3, 7, 6, tag == 26 ? 3 : 6));
    p.drawRect(QRectF(15, 7, 6, tag == 26 ? 3 : 6));
    if (tag == 26) {
      p.drawRect(QRectF(3, 12, 6, 3));
      p.drawRect(QRectF(15, 12, 6, 3));
    }
    break;
  case 16: // sheets left out of printing
    page({4, 2, 16, 20});
    p.setPen(QPen(QColor(200, 30, 30), 1.6));
    p.drawLine(QPointF(5, 3), QPointF(19, 21));
    p.drawLine(QPointF(19, 3), QPointF(5, 21));
    break;
  case 23: // the whole grid
    page({2, 4, 9, 13});
    page({13, 4, 9, 13});
    p.setPen(mark);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.8, 2.8, 22.4, 15.4));
    break;
  case 222: // sheet numbers
    page({4, 2, 16, 20});
    p.setPen(mark);
    p.drawText(QRectF(4, 12, 16, 10), Qt::AlignCenter, "1");
    break;
  case 17: // line widths
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(3, 6, 21, 6);
    p.setPen(QPen(Qt::black, 2.5));
    p.drawLine(3, 12, 21, 12);
    p.setPen(QPen(Qt::black, 4));
    p.drawLine(3, 19, 21, 19);
    break;
  default: break;
  }
  return QIcon(pm);
}

// Builds the filter as caption and pattern pairs parted by bars. The position of a pair matters:
// AddFiles keeps the chosen one as a number counted from 1, and for tag 10 that number is saved
// with the settings. In the default list 1 stands for all kinds and 5 for *.ldw alone, so a pair
// put in the middle would shift the meaning of stored numbers.
std::string AddDialogFilter(int32_t tag) {
  const std::string t9 = GetCommandText(9), t10 = GetCommandText(10), t11 = GetCommandText(11),
                    t12 = GetCommandText(12), t16 = GetCommandText(16);
  switch (tag) {
  case 110: return t10 + " (*.ldw, *.ldr)|*.ldw;*.ldr|" + t10 + " (*.ldw)|*.ldw|Листы DOS (*.ldr)|*.ldr|" + t9 + "|*.*";
  case 111:
    return t11 + " (*.frw,*.frg)|*.frw;*.frg|" + t11 + "(*.frw)|*.frw|Фрагменты DOS (*.frg)|*.frg|" + t9 + "|*.*";
  case 112: return t12 + "(*.blf,*.bln)|*.blf;*.bln|" + t9 + "|*.*";
  default:
    return t16 + " (*.ldw, *.blf, *.bln)|*.ldw;*.blf;*.bln|" + t10 + " (*.ldw, *.ldr)|*.ldw;*.ldr|" + t11 +
           " (*.frw, *.frg)|*.frw;*.frg|" + t12 + " (*.blf, *.bln)|*.blf;*.bln|" + t10 +
           " (*.ldw)|*.ldw|Листы DOS (*.ldr)|*.ldr|" + t11 + " (*.frw)|*.frw|Фрагменты DOS (*.frg)|*.frg";
  }
}

bool AskQuestion(const std::string& text) {
  TMessageRequest request;
  request.MessageCaption = GetCommandText(6);
  // Only the Yes button counts as consent; any other result of the box is taken as a refusal.
  return TDialogs::MessageDlg(text, mtConfirmation, {mbYes, mbNo}) == mrYes;
}

void ShowError(const std::string& text) {
  TMessageRequest request;
  request.MessageCaption = GetCommandText(4);
  TDialogs::MessageDlg(text, mtError, {mbOK});
}

} // namespace

// ---- TPaintPrinter ----

TPaintPrinter::TPaintPrinter(TForm72& form) : QWidget(&form), FForm(form) {
  setObjectName("PaintPrinter");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  // Moves must arrive with no button held too, since the coordinates and the commander's state
  // follow the bare pointer.
  setMouseTracking(true);
  setCursor(CursorOf(TDrvCursor::Frame));
  setMinimumSize(100, 100);
  // With this policy Qt delivers the right button as ordinary press events, and mousePressEvent
  // decides whether to open the menu or pass the press on.
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void TPaintPrinter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // PrintLayout processes events while it runs, so a paint can arrive in the middle of a job. It
  // stops at the white ground here and neither changes the global paint box nor draws the layout
  // then in use for printing.
  if (FForm.FPrinting) return;
  TDrvPainterBox box(painter, width(), height());
  // The kernel draws through the global paint box, so a box on this painter is put in place for
  // the drawing. It lives on the stack: the size-only box must be back before the function
  // returns, or the global pointer would be left dangling.
  SetPaintBox(&box);
  UpdateWindowBounds();
  // The layout is drawn from its state on every paint: sheets, images, the
  // current image's frame and the crosses.
  SetPixelLineWidths(FForm.FWidths, Drv().PixMMX);
  FForm.FLayout.RedrawLayout(true);
  // The layout is drawn with pen modes of its own. Normal composition is set again so that the
  // band and the snap mark do not depend on the last mode used.
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (std::optional<TDrvRect> band = FForm.FCommander.RubberBand()) {
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // The two corners can lie in any order on the screen, depending on the direction of the drag;
    // normalizing turns them into a proper rectangle.
    painter.drawRect(QRect(FForm.ToPixel(band->Min), FForm.ToPixel(band->Max)).normalized());
  }
  if (std::optional<Pnt> snap = FForm.FCommander.Snap()) {
    const QPoint s = FForm.ToPixel(*snap);
    painter.setPen(QPen(QColor(0, 90, 200), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(s - QPoint(4, 4), s + QPoint(4, 4)));
  }
  SetPaintBox(FForm.FPaintBox.get());
}

void TPaintPrinter::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  FForm.PaintResized();
}

void TPaintPrinter::mousePressEvent(QMouseEvent* e) {
  // The first press ends the automatic fitting, so a late resize no longer throws away the view
  // that the user is working in.
  FForm.FFitPending = false;
  // Text typed but not confirmed in the angle or scale box is replaced by the value in force
  // before the focus leaves. The focus usually sits in the combo's inner line edit, hence the test
  // of the parent. The angle is held in radians and shown in degrees: pi/2 appears as 90.
  if (QWidget* f = QApplication::focusWidget(); f && f != FForm.EditNil) {
    if (f == FForm.ComboBoxUgol || f->parent() == FForm.ComboBoxUgol)
      FForm.ComboBoxUgol->setEditText(Q(FormatDrvNumber(FForm.CurrentAngle() * 180 / std::numbers::pi)));
    if (f == FForm.ComboBoxMs || f->parent() == FForm.ComboBoxMs)
      FForm.ComboBoxMs->setEditText(Q(FormatDrvNumber(FForm.CurrentScale())));
  }
  FForm.EditNil->setFocus();
  if (e->button() == Qt::RightButton && FForm.FCommander.EndMenu()) {
    QMenu menu(this);
    QAction* end = menu.addAction(Q(GetCommandText(3)));
    // Choosing the entry steps the command without a point. Dismissing the menu returns null,
    // which differs from the entry, so the command goes on as it was.
    if (menu.exec(e->globalPosition().toPoint()) == end) FForm.FCommander.StepCommand(std::nullopt, false);
    return;
  }
  FForm.FCommander.MouseDown(FForm.ToLayout(e->position()), e->button() == Qt::RightButton);
  FForm.ShowCoordinates();
}

void TPaintPrinter::mouseMoveEvent(QMouseEvent* e) {
  FForm.FCommander.MouseMove(FForm.ToLayout(e->position()), e->buttons() & Qt::LeftButton);
  FForm.ShowCoordinates();
  // ShowCoordinates has just overwritten both coordinate boxes, so typing cannot usefully go on in
  // them; the focus goes back to the hidden field and keys act as commands again.
  if (QApplication::focusWidget() == FForm.EditX || QApplication::focusWidget() == FForm.EditY)
    FForm.EditNil->setFocus();
}

void TPaintPrinter::mouseReleaseEvent(QMouseEvent*) {
  FForm.FCommander.MouseUp();
}

void TPaintPrinter::wheelEvent(QWheelEvent* e) {
  FForm.FFitPending = false;
  // One notch is 120 units. A delta of -240 gives -2, while 60 is cut to 0 and leaves the view
  // alone.
  const int notches = e->angleDelta().y() / 120;
  if (notches == 0) return;
  const int lines = FForm.WheelScrollLines ? FForm.WheelScrollLines() : QApplication::wheelScrollLines();
  FForm.FCommander.Wheel(notches, FForm.ToLayout(e->position()), lines);
  e->accept();
}

// ---- TForm72 ----

TForm72::TForm72(TForm72Params params, QWidget* parent)
    : QMainWindow(parent), FParams(std::move(params)), FCommander(*this) {
  setObjectName("Form72");
  SetFormClass(*this, "TForm72");
  // The kernel's state for this window.
  InitDrawingGlobals();
  TDrvState& g = Drv();
  FormRes = new TFormRes(this);
  FormRes->LoadCommandTexts();
  FProgDir = FParams.ProgramFolder.empty() ? ExcludeTrailingPathDelimiter(ProgramFolder()) : FParams.ProgramFolder;
  g.ProgDir = FProgDir;
  for (TPColor& c : g.ColorTable)
    c = TPColor{0, 1};
  g.ColorHidden = 0xC0C0C0;
  g.EpsRawn = 0.001;
  g.TekMstb = g.KFokno = 1;
  g.Xokno = g.Yokno = 0;
  g.ProgramCode = 72;
  SetScreenDpiFromScreen();
  // Hints on aqua.
  QPalette hints = QToolTip::palette();
  hints.setColor(QPalette::ToolTipBase, QColor(0, 255, 255));
  hints.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(hints);

  FStart = CaptureStartParams(FParams.Params, FParams.WorkingFolder);
  FSettingsFile = FParams.SettingsFile.empty() ? DrvSettingsFile() : FParams.SettingsFile;
  FSettings = LoadDrvSettings(FSettingsFile, FProgDir, [](const std::string& dir) { return QDir(Q(dir)).exists(); });
  g.PrintBlack = FSettings.AllBlack ? 1 : 0;
  g.SheetNumbering.On = FSettings.Numbering ? 1 : 0;
  g.SheetNumbering.Position = FSettings.NumberWhere;
  g.SheetNumbering.Alignment = FSettings.NumberHow;
  g.SheetNumbering.FirstNumber = FSettings.FirstNumber;
  g.SheetNumbering.FontName = FSettings.NumberFont;
  g.SheetNumbering.FontSize = FSettings.NumberFontSize;
  g.SheetNumbering.Caption = FSettings.NumberTemplate;
  // Counts days from 30 December 1899, the zero day of the TDateTime format, as the difference of
  // two Julian day numbers. 1 January 1900 therefore gives 2.
  g.SheetNumbering.Date = static_cast<double>(QDate::currentDate().toJulianDay() - QDate(1899, 12, 30).toJulianDay());
  g.LangCode = FSettings.Language;
  FLanguageFile = FParams.LanguageFile.empty() ? ChangeFileExt(ProgramFileName(), ".lcf") : FParams.LanguageFile;
  // A filter number from the start parameters goes before the initial one; 0 means that none was
  // given.
  if (FStart.FilterIndex) FFilterIndex = FStart.FilterIndex;

  PaintPrinter = new TPaintPrinter(*this);
  setCentralWidget(PaintPrinter);
  FPaintBox = std::make_unique<TSizeBox>(*PaintPrinter);
  // A field without size that holds the keyboard focus whenever no visible box is being edited.
  // Its key presses pass through eventFilter to HandleKey, which makes the keys work as commands;
  // without the focus here they would go elsewhere.
  EditNil = new QLineEdit(this);
  EditNil->setObjectName("EditNil");
  EditNil->setGeometry(0, 0, 0, 0);
  EditNil->installEventFilter(this);
  // The order is fixed: menus and toolbars look their actions up by tag, and BuildLanguageMenu
  // fills or deletes the submenu that CreateMenus has made.
  CreateActions();
  CreateMenus();
  CreateToolBars();
  BuildLanguageMenu();
  FCommander.OnChanged = [this] { StateChanged(); };
  // The layout and the printer.
  FLayout.CopyText = GetCommandText(20);
  FLayout.ShowError = [](const std::string& t) { ShowError(t); };
  FLayout.RequestRedraw = [this] { Redraw(); };
  // Going through Perform makes the layout's own request ask the same question about turning as
  // the menu command does.
  FLayout.ArrangeEachCommand = [this] { Perform(9); };
  // The library windows open at the paint box's top left corner.
  FLayout.ExtractLibraryMember = ExtractFromLibrary;
  // The library window works later than this call, so the result comes back through the callback.
  // It refreshes the lists only if a member was really placed, but the commands in either case.
  FLayout.ShowLibraryWindow = [this](const std::string& library) {
    auto* w = new TFileOpenBlf(PaintPrinter->mapToGlobal(QPoint(0, 0)), this);
    w->GetFrame()->SetCallback(
        [this](const std::string& path, int32_t count) {
          if (FLayout.OpenLibraryMember(path, count)) LayoutChanged();
          RefreshCommands();
        },
        w);
    w->ShowLibrary(library, true);
  };
  FLayout.ShowOldLibraryPicker = [this](const std::string& library, bool placeAll) {
    TFormBLF* picker = ShowLibraryPicker(FLayout, library, PaintPrinter->mapToGlobal(QPoint(0, 0)), this);
    picker->OnPlaced = [this] {
      LayoutChanged();
      RefreshCommands();
    };
    if (placeAll) picker->PlaceAll();
  };
  FLayout.SetLineWidths = [this] { SetPixelLineWidths(FWidths, Drv().PixMMX); };
  FLayout.ShowScaleAngle = [this](double scale, double angle) {
    ComboBoxMs->setEditText(Q(FormatNumber(scale)));
    ComboBoxUgol->setEditText(Q(FormatNumber(angle * 180 / std::numbers::pi)));
  };
  FWidths = {FSettings.ThickLine, FSettings.ThinLine, FSettings.OneLine, FSettings.OneWidth};
  FPrinterState.Album = FSettings.Album;
  FPrinterState.PoKopiyam = FSettings.PoKopiyam;
  FPrinterState.VFile = FSettings.VFile;
  FPrinterState.Margins = {FSettings.MarginTop, FSettings.MarginLeft, FSettings.MarginBottom, FSettings.MarginRight};
  SetPixelLineWidths(FWidths, g.PixMMX);
  if (!FParams.DocumentsFolder.empty()) {
    FDocsDir = FParams.DocumentsFolder;
  } else {
    // A documents folder that cannot be found is no reason to fail at the start; the home folder
    // takes its place, and FDocsDir is set in each branch.
    try {
      FDocsDir = ExcludeTrailingPathDelimiter(GetSpecialFolder(CSIDL_PERSONAL));
    } catch (const std::exception&) {
      FDocsDir = QDir::homePath().toStdString();
    }
  }
  {
    // Without a printer queue the printer writes PDF files.
    auto printer = std::make_unique<TDrvQPrinter>();
    // A printer with a negative index is dropped and FPrinter stays null. The window works without
    // one: PrintLayout answers Failed, and commands 12 and 13 do nothing.
    if (printer->Index() >= 0) {
      printer->OutputFile = FDocsDir + "/Orvel.pdf";
      if (printer->FileOnly()) printer->SetOutputFile(printer->OutputFile);
      FPrinter = std::move(printer);
    }
  }
  // The printer state comes first, then the layout is recalculated and its sheets are built;
  // SetPrinter repeats these steps in the same order. FExcluded is sized last because it needs one
  // flag for each sheet that results.
  SetUpPrinter(FPrinter.get(), FPrinterState, FLayout);
  FLayout.RecalcLayout(false);
  FLayout.BuildSheets(false);
  FExcluded.assign(SheetRects().size(), false);
  resize(1024, 720);
  RefreshCommands();
}

TForm72::~TForm72() {
  FreeLanguageFile();
  // The global pointer is cleared only if it still names this window's box, so a box set by
  // someone else survives. It has to be done here, as FPaintBox is freed right after this body.
  if (Drv().PaintBoxTek == FPaintBox.get()) SetPaintBox(nullptr);
}

// Makes one action for each entry of the command table and files it under its tag. Menus and
// toolbars share these objects, so enabling or ticking one in RefreshCommands shows in both
// places.
void TForm72::CreateActions() {
  QStyle* st = style();
  auto icon = [st](QStyle::StandardPixmap sp) { return st->standardIcon(sp); };
  for (const TDrvCommand& c : DrvCommands()) {
    auto* a = new QAction(Q(c.Caption), this);
    a->setData(c.Tag);
    if (*c.Shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(c.Shortcut)));
    if (c.Interactive) a->setCheckable(true);
    switch (c.Tag) {
    case 10: a->setIcon(icon(QStyle::SP_DialogOpenButton)); break;
    case 14: a->setIcon(icon(QStyle::SP_DirOpenIcon)); break;
    case 15: a->setIcon(icon(QStyle::SP_DialogSaveButton)); break;
    case 19: a->setIcon(icon(QStyle::SP_ArrowBack)); break;
    case 20: a->setIcon(icon(QStyle::SP_ArrowForward)); break;
    case 1: a->setIcon(icon(QStyle::SP_TrashIcon)); break;
    case 2: a->setIcon(icon(QStyle::SP_DialogDiscardButton)); break;
    case 11: a->setIcon(icon(QStyle::SP_FileIcon)); break;
    case 13:
      a->setIcon(icon(QStyle::SP_ComputerIcon));
      a->setIconText("Параметры принтера");
      break;
    case 102: a->setIcon(icon(QStyle::SP_MessageBoxInformation)); break;
    default: a->setIcon(CommandIcon(c.Tag)); break;
    }
    // Both commands show the same numbering flag, one through a dialog and one as a plain switch,
    // so they start with the same tick and RefreshCommands keeps them equal.
    if (c.Tag == 22 || c.Tag == 222) {
      a->setCheckable(true);
      a->setChecked(FSettings.Numbering);
    }
    if (c.Tag == 100 || c.Tag == 101) a->setVisible(false);
    const int32_t tag = c.Tag;
    // The signal triggered comes from the user and not from setChecked, so RefreshCommands can set
    // ticks without running a command. The tag is captured by value, because the table entry is
    // just a loop reference.
    connect(a, &QAction::triggered, this, [this, tag] { FCommander.RunCommand(tag); });
    FActions.emplace_back(c.Tag, a);
  }
  // The group makes 18 and 181 exclude each other: ticking one clears the other without further
  // code.
  auto* colours = new QActionGroup(this);
  for (int32_t tag : {18, 181}) {
    QAction* a = Action(tag);
    a->setCheckable(true);
    colours->addAction(a);
  }
  Action(FSettings.AllBlack ? 181 : 18)->setChecked(true);
}

// Searches the tags in turn and gives null for an unknown one. The callers use the result
// unchecked, so a tag named in a menu or toolbar list must stand in the command table.
QAction* TForm72::Action(int32_t tag) const {
  for (const auto& [t, a] : FActions)
    if (t == tag) return a;
  return nullptr;
}

void TForm72::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");
  bar->setWindowTitle("Главное меню");
  QMenu* file = bar->addMenu("&Файл");
  for (int32_t t : {10, 110, 111, 112})
    file->addAction(Action(t));
  file->addSeparator();
  for (int32_t t : {14, 15, 21})
    file->addAction(Action(t));
  QAction* toFragment = file->addAction("Сохранить в фрагмент");
  toFragment->setVisible(false);
  file->addSeparator();
  for (int32_t t : {11, 13, 12})
    file->addAction(Action(t));
  file->addSeparator();
  file->addAction(Action(200));
  QMenu* edit = bar->addMenu("&Правка");
  for (int32_t t : {19, 20})
    edit->addAction(Action(t));
  edit->addSeparator();
  for (int32_t t : {1, 2})
    edit->addAction(Action(t));
  QMenu* place = bar->addMenu("&Размещение");
  for (int32_t t : {3, 4, 5, 6, 7})
    place->addAction(Action(t));
  place->addSeparator();
  for (int32_t t : {8, 9, 26})
    place->addAction(Action(t));
  place->addSeparator();
  place->addAction(Action(16));
  QMenu* view = bar->addMenu("&Вид");
  view->addAction(Action(23));
  view->addSeparator();
  view->addAction(Action(18));
  view->addAction(Action(181));
  MenuSettings = bar->addMenu("&Настройка");
  MenuSettings->addAction(Action(17));
  MenuSettings->addAction(Action(22));
  QAction* markEmpty = MenuSettings->addAction("Помечать и не печатать пустые листы");
  markEmpty->setObjectName("TBXItem1");
  markEmpty->setCheckable(true);
  markEmpty->setChecked(true);
  connect(markEmpty, &QAction::toggled, this, [this](bool on) {
    // Empty sheets are crossed and left out of printing while it is on.
    FLayout.MarkEmpty = on;
    Redraw();
  });
  QAction* paths = MenuSettings->addAction("Пути к рабочим файлам");
  connect(paths, &QAction::triggered, this, [this] {
    bool fonts = false;
    // A repaint is asked for only if the dialog was accepted and reported a change that concerns
    // fonts.
    if (ShowFolderDialog(FSettings, Drv().RememberPaths, this, &fonts) && fonts) Redraw();
  });
  MenuLanguage = MenuSettings->addMenu("Язык (Language)");
  MenuLanguage->setObjectName("MenuLanguage");
  QMenu* help = bar->addMenu("&Справка");
  for (int32_t t : {100, 101, 102})
    help->addAction(Action(t));
}

void TForm72::BuildLanguageMenu() {
  // The languages of the language file beside the program; without a
  // usable one there is no language menu.
  std::vector<int32_t> codes;
  // One call does two things: it loads the texts of the stored language and reports each language
  // code of the file, which is collected for the menu.
  const int32_t loaded = LoadLanguageFile(FLanguageFile, FSettings.Language, [&codes](int32_t code) {
    codes.push_back(code);
    return true;
  });
  // The pointer is cleared together with the menu, because ChooseLanguage tests it before it goes
  // through the items.
  if (loaded < 0 || codes.empty()) {
    delete MenuLanguage;
    MenuLanguage = nullptr;
    return;
  }
  auto* group = new QActionGroup(MenuLanguage);
  group->setExclusive(true);
  QAction* checked = nullptr;
  for (int32_t code : codes) {
    QAction* item = MenuLanguage->addAction(Q(LanguageName(code)));
    item->setCheckable(true);
    item->setData(code);
    group->addAction(item);
    // Remembers the first item that matches the stored language. If the file does not offer that
    // language, the first item of the group is ticked instead, so one is always marked.
    if (!checked && code == FSettings.Language) checked = item;
    connect(item, &QAction::triggered, this, [this, code] { ChooseLanguage(code); });
  }
  (checked ? checked : group->actions().front())->setChecked(true);
  // The stored language shows from the start.
  if (loaded == 1 && Drv().LangCode != RussianLangCode) {
    TranslateAllForms();
    FormRes->LoadCommandTexts();
  }
}

void TForm72::ChooseLanguage(int32_t langCode) {
  // The language file must be loaded before the forms and command texts are translated from it.
  // The code is then kept twice: in the settings for the next start and in the global state for
  // the running program.
  LoadLanguageFile(FLanguageFile, langCode);
  for (QWidget* form : RegisteredForms())
    TranslateForm(*form);
  FormRes->LoadCommandTexts();
  FSettings.Language = langCode;
  Drv().LangCode = langCode;
  if (MenuLanguage)
    for (QAction* item : MenuLanguage->actions())
      if (item->data().toInt() == langCode) item->setChecked(true);
}

void TForm72::WhatsThisPopup(QWidget* w) {
  w->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& at) {
    QMenu menu(w);
    // The caption is taken from action 101 when the menu opens, so it shows in the language chosen
    // last. The action must exist by then, which is why the toolbars are made after the actions.
    QAction* what = menu.addAction(Action(101)->text());
    if (menu.exec(w->mapToGlobal(at)) == what) FCommander.RunCommand(101);
  });
}

void TForm72::CreateToolBars() {
  auto makeBar = [this](const char* title, const char* name, Qt::ToolBarArea area) {
    auto* bar = new QToolBar(QString::fromUtf8(title), this);
    bar->setObjectName(name);
    bar->setIconSize(QSize(24, 24));
    WhatsThisPopup(bar);
    addToolBar(area, bar);
    return bar;
  };
  ToolBarStandard = makeBar("Стандартная", "ToolBarStandard", Qt::TopToolBarArea);
  // The numbers are command tags in the order of the buttons, and 0 stands for a separator. The
  // list of the edit toolbar is written the same way.
  for (int32_t t : {10, 14, 15, 0, 11, 13, 0, 19, 20, 0, 1, 2, 0, 23, 222, 17, 0, 102}) {
    if (t == 0)
      ToolBarStandard->addSeparator();
    else
      ToolBarStandard->addAction(Action(t));
  }
  ToolBarParams = makeBar("Параметры", "ToolBarParams", Qt::TopToolBarArea);
  auto label = [this](const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(text), ToolBarParams);
    // The ampersand in the label makes an Alt shortcut that moves the focus to the buddy field.
    l->setBuddy(buddy);
    ToolBarParams->addWidget(l);
    ToolBarParams->addWidget(buddy);
  };
  ComboBoxMs = new QComboBox(ToolBarParams);
  ComboBoxMs->setObjectName("ComboBoxMs");
  ComboBoxMs->setEditable(true);
  ComboBoxMs->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxMs->addItems({"0.25", "0.5", "1.0", "1.5", "2.0"});
  ComboBoxMs->setCurrentIndex(2);
  ComboBoxMs->setToolTip("Масштаб текущего изображения");
  ComboBoxMs->setMinimumWidth(70);
  ComboBoxUgol = new QComboBox(ToolBarParams);
  ComboBoxUgol->setObjectName("ComboBoxUgol");
  ComboBoxUgol->setEditable(true);
  ComboBoxUgol->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxUgol->addItems({"0", "90", "180", "270"});
  ComboBoxUgol->setCurrentIndex(0);
  ComboBoxUgol->setToolTip("Угол поворота текущего изображения  ");
  ComboBoxUgol->setMinimumWidth(70);
  EditX = new QLineEdit(ToolBarParams);
  EditX->setObjectName("EditX");
  EditY = new QLineEdit(ToolBarParams);
  EditY->setObjectName("EditY");
  for (QLineEdit* e : {EditX, EditY}) {
    e->setFixedWidth(80);
    e->setAlignment(Qt::AlignRight);
  }
  label(" &М ", ComboBoxMs);
  label(" &Угол ", ComboBoxUgol);
  label(" &X ", EditX);
  label(" &Y ", EditY);
  for (QWidget* w : {static_cast<QWidget*>(ComboBoxMs->lineEdit()), static_cast<QWidget*>(ComboBoxUgol->lineEdit()),
                     static_cast<QWidget*>(EditX), static_cast<QWidget*>(EditY)})
    WhatsThisPopup(w);
  // Typed coordinates: Enter checks both and feeds the point to the command.
  auto enterPoint = [this] {
    // An accepted point gives the focus back to the hidden field. A rejected one leaves it in the
    // box, so that the text can be corrected at once.
    if (FCommander.EnterPoint(EditX->text().toStdString(), EditY->text().toStdString())) EditNil->setFocus();
  };
  new TDrvNumberKeys(EditX, false, enterPoint);
  new TDrvNumberKeys(EditY, false, enterPoint);
  // A typed scale is checked for 0.001 to 100; an empty box shows the
  // current scale again.
  new TDrvNumberKeys(ComboBoxMs, false, [this] {
    const std::string t = ComboBoxMs->currentText().toStdString();
    if (t.empty())
      ComboBoxMs->setEditText(Q(FormatDrvNumber(CurrentScale())));
    else
      FCommander.ApplyScale(t, true);
  });
  new TDrvNumberKeys(ComboBoxUgol, true, [this] { FCommander.ApplyAngle(ComboBoxUgol->currentText().toStdString()); });
  // The signal activated comes only from a choice by the user, so the setEditText calls that show
  // the current scale do not apply it again. A choice from the list passes false where typed text
  // passes true.
  connect(ComboBoxMs, &QComboBox::activated, this,
          [this](int) { FCommander.ApplyScale(ComboBoxMs->currentText().toStdString(), false); });
  connect(ComboBoxUgol, &QComboBox::activated, this,
          [this](int) { FCommander.ApplyAngle(ComboBoxUgol->currentText().toStdString()); });

  ToolBarEdit = makeBar("Редактирование", "ToolBarEdit", Qt::LeftToolBarArea);
  for (int32_t t : {3, 4, 5, 6, 7, 0, 8, 9, 26, 0, 16})
    if (t == 0)
      ToolBarEdit->addSeparator();
    else
      ToolBarEdit->addAction(Action(t));

  ToolBarImages = makeBar("Изображения", "ToolBarImages", Qt::BottomToolBarArea);
  ComboBoxFile = new QComboBox(ToolBarImages);
  ComboBoxFile->setObjectName("ComboBoxFile");
  ComboBoxFile->setMaxVisibleItems(20);
  ComboBoxFile->setToolTip("Имя файла текущего изображения");
  ComboBoxFile->setMinimumWidth(120);
  ComboBoxFile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ToolBarImages->addWidget(ComboBoxFile);
  // Refilling the list in SyncImageList does not get here, since setting the index from code
  // raises no activated signal; otherwise each refresh would choose an image again.
  connect(ComboBoxFile, &QComboBox::activated, this, [this](int) {
    FLayout.ChooseListEntry(ComboBoxFile->currentText().toStdString());
    Redraw();
  });
  WhatsThisPopup(ComboBoxFile);
  ToolBarPrompt = makeBar("Панель запросов и сообщений", "ToolBarPrompt", Qt::BottomToolBarArea);
  PanelDialog = new QLabel(ToolBarPrompt);
  PanelDialog->setObjectName("PanelDialog");
  PanelDialog->setFrameShape(QFrame::StyledPanel);
  PanelDialog->setFrameShadow(QFrame::Sunken);
  PanelDialog->setFixedWidth(400);
  PanelDialog->setMinimumHeight(ComboBoxFile->sizeHint().height());
  ToolBarPrompt->addWidget(PanelDialog);
}

void TForm72::FitImageCombo() {
  // The image list takes the bottom dock less the prompt toolbar and 40
  // pixels, and less its own toolbar's handle and margins.
  const int frame = ToolBarImages->sizeHint().width() - ComboBoxFile->sizeHint().width();
  // With a window 1024 wide, a prompt toolbar of 420 and a frame of 20 the list gets 1024 - 420 -
  // 40 - 20 = 544 pixels. In a narrow window the result may fall below 120 or even below zero, and
  // the floor in the next line takes over.
  const int w = width() - ToolBarPrompt->sizeHint().width() - 40 - std::max(0, frame);
  ComboBoxFile->setFixedWidth(std::max(120, w));
}

void TForm72::RefreshCommands() {
  for (const auto& [tag, a] : FActions) {
    if (!FindDrvCommand(tag)) continue;
    a->setEnabled(FCommander.Enabled(tag));
    // Clicking a checkable action flips its tick before the command has run. The tick is set here
    // from the commander's state, so it stays only while that command is the active one.
    if (const TDrvCommand* c = FindDrvCommand(tag); c && c->Interactive) a->setChecked(FCommander.CheckedTag() == tag);
  }
  const bool images = ImageCount() > 0;
  ComboBoxMs->setEnabled(images);
  ComboBoxUgol->setEnabled(images);
  // The dialog of command 22 may leave numbering as it was although the click has flipped the
  // tick; the setting decides for both actions.
  Action(22)->setChecked(FSettings.Numbering);
  Action(222)->setChecked(FSettings.Numbering);
}

void TForm72::StateChanged() {
  // The prompt of a running command, else the note of the last command.
  if (FCommander.TekKom() != 0) FNote.clear();
  PanelDialog->setText(Q(FCommander.Prompt().empty() ? FNote : FCommander.Prompt()));
  PaintPrinter->setCursor(CursorOf(FCommander.Cursor()));
  // The keyboard returns to the hidden field once no command runs. The test for the active window
  // keeps this from taking the focus away from another window, such as an open library.
  if (FCommander.TekKom() == 0 && !EditNil->hasFocus() && isActiveWindow()) EditNil->setFocus();
  RefreshCommands();
  PaintPrinter->update();
}

// Gives the rectangle from the origin to the farthest sheet edges. Sheets of 0 to 210 and 210 to
// 420, both 297 high, give 420 by 297. SheetRects returns at least one sheet, so the loop has
// something to measure.
TDrvRect TForm72::GridExtent() const {
  const std::vector<TDrvRect> sheets = SheetRects();
  TDrvRect r{{0, 0}, {0, 0}};
  for (const TDrvRect& s : sheets) {
    r.Max.xp = std::max(r.Max.xp, s.Max.xp);
    r.Max.yp = std::max(r.Max.yp, s.Max.yp);
  }
  return r;
}

std::vector<TDrvRect> TForm72::SheetRects() const {
  std::vector<TDrvRect> r;
  for (const TLst& l : FLayout.MasLst)
    r.push_back(TDrvRect{{l.X1, l.Y1}, {l.X2, l.Y2}});
  // A layout without sheets counts as one sheet of the current size at the origin, so the view and
  // the exclusion flags never work with an empty list.
  if (r.empty()) r.push_back(TDrvRect{{0, 0}, {FLayout.ShirL, FLayout.VysL}});
  return r;
}

// Flips the print mark of the sheet under the point; a point outside the sheets changes none.
// FExcluded is then rebuilt from the marks in the layout, which are the source, so both stay the
// same length and in the same order.
void TForm72::ToggleSheetAt(Pnt p) {
  const int32_t i = FLayout.SheetAtPoint(p);
  if (i >= 0 && i < static_cast<int32_t>(FLayout.MasLst.size())) {
    TLst& l = FLayout.MasLst[static_cast<size_t>(i)];
    l.Pechat = l.Pechat ? 0 : 1;
  }
  FExcluded.clear();
  for (const TLst& l : FLayout.MasLst)
    FExcluded.push_back(l.Pechat == 0);
  Redraw();
}

bool TForm72::SelectImageAt(Pnt p) {
  const int32_t i = FLayout.ImageAtPoint(p);
  if (i < 0) return false;
  FLayout.MakeCurrent(i);
  // The list entry is chosen only if the combo has it, as the layout's index may be negative or
  // beyond the entries shown.
  if (FLayout.ListIndex >= 0 && FLayout.ListIndex < ComboBoxFile->count())
    ComboBoxFile->setCurrentIndex(FLayout.ListIndex);
  Redraw();
  return true;
}

double TForm72::CurrentScale() const {
  // Without a current image the scale is 1, and the angle below is 0, so callers can show both
  // without testing first.
  return FLayout.TekIzo >= 0 ? FLayout.MasIzo[static_cast<size_t>(FLayout.TekIzo)].Mstb : 1;
}

double TForm72::CurrentAngle() const {
  return FLayout.TekIzo >= 0 ? FLayout.MasIzo[static_cast<size_t>(FLayout.TekIzo)].Ugol : 0;
}

std::vector<TDrvRect> TForm72::OtherImageRects() const {
  std::vector<TDrvRect> r;
  for (size_t i = 0; i < FLayout.MasIzo.size(); ++i)
    if (!FLayout.MasIzo[i].Deleted() && static_cast<int32_t>(i) != FLayout.TekIzo)
      r.push_back(TDrvRect{FLayout.MasIzo[i].Ug1, FLayout.MasIzo[i].Ug3});
  return r;
}

// Brings the window into line after images were added, removed, moved or rescaled. Names of
// deleted images are left out, since the layout keeps such images in its array with a mark.
// Changing FLayout without this call leaves old names and numbers on show.
void TForm72::LayoutChanged() {
  FImageNames.clear();
  for (const TIzo& z : FLayout.MasIzo)
    if (!z.Deleted()) FImageNames.push_back(z.ImjIzo);
  SyncImageList();
  if (FLayout.TekIzo >= 0) {
    const TIzo& z = FLayout.MasIzo[static_cast<size_t>(FLayout.TekIzo)];
    ComboBoxMs->setEditText(Q(FormatNumber(z.Mstb)));
    ComboBoxUgol->setEditText(Q(FormatNumber(z.Ugol * 180 / std::numbers::pi)));
  }
  // Flags of the sheets that remain are kept and new sheets start as not excluded. Where all flags
  // should start anew, assign is used instead.
  FExcluded.resize(SheetRects().size(), false);
  RefreshCommands();
  Redraw();
}

void TForm72::ArrangeEachOnSheet(bool allowTurn) {
  FLayout.ArrangeEachOnSheet(allowTurn);
  LayoutChanged();
}

void TForm72::CopyPart(const TDrvRect& r, bool cut) {
  if (FLayout.CopyCutPart(r.Min, r.Max, cut)) LayoutChanged();
}

// Picks the starting folder of a file dialog. An empty, vanished or program folder is replaced by
// the documents folder, so dialogs do not open among the program's own files.
std::string TForm72::DialogFolder(const std::string& stored) const {
  const std::string folder = ExcludeTrailingPathDelimiter(stored);
  if (folder.empty() || folder == FProgDir || !QDir(Q(folder)).exists()) return FDocsDir;
  return folder;
}

void TForm72::KeepDialogFolder(std::string& stored, const std::string& file) {
  const size_t slash = file.find_last_of('/');
  // Stores the part before the last slash if paths are to be remembered: "/data/a.ldw" gives
  // "/data". A bare name or a file in the root, where the slash is at 0, leaves the old folder.
  if (Drv().RememberPaths && slash != std::string::npos && slash > 0) stored = file.substr(0, slash);
}

bool TForm72::RunSaveDialog(TDrvOpenDialog& d, const char* suffix) {
  // A hook replaces the whole dialog. It must fill d.Files itself, and the callers still check
  // that a name came back.
  if (SaveDialogHook) return SaveDialogHook(d);
  QFileDialog dialog(this, Q(d.Title), Q(d.Files.empty() ? d.InitialDir : d.Files[0]));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  const QStringList filters = Q(FileDialogFilterToNameFilters(d.Filter)).split(";;");
  dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // The index counts from 1, as in the filter text. A filter that is not found gives -1 + 1 = 0.
  d.FilterIndex = static_cast<int32_t>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  d.Files = {dialog.selectedFiles().front().toStdString()};
  return true;
}

void TForm72::SaveDos() {
  if (FLayout.TekIzo < 0) return;
  TDrvOpenDialog d;
  d.Title = "Сохранение в формате DOS";
  d.Filter = "Файлы DOS (*.ldr)|*.ldr";
  d.Files = {FLayout.DosSaveName()};
  // A name without a folder is completed with the sheets folder, so the dialog opens there with
  // the name proposed.
  if (d.Files[0].find('/') == std::string::npos) d.Files[0] = DialogFolder(FSettings.SheetsDir) + "/" + d.Files[0];
  if (!RunSaveDialog(d, "ldr") || d.Files.empty() || d.Files[0].empty()) return;
  KeepDialogFolder(FSettings.SheetsDir, d.Files[0]);
  std::string file = d.Files[0];
  const size_t slash = file.find_last_of('/');
  // The search for a dot starts after the last slash, so a dot in a folder name does not count:
  // "/a.b/list" becomes "/a.b/list.ldr", while "/a.b/list.ldr" stays. PrintLayout does the same
  // for ".pdf".
  if (file.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) file += ".ldr";
  try {
    FLayout.SaveImageDos(file);
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

void TForm72::SaveLayoutScheme() {
  if (FLayout.ImageCount() == 0) return;
  TDrvOpenDialog d;
  d.Title = GetCommandText(19);
  d.InitialDir = DialogFolder(FSettings.SchemesDir.empty() ? FSettings.SheetsDir : FSettings.SchemesDir);
  d.Filter = GetCommandText(28) + " (*.sxm)|*.sxm|" + GetCommandText(29) + " (*.sxt)|*.sxt";
  if (!RunSaveDialog(d, "sxm") || d.Files.empty() || d.Files[0].empty()) return;
  KeepDialogFolder(FSettings.SchemesDir, d.Files[0]);
  try {
    // The chosen filter decides the form: the second one gives Text and any other Binary. The
    // order of the two pairs in d.Filter must therefore stay as it is.
    SaveScheme(FLayout, d.Files[0], d.FilterIndex == 2 ? TSchemeForm::Text : TSchemeForm::Binary, FPrinterState.Album);
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

void TForm72::LoadLayoutScheme() {
  TDrvOpenDialog d;
  d.Title = GetCommandText(19);
  d.InitialDir = DialogFolder(FSettings.SchemesDir.empty() ? FSettings.SheetsDir : FSettings.SchemesDir);
  d.Filter = GetCommandText(27) + " (*.sxm, *.sxt)|*.sxm;*.sxt|" + GetCommandText(28) + " (*.sxm)|*.sxm|" +
             GetCommandText(29) + " (*.sxt)|*.sxt";
  bool chosen = false;
  if (OpenDialogHook) {
    chosen = OpenDialogHook(d);
  } else {
    const QString f =
        QFileDialog::getOpenFileName(this, Q(d.Title), Q(d.InitialDir), Q(FileDialogFilterToNameFilters(d.Filter)));
    if (!f.isEmpty()) {
      chosen = true;
      d.Files = {f.toStdString()};
    }
  }
  if (!chosen || d.Files.empty()) return;
  KeepDialogFolder(FSettings.SchemesDir, d.Files[0]);
  // A scheme that does not load ends the command here, before the flags, the view and the lists
  // are touched. After a good load the flags start anew, because they belonged to the earlier
  // sheets.
  if (!LoadScheme(FLayout, d.Files[0])) return;
  FExcluded.assign(SheetRects().size(), false);
  FCommander.ShowAll();
  LayoutChanged();
}

void TForm72::PlaceOnSheetAt(Pnt p) {
  if (FLayout.PlaceOnSheetAt(p)) LayoutChanged();
}

void TForm72::FitInto(const TDrvRect& r) {
  FLayout.FitImageToArea(r.Min, r.Max);
  LayoutChanged();
}

void TForm72::MoveCurrentBy(double dx, double dy) {
  if (FLayout.TekIzo < 0) return;
  // Called while the image is being dragged, so it only repaints. The lists and the settled
  // placement wait for CommitMove.
  FLayout.MoveImage(FLayout.TekIzo, dx, dy);
  Redraw();
}

void TForm72::CommitMove(double, double) {
  // The working offset followed every move; it becomes the placement.
  if (FLayout.TekIzo < 0) return;
  const TIzo& z = FLayout.MasIzo[static_cast<size_t>(FLayout.TekIzo)];
  // SmXt and SmYt hold the working offset, SmX and SmY the settled one. SetPlacement takes the Y
  // offset before the X offset; swapping them would compile without a warning.
  FLayout.SetPlacement(true, z.SmYt, z.SmXt, z.Ugol, z.Mstb);
  LayoutChanged();
}

void TForm72::SetCurrentScale(double scale) {
  if (FLayout.TekIzo < 0) return;
  const TIzo& z = FLayout.MasIzo[static_cast<size_t>(FLayout.TekIzo)];
  // Scaling starts from the settled offset and keeps the angle; only the scale is new.
  // SetCurrentAngle does the same with the angle, which is in radians like Ugol.
  FLayout.SetPlacement(true, z.SmY, z.SmX, z.Ugol, scale);
  LayoutChanged();
}

void TForm72::SetCurrentAngle(double angle) {
  if (FLayout.TekIzo < 0) return;
  const TIzo& z = FLayout.MasIzo[static_cast<size_t>(FLayout.TekIzo)];
  FLayout.SetPlacement(true, z.SmY, z.SmX, angle, z.Mstb);
  LayoutChanged();
}

void TForm72::SyncImageList() {
  ComboBoxFile->clear();
  for (const std::string& e : FLayout.ListEntries)
    ComboBoxFile->addItem(Q(e));
  if (FLayout.ListIndex >= 0) ComboBoxFile->setCurrentIndex(FLayout.ListIndex);
}

// Takes ownership of the printer and frees the previous one. The sheets depend on the printer set
// up here, so the layout is calculated again before the commands are refreshed.
void TForm72::SetPrinter(std::unique_ptr<TDrvQPrinter> printer) {
  FPrinter = std::move(printer);
  SetUpPrinter(FPrinter.get(), FPrinterState, FLayout);
  FLayout.RecalcLayout(false);
  FLayout.BuildSheets(false);
  RefreshCommands();
}

TDrvPrintResult TForm72::PrintLayout() {
  if (!FPrinter) return TDrvPrintResult::Failed;
  if (FPrinter->AsksFileName() && FLayout.ImageCount() > 0) {
    // The sheets are built first so that the question whether any of them will be printed is asked
    // of the present layout. If none will, no file name is asked for and PrintSheets gives the
    // result.
    FLayout.BuildSheets(true);
    bool any = false;
    for (size_t i = 0; i < FLayout.MasLst.size(); ++i)
      any = any || FLayout.SheetPrinted(static_cast<int32_t>(i));
    if (any) {
      TDrvOpenDialog d;
      d.Title = GetCommandText(19);
      d.Filter = "PDF (*.pdf)|*.pdf";
      d.Files = {FPrinter->JobFile().empty() ? FDocsDir + "/Orvel.pdf" : FPrinter->JobFile()};
      // Cancelling the file dialog returns before SetPrinting, so the window never enters the
      // printing state.
      if (!RunSaveDialog(d, "pdf") || d.Files.empty() || d.Files[0].empty()) return TDrvPrintResult::Stopped;
      std::string file = d.Files[0];
      const size_t slash = file.find_last_of('/');
      if (file.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) file += ".pdf";
      FPrinter->SetOutputFile(file);
    }
  }
  const bool toFile = FPrinter->FileOnly() || FPrinterState.VFile;
  const std::string file = FPrinter->JobFile();
  SetPrinting(true);
  // Called back during the run: it lets the window handle events and tells whether to go on. Once
  // closeEvent has cleared FPrinting the answer is false, and the run stops.
  const TDrvPrintResult r = PrintSheets(*FPrinter, FPrinterState, FLayout, FWidths, [this] {
    QApplication::processEvents();
    return FPrinting;
  });
  if (r == TDrvPrintResult::NothingToPrint) ShowError(GetErrorText(6));
  SetPrinting(false);
  if (r == TDrvPrintResult::Printed && toFile && !file.empty()) {
    FNote = TranslateFmt("Записан файл %s", {file});
    // The text is set directly because StateChanged is not called here. The note is also kept in
    // FNote, so it shows again while no prompt replaces it, until the next command clears it.
    PanelDialog->setText(Q(FNote));
  }
  return r;
}

// Widths and printer options live in FWidths and FPrinterState while the window is open and are
// copied at closing. A new field has to be added both here and where the constructor reads it.
void TForm72::TakeSettingsFromState() {
  FSettings.ThickLine = FWidths.Thick;
  FSettings.ThinLine = FWidths.Thin;
  FSettings.OneLine = FWidths.One;
  FSettings.OneWidth = FWidths.OneWidth;
  FSettings.Album = FPrinterState.Album;
  FSettings.PoKopiyam = FPrinterState.PoKopiyam;
  FSettings.VFile = FPrinterState.VFile;
  FSettings.MarginTop = FPrinterState.Margins.Top;
  FSettings.MarginLeft = FPrinterState.Margins.Left;
  FSettings.MarginBottom = FPrinterState.Margins.Bottom;
  FSettings.MarginRight = FPrinterState.Margins.Right;
}

void TForm72::Perform(int32_t tag) {
  FNote.clear();
  switch (tag) {
  case 10:
  case 110:
  case 111:
  case 112: AddFiles(tag); break;
  case 200: close(); break;
  case 1:
    if (AskQuestion(GetCommandText(22))) {
      FImageNames.clear();
      FLayout.DeleteAll();
      ComboBoxFile->clear();
      FExcluded.assign(SheetRects().size(), false);
    }
    break;
  case 2:
    // Two cases follow. If the layout holds images, the current one is deleted there and
    // LayoutChanged rebuilds the names. If there are only names in the list, the entry is taken
    // out of FImageNames and the combo at the same index, so they stay parallel.
    if (!FImageNames.empty() && AskQuestion(GetCommandText(23) + "\r" + ComboBoxFile->currentText().toStdString())) {
      if (FLayout.ImageCount() > 0) {
        FLayout.DeleteCurrentImage(true);
        LayoutChanged();
        break;
      }
      const int i = std::max(0, ComboBoxFile->currentIndex());
      FImageNames.erase(FImageNames.begin() + i);
      ComboBoxFile->removeItem(i);
    }
    break;
  case 19:
    FLayout.UndoStep();
    LayoutChanged();
    break;
  case 20:
    FLayout.RedoStep();
    LayoutChanged();
    break;
  case 8:
    FLayout.ArrangeOnOneSheet();
    LayoutChanged();
    break;
  // A start with the key "/R" allows turning without a question; the box appears only if that test
  // fails.
  case 9: ArrangeEachOnSheet(FStart.ParamKey == "/R" || AskQuestion(GetCommandText(26))); break;
  case 26:
    FLayout.ArrangeTwoPerSheet(FPrinterState.Album);
    LayoutChanged();
    break;
  case 21: SaveDos(); break;
  case 14: LoadLayoutScheme(); break;
  case 15: SaveLayoutScheme(); break;
  case 22:
    // The dialog's answer is the numbering flag.
    FSettings.Numbering = ShowNumberingDialog(Drv().SheetNumbering, FSettings, this);
    Drv().SheetNumbering.On = FSettings.Numbering ? 1 : 0;
    Redraw();
    break;
  case 222:
    FSettings.Numbering = !FSettings.Numbering;
    Drv().SheetNumbering.On = FSettings.Numbering ? 1 : 0;
    break;
  case 102: ShowAboutBox(this); break;
  case 18:
  case 181:
    FSettings.AllBlack = tag == 181;
    Drv().PrintBlack = FSettings.AllBlack ? 1 : 0;
    break;
  case 11: PrintLayout(); break;
  case 12:
    if (FPrinter) {
      // The dialog edits the margins in place, and ApplyPageSetup then carries them to the printer
      // and the layout.
      FPrinter->ShowPageDialog(this, FPrinterState.Margins);
      ApplyPageSetup(*FPrinter, FPrinterState, FLayout, false);
    }
    break;
  case 13:
    if (FPrinter &&
        FPrinter->ShowPrintDialog(this, FPrinterState.Kopii, FPrinterState.PoKopiyam, FPrinterState.VFile)) {
      ApplyPageSetup(*FPrinter, FPrinterState, FLayout, false);
    }
    break;
  case 17:
    if (ShowLinesDialog(this, FWidths)) SetPixelLineWidths(FWidths, Drv().PixMMX);
    break;
  default: break; // the parts of the program still to come
  }
}

void TForm72::AddFiles(int32_t tag) {
  TDrvOpenDialog d;
  d.Title = GetCommandText(19);
  d.Filter = AddDialogFilter(tag);
  // A reference to the setting that fits the command, so KeepDialogFolder below writes the new
  // folder back to the same place from which the dialog started.
  std::string& folder = tag == 111 ? FSettings.FragmentsDir : tag == 112 ? FSettings.LibrariesDir : FSettings.SheetsDir;
  d.InitialDir = DialogFolder(folder);
  d.FilterIndex = tag == 10 ? FFilterIndex : 1;
  bool chosen = false;
  if (OpenDialogHook) {
    chosen = OpenDialogHook(d);
  } else {
    QFileDialog dialog(this, Q(d.Title), Q(d.InitialDir));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    const QStringList filters = Q(FileDialogFilterToNameFilters(d.Filter)).split(";;");
    dialog.setNameFilters(filters);
    // The stored number may not fit the present filter list; out of range, the dialog keeps its
    // own first choice. The list counts from 0 and the number from 1, hence the subtraction.
    if (d.FilterIndex >= 1 && d.FilterIndex <= filters.size()) dialog.selectNameFilter(filters[d.FilterIndex - 1]);
    if (dialog.exec() == QDialog::Accepted) {
      chosen = true;
      d.FilterIndex = static_cast<int32_t>(filters.indexOf(dialog.selectedNameFilter())) + 1;
      for (const QString& f : dialog.selectedFiles())
        d.Files.push_back(f.toStdString());
    }
  }
  if (!chosen) return;
  if (!d.Files.empty()) KeepDialogFolder(folder, d.Files.front());
  if (tag == 10) FFilterIndex = d.FilterIndex;
  FSettings.Filter = d.FilterIndex;
  for (const std::string& f : d.Files) {
    OpenFile(f, {}, false);
    // A library goes to its window or picker, and the files after it wait.
    if (TDrvLayout::EndsFileList(FLastRoute)) break;
  }
  RefreshCommands();
}

bool TForm72::OpenFile(const std::string& file, const std::string& imageName, bool allAtOnce) {
  // Reset at the start because the hook path sets no route; otherwise AddFiles would judge this
  // file by the route of an earlier one.
  FLastRoute = TDrvLayout::TOpenRoute::Failed;
  const size_t before = FLayout.ListEntries.size();
  if (OpenFileHook) {
    if (!FileExists(file)) {
      ShowError(GetErrorText(10));
      return false;
    }
    if (!OpenFileHook(file, imageName, allAtOnce)) return false;
  } else {
    // The key "/R" is not an image name, so it is turned into an empty name and the all-at-once
    // flag. The pending name is cleared after the call, or the next file would inherit it.
    FLayout.PendingName = imageName == "/R" ? std::string() : imageName;
    FLastRoute = FLayout.OpenAnyFile(file, false, allAtOnce || imageName == "/R");
    FLayout.PendingName.clear();
    if (!FLayout.LibrariesDir.empty()) FSettings.LibrariesDir = FLayout.LibrariesDir;
    // Only a file opened as an image is entered in the lists here. Library members arrive later
    // through the callbacks set in the constructor, which refresh the lists themselves.
    if (FLastRoute != TDrvLayout::TOpenRoute::Image) return false;
  }
  FImageNames.push_back(imageName.empty() || imageName == "/R" ? file : imageName);
  // A list that grew, say from 2 to 3 entries, shows that the layout has recorded the file, and
  // the combo is copied from it. If it did not grow, as with a hook that leaves the layout alone,
  // the name is added to the combo directly.
  if (FLayout.ListEntries.size() > before) {
    SyncImageList();
  } else {
    ComboBoxFile->addItem(Q(FImageNames.back()));
    ComboBoxFile->setCurrentIndex(ComboBoxFile->count() - 1);
  }
  ComboBoxMs->setEditText("1");
  ComboBoxUgol->setEditText("0");
  return true;
}

bool TForm72::AskEachOnSheet() {
  return AskQuestion(GetCommandText(31));
}

TDrvHandOverResult TForm72::HandOver(const std::vector<std::string>& params, const std::string& senderFolder) {
  // A start file still waiting is dropped, so PaintResized does not open it after the files handed
  // over now.
  FStart.ParamFile.clear();
  FStart.ParamKey.clear();
  TDrvHandOverResult r = ReceiveHandOver(params, senderFolder, *this, QDir::tempPath().toStdString());
  if (!r.Opened.empty()) FCommander.ShowAll();
  RefreshCommands();
  return r;
}

void TForm72::Redraw() {
  PaintPrinter->update();
}

QPoint TForm72::ToPixel(Pnt p) const {
  const TPixel px = ModelToScreen(p.xp, p.yp);
  return {px.x, px.y};
}

Pnt TForm72::ToLayout(QPointF pixel) const {
  return ScreenToModel(pixel.x(), pixel.y());
}

void TForm72::MovePointer(Pnt p) {
  QCursor::setPos(PaintPrinter->mapToGlobal(ToPixel(p)));
  ShowCoordinates();
}

void TForm72::ShowCoordinates() {
  const Pnt p = FCommander.Current();
  EditX->setText(Q(FormatDrvNumber(p.xp)));
  EditY->setText(Q(FormatDrvNumber(p.yp)));
}

void TForm72::SetPrinting(bool printing) {
  FPrinting = printing;
  RefreshCommands();
  Redraw();
}

void TForm72::PaintResized() {
  SetPaintBox(FPaintBox.get());
  UpdateWindowBounds();
  // Resizes during construction stop here; fitting the view and opening the start file wait until
  // the window has been shown.
  if (!FShown) return;
  // The window manager may size the window after it was shown: the grid is
  // fitted again until the user works in the view.
  if (FFitPending) FCommander.ShowAll();
  if (!FStart.ParamFile.empty() && !FPrinting) {
    const std::string file = FStart.ParamFile;
    // Opening a file can show boxes and resize the paint box, which leads back here, so the name
    // is cleared first and the file opens once. The key is cleared only afterwards, because
    // command 9 reads it during the opening to skip its question.
    FStart.ParamFile.clear();
    OpenFile(file, FStart.ParamKey, FStart.ParamKey == "/R");
    FStart.ParamKey.clear();
    RefreshCommands();
  }
}

void TForm72::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (FShown) FitImageCombo();
}

void TForm72::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Showing the window again, for example after it was minimized, must not refit the view or
  // repeat the printer message.
  if (FShown) return;
  FShown = true;
  setWindowTitle(Q("Орвел-" + GetCommandText(0)));
  FitImageCombo();
  SetPaintBox(FPaintBox.get());
  FFitPending = true;
  FCommander.ShowAll();
  RefreshCommands();
  EditNil->setFocus();
  // Without a working printer the user learns it once the window stands.
  const int32_t printer = FPrinterState.PrinterNom;
  // The message waits for the event loop, as a modal box inside showEvent would come before the
  // window is drawn.
  if (printer == PrinterNone || printer == PrinterFailed)
    QTimer::singleShot(0, this, [printer] { ShowError(GetErrorText(printer == PrinterNone ? 11 : 12)); });
}

void TForm72::closeEvent(QCloseEvent* e) {
  // A refusal leaves the window open before anything is changed or saved.
  if (!AskQuestion(FCommander.CloseQuestion())) {
    e->ignore();
    return;
  }
  // A running print is stopped; the run aborts its job.
  if (FPrinting) SetPrinting(false);
  TakeSettingsFromState();
  // AddFiles stores the filter of any of its commands, but only the number chosen under command 10
  // fits the list used at the next start, so that one is saved.
  FSettings.Filter = FFilterIndex;
  try {
    SaveDrvSettings(FSettingsFile, FSettings);
  } catch (const std::exception& ex) {
    ShowError(ex.what());
  }
  e->accept();
}

bool TForm72::HandleKey(QKeyEvent* e) {
  // The keypad mark is removed so that Ctrl with a keypad arrow still equals plain Ctrl in the
  // comparison below. With Ctrl and Shift together that comparison is false. Alt combinations are
  // left to the menus.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  if (mods & Qt::AltModifier) return false;
  // Not while the pointer is over a toolbar.
  if (QWidget* under = QApplication::widgetAt(QCursor::pos()))
    for (QWidget* w = under; w; w = w->parentWidget())
      if (qobject_cast<QToolBar*>(w)) return false;
  const bool keypad = e->modifiers() & Qt::KeypadModifier;
  std::optional<TDrvKey> key;
  switch (e->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter: key = TDrvKey::Enter; break;
  case Qt::Key_Control: key = TDrvKey::Ctrl; break;
  case Qt::Key_Left: key = TDrvKey::Left; break;
  case Qt::Key_Right: key = TDrvKey::Right; break;
  case Qt::Key_Up: key = TDrvKey::Up; break;
  case Qt::Key_Down: key = TDrvKey::Down; break;
  case Qt::Key_Home: key = TDrvKey::Home; break;
  case Qt::Key_PageUp: key = TDrvKey::PgUp; break;
  case Qt::Key_PageDown: key = TDrvKey::PgDn; break;
  case Qt::Key_End: key = TDrvKey::End; break;
  case Qt::Key_Escape: key = TDrvKey::Esc; break;
  case Qt::Key_Delete:
    if (mods & Qt::ShiftModifier) return false; // the shortcut of the action
    key = TDrvKey::Delete;
    break;
  case Qt::Key_Asterisk:
    // Star, plus and minus count as commands only on the keypad. From the main keys the value
    // stays empty and the press is returned as not handled.
    if (keypad) key = TDrvKey::Multiply;
    break;
  case Qt::Key_Plus:
    if (keypad) key = TDrvKey::Add;
    break;
  case Qt::Key_Minus:
    if (keypad) key = TDrvKey::Subtract;
    break;
  default: break;
  }
  if (!key) return false;
  FFitPending = false;
  const bool handled = FCommander.KeyDown(*key, mods == Qt::ControlModifier, false);
  if (handled) ShowCoordinates();
  return handled;
}

bool TForm72::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
  auto* k = static_cast<QKeyEvent*>(event);
  // Returning true stops the press, so a key used as a command does not also reach the hidden
  // field as text.
  if (watched == EditNil) return HandleKey(k);
  return QMainWindow::eventFilter(watched, event);
}

} // namespace orv::druvok
