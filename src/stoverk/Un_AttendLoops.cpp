/*
 * Searches the attendant graph depth first and stops at the first closed chain.
 * CheckAttendantLoops reads the materials, then the operations, as starting points and hands them
 * one by one to a single TLoopWalk, whose item states carry over from root to root. FromRoot
 * expands items through Attendants until one still on its stack turns up again; NameOf then turns
 * the items of that cycle into the names of the path.
 */
#include "stoverk/Un_AttendLoops.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "stoverk/Un_BaseProcedures.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

using orv::TFbQuery;
using orv::TFbTransaction;

namespace {

// An item: type 1 material, 2 operation, in the upper bits; its id below.
using TNode = uint64_t;
// Material 5 becomes 0x100000005. The id is cut to 32 bits first, because the sign bits of a
// negative id would otherwise overwrite the type.
TNode Node(int64_t type, int64_t id) {
  return (static_cast<uint64_t>(type) << 32) | static_cast<uint32_t>(id);
}
int64_t NodeType(TNode n) {
  return static_cast<int64_t>(n >> 32);
}
int64_t NodeId(TNode n) {
  // Going through int32_t gives a negative id its sign back.
  return static_cast<int32_t>(n & 0xFFFFFFFFu);
}

struct TChild {
  TNode Node;
  int64_t Group;
};

class TLoopWalk {
public:
  TLoopWalk(TFbTransaction& t, const std::function<void()>& idle) : FTransaction(t), FIdle(idle) {}

  // True on a cycle; FCycle then holds it, its first item repeated last.
  bool FromRoot(TNode root, int64_t group) {
    // An item met under an earlier root is Finished by now, since a walk without a cycle empties
    // its stack. After a cycle, items stay OnStack, so the walk must not be used again.
    if (FState.count(root)) return false;
    struct TFrame {
      TNode Node;
      std::vector<TChild> Children;
      size_t Next = 0;
    };
    std::vector<TFrame> stack;
    auto enter = [&](TNode n, int64_t g) {
      FState[n] = OnStack;
      stack.push_back({n, Attendants(n, g), 0});
      if (++FExpanded % 200 == 0 && FIdle) FIdle();
    };
    enter(root, group);
    while (!stack.empty()) {
      TFrame& top = stack.back();
      if (top.Next == top.Children.size()) {
        FState[top.Node] = Finished;
        stack.pop_back();
        continue;
      }
      // Copied, with Next advanced first, because enter may reallocate the stack and leave top
      // dangling.
      const TChild c = top.Children[top.Next++];
      auto it = FState.find(c.Node);
      if (it == FState.end()) {
        enter(c.Node, c.Group);
      } else if (it->second == OnStack) {
        // With A, B, C on the stack and C bringing B, from becomes 1 and FCycle becomes B, C, B.
        // The search ends because an OnStack item is in the stack.
        size_t from = 0;
        while (stack[from].Node != c.Node)
          ++from;
        for (size_t i = from; i < stack.size(); ++i)
          FCycle.push_back(stack[i].Node);
        FCycle.push_back(c.Node);
        return true;
      }
    }
    return false;
  }

  const std::vector<TNode>& Cycle() const { return FCycle; }

private:
  enum TState : uint8_t { OnStack, Finished };

  std::vector<TChild> Attendants(TNode n, int64_t group) {
    std::vector<TChild> rows;
    TProcedureCall call(FTransaction, proc::PR_GET_ATTENDANT);
    call.Arg("TYPEDATA", NodeType(n)).Arg("ID_D", NodeId(n)).Arg("ID_GR_D", group);
    call.Execute();
    while (call.Next()) {
      auto& q = call.Query();
      rows.push_back({Node(q.AsInteger("AT_TYPEDATA"), q.AsInteger("AT_ID")), q.AsInteger("AT_ID_GR")});
    }
    return rows;
  }

  TFbTransaction& FTransaction;
  const std::function<void()>& FIdle;
  std::unordered_map<TNode, TState> FState;
  std::vector<TNode> FCycle;
  int64_t FExpanded = 0;
};

std::string NameOf(TFbTransaction& t, TNode n) {
  const bool material = NodeType(n) == 1;
  TFbQuery q(t, material ? "SELECT NAME_MAT AS N FROM MATERIAL WHERE ID_M = ?"
                         : "SELECT NAME_OPER AS N FROM OPERATION WHERE ID_O = ?");
  q.Execute({NodeId(n)});
  return q.Next() ? q.AsString("N") : std::string();
}

} // namespace

bool CheckAttendantLoops(Tmdm& mdm, std::string& path, TFbTransaction* t, const std::function<void()>& idle) {
  path.clear();
  TFbTransaction& tr = t ? *t : mdm.tr2;
  try {
    TLoopWalk walk(tr, idle);
    const std::pair<int64_t, const char*> kinds[] = {{1, "SELECT ID_M AS ID, ID_GRM AS GR FROM MATERIAL"},
                                                     {2, "SELECT ID_O AS ID, ID_GRO AS GR FROM OPERATION"}};
    for (const auto& [type, sql] : kinds) {
      // Read to the end, and the query closed by the inner scope, before the walk runs its own
      // statements in the same transaction.
      std::vector<TChild> roots;
      {
        TFbQuery q(tr, sql);
        q.Execute();
        while (q.Next())
          roots.push_back({Node(type, q.AsInteger("ID")), q.AsInteger("GR")});
      }
      for (const TChild& r : roots) {
        if (!walk.FromRoot(r.Node, r.Group)) continue;
        const auto& cycle = walk.Cycle();
        for (size_t i = 0; i < cycle.size(); ++i)
          path += (i ? " -> " : "") + NameOf(tr, cycle[i]);
        return true;
      }
    }
  } catch (const orv::EFbError&) {
    path.clear();
    return true;
  }
  return false;
}

} // namespace stoverk
