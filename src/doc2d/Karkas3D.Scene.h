// The scene of the legacy 3D frame: a list of frame models shown back in
// the drawing as a wireframe, with hidden lines removed or dashed, and the
// face-level hiding and crossing of lines.
//
// Screen space: after filling, x and y of a line are its projection onto
// the drawing and a larger z is nearer to the viewer; a face with C > 0
// faces the viewer. Only such faces hide lines or have theirs hidden.
//
// The scene's line types, colours, draw target and marker flag are the
// frame state's scene values (KarkasState().Scena), so that a single panel
// or model drawn without the scene reads the same settings.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "doc2d/Karkas3D.h"

namespace orv::karkas3d {

class TScena {
public:
  TScena() = default;
  TScena(const TScena&) = delete;
  TScena& operator=(const TScena&) = delete;

  bool FSelect = false;
  double X = 0, Y = 0, Z = 0, FiX = 0, FiY = 0, FiZ = 0;
  bool Visible = true;

  // The line types, colours, target and marker flag the frame draws with.
  static TKarkasScene& Settings() { return KarkasState().Scena; }

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TModel3D& Items(int32_t i) const { return *FItems[static_cast<size_t>(i)]; }
  TModel3D& Add(std::unique_ptr<TModel3D> m);

  void SetTipLin(int32_t Vidim, int32_t NeVidim);
  void ZapolniSpLine3D();
  // Models by the maximum z of their box, ascending.
  void Sort();
  void HideLine();
  void RotateOtnLine3D(const ZLine3D& L3D, double Fi);
  // The nearest drawn line to p: -1, -1 and a zeroed line when there is none.
  void GetObject3D(const Pnt& p, int32_t& NomModel3D, int32_t& NomPanel3D, ZLine3D& Line3D, ZPoint3D& P3D,
                   TTipPoverhn& TipPoverhn) const;
  void SetNewMetodDrawModel3D(TMetodDraw MetodDraw);
  // Fills, hides and draws every model with screen drawing suppressed; the
  // suppression flag and the current element layer are restored.
  void Draw();
  void AllClear() { FItems.clear(); }
  void SetSelect(bool Value);

private:
  std::vector<std::unique_ptr<TModel3D>> FItems;
};

// The scene of the process: made at start-up, freed at the end.
void CreateScena();
void FreeScena();
// Null before CreateScena and after FreeScena.
TScena* Scena();

// The last plane-view matrix.
ZMatrix44& ViewMatrix();

// Hides the lines of face F behind face G (both in screen space).
void HideLinePoligon(TPoligon& F, TPoligon& G);
// Adds to F the edge where F and G cross, as a visible line.
void PrsPoligon(TPoligon& F, const TPoligon& G);

// The screen box of a (x and y ranges meet and a's minimum z is not above
// b's maximum z: b may stand in front of a).
bool BoxMayHide(const ZLine3D& a, const ZLine3D& b);

} // namespace orv::karkas3d
