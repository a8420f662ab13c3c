// Text and right-aligned numbers drawn with the bitmap font.
#pragma once

void draw_font_text(int x, int y, const char* text);
void draw_font_number(int x, int y, int value, int cells, short step);
