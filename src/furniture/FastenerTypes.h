// The enumerations of fasteners and their holes, shared by fasteners, blocks
// of hardware, templates and the fastener catalogue. Each is stored as its
// ordinal.
#pragma once

namespace orv {

// How far a hole goes into the panel it meets.
enum THoleDrillMode { hdmAutomatic, hdmThrough, hdmBlind };

// How a piece of hardware is placed against panels.
enum TFastenerDatumMode {
  fdmNone,         // not hardware
  fdmFace,         // on one face
  fdmFaceFace,     // two faces meeting at an angle
  fdmFaceButt,     // a face and the butt of the other panel
  fdmFaceEdge,     // a face and an edge
  fdmParallelFaces // two parallel faces at a distance
};

// The kind of template a fastener was made from.
enum TParamFastType {
  pftNone,
  pftScrew,
  pftMiniFix,
  pftPin,
  pftHinge,
  pftHole,
  pftBlindHole,
  pftLCorner,
  pftShelfPin,
  pftDblMiniFix,
  pftKnobHandle,
  pftCabHandle,
  pftHinge180
};

// The hardware kind of the sibling exchange format.
enum TFalvisFastType { fftNone, fftCustom, fftHandle, fftLeg };

} // namespace orv
