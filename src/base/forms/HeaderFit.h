// HeaderFit: column headers that show their captions. A table of the base,
// the estimate or the hardware module opens with every column at least as
// wide as its caption, and a caption narrowed by the user is cut at its end,
// not on both sides.
#pragma once

class QHeaderView;

namespace orv {

// Left-aligned captions; every visible section is widened to its caption
// now, when sections are added and when the header is first shown (after
// the window has put back its stored widths). Owned by the header.
void FitHeaderCaptions(QHeaderView* header);

} // namespace orv
