// The check that no closed chain of attendant items exists in the base.
//
// A material brings its attendant materials and operations, each of which
// may bring its own, and a group's attendants apply to every item of the
// group and of its subgroups. The estimate expands these chains, so a
// closed one would never end. The check walks the whole attendant graph
// once: every material and then every operation is expanded through
// PR_GET_ATTENDANT (its own attendants and those of its group and the
// groups above), each item at most once. The walk keeps its own stack, so
// a long chain cannot overflow it, and an item is finished once everything
// below it is known to be free of cycles, so shared attendants are never
// searched twice.
#pragma once

#include <functional>
#include <string>

namespace orv {
class TFbTransaction;
}

namespace stoverk {

class Tmdm;

// True when a cycle exists, or when the walk failed on a database error;
// path then holds the names along the cycle joined by " -> " (empty after
// an error), else it is emptied. Reads in t (mdm.tr2 without one), so that
// the caller's uncommitted change is seen. idle runs after every 200
// expanded items (the window library keeps the user interface alive).
bool CheckAttendantLoops(Tmdm& mdm, std::string& path, orv::TFbTransaction* t = nullptr,
                         const std::function<void()>& idle = {});

} // namespace stoverk
