// AutoArrangePositions: the position numbers of the parts of a furniture
// model. Equal parts share a number: the maker collects the bodies,
// assemblies and fasteners of a model, sorts them by material and gives each
// either the number of an equal part already numbered or the next free one.
// Panels are equal when their contours match under moving, turning and
// turning over, refined by edge bands, cuts, facings, texture direction and
// drilled holes as the options ask.
//
// The options are the settings record TFurnPositionOptions (settings section
// "FurnPositions", read and written by the settings object). A new maker
// starts from every option off and then takes the defaults of
// SetDefaultPositionOptions, which leaves the fastener, object-order, name
// and through-hole options off.
//
// The undo history lives above this library: ArrangePos records the changed
// numbers through IArtPosUndo, which the 3D view implements with a property
// change of the position-number property.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/FurnOptions.h"
#include "base/MessageDialogs.h"
#include "geometry/GeomAlgorithm2d.h"
#include "platform/Exceptions.h"

namespace orv {

class TObject3D;
class T3DObjectList;
class TModel3D;
class TFurnPanel;
class THoleDrilling;
class TBodyDrillInfo;

// Progress in percent; a set cancel stops the group being numbered.
using TArrangeProgressEvent = std::function<void(int32_t progress, bool& cancel)>;

class EArrangePosError : public Exception {
public:
  using Exception::Exception;
};

// Every option off, start 0, gap 0.
TFurnPositionOptions ClearedPositionOptions();
// Start 1, gap 3, assemblies, holes, bands, cuts, texture and facings on,
// thickness off; the other options stay as they are.
void SetDefaultPositionOptions(TFurnPositionOptions& options);

class TAutoPositionMaker {
public:
  // Every option off. The drilled holes of the model (not owned) or nil.
  explicit TAutoPositionMaker(THoleDrilling* holes);
  virtual ~TAutoPositionMaker() = default;
  TAutoPositionMaker(const TAutoPositionMaker&) = delete;
  TAutoPositionMaker& operator=(const TAutoPositionMaker&) = delete;

  // Empties both lists; the next number is 1.
  void Clear();
  // Numbers Objs: sorted by material name (not stably), each takes the
  // number of the first equal object of ArrangedObjs or a new one.
  void Arrange();

  // The next number as text; the number then grows by 1.
  virtual std::string NewArtPos();
  virtual void AssignArtPos(TObject3D* obj, const std::string& text);
  virtual bool ObjectsEqual(TObject3D* obj, TObject3D* other);

  THoleDrilling* Holes() const { return FHoles; }
  const TArrangeProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TArrangeProgressEvent value) { FOnProgress = std::move(value); }
  std::vector<TObject3D*>& Objs() { return FObjects; }
  const std::vector<TObject3D*>& ArrangedObjs() const { return FArrangedObjs; }
  int32_t StartNumber() const { return FStartNumber; }
  void SetStartNumber(int32_t value) { FStartNumber = value; }
  int32_t EndNumber() const { return FEndNumber; }
  void SetEndNumber(int32_t value) { FEndNumber = value; }
  // The drilled-hole record of the body, or nil.
  TBodyDrillInfo* DrillInfo(const TObject3D* body) const;

  TFurnPositionOptions Options;

protected:
  std::vector<TObject3D*> FArrangedObjs;
  std::vector<TObject3D*> FObjects;
  int32_t FStartNumber = 1;
  int32_t FEndNumber = 0;
  TArrangeProgressEvent FOnProgress;
  THoleDrilling* FHoles;
};

// Where ArrangePos records the numbers it changes.
class IArtPosUndo {
public:
  virtual ~IArtPosUndo() = default;
  // The model of the history's designer.
  virtual T3DObjectList* Model() = 0;
  // Opens a record of old position texts.
  virtual void BeginRecord() = 0;
  virtual void RecordOldArtPos(TObject3D* obj, const std::string& oldArtPos) = 0;
  // Adds the record under the caption when it holds an object, else frees it.
  virtual void EndRecord(const std::string& caption) = 0;
};

class TFurnModelPositionMaker : public TAutoPositionMaker {
public:
  // The defaults of SetDefaultPositionOptions.
  explicit TFurnModelPositionMaker(THoleDrilling* holes);

  // Numbers the objects below the list; false when the numbering stopped on
  // EArrangePosError (the numbers given so far stay). Other errors pass on.
  bool ArrangeList(T3DObjectList* list);
  // ArrangeList on the history's model as one recorded step titled
  // "Расстановка позиций".
  bool ArrangePos(IArtPosUndo& undo);

  std::string NewArtPos() override;
  void AssignArtPos(TObject3D* obj, const std::string& text) override;

  TMessageList* Output() const { return FOutput; }
  void SetOutput(TMessageList* value) { FOutput = value; }
  bool ArrangeNewOnly() const { return FArrangeNewOnly; }
  void SetArrangeNewOnly(bool value) { FArrangeNewOnly = value; }
  bool ArrangeAssemblies() const { return FArrangeAssemblies; }
  void SetArrangeAssemblies(bool value) { FArrangeAssemblies = value; }
  bool CheckForWrongArtPos() const { return FCheckForWrongArtPos; }
  void SetCheckForWrongArtPos(bool value) { FCheckForWrongArtPos = value; }
  int32_t CurMaxArtPos() const { return FCurMaxArtPos; }

private:
  // Into the group when it needs a number, else a reference (checked).
  void Collect(TObject3D* obj, std::vector<TObject3D*>& group);
  void CheckArtPos(TObject3D* obj);
  // Numbers a group; true when it was not empty.
  bool ArrangeGroup(std::vector<TObject3D*>& group);

  bool FArrangeNewOnly = false;
  bool FCheckForWrongArtPos = false;
  bool FArrangeAssemblies = true;
  TMessageList* FOutput = nullptr;
  int32_t FCurMaxArtPos = 0;
  IArtPosUndo* FUndo = nullptr;
};

enum TCompareResult { crFalse, crTrue, crMirror, crAlways };

// Two panels compared under moving, turning and turning over.
class TPanelComparator : public TContourComparator {
public:
  TPanelComparator(TFurnPanel* panel1, TFurnPanel* panel2, const TAutoPositionMaker& posMaker);

  bool Compare() override;
  bool ElemsMatch(int index1, int index2) override;
  bool MatchContours(const T2DElemList& list1, const T2DElemList& list2, const T2DMatrix& matrix) override;
  // How the facings of the two panels agree.
  TCompareResult ComparePlastics() const;

  TFurnPanel* Panel1() const { return FPanel1; }
  TFurnPanel* Panel2() const { return FPanel2; }

private:
  bool MatchCuts(const T2DMatrix& matrix) const;
  bool MatchHoles(const T2DMatrix& matrix) const;

  TFurnPanel* FPanel1;
  TFurnPanel* FPanel2;
  TCompareResult FPlasticComp = crAlways;
  TBodyDrillInfo* FDrillInfo1 = nullptr;
  TBodyDrillInfo* FDrillInfo2 = nullptr;
  TFurnPositionOptions FOptions;
};

} // namespace orv
