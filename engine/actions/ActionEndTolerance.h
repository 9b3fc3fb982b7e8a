#pragma once
// Frame steps are floats; an action whose end falls within a microsecond of a
// frame ends in that frame instead of one frame late. A timed action and the
// sequences and repetitions that run it must agree on where that end is.

namespace eng {

inline constexpr double kActionEndTolerance = 1e-6;

}  // namespace eng
