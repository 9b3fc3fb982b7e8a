/*
 * Turns seconds left into points: 550 give 800, 600 give 872.
 */
#include "games/pyramid/PyramidRules.h"

namespace pyramid {

int timeBonus(int timeLeft) { return static_cast<int>(static_cast<float>(timeLeft / 550.0 * 800.0)); }

}  // namespace pyramid
