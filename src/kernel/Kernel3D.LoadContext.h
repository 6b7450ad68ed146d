// Kernel3D: references between objects read from one document. Objects
// refer to each other by identifier (a clone names its original, an anchor
// its object), and the stored identifiers are those of the document. When a
// reader gives the objects fresh identifiers (identifiers not restored, or a
// stored one already in use), the references must follow: while a document
// is read, the load context maps every stored identifier to the object read
// for it, and once the whole read has succeeded every loaded object has its
// references remapped.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "kernel/Kernel3D.Types.h"

namespace orv {

class T3DLoadContext;

// Implemented by object classes that hold references by identifier (beside
// clones, which the context remaps itself): called once after the read that
// created the object, with every object of that read in the context.
class I3DReferenceHolder {
public:
  virtual void RemapReferences(const T3DLoadContext& context) = 0;

protected:
  ~I3DReferenceHolder() = default;
};

class T3DLoadContext {
public:
  // Notes the object read from a node that stored the identifier (0: none).
  void Loaded(int32_t storedID, TObject3D* obj);
  // The object read for the stored identifier; nil when none was.
  TObject3D* FindLoaded(int32_t storedID) const;
  // The identifier that the object read for storedID has now; storedID when
  // no object of this read stored it.
  int32_t NewID(int32_t storedID) const;
  // Forgets the object and everything inside it (it is about to be freed).
  void Forget(const TObject3D* obj);
  // Points the references of every loaded object at the objects read for
  // them, then empties the context.
  void RemapReferences();
  void Clear();
  const std::vector<TObject3D*>& LoadedObjects() const { return FObjects; }
  // Whether stored identifiers are those of the reading designer (the
  // reader restores identifiers), so that a reference to an object outside
  // the document may be resolved through the designer.
  bool StoredIDsLive() const { return FStoredIDsLive; }
  void SetStoredIDsLive(bool value) { FStoredIDsLive = value; }

private:
  std::unordered_map<int32_t, TObject3D*> FIDMap;
  std::vector<TObject3D*> FObjects; // in reading order
  bool FStoredIDsLive = false;
};

// The nesting of the read operations of one document: the outermost one
// opens a context and, when it succeeds, remaps the references; a failed read
// drops the context. It also bounds how deeply objects may be nested, so that
// a hostile document cannot exhaust the stack.
class T3DLoadSession {
public:
  // Deeper object nesting raises EReadError "Objects are nested too deeply".
  static constexpr int32_t MaxObjectDepth = 1024;

  T3DLoadContext& Context() { return FContext; }

  // A read operation: construct it at the start, call Done when it has
  // succeeded; destroyed without Done, it drops the context if outermost.
  class TScope {
  public:
    explicit TScope(T3DLoadSession& session);
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;
    void Done();

  private:
    T3DLoadSession& FSession;
    bool FDone = false;
  };

  // The reading of one object's node, counted for the nesting bound.
  class TObjectLevel {
  public:
    explicit TObjectLevel(T3DLoadSession& session);
    ~TObjectLevel() { --FSession.FObjectDepth; }
    TObjectLevel(const TObjectLevel&) = delete;
    TObjectLevel& operator=(const TObjectLevel&) = delete;

  private:
    T3DLoadSession& FSession;
  };

private:
  T3DLoadContext FContext;
  int32_t FDepth = 0;
  int32_t FObjectDepth = 0;
};

// Helpers shared by the document readers.
// The class that a stored model class is read as: the model only for an
// object read on its own (root); a plain list is stored with the model's
// tags, so inside lists the model class stands for a plain list.
T3DObjectClass StoredObjectClass(T3DObjectClass storedClass, bool root);
// Creates an object of the class for a reader: owned by owner, or without
// owner in the designer; a stored identifier (0: a fresh one) is planted
// where it is free. Negative stored identifiers count as none.
TObject3D* CreateStoredObject(T3DObjectClass cls, T3DObjectList* owner, TDesigner3D* ds, int32_t storedID);

} // namespace orv
