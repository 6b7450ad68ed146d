// Blocks, assemblies and their opening animation.
//
// Furniture is grouped into object lists: blocks (a cabinet, a drawer, a door
// with its hardware), assemblies and kits of assemblies, and parametric
// blocks made by a model generator. Every such group is an animated block
// (TAnimBlock3D): it may carry one opening animation (TFurnAnimation) that
// the view plays by moving the whole block, a door turning 75 degrees about
// its hinge line or a drawer sliding along its travel vector.
//
// An animation is closed (opening 0, no saved placement), animating (the
// block is in the model's list of animated objects, a target is set, the
// closed placement is saved) or open at rest (opening above 0, placement
// saved). Files always hold closed blocks: saving restores the saved
// placement first and sets opening and target to 0; moving a block
// (Transforming) closes it; freeing the animation restores the placement.
//
// Stored form (XBS; the XML form carries the same keys, each written only
// when it differs from the reader's default):
//   TAnimBlock3D   the base keys of the object, then node "Anim" when an
//                  animation exists: "AnimType" (integer, not when 0),
//                  "AxisStart", "AxisEnd" (vectors "x", "y", "z"). An XBS
//                  block without "Anim" reads as fatCustom from documents of
//                  a version below 8, without animation otherwise; an XML
//                  block without "Anim" has no animation.
//   TFurnBlock     "DatumMode" (integer, not when 0).
//   TParamBlock3D  "ModelMaker" (string), "Kind" (integer, not when 0) and
//                  the child node "Params", a copy of the generator's
//                  parameters. In XML "Params" is the Base64 text of that
//                  node saved as a document of its own (not when empty).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "formats/XBSFormat.h"
#include "furniture/FastenerTypes.h"
#include "kernel/Kernel3D.Lists.h"

namespace orv {

// Stored as its ordinal. Only fatDoorLeft to fatBox move anything; the
// others only mark the block.
enum TFalvisAnimType {
  fatNone,
  fatCustom,
  fatDoorLeft,
  fatDoorRight,
  fatDoorFlap,
  fatDoorLift,
  fatSDoorLeft,
  fatSDoorRight,
  fatBox,
  fatFurnSupport,
  fatFurnHandle,
  fatFacade
};

enum TParamBlockKind { pbkNone, pbkBox, pbkDoor };

// The opening animation of one block; owned by the block.
class TFurnAnimation {
public:
  // A door turns by this angle at opening 1.
  static constexpr double OpenAngleDegrees = 75;
  // Openings and targets closer than this are the same.
  static constexpr double PosTolerance = 0.001;

  explicit TFurnAnimation(TObject3D* obj);
  // Stops the block's animated state and restores the saved placement.
  ~TFurnAnimation();
  TFurnAnimation(const TFurnAnimation&) = delete;
  TFurnAnimation& operator=(const TFurnAnimation&) = delete;

  // Starts moving towards pos (0 closed, 1 fully open): the target becomes
  // pos; a block not yet animated takes the current tick as its last time,
  // saves its placement (when not yet saved) and becomes animated. Nothing
  // when the opening is already within PosTolerance of pos.
  void AnimateTo(double pos);
  // One frame at the tick time: advances by the elapsed seconds towards the
  // target (one full opening takes one second), applies the opening and
  // stops the animated state once the target is reached.
  void AnimateObject(uint32_t time);
  // Closes from 0.5 or more, else opens fully.
  void ToggleAnimatePos();
  // Stops the animated state; an open block goes back to its saved
  // placement; opening and target become 0.
  void ResetAnimation();
  // For saving: back to the saved placement, opening and target 0; the
  // saved placement stays remembered.
  void Close();
  // Swaps the axis ends.
  void Invert();
  // Transforms both axis points.
  void Transform(const TMatrix4& mt);

  void SaveToXBS(TXBSNode* node) const;
  void LoadFromXBS(const TXBSNode* node);
  void SaveToXml(TXmlNode node) const;
  void LoadFromXml(const TXmlNode& node);

  TObject3D* Obj() const { return FObj; }
  TFalvisAnimType AnimType() const { return FAnimType; }
  void SetAnimType(TFalvisAnimType value) { FAnimType = value; }
  const TVector3d& AxisStart() const { return FAxisStart; }
  void SetAxisStart(const TVector3d& value) { FAxisStart = value; }
  const TVector3d& AxisEnd() const { return FAxisEnd; }
  void SetAxisEnd(const TVector3d& value) { FAxisEnd = value; }
  double AnimPos() const { return FAnimPos; }
  // Stops the animated state and applies the opening at once.
  void SetAnimPos(double value);
  double DestAnimPos() const { return FDestAnimPos; }
  uint32_t LastAnimTime() const { return FLastAnimTime; }
  bool OrigTransformAssigned() const { return FOrigTransformAssigned; }
  const TTransformation& OrigTransform() const { return FOrigTransform; }

private:
  friend class TAnimBlock3D;
  void SaveOrigTransform();
  void RestoreOrigTransform();
  // Puts the block at opening x from its saved placement.
  void ApplyAnimPos(double x);

  TObject3D* FObj;
  TFalvisAnimType FAnimType = fatNone;
  TTransformation FOrigTransform;
  bool FOrigTransformAssigned = false;
  // Whether the saved placement was the untouched default one, so that
  // restoring it keeps the block at its default transform.
  bool FOrigDefault = false;
  uint32_t FLastAnimTime = 0;
  double FAnimPos = 0;
  double FDestAnimPos = 0;
  TVector3d FAxisStart;
  TVector3d FAxisEnd;
};

// A group that may carry an opening animation. Not registered itself.
class TAnimBlock3D : public T3DObjectList {
  ORV_OBJECT3D_CLASS(TAnimBlock3D)

public:
  // Frees the animation (without moving the block it is part of), then
  // the list.
  ~TAnimBlock3D() override;

  void Animate(int32_t time) override;
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  // Closes the block before it is moved.
  void Transforming() override;

  // 0 without an animation.
  TFalvisAnimType AnimType() const { return FAnimation ? FAnimation->AnimType() : fatNone; }
  // A non-zero value other than the current type sets it (creating the
  // animation) and applies the default axis; fatNone frees the animation.
  void SetAnimType(TFalvisAnimType value);
  // Created on first reading.
  TFurnAnimation* Animation();
  // The animation if there is one; never creates it.
  TFurnAnimation* ExistingAnimation() const { return FAnimation.get(); }
  // An animation of a type that moves the block.
  bool HasAnimation() const;

  void AnimateTo(double pos);
  void ToggleAnimatePos();
  void ResetAnimation();
  // Closes the block and sets the axis of its type from its box (front at
  // the minimum Z); other types keep their axis.
  void ApplyDefaultAnimation();

  // The outermost block among obj and its owners that has an animation; nil
  // when none has.
  static TAnimBlock3D* FindAnimation(TObject3D* obj);
  // Resets the animation of obj (when it is a block) and of every block
  // below it.
  static void ResetAnimationRecursive(TObject3D* obj);

protected:
  explicit TAnimBlock3D(const TObject3DInit& init) : T3DObjectList(init) {}

private:
  // Saving shows the block closed from then on.
  void CloseForSaving() const;

  std::unique_ptr<TFurnAnimation> FAnimation;
};

// A block; with a datum mode other than fdmNone it stands for a piece of
// hardware.
class TFurnBlock : public TAnimBlock3D {
  ORV_OBJECT3D_CLASS(TFurnBlock)

public:
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

  TFastenerDatumMode DatumMode() const { return FDatumMode; }
  void SetDatumMode(TFastenerDatumMode value) { FDatumMode = value; }
  bool IsFastener() const { return FDatumMode != fdmNone; }

protected:
  explicit TFurnBlock(const TObject3DInit& init) : TAnimBlock3D(init) {}

private:
  TFastenerDatumMode FDatumMode = fdmNone;
};

// Marks a group as an assembly.
class TFurnAsm : public TAnimBlock3D {
  ORV_OBJECT3D_CLASS(TFurnAsm)

protected:
  explicit TFurnAsm(const TObject3DInit& init) : TAnimBlock3D(init) {}
};

// Marks a group as a kit of an assembly.
class TAsmKit : public TFurnAsm {
  ORV_OBJECT3D_CLASS(TAsmKit)

protected:
  explicit TAsmKit(const TObject3DInit& init) : TFurnAsm(init) {}
};

// A block made by a model generator outside this program; only the model
// readers create one, and it keeps the generator's name, kind and
// parameters as they were read.
class TParamBlock3D : public TFurnBlock {
  ORV_OBJECT3D_CLASS(TParamBlock3D)

public:
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

  TParamBlockKind BlockKind() const { return FBlockKind; }
  void SetBlockKind(TParamBlockKind value) { FBlockKind = value; }
  const std::string& ModelMaker() const { return FModelMaker; }
  void SetModelMaker(const std::string& value) { FModelMaker = value; }
  // The node "Params".
  TXBSNode* Params() const { return FParams.get(); }

protected:
  explicit TParamBlock3D(const TObject3DInit& init);

private:
  std::unique_ptr<TXBSDoc> FParams;
  std::string FModelMaker;
  TParamBlockKind FBlockKind = pbkNone;
};

} // namespace orv
