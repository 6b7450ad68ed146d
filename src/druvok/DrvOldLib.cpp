/*
 * Reads the member table of an old library into a flat list of nodes linked by index, and serves
 * look-up, grouping and placing from that list. A node's index gives its path and its two file
 * positions, which go to the layout's loader. Parents stand before their children in the list; the
 * climbs and the group scan rely on it. Loading and the layer preview share the kernel state of
 * Drv(): the error code is cleared after each load, and the preview puts back the drawing target
 * and window it borrows.
 */
#include "druvok/DrvOldLib.h"

#include <cmath>
#include <cstring>
#include <exception>

#include "base/LibManager.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvTexts.h"
#include "druvok/OblBufer.h"
#include "platform/FileUtils.h"

namespace orv::druvok {

namespace {

// "*Библиотека Чертежей ОРВЕЛ*" in the files' code page, as a short string.
constexpr char OldLibraryMark[] = "\x1B*\xC1\xE8\xE1\xEB\xE8\xEE\xF2\xE5\xEA\xE0 \xD7\xE5\xF0\xF2\xE5\xE6\xE5\xE9 "
                                  "\xCE\xD0\xC2\xC5\xCB*";
constexpr size_t EntryBytes = 268;

int32_t ReadInt32(const std::vector<uint8_t>& b, size_t at) {
  // Low byte first: 04 01 00 00 gives 260. The bytes are widened before the shift so that a high
  // top byte does not overflow a signed int.
  return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
                              static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

TOldLibRead Fail(TOldLibTree& tree, TOldLibRead how) {
  tree.Clear();
  Drv().ErrorCode = 9;
  return how;
}

} // namespace

TOldLibRead ReadOldLibraryTree(const std::string& file, TOldLibTree& tree, bool forLookup) {
  tree.Clear();
  Drv().ErrorCode = 0;
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFileBytes(file);
  } catch (const std::exception&) {
    return Fail(tree, TOldLibRead::NotTaken);
  }
  // The terminating zero of the literal is not part of the mark in the file.
  const size_t markLen = sizeof OldLibraryMark - 1;
  // 260 bytes are the least that lets the four-byte table offset at 256 be read.
  if (bytes.size() < 260 || std::memcmp(bytes.data(), OldLibraryMark, markLen) != 0)
    return Fail(tree, TOldLibRead::NotTaken);
  const int32_t table = ReadInt32(bytes, 256);
  // The sign is tested first, as a negative offset would turn into a huge size_t.
  if (table < 0 || static_cast<size_t>(table) >= bytes.size()) return Fail(tree, TOldLibRead::Damaged);
  size_t at = static_cast<size_t>(table);
  if (bytes.size() - at < 2) return Fail(tree, TOldLibRead::NotTaken);
  const uint16_t count = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
  at += 2;
  if (count == 0) return Fail(tree, TOldLibRead::Damaged);
  for (uint32_t i = 0; i < count; ++i, at += EntryBytes) {
    TLibrary::TLibOldAdr e;
    if (!TLibrary::ReadOldAdr(bytes.data() + at, bytes.size() - at, e)) {
      // An unreadable first entry means there is no table at all. After that the look-up gives up,
      // while the picker keeps the entries read so far.
      if (i == 0) return Fail(tree, TOldLibRead::NotTaken);
      if (forLookup) return Fail(tree, TOldLibRead::Damaged);
      break;
    }
    TOldLibNode n;
    n.Adr.ImjAdr = forLookup ? MakeValidFileName(e.Name) : e.Name;
    n.Adr.Uroven = static_cast<int16_t>(e.lev);
    n.Adr.Vid = static_cast<int16_t>(e.tip);
    // Despite the name, Dlina holds an end position: FindOldLibraryMember returns the pair as
    // start and end.
    n.Adr.Smesh = e.a1;
    n.Adr.Dlina = e.a2;
    // With level 0 the entry could not hang below a library entry of level 0 and would become a
    // second top node.
    if (forLookup && i > 0 && n.Adr.Uroven == 0) n.Adr.Uroven = 1;
    const int32_t index = static_cast<int32_t>(tree.Nodes.size());
    if (i > 0) {
      int32_t up = index - 1;
      // Climbs from the previous entry through its ancestors until a smaller level is met. For
      // levels 0, 1, 2, 2, 1 the last entry starts at node 3, passes node 1 and stops at node 0,
      // its parent.
      while (up >= 0 && tree.Nodes[static_cast<size_t>(up)].Adr.Uroven >= n.Adr.Uroven)
        up = tree.Nodes[static_cast<size_t>(up)].Parent;
      n.Parent = up;
      if (up >= 0) tree.Nodes[static_cast<size_t>(up)].Children.push_back(index);
    }
    tree.Nodes.push_back(std::move(n));
  }
  return TOldLibRead::Taken;
}

// The index must be valid, as it is not checked here. The climb ends because a parent's index is
// smaller than its child's. An ancestor with Vid 0 stops it and stays out of the path: drawing B
// in folder A of the library gives "A/B".
std::string OldMemberPath(const TOldLibTree& tree, int32_t node) {
  const TOldLibNode& n = tree.Nodes[static_cast<size_t>(node)];
  std::string path = n.Adr.ImjAdr;
  for (int32_t up = n.Parent; up >= 0; up = tree.Nodes[static_cast<size_t>(up)].Parent) {
    const TOldLibNode& a = tree.Nodes[static_cast<size_t>(up)];
    if (a.Adr.Vid == 0) break;
    path = a.Adr.ImjAdr + "/" + path;
  }
  return path;
}

// The table is read anew on every call. Names are compared after MakeValidFileName, so memberPath
// must be built from names in that form. Of equal paths the first in table order wins, and on
// false start and end keep their values.
bool FindOldLibraryMember(const std::string& file, const std::string& memberPath, int32_t& start, int32_t& end) {
  TOldLibTree tree;
  if (ReadOldLibraryTree(file, tree, true) != TOldLibRead::Taken) return false;
  for (size_t i = 0; i < tree.Nodes.size(); ++i)
    if (OldMemberPath(tree, static_cast<int32_t>(i)) == memberPath) {
      start = tree.Nodes[i].Adr.Smesh;
      end = tree.Nodes[i].Adr.Dlina;
      return true;
    }
  return false;
}

std::vector<int32_t> OldGroupDrawings(const TOldLibTree& tree, int32_t node) {
  std::vector<int32_t> out;
  if (node < 0 || node >= static_cast<int32_t>(tree.Nodes.size())) return out;
  // The table order is the tree order: the nodes below one are the run of
  // entries after it up to the first that is not its descendant.
  auto below = [&](int32_t i) {
    // Follows the parents upwards; reaching -1 without meeting node means the entry lies outside
    // the group.
    for (int32_t up = tree.Nodes[static_cast<size_t>(i)].Parent; up >= 0;
         up = tree.Nodes[static_cast<size_t>(up)].Parent)
      if (up == node) return true;
    return false;
  };
  const TOldLibNode& n = tree.Nodes[static_cast<size_t>(node)];
  // A childless folder gives an empty list, which the caller takes as nothing to place.
  if (n.Children.empty()) {
    if (n.IsDrawing()) out.push_back(node);
    return out;
  }
  for (int32_t i = node + 1; i < static_cast<int32_t>(tree.Nodes.size()) && below(i); ++i) {
    const TOldLibNode& c = tree.Nodes[static_cast<size_t>(i)];
    if (c.Children.empty() && c.IsDrawing()) out.push_back(i);
  }
  return out;
}

std::string GroupCountQuestion(int32_t count) {
  return GetCommandText(30) + " = " + std::to_string(count) + "  " + GetCommandText(32);
}

int32_t PlaceOldLibraryNode(TDrvLayout& layout, const std::string& file, const TOldLibTree& tree, int32_t node,
                            const TAskYesNo& ask, bool placeAll) {
  if (node < 0 || node >= static_cast<int32_t>(tree.Nodes.size())) return 0;
  const TOldLibNode& n = tree.Nodes[static_cast<size_t>(node)];
  // This test comes before any look at children, so a drawing node is loaded itself even if
  // entries hang below it. It goes in as a group of one, with 1 member left.
  if (n.IsDrawing()) {
    const bool ok = layout.LoadOldLibraryMember(file, OldMemberPath(tree, node), n.Adr.Smesh, n.Adr.Dlina, true, 1);
    Drv().ErrorCode = 0;
    return ok ? 1 : 0;
  }
  const std::vector<int32_t> drawings = OldGroupDrawings(tree, node);
  const int32_t count = static_cast<int32_t>(drawings.size());
  if (count == 0) return 0;
  const std::string caption = GetCommandText(6);
  // Nine drawings are placed without this question, ten bring it up. With no ask function the
  // count is accepted and the drawings are not arranged separately.
  if (!placeAll && count > 9 && ask && !ask(GroupCountQuestion(count), caption)) return 0;
  bool noArrangement = true;
  if (!placeAll && count > 1 && ask && ask(GetCommandText(31), caption)) noArrangement = false;
  layout.BatchLoad = true;
  int32_t placed = 0;
  bool ended = false;
  for (int32_t k = 0; k < count; ++k) {
    const TOldLibNode& d = tree.Nodes[static_cast<size_t>(drawings[static_cast<size_t>(k)])];
    const int32_t left = count - k;
    // Set again for each member, so that every load starts with it whatever the previous one did.
    layout.BatchLoad = true;
    if (layout.LoadOldLibraryMember(file, OldMemberPath(tree, drawings[static_cast<size_t>(k)]), d.Adr.Smesh,
                                    d.Adr.Dlina, noArrangement, left)) {
      ++placed;
      // Becomes true only when the last member was read. If the third of three fails, placed is 2
      // and ended stays false, so the group is closed after the loop.
      ended = left == 1;
    }
    // A member that cannot be read is skipped without a message.
    Drv().ErrorCode = 0;
  }
  layout.BatchLoad = false;
  if (placeAll) {
    if (placed > 0) layout.ArrangeEachOnSheet(true);
    return placed;
  }
  // The last member ends the group; when it was not read, end it here.
  if (placed > 0 && !ended) {
    if (noArrangement)
      layout.RedrawLayout(false);
    else
      layout.ArrangeEach();
  }
  return placed;
}

// For a 110 by 60 preview and extents 200 by 25 the factors are 0.5 and 2, so 0.5 is taken. A
// preview of 10 mm or less on a side gives zero or a negative scale, which PreviewScaleDrawable
// refuses.
double PreviewScale(double w, double h, double dx, double dy) {
  const double fx = dx == 0 ? w - 10 : (w - 10) / std::fabs(dx);
  const double fy = dy == 0 ? h - 10 : (h - 10) / std::fabs(dy);
  return std::min(fx, fy);
}

bool DrawLayerPreview(IDrvPaintBox& box, const TOblBufer& layer) {
  TDrvState& g = Drv();
  TParCanvas saved;
  SaveParamCanvas(&saved);
  // The way back at the end is chosen by this field, so it must hold the box in use before the
  // switch.
  saved.PaintBox = g.PaintBoxTek;
  const uint32_t hidden = g.ColorHidden;
  TParCanvas own;
  SetParCanvasPaint(&box, own);
  g.KFokno = 1;
  g.TekMstb = 1;
  g.Xokno = g.Yokno = 0;
  bool drawn = false;
  Pnt mn, mx;
  layer.Gabarit(mn, mx);
  if (layer.Count() > 0 && mn.xp <= mx.xp && mn.yp <= mx.yp) {
    const double w = g.OknoMM.xp, h = g.OknoMM.yp, dx = mx.xp - mn.xp, dy = mx.yp - mn.yp;
    const double f = PreviewScale(w, h, dx, dy);
    if (PreviewScaleDrawable(f)) {
      // w / f is the preview width in model units, and half of what the drawing leaves free goes
      // before it. With w 110, f 0.5 and dx 200 the window is 220 wide and starts 10 before the
      // drawing.
      g.Xokno = (mn.xp - (w / f - dx) / 2) / g.TekMstb;
      g.Yokno = (mn.yp - (h / f - dy) / 2) / g.TekMstb;
      g.KFokno = f;
      UpdateWindowBounds();
      g.ColorHidden = DrvHiddenColor;
      for (int32_t k = 0; k < layer.Count(); ++k) {
        TElement* e = layer.Item(k);
        if (e->nom != ekText) {
          e->Draw(false, {0, 0}, true, TPlacement{});
          continue;
        }
        // A text leaves its strokes in the scratch buffer; they are drawn
        // from there.
        if (!g.ScratchBufer) g.ScratchBufer = std::make_unique<TOblBufer>(1000);
        // Emptied before each text so that strokes of an earlier one are not drawn again, and
        // afterwards so that none stay behind.
        g.ScratchBufer->AllClear();
        e->Draw(false, {0, 0}, true, TPlacement{});
        for (int32_t i = 0; i < g.ScratchBufer->Count(); ++i)
          g.ScratchBufer->Item(i)->Draw(false, {0, 0}, true, TPlacement{});
        g.ScratchBufer->AllClear();
      }
      drawn = true;
    }
  }
  g.ColorHidden = hidden;
  // Without an earlier paint box there is no target to return to, so the box is detached and just
  // the window values are restored.
  if (saved.PaintBox)
    LoadParamCanvas(&saved);
  else {
    SetPaintBox(nullptr);
    g.Xokno = saved.XoknoF;
    g.Yokno = saved.YoknoF;
    g.KFokno = saved.KFoknoF;
    g.TekMstb = saved.mstbF;
  }
  return drawn;
}

} // namespace orv::druvok
