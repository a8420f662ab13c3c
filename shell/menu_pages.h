// Pages of the title menu that live in their own files.
#pragma once

void update_replay_list_page();
void draw_replay_list_page();
