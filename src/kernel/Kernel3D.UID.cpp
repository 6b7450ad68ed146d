/*
 * Keeps a table of identifiers sorted beside a parallel list of object pointers, and lets lists
 * and single references store plain numbers that are looked up in that table on access.
 * Registering appends or plants an entry, releasing blanks its pointer, and a later compaction
 * drops the blank entries. Both vectors must change together, and the counter must stay above the
 * table's last identifier, because the binary searches and the cheap append depend on it.
 */
#include <algorithm>
#include <limits>

#include "kernel/Kernel3D.h"

namespace orv {

// ---------------------------------------------------------------------------
// TUIDGenerator

namespace {
// Compaction runs when this many identifiers have been released.
constexpr int32_t CompactionThreshold = 100;
} // namespace

void TUIDGenerator::Register(TObject3D* obj) {
  // Tested before anything is written, so a refused object and the table stay as they were.
  if (FCurrentValue == std::numeric_limits<int32_t>::max()) throw E3DError("Can not issue more 3d object identifiers");
  obj->FUID = FCurrentValue++;
  // Appending keeps the table sorted because the counter exceeds every identifier already in it.
  FIDList.push_back(obj->FUID);
  FObjList.push_back(obj);
}

void TUIDGenerator::NewUID(TObject3D* obj) {
  const int32_t id = obj->FUID;
  if (id < 0) return;
  // The largest identifier is never planted: the counter must stay above
  // every identifier in the table.
  if (id == 0 || id == std::numeric_limits<int32_t>::max()) {
    Register(obj);
    return;
  }
  // Planting 50 while the counter is at 10 moves it to 51, so the next fresh identifier still
  // sorts last. The largest value was diverted above, so the addition can not overflow.
  if (id >= FCurrentValue) FCurrentValue = id + 1;
  // The search yields the matching entry or, failing that, the place where the identifier must go
  // to keep the order.
  const auto it = std::lower_bound(FIDList.begin(), FIDList.end(), id);
  const auto index = it - FIDList.begin();
  if (it != FIDList.end() && *it == id) {
    if (FObjList[static_cast<size_t>(index)]) {
      // Cleared first: if Register throws, the newcomer is not left carrying the identifier of the
      // live holder.
      obj->FUID = 0;
      Register(obj);
    } else {
      // A released slot is taken over in place, so it no longer counts towards compaction.
      FObjList[static_cast<size_t>(index)] = obj;
      --FDeletedCount;
    }
    return;
  }
  // The insertion invalidates the iterator; the index computed earlier puts the object at the same
  // position in the parallel list.
  FIDList.insert(it, id);
  FObjList.insert(FObjList.begin() + index, obj);
}

void TUIDGenerator::DeleteUID(TObject3D* obj) {
  const int32_t index = IndexOf(obj->FUID);
  // The pointer must match too. An object carrying a number registered to another object must not
  // release it, and a second release finds a null slot and is not counted twice.
  if (index < 0 || FObjList[static_cast<size_t>(index)] != obj) return;
  FObjList[static_cast<size_t>(index)] = nullptr;
  if (++FDeletedCount >= CompactionThreshold) Compact();
}

// Live entries slide down in place, which works since kept never passes i: identifiers 3, 5, 9
// with 5 released become 3, 9. Positions obtained from IndexOf earlier are stale afterwards.
void TUIDGenerator::Compact() {
  size_t kept = 0;
  for (size_t i = 0; i < FObjList.size(); ++i) {
    if (!FObjList[i]) continue;
    FObjList[kept] = FObjList[i];
    FIDList[kept] = FIDList[i];
    ++kept;
  }
  FObjList.resize(kept);
  FIDList.resize(kept);
  FDeletedCount = 0;
  // The counter is left as it is: lowering it would issue the identifiers
  // of freed objects again, and references to them would then resolve to
  // unrelated objects.
}

int32_t TUIDGenerator::IndexOf(int32_t id) const {
  const auto it = std::lower_bound(FIDList.begin(), FIDList.end(), id);
  return it != FIDList.end() && *it == id ? static_cast<int32_t>(it - FIDList.begin()) : -1;
}

TObject3D* TUIDGenerator::GetObjectByID(int32_t id) const {
  const int32_t index = IndexOf(id);
  return index < 0 ? nullptr : FObjList[static_cast<size_t>(index)];
}

TObject3D* TUIDGenerator::FindObject(T3DObjectClass objClass) const {
  // The table is ascending, so the first match from the back has the highest identifier.
  for (auto it = FObjList.rbegin(); it != FObjList.rend(); ++it)
    if (*it && (*it)->InheritsFrom(objClass)) return *it;
  return nullptr;
}

void TUIDGenerator::ResetCounter() {
  // Released entries still count until they are compacted: with 1, 2 and a released 7 the counter
  // becomes 8, after compaction 3.
  FCurrentValue = FIDList.empty() ? 1 : FIDList.back() + 1;
}

void TUIDGenerator::IncCounter(int32_t value) {
  if (value < 0) throw E3DError("Can not decrement counter");
  // Summed in 64 bits and held at the 32-bit maximum, where Register refuses to issue more,
  // instead of wrapping to negative identifiers.
  const int64_t next = int64_t(FCurrentValue) + value;
  FCurrentValue = static_cast<int32_t>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
}

// ---------------------------------------------------------------------------
// TUIDList

TUIDList::TUIDList(TModel3D* model) : FGenerator(model && model->DS() ? model->DS()->UIDGen() : nullptr) {}

void TUIDList::CheckIndex(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
}

TUIDGenerator* TUIDList::CheckedGenerator() const {
  if (!FGenerator) throw E3DError("UIDGenerator is not defined");
  return FGenerator;
}

void TUIDList::Add(TObject3D* obj) {
  // The first object with a designer fixes the generator; later objects contribute just their
  // number, which is then resolved in that same generator.
  if (!FGenerator && obj->DS()) FGenerator = obj->DS()->UIDGen();
  FList.push_back(obj->UID());
}

void TUIDList::Add(int32_t id) {
  FList.push_back(id);
}

void TUIDList::Remove(int32_t id) {
  const int32_t index = IndexOf(id);
  if (index >= 0) Delete(index);
}

void TUIDList::Remove(TObject3D* obj) {
  Remove(obj->UID());
}

void TUIDList::Delete(int32_t index) {
  CheckIndex(index);
  FList.erase(FList.begin() + index);
}

int32_t TUIDList::IndexOf(int32_t id) const {
  const auto it = std::find(FList.begin(), FList.end(), id);
  return it == FList.end() ? -1 : static_cast<int32_t>(it - FList.begin());
}

int32_t TUIDList::IndexOf(TObject3D* obj) const {
  return IndexOf(obj->UID());
}

int32_t TUIDList::ID(int32_t index) const {
  CheckIndex(index);
  return FList[static_cast<size_t>(index)];
}

void TUIDList::SetID(int32_t index, int32_t id) {
  CheckIndex(index);
  FList[static_cast<size_t>(index)] = id;
}

TObject3D* TUIDList::Obj(int32_t index) const {
  TUIDGenerator* gen = CheckedGenerator();
  return gen->GetObjectByID(ID(index));
}

void TUIDList::SetObj(int32_t index, TObject3D* obj) {
  CheckIndex(index);
  if (!FGenerator && obj && obj->DS()) FGenerator = obj->DS()->UIDGen();
  // Nil is stored as 0, which is never registered in a generator, so the entry resolves to nil and
  // Pack drops it.
  FList[static_cast<size_t>(index)] = obj ? obj->UID() : 0;
}

void TUIDList::Pack() {
  TUIDGenerator* gen = CheckedGenerator();
  std::erase_if(FList, [gen](int32_t id) { return gen->GetObjectByID(id) == nullptr; });
}

void TUIDList::DoAction(const T3DObjectProc& action, T3DObjectClass objectClass) const {
  TUIDGenerator* gen = CheckedGenerator();
  // Going backwards lets the action delete the current entry without another being skipped.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    TObject3D* obj = gen->GetObjectByID(FList[static_cast<size_t>(i)]);
    if (obj && (!objectClass || obj->InheritsFrom(objectClass))) action(obj);
  }
}

void TUIDList::SaveToXml(TXmlNode node) const {
  for (int32_t id : FList)
    node.NodeNew("Obj").WriteInteger("ID", id, 0);
}

void TUIDList::LoadFromXml(TXmlNode node) {
  // Cleared before the node is tested, so a missing node yields an empty list.
  FList.clear();
  if (!node) return;
  for (const TXmlNode& child : node.Children())
    FList.push_back(child.ReadInteger("ID", 0));
}

void TUIDList::SaveToXBS(TXBSNode* node) const {
  for (int32_t id : FList)
    node->WriteInteger("", id);
}

void TUIDList::LoadFromXBS(const TXBSNode* node) {
  FList.clear();
  if (!node) return;
  for (int32_t i = 0; i < node->Count(); ++i)
    FList.push_back(node->Nodes(i)->AsInteger());
}

// ---------------------------------------------------------------------------
// TObject3DID

TObject3DID TObject3DID::Create(TObject3D* obj) {
  TObject3DID result;
  result.SetObj(obj);
  return result;
}

TObject3DID TObject3DID::CreateGen(TUIDGenerator* gen) {
  TObject3DID result;
  result.FGen = gen;
  return result;
}

TObject3D* TObject3DID::Obj() const {
  return FUID > 0 && FGen ? FGen->GetObjectByID(FUID) : nullptr;
}

void TObject3DID::SetObj(TObject3D* obj) {
  if (!obj) {
    FUID = 0;
    return;
  }
  // An object without designer clears the generator, so Obj gives nil although the identifier is
  // kept.
  FGen = obj->DS() ? obj->DS()->UIDGen() : nullptr;
  FUID = obj->UID();
}

} // namespace orv
