// GLContext: the OpenGL rendering context a view draws into, as the renderer
// and its callers see it. The window form (a Qt widget) and the off-screen
// form (OSMesa, for tests and batch pictures) both implement it; the
// renderer never creates a context of its own.
#pragma once

#include <cstdint>

namespace orv {

class IGLContext {
public:
  virtual ~IGLContext() = default;
  // Makes the context current on this thread; false when it cannot be.
  virtual bool MakeCurrent() = 0;
  // Size of the drawing surface in pixels.
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
};

} // namespace orv
