// Placeholder: bitmap-font text lands here.
#include "shell/font_text.h"

void draw_font_text(int, int, const char*) {}
void draw_font_number(int, int, int, int, short) {}
