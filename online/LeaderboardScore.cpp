/*
 * Makes leaderboard rows through the engine's autorelease helper, with fields at defaults.
 */
#include "online/LeaderboardScore.h"

score* score::create() { return eng::createAutoreleased<score>(); }
