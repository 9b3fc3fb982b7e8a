#pragma once
// The box a touch must fall in to hit a card or a pile's base record: `reach`
// times the picture's unscaled content size on either side of its centre, in
// the points of the picture's parent, edges excluded. A reach of 1 makes the box
// a little larger than a card drawn at 1.75; 0.825 is half a card drawn at 1.65.
class cardDetails;

bool hitsCard(const cardDetails* element, int x, int y, float reach);
