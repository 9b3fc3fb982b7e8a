/*
 * Defines art and sound steps that add nothing to the set.
 */
#include "ArtSet.h"
namespace artgen {


void addMenuArt(ArtSet&) {}
void addSettingsArt(ArtSet&) {}
void addLeaderboardArt(ArtSet&) {}
void addPromotionArt(ArtSet&) {}
void addFontFiles(ArtSet&) {}
void addSoundFiles(ArtSet&) {}
}
