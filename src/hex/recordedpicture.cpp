/*
 * Feeds the stored operations to Replay, leaving them for another replay.
 */
#include "recordedpicture.h"

namespace tavolin {

void RecordedPicture::ReplayOnto(Surface &target) const {
  for (const DrawOp &o : ops_)
    Replay(o, target);
}

} // namespace tavolin
