// The Stick filter in the views.
#include "filters/FilterStick.h"
#include "scene/gui/StickEngineGL.h"

// Returns early while the filter is invalid. Prepare still runs with a null frame, and only the
// drawing is skipped then.
void FilterStick_cls::Draw(const StickFrame_cls* frame, const StickBox_cls& box, int mask, int dataFrame) {
    FilterStickData_cls* d = Data();
    if (!d->filterValid.value) return;
    Prepare(frame, box, mask, dataFrame);
    if (!frame) return;
    // stickType is capped at 2: a value of 5 is passed as 2, while 0 and 1 pass as they are.
    DrawSticksGL(d->engine, frame->positions, int(d->stickType.value > 1 ? 2 : d->stickType.value), d->texture.alpha.value,
                     d->stickRadius.value, float(d->stickWidth.value), mask);
}
