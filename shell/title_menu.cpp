// Placeholder: the title menu pages and the run start land here.
#include "shell/title_menu.h"

void update_title_menu() {}
void draw_title_menu() {}
void start_run() {}
