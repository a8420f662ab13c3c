// One frame of play (STATE_PLAY).
#pragma once

void play_frame();
