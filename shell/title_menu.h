// The title menu's pages and the start of a run.
#pragma once

void update_title_menu();
void draw_title_menu();
// Turns the menu's choices into a run and hands over to STATE_STAGE_START.
void start_run();
