// Owner-drawn line-type lists and small helpers of the drafting dialogs'
// lists and grids.
//
// Item i (0..9) of a line-type list shows line type i + 1; item 9 the
// auxiliary type. The pictures "TL0".."TL9" are drawn by the program the
// first time they are asked for: the line in black on white, so that the
// black pixels can take the colour of the line type.
#pragma once

#include <array>
#include <cstdint>

#include <QImage>
#include <QStyledItemDelegate>

#include "base/Draw2DState.h"
#include "base/forms/FileDialogs.h"

class QComboBox;
class QListWidget;
class QPainter;
class QRect;
class QTableWidget;

namespace orv {

constexpr int LineTypePictureWidth = 64;
constexpr int LineTypePictureHeight = 12;

// The picture "TL" + n (n 0..9); a null image for any other n.
QImage LoadBitmapTL(int n);
// The height of picture 0 plus 2.
int ItemHeightTL();
// Draws item i (0..9 only) into rect: fills it, paints the picture at 4
// pixels from the left, centred vertically, its black pixels in colour (a
// TColor); a focus rectangle when focused; with withText the translated
// line-type name at the picture width + 24 from the left.
void DrawItemTL(QPainter& canvas, int i, const QRect& rect, uint32_t colour, bool withText, bool focused);
// DrawItemTL with the colour of the item's line type from the table: entry
// 0 for item 9, entry i + 1 otherwise.
void DrawItemTLColor(QPainter& canvas, int i, const QRect& rect, const std::array<TPColor, LineTypeColorCount>& colours,
                     bool withText, bool focused);

// The delegate of a line-type combo or list box: item rows drawn by
// DrawItemTLColor with the current colour table (TablColor).
class TLineTypeDelegate : public QStyledItemDelegate {
public:
  explicit TLineTypeDelegate(QObject* parent = nullptr, bool withText = true);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  bool FWithText;
};

// Fills the combo box with the ten line-type items (translated names) and
// gives it the line-type delegate.
void InitLineTypeCombo(QComboBox* box, bool withText = true);

// When the combo box sits in a window, its drop-down list becomes as wide
// as the widest item (in the box's font) or the box, plus 20 pixels.
// Returns the width set (0 when nothing was done).
int SetComboDropWidth(QComboBox* box);
// The list's horizontal scroll extent: the widest item in the box's font
// plus the frame width. Returns it.
int SetListBoxExtent(QListWidget* box);
// GridMouseToCell, which selects the data cell under the mouse, is the
// file dialogs' (base/forms/FileDialogs.h).

// InitEkranMM from the primary screen: its size in pixels and, when the
// display reports one, in millimetres. The program start-up calls it once
// the application object exists and before the settings are loaded.
void InitEkranMMFromScreen();

} // namespace orv
