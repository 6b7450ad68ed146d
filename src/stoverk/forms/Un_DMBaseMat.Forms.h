// The event dispatcher of the data module inside a Qt host: each task is
// queued on the thread of the application object and runs there when its
// event loop next turns.
#pragma once

#include "stoverk/Un_DMBaseMat.h"

namespace stoverk {

// A dispatcher that queues on the running QApplication (which must outlive
// the data modules that use it); an empty one when there is none.
TEventDispatcher QueuedEventDispatcher();

} // namespace stoverk
