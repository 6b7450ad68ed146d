// Kernel3D: object identifiers. Every object created with a designer gets an
// identifier unique within that designer from the designer's TUIDGenerator;
// objects refer to each other persistently by identifier (TUIDList,
// TObject3DID), and a reference to a freed object resolves to nil.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.Enumerators.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

// Issues identifiers and resolves them to live objects. The identifiers are
// kept sorted with their objects in a parallel list; a released entry keeps
// its place (with no object) until 100 releases have gathered, when the
// released entries are removed in one pass.
//
// Identifiers are never issued twice by the counter: compaction does not
// lower it, so a reference to a freed object never resolves to an object
// created later. Only an explicit ResetCounter restarts the numbering.
class TUIDGenerator {
public:
  TUIDGenerator() = default;
  TUIDGenerator(const TUIDGenerator&) = delete;
  TUIDGenerator& operator=(const TUIDGenerator&) = delete;

  // Registers the object: a temporary object (identifier -1) is skipped;
  // identifier 0 gets the next fresh identifier; a requested positive
  // identifier is planted, or replaced by a fresh one when a live object
  // holds it already.
  void NewUID(TObject3D* obj);
  // Releases the object's identifier.
  void DeleteUID(TObject3D* obj);

  // Position of the identifier in the table (-1 when absent); a released
  // identifier keeps its position until compaction.
  int32_t IndexOf(int32_t id) const;
  // The live object with that identifier; nil when unknown or released.
  TObject3D* GetObjectByID(int32_t id) const;
  TObject3D* FindObject(int32_t id) const { return GetObjectByID(id); }
  // Among the live objects of the class (or a derived class), the one with
  // the highest identifier; nil when none.
  TObject3D* FindObject(T3DObjectClass objClass) const;

  // The next fresh identifier becomes the highest identifier in the table
  // plus one (1 for an empty table).
  void ResetCounter();
  // Advances the counter; a negative value raises E3DError "Can not
  // decrement counter" and leaves it unchanged.
  void IncCounter(int32_t value);

  int32_t CurrentValue() const { return FCurrentValue; }
  int32_t DeletedCount() const { return FDeletedCount; }
  // Entries in the table, released ones included.
  int32_t Count() const { return static_cast<int32_t>(FIDList.size()); }

private:
  void Register(TObject3D* obj);
  void Compact();

  std::vector<TObject3D*> FObjList; // parallel to FIDList; nil when released
  std::vector<int32_t> FIDList;     // ascending
  int32_t FCurrentValue = 1;        // greater than every identifier in FIDList
  int32_t FDeletedCount = 0;
};

// A list of identifiers (duplicates and 0 allowed) resolved through a
// generator.
class TUIDList {
public:
  TUIDList() = default;
  explicit TUIDList(TUIDGenerator* gen) : FGenerator(gen) {}
  // The generator of the model's designer.
  explicit TUIDList(TModel3D* model);

  TUIDGenerator* Generator() const { return FGenerator; }
  void SetGenerator(TUIDGenerator* gen) { FGenerator = gen; }
  int32_t Count() const { return static_cast<int32_t>(FList.size()); }

  // Takes the generator of the object's designer when none is set yet.
  void Add(TObject3D* obj);
  void Add(int32_t id);
  // Delete the first entry with that identifier, if any.
  void Remove(int32_t id);
  void Remove(TObject3D* obj);
  void Delete(int32_t index);
  void Clear() { FList.clear(); }
  int32_t IndexOf(int32_t id) const;
  int32_t IndexOf(TObject3D* obj) const;

  int32_t ID(int32_t index) const;
  void SetID(int32_t index, int32_t id);
  // The object of the entry: nil when released or unknown; E3DError
  // "UIDGenerator is not defined" without generator.
  TObject3D* Obj(int32_t index) const;
  // Stores the object's identifier, taking its designer's generator when
  // none is set.
  void SetObj(int32_t index, TObject3D* obj);

  // Deletes every entry whose object does not resolve.
  void Pack();
  // From the last entry to the first, for each resolved object (of the
  // class, when one is given).
  void DoAction(const T3DObjectProc& action, T3DObjectClass objectClass = nullptr) const;
  TUIDListEnumerator GetEnumerator() const { return TUIDListEnumerator(this); }

  // XML: one child "Obj" with "ID" per entry. Reading clears the list and
  // takes "ID" of every child element, whatever its name.
  void SaveToXml(TXmlNode node) const;
  void LoadFromXml(TXmlNode node);
  // XBS: one unnamed child holding the identifier per entry (0 writes
  // nothing). Reading clears the list and takes every child's value.
  void SaveToXBS(TXBSNode* node) const;
  void LoadFromXBS(const TXBSNode* node);

private:
  void CheckIndex(int32_t index) const;
  TUIDGenerator* CheckedGenerator() const;

  std::vector<int32_t> FList;
  TUIDGenerator* FGenerator = nullptr;
};

// A reference to one object by identifier and the generator that resolves
// it; a plain value that owns nothing.
struct TObject3DID {
  int32_t FUID = 0;
  TUIDGenerator* FGen = nullptr;

  TObject3DID() = default;
  // The generator is first cleared, then the object set as by SetObj.
  static TObject3DID Create(TObject3D* obj);
  // An empty identifier bound to the generator.
  static TObject3DID CreateGen(TUIDGenerator* gen);

  // The live object; nil for identifier 0, without generator, or when the
  // object has been freed.
  TObject3D* Obj() const;
  // For an object: its designer's generator and its identifier; for nil only
  // the identifier becomes 0 (the generator stays).
  void SetObj(TObject3D* obj);
  int32_t UID() const { return FUID; }
  TUIDGenerator* Gen() const { return FGen; }
};

} // namespace orv
