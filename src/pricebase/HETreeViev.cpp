/*
 * Fills a flat list of nodes from a price base in four ways and converts such a list to and from
 * indented text. Nodes refer to each other by index, and a parent is added before its children.
 * Each drawing runs between StartTree, which clears the list and adds the root, and EndTree, which
 * sets expansion and selection; in between, the groups are walked recursively and get their path
 * written back. The checked drawings find a repetition by following parent indices upwards and
 * comparing Data pointers.
 */
#include "pricebase/HETreeViev.h"

#include <algorithm>
#include <functional>

#include "base/Localization.h"
#include "draw2d/gprdat.Helpers.h"
#include "platform/Classes.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv {

// ---------------------------------------------------------------------------
// Nodes

int32_t TPriceTree::Add(int32_t parent, std::string text, int32_t image, void* data) {
  TPriceTreeNode n;
  n.Text = std::move(text);
  n.Image = image;
  n.Data = data;
  n.Parent = parent;
  // This may move the whole vector, so the parent is reached by index afterwards; a reference to a
  // node must not be held across Add.
  Nodes.push_back(std::move(n));
  const int32_t i = Count() - 1;
  if (parent >= 0) Nodes[static_cast<size_t>(parent)].Children.push_back(i);
  return i;
}

std::vector<int32_t> TPriceTree::TopNodes() const {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < Count(); ++i)
    if (Nodes[static_cast<size_t>(i)].Parent < 0) out.push_back(i);
  return out;
}

// Counts the steps up to the top node, which itself has level 0. The node must be a valid index;
// -1 is not checked.
int32_t TPriceTree::Level(int32_t node) const {
  int32_t l = 0;
  for (int32_t p = Nodes[static_cast<size_t>(node)].Parent; p >= 0; p = Nodes[static_cast<size_t>(p)].Parent)
    ++l;
  return l;
}

std::string TPriceTree::Path(int32_t node) const {
  std::vector<const std::string*> parts;
  for (int32_t p = node; p >= 0; p = Nodes[static_cast<size_t>(p)].Parent)
    parts.push_back(&Nodes[static_cast<size_t>(p)].Text);
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    // An empty text at the top leaves no leading slash: "", "A", "B" give "A/B".
    if (!out.empty()) out += "/";
    out += **it;
  }
  return out;
}

void TPriceTree::ExpandAll(bool expanded) {
  for (auto& n : Nodes)
    n.Expanded = expanded;
}

// Reorders the child lists and not Nodes, so indices, Parent and Selected stay valid. Equal texts
// keep the order in which they were added, and top nodes keep theirs.
void TPriceTree::SortAll() {
  auto less = [this](int32_t a, int32_t b) {
    return AnsiCompareText(Nodes[static_cast<size_t>(a)].Text, Nodes[static_cast<size_t>(b)].Text) < 0;
  };
  for (auto& n : Nodes)
    std::stable_sort(n.Children.begin(), n.Children.end(), less);
}

// ---------------------------------------------------------------------------
// Base trees

namespace {

// The common frame: the root node first, the base's groups under it.
int32_t StartTree(TBaza& b, TPriceTree& tr) {
  b.EsDrawTree = true;
  tr.Updating = true;
  tr.Clear();
  // The list was just cleared, so the root has index 0, and its text, the base name, begins every
  // path in the tree.
  return tr.Add(-1, b.ImjSklada, TreeImageRoot, b.NilGruppa.get());
}

// After a repetition the whole tree is opened, so that the node in question can be seen, and
// Selected is left as the drawing set it. Otherwise the root alone is open and selected.
void EndTree(TBaza& b, TPriceTree& tr, int32_t root, bool repeated) {
  b.TekGrupp = b.NilGruppa.get();
  if (repeated) {
    tr.ExpandAll(true);
  } else {
    tr.ExpandAll(false);
    tr.Selected = root;
    tr.Nodes[static_cast<size_t>(root)].Expanded = true;
  }
  b.EsDrawTree = false;
  tr.Updating = false;
}

// A group node; the group's fullimj becomes the node's path.
int32_t GroupNode(TPriceTree& tr, int32_t parent, TGruppa& g) {
  const int32_t n = tr.Add(parent, g.imj, TreeImageGroup, &g);
  // The path needs nothing but the ancestors, which are already in the tree. With a base "Base"
  // and a group "Walls" holding "Brick", the inner group gets "Base/Walls/Brick".
  g.fullimj = tr.Path(n);
  return n;
}

// The base that holds a record: its group's, else the module's base of
// its kind, else the one being drawn.
TBaza* BaseOf(const TElGruppa* r, TBaza* drawn) {
  if (r->MainG && r->MainG->MainBZ) return r->MainG->MainBZ;
  TBaza* b = r->tip == PriceKindMaterial ? PriceCtx().BazaM : PriceCtx().BazaO;
  return b ? b : drawn;
}

// Collects g itself first, then its parents from the inside out. Without a base the list ends
// after g, and a null g gives an empty list.
void GroupsUp(TBaza* base, TGruppa* g, std::vector<TGruppa*>& out) {
  for (; g; g = base ? base->FindParendGruppa(g) : nullptr)
    out.push_back(g);
}

// With nadoall false the result holds groups alone. A material "Brick" with the code "12" is shown
// as "Brick   [ 12 ]"; an operation has its price in the brackets.
void AddTreeRecords(TGruppa& g, TPriceTree& tr, int32_t n, bool nadoall) {
  for (auto& e : g.Structur) {
    if (TGruppa* sub = AsGroup(e.get())) {
      AddTreeRecords(*sub, tr, GroupNode(tr, n, *sub), nadoall);
    } else if (nadoall) {
      if (const TZapisMaterial* m = AsMaterial(e.get()))
        tr.Add(n, m->imj + "   [ " + m->kod + " ]", TreeImageRecord, e.get());
      else if (const TZapisOperacij* o = AsOperation(e.get()))
        tr.Add(n, o->imj + "   [ " + ChisloToStr(o->Cena) + " ]", TreeImageRecord, e.get());
    }
  }
}

// DrawTreeBM50: what each item brings along, by name, the chain being
// expanded kept so that an item bringing itself again is skipped.
class TBM50 {
public:
  TBM50(TBaza& b, TPriceTree& tr) : B(b), Tr(tr) {}
  // Draws the group's attendant materials, then its operations, then its contents. Records of the
  // group take the same way as attendants, so they too are expanded.
  void Group(TGruppa& g, int32_t parent) {
    const int32_t n = GroupNode(Tr, parent, g);
    for (auto& a : g.SoputM.Items)
      Attendant(n, *a, TreeImageMaterial);
    for (auto& a : g.SoputO.Items)
      Attendant(n, *a, TreeImageOperation);
    for (auto& e : g.Structur) {
      if (TGruppa* sub = AsGroup(e.get()))
        Group(*sub, n);
      else
        Attendant(n, *e, TreeImageRecord);
    }
  }

private:
  // The record is looked up by name, a material in the base being drawn and anything else in the
  // operations base; null when there is no such base.
  TElGruppa* Record(const TElGruppa& e) const {
    TBaza* base = e.tip == PriceKindMaterial ? &B : PriceCtx().BazaO;
    return base ? base->Find_TowarImj(e.imj) : nullptr;
  }
  // The node of an item and, under it, what its base record brings along;
  // an item whose record is being expanded above is left out.
  void Attendant(int32_t parent, TElGruppa& e, int32_t image) {
    TElGruppa* r = Record(e);
    // Chain holds base records, because two items that name the same record are different objects.
    // If A brings B and B brings A, the tree shows A with B under it, and the second A is dropped.
    if (r && std::find(Chain.begin(), Chain.end(), r) != Chain.end()) return;
    const int32_t n = Tr.Add(parent, e.imj, image, &e);
    const TKomplektMaterial* sm = nullptr;
    const TKomplektOperacij* so = nullptr;
    if (TZapisMaterial* m = AsMaterial(r))
      sm = &m->SoputM, so = &m->SoputO;
    else if (TZapisOperacij* o = AsOperation(r))
      sm = &o->SoputM, so = &o->SoputO;
    if (!sm) return;
    Chain.push_back(r);
    for (auto& a : sm->Items)
      Attendant(n, *a, TreeImageMaterial);
    for (auto& a : so->Items)
      Attendant(n, *a, TreeImageOperation);
    // Taking the record off again lets it appear in a neighbouring branch; it is skipped only
    // below itself.
    Chain.pop_back();
  }

  TBaza& B;
  TPriceTree& Tr;
  std::vector<const TElGruppa*> Chain;
};

// What the check of a base tree found.
struct TTreeCheck {
  bool Repeated = false;
  std::string Path; // the path of the first repeating node
};

// DrawTreeBM and DrawTreeBM1: every item shown as its base record; a node
// whose record stands above it is a repetition.
class TBMCheck {
public:
  TBMCheck(TBaza& b, TPriceTree& tr, bool goOn) : B(b), Tr(tr), GoOn(goOn) {}

  // False when drawing is to stop (the first repetition of DrawTreeBM).
  bool Group(TGruppa& g, int32_t parent) {
    const int32_t n = GroupNode(Tr, parent, g);
    for (auto& a : g.SoputM.Items)
      if (a->InBM && !Item(n, a->InBM, TreeImageMaterial)) return false;
    for (auto& a : g.SoputO.Items)
      if (a->InBO && !Item(n, a->InBO, TreeImageOperation)) return false;
    for (auto& e : g.Structur) {
      if (TGruppa* sub = AsGroup(e.get())) {
        if (!Group(*sub, n)) return false;
        continue;
      }
      // A record linked to a base record is replaced by it. Holder compares pointers, so the same
      // item must be represented by the same object wherever it appears.
      TElGruppa* r = e.get();
      if (TZapisMaterial* m = AsMaterial(r); m && m->InBM) r = m->InBM;
      if (TZapisOperacij* o = AsOperation(r); o && o->InBO) r = o->InBO;
      if (!Item(n, r, TreeImageRecord)) return false;
    }
    return true;
  }

  TTreeCheck Result;

private:
  // The ancestor of node (from `from` up) that shows r; -1 when none.
  int32_t Holder(int32_t from, const TElGruppa* r) const {
    // The search starts at the parent, so a node just added does not find itself.
    for (int32_t p = from; p >= 0; p = Tr.Nodes[static_cast<size_t>(p)].Parent)
      if (Tr.Nodes[static_cast<size_t>(p)].Data == r) return p;
    return -1;
  }

  bool Item(int32_t parent, TElGruppa* r, int32_t image) {
    if (GoOn) {
      // DrawTreeBM1: tested before it is added; a repeated item is added
      // but not expanded, and drawing goes on.
      const int32_t h = Holder(parent, r);
      const int32_t n = Tr.Add(parent, r->imj, image, r);
      if (h >= 0) {
        // Here the parent that brings the repeated item is marked together with the upper
        // occurrence, and the new node keeps its normal image. With A over B over A, B and the
        // upper A are marked. The path kept is that of the first repetition.
        Tr.Nodes[static_cast<size_t>(parent)].Image = TreeImageRepeated;
        Tr.Nodes[static_cast<size_t>(h)].Image = TreeImageRepeated;
        if (!Result.Repeated) Result.Path = Tr.Path(n);
        Result.Repeated = true;
        return true;
      }
      return Expand(n, r);
    }
    const int32_t n = Tr.Add(parent, r->imj, image, r);
    const int32_t h = Holder(parent, r);
    if (h >= 0) {
      Tr.Nodes[static_cast<size_t>(n)].Image = TreeImageRepeated;
      Tr.Nodes[static_cast<size_t>(h)].Image = TreeImageRepeated;
      Result.Repeated = true;
      Result.Path = Tr.Path(n);
      Tr.Selected = n;
      // False passes up through Expand and Group to DrawTreeBM, which ends the drawing; what was
      // added so far stays in the tree.
      return false;
    }
    return Expand(n, r);
  }

  // Draws under n what the record brings along: its own attendants first, then those of its group
  // and of the groups above. The recursion ends because a record already standing above is not
  // expanded again, so a branch cannot be longer than the number of different records.
  bool Expand(int32_t n, TElGruppa* r) {
    const TKomplektMaterial* sm = nullptr;
    const TKomplektOperacij* so = nullptr;
    if (TZapisMaterial* m = AsMaterial(r))
      sm = &m->SoputM, so = &m->SoputO;
    else if (TZapisOperacij* o = AsOperation(r))
      sm = &o->SoputM, so = &o->SoputO;
    if (!sm) return true;
    // The attendants of the record's groups, each record once.
    std::vector<TGruppa*> groups;
    GroupsUp(BaseOf(r, &B), r->MainG, groups);
    // Collected over all the groups before drawing, so an attendant named by both an inner and an
    // outer group comes once. The record's own list is not compared with these, so an item in both
    // is drawn twice.
    std::vector<TElGruppa*> gm, go;
    for (TGruppa* g : groups) {
      for (auto& a : g->SoputM.Items)
        if (a->InBM && std::find(gm.begin(), gm.end(), a->InBM) == gm.end()) gm.push_back(a->InBM);
      for (auto& a : g->SoputO.Items)
        if (a->InBO && std::find(go.begin(), go.end(), a->InBO) == go.end()) go.push_back(a->InBO);
    }
    for (auto& a : sm->Items)
      if (a->InBM && !Item(n, a->InBM, TreeImageMaterial)) return false;
    for (auto& a : so->Items)
      if (a->InBO && !Item(n, a->InBO, TreeImageOperation)) return false;
    for (TElGruppa* m : gm)
      if (!Item(n, m, TreeImageMaterial)) return false;
    for (TElGruppa* o : go)
      if (!Item(n, o, TreeImageOperation)) return false;
    return true;
  }

  TBaza& B;
  TPriceTree& Tr;
  bool GoOn;
};

} // namespace

void TBaza::DrawTree(TPriceTree& Tr, bool nadoall) {
  const int32_t root = StartTree(*this, Tr);
  for (auto& g : Groups)
    AddTreeRecords(*g, Tr, GroupNode(Tr, root, *g), nadoall);
  // Sorting waits until the tree is complete. The other drawings leave the nodes in the order of
  // the base.
  Tr.SortAll();
  EndTree(*this, Tr, root, false);
}

// The result is always true, because this drawing skips repetitions and does not report them.
bool TBaza::DrawTreeBM50(TPriceTree& Tr) {
  const int32_t root = StartTree(*this, Tr);
  TBM50 draw(*this, Tr);
  for (auto& g : Groups)
    draw.Group(*g, root);
  EndTree(*this, Tr, root, false);
  return true;
}

bool TBaza::DrawTreeBM(TPriceTree& Tr) {
  const int32_t root = StartTree(*this, Tr);
  TBMCheck draw(*this, Tr, false);
  for (auto& g : Groups)
    if (!draw.Group(*g, root)) break;
  const int32_t selected = Tr.Selected;
  EndTree(*this, Tr, root, draw.Result.Repeated);
  if (draw.Result.Repeated) Tr.Selected = selected;
  Tr.RepeatedPath = draw.Result.Path;
  return !draw.Result.Repeated;
}

// With goOn set, Group never returns false, so its result is not needed and every group is drawn.
// The tree ends closed with the root selected even after a repetition; the marked images,
// RepeatedPath and the result tell of it.
bool TBaza::DrawTreeBM1(TPriceTree& Tr) {
  const int32_t root = StartTree(*this, Tr);
  TBMCheck draw(*this, Tr, true);
  for (auto& g : Groups)
    draw.Group(*g, root);
  EndTree(*this, Tr, root, false);
  Tr.RepeatedPath = draw.Result.Path;
  return !draw.Result.Repeated;
}

// ---------------------------------------------------------------------------
// Item-list text

ETreeLevelError::ETreeLevelError() : Exception(TranslateStr("Неверный уровень TreeNode")) {}

void SetItemList(TPriceTree& tree, const std::vector<std::string>& lines) {
  tree.Clear();
  int32_t current = -1;
  for (const std::string& line : lines) {
    if (line == "\x1A") break;
    size_t level = 0;
    while (level < line.size() && (line[level] == ' ' || line[level] == '\t'))
      ++level;
    const std::string text = line.substr(level);
    // No node exists yet, so there is no previous level to compare with.
    if (current < 0) {
      // The first line may stand one level deep: a top node all the same.
      if (level > 1) throw ETreeLevelError();
      current = tree.Add(-1, text, 0, nullptr);
      continue;
    }
    const size_t previous = static_cast<size_t>(tree.Level(current));
    if (level > previous) {
      if (level > previous + 1) throw ETreeLevelError();
      current = tree.Add(current, text, 0, nullptr);
      continue;
    }
    // Climbs to the parent of the new node. After a node of level 3, a line of level 1 takes three
    // steps and arrives at level 0; a line of level 0 takes four and arrives at -1, which makes a
    // top node. An equal level takes one step and gives a sibling. The subtraction cannot wrap, as
    // level is at most previous here.
    int32_t parent = current;
    for (size_t steps = previous - level + 1; steps > 0; --steps)
      parent = tree.Nodes[static_cast<size_t>(parent)].Parent;
    current = tree.Add(parent, text, 0, nullptr);
  }
}

std::vector<std::string> GetItemList(const TPriceTree& tree) {
  std::vector<std::string> out;
  // A std::function, because the lambda has to call itself by name.
  std::function<void(int32_t, size_t)> walk = [&](int32_t n, size_t level) {
    out.push_back(std::string(level, ' ') + tree.Nodes[static_cast<size_t>(n)].Text);
    for (int32_t c : tree.Nodes[static_cast<size_t>(n)].Children)
      walk(c, level + 1);
  };
  for (int32_t t : tree.TopNodes())
    walk(t, 0);
  return out;
}

std::vector<std::string> ItemListLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // The pair "\r\n" is one break: "a\r\n\r\nb" gives "a", an empty line and "b".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // A last line without a break still counts, while a break at the end adds no empty line: "a" and
  // "a\r\n" both give one line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> LoadItemListFile(const std::string& fileName) {
  TMemoryStream m;
  m.LoadFromFile(fileName);
  const std::vector<uint8_t>& b = m.Bytes();
  // The bytes are converted as a whole before they are split, so ItemListLines works on UTF-8.
  return ItemListLines(AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(b.data()), b.size())));
}

// Each line gets its break, the last one too, and an empty list writes an empty file. No end line
// with character 26 is added.
void SaveItemListFile(const std::string& fileName, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines)
    text += Utf8ToAnsi(l) + "\r\n";
  WriteFileAtomically(fileName, text.data(), text.size());
}

} // namespace orv
