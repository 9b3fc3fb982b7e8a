/*
 * Tests a touch against a card's box: a picture 100 wide centred at x 200 is hit from 101 to 299.
 */
#include "cards/table/CardHitBox.h"

#include <cmath>

bool inCardHitBox(const cardDetails* card, int x, int y) {
    if (!card || !card->sprite) return false;
    const eng::Vec2& centre = card->sprite->getPosition();
    const eng::Size& size = card->sprite->getContentSize();
    return std::fabs(static_cast<float>(x) - centre.x) < size.width &&
           std::fabs(static_cast<float>(y) - centre.y) < size.height;
}
