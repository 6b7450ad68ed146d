// Edge-band filling and groove profiles: the class operations of the
// edge-band tool of the panel contour editor, which need no running tool.
//
// Profiles lie in the section plane of a band, whose x axis runs across the
// panel's thickness. ConvertButt fills a band from its material: its
// profile from the edging fragment named by the material, its groove from
// the groove parameters named by it ("CutEdge.xml"), both placed across the
// panel.
//
// Files and the settings' groove document are the main thread's. Code on
// another thread (the drawer builders of the preview's worker) passes a
// TCutEdgeSnapshot filled on the main thread beforehand; ConvertButt and
// MakeCutProfile then read nothing else.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/CutParameters.h"
#include "base/MaterialDB.h"
#include "geometry/Geometry2D.h"

namespace orv {

class TCutEdgeDocument;
class TFurnButt;
class TFurnPanel;

// Copies of groove parameter sets and of fragment files, taken on the main
// thread for work that must not touch either afterwards. Read-only once
// filled: any number of threads may read one snapshot.
class TCutEdgeSnapshot {
public:
  TCutEdgeSnapshot() = default;
  TCutEdgeSnapshot(const TCutEdgeSnapshot&) = delete;
  TCutEdgeSnapshot& operator=(const TCutEdgeSnapshot&) = delete;

  // Copies the groove set named name from the document (when it has one),
  // with the fragment of a free-form set; a name already taken is kept.
  void AddCut(TCutEdgeDocument& doc, const std::string& name);
  // Copies the set itself (under its name; the first copy of a name stays),
  // with the fragment of a free-form set.
  void AddCutParams(const TCutParams& params);
  // Reads the fragment file once through the registered fragment reader:
  // the edging profile (every line type) and the free-form section (main
  // lines only). A file that cannot be read is remembered as unreadable.
  void AddFragment(const std::string& fileName);
  // What a band of this material needs: its edging fragment and its groove
  // set from the document.
  void AddButtMaterial(IButtMaterial* material, TCutEdgeDocument& doc);
  void Clear();

  // The copy of the set of that name (case counts), or nil.
  const TCutParams* FindCut(const std::string& name) const;
  // The fragment's elements (all lines, or main lines only), or nil when
  // the file was not taken or could not be read.
  const T2DElemList* FindFragment(const std::string& fileName, bool mainLinesOnly) const;

private:
  struct TFragment {
    bool Read = false;
    T2DElemList All;
    T2DElemList Main;
  };
  std::map<std::string, std::unique_ptr<TCutParams>> FCuts;
  std::map<std::string, std::unique_ptr<TFragment>> FFragments;
};

// The edge-band tool; the tool itself comes with the panel contour editor.
class TRevetSide2DAction {
public:
  // Fills the band from the material: material values, the profile from the
  // edging fragment, tape or sheet, the groove from the groove parameters
  // named CutName, then both placed across the panel (front face: groove
  // mirrored in x, both moved to HighZ; back face: profile mirrored in x,
  // both moved to LowZ). With a snapshot, fragments and groove sets come
  // from it alone; without one the settings' groove document is read again
  // from its file and fragments through the registered reader (main thread
  // only). A fragment that cannot be read leaves the band without profile;
  // an unknown groove name leaves it without groove.
  static void ConvertButt(TFurnButt& AButt, IButtMaterial* Src, TFurnPanel* Panel,
                          const TCutEdgeSnapshot* snapshot = nullptr);

  // Appends the section profile of the groove kind to Profile; true when
  // Profile is not empty afterwards. T = Panel.HighZ - Panel.LowZ; a
  // free-form section is the fragment's main lines mirrored in x (from the
  // snapshot when one is given).
  static bool MakeCutProfile(const TCutParams& Params, const TFurnPanel* Panel, double Offset, T2DElemList& Profile,
                             const TCutEdgeSnapshot* snapshot = nullptr);
  // Lines (-O, -O)->(-O, L1), [(-O, L1)->(0, L1)], (0, L1)->(L2, 0),
  // [(L2, 0)->(L2, -O)], (L2, -O)->(-O, -O); the bracketed ones only when
  // O > 0.001.
  static void MakeFlatFaceProfile(T2DElemList& Profile, double L2, double L1, double Offset);
  // The rounding of a corner of a panel Thickness thick: a line along the
  // face, an arc of Radius about (w, Radius) to (0, h) and a line back,
  // with offset lines when Offset > 0.001.
  static void MakeRoundingProfile(T2DElemList& Profile, double Radius, double Offset, double Thickness);
  // Rounds the corner of the first two lines of Contour that end at Pos:
  // appends the arc and cuts the lines back to it. False when there are not
  // two such lines, they are parallel or on one line, the arc does not touch
  // both, or a line is used up (the arc then stays).
  static bool MakeRoundingContour(T2DElemList& Contour, const T2DPoint& Pos, double Rad);
  // Kept for hosts; has no effect.
  static void MirrorAndMoveProfile(T2DElemList& Profile, bool Mirror, double Dy);
};

} // namespace orv
