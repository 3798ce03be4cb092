// What a finished game came to and the scores file of the best games, under
// the name these headers once shared: game_result.h, ranking.h,
// scores_text.h and scores_table.h. Kept for the files that still include
// it; new code includes the header it needs.
#pragma once
#include "platform/scores/game_result.h"
#include "platform/scores/ranking.h"
#include "platform/scores/scores_table.h"
#include "platform/scores/scores_text.h"
