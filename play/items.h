// Item boxes, dropped items and pop-ups: their update once per play frame and
// their drawing. Records and spawns are in common/item_records.h.
#pragma once

// Runs box i and item i for i = 0..127 (boxes exist below 32), then the pop-ups.
void update_item_objects();
void update_item_box(int slot);
void update_item(int slot);
void update_popup(int slot);

// A heal of `amount` spread over the living weapons from the current one on;
// with full life the score of column c instead. Returns -1 when it healed,
// else the score pop-up kind c + 3 * difficulty.
short apply_item_score(short column, short amount);

// Boxes and items interleaved by slot, each within its margins around the
// view; shake_dx, shake_dy are the screen-shake offsets.
void draw_item_objects(int shake_dx, int shake_dy);
// The visible pop-ups in slot order.
void draw_popups(int shake_dx, int shake_dy);
