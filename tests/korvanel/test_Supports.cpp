/*
 * Checks that Supports finds a private interface on an object through QueryInterface, yields an
 * empty result for an interface it does not answer for or for a null pointer, and leaves the
 * reference count balanced.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/OrvInterfaces.h"
#include "korvanel/Intf2D.h"

namespace orv {
namespace {

class IOwnWrapper : public IOrvUnknown {
public:
  static constexpr const char* IID = "{0F6B1C2A-0000-4000-8000-000000000001}";
  virtual int Marker() = 0;
};

// A contour-like object of "our own" that answers for its private interface.
class TOwn : public TRefCountedImpl<IOrvQueryable>, public IOwnWrapper {
public:
  explicit TOwn(int* alive) : FAlive(alive) { ++*FAlive; }
  ~TOwn() override { --*FAlive; }
  // Both bases have a reference count to serve, so the overrides lead to the one counter of
  // TRefCountedImpl.
  int32_t AddRef() override { return TRefCountedImpl<IOrvQueryable>::AddRef(); }
  int32_t Release() override { return TRefCountedImpl<IOrvQueryable>::Release(); }
  bool QueryInterface(const char* iid, void** out) override {
    *out = nullptr;
    if (std::strcmp(iid, IOwnWrapper::IID) != 0) return false;
    // The reference belongs to the receiver of the pointer. Without it own.Reset() in the test
    // would destroy the object while w still points to it.
    AddRef();
    *out = static_cast<IOwnWrapper*>(this);
    return true;
  }
  int Marker() override { return 42; }

private:
  int* FAlive;
};

TEST(Supports, RecognisesOwnWrappersAndCountsReferences) {
  int alive = 0;
  {
    TIntf<IOrvQueryable> own = MakeIntf<TOwn, IOrvQueryable>(&alive);
    TIntf<IOwnWrapper> w = Supports<IOwnWrapper>(own);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Marker(), 42);
    EXPECT_FALSE(Supports<IContour2D>(own)); // not one of its interfaces
    own.Reset();
    EXPECT_EQ(alive, 1); // the wrapper's reference keeps it
  }
  EXPECT_EQ(alive, 0);
  IOrvUnknown* none = nullptr;
  EXPECT_FALSE(Supports<IOwnWrapper>(none));
}

} // namespace
} // namespace orv
