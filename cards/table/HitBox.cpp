/*
 * Tests a touch against a box scaled by `reach`: at 0.5, a picture 100 wide centred at x 200 is
 * hit from 151 to 249.
 */
#include "cards/table/HitBox.h"

#include "cards/CardRecords.h"

bool hitsCard(const cardDetails* element, int x, int y, float reach) {
    if (!element || !element->sprite) return false;
    const eng::Vec2& centre = element->sprite->getPosition();
    const eng::Size& size = element->sprite->getContentSize();
    const float halfWidth = size.width * reach, halfHeight = size.height * reach;
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    return centre.x - halfWidth < px && px < centre.x + halfWidth && centre.y - halfHeight < py &&
           py < centre.y + halfHeight;
}
