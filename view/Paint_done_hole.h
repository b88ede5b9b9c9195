// The roll view during a punch job: the holes being done painted in the done colour as
// the job reaches them, the view scrolling along with them.
#pragma once

#include "view/Roll_view_handlers.h"

#include <cstdint>

namespace tamvik {

// The strip state a job starts from (strip 1 active, the other strips' starts at 0), the
// glide starting from 0 and the view back at the roll's start. Run at a job's start.
void Job_start_view(Roll_view_context &ctx);

// Fills `hole` (of the job's own cutting order) in the done colour on the strip the
// redraw's strip rule gives (no outline), raises the next strip's start past it, and
// scrolls it into view. Run by the job's painting step.
void Paint_done_hole(Roll_view_context &ctx, const Final_hole &hole);

} // namespace tamvik
