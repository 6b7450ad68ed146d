// Which face of a panel a groove belongs to, from its section: one that
// reaches only the upper face is the front's, only the lower one the
// back's, neither an edge's; one through the thickness belongs to the face
// where it is wider.
#pragma once

namespace orv {

class T2DElemList;

class TDrCutType {
public:
  enum TTypeCut { tcFront, tcBack, tcTorec };

  // The panel's extent along its thickness axis.
  double PanelLowZ = 0, PanelHighZ = 0;
  // The groove's section contour for drawings (y across the thickness, in
  // the panel's Z) and its own section contour; not owned.
  const T2DElemList* DrawingSection = nullptr;
  const T2DElemList* Section = nullptr;

  TTypeCut GetCutType() const;
  // The shape test of a groove through the thickness.
  TTypeCut CutTypeByWidth() const;
};

} // namespace orv
