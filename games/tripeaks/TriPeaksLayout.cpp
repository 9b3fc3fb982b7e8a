/*
 * Turns a card's row and index into its x, the rows counted from 1 at the peaks.
 */
#include "games/tripeaks/TriPeaksLayout.h"

namespace tripeaks::layout {

double cardX(int width, int row, int k) {
    // At width 1280, c is 25 and d 30.
    const int c = (width - 1230) / 2;
    const int d = c + 5;
    switch (row) {
        case 1: return d + 187.5 + 375.0 * k;
        case 2: {
            constexpr int offsets[] = {0, 125, 375, 500, 750, 875};
            return c + 130 + offsets[k];
        }
        case 3: return d + 52.5 + 125.0 * k;
        default: return d + 125.0 * k;
    }
}

}  // namespace tripeaks::layout
