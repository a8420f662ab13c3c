// Item boxes placed by the map, the items they drop and the short pop-ups
// (score, time, weapon banners) shown over the play field.
#pragma once

constexpr int ITEM_BOX_POOL_SIZE = 32;
constexpr int ITEM_POOL_SIZE = 128;
constexpr int POPUP_POOL_SIZE = 8;
constexpr int ITEM_KIND_COUNT = 7;    // 0..4 rewards, 5 and 6 ground hazards
constexpr int POPUP_KIND_COUNT = 25;  // 0..11 score, 12 banner, 13..14 time, 15..24 weapons

struct ItemBox {
    int state;      // 0 free, 1 placed, 2 standing, 3 opened
    int frame;
    int item_kind;  // the item it holds
    double x, y;
    int hp;
    int anim;       // 0..3
    short radius;
    short margin_x, margin_y;  // active while its screen position is this near the view
    double height;             // from its position down to the ground
};

struct ItemRecord {
    int state;  // 0 free, 1 new, 2 active, 3 taken
    int frame;
    int kind;   // 0..6
    double x, y;
    double vy;
    short anim;
    short radius;
    short margin_x, margin_y;
    double height;
    short landed;
    double start_y;  // where it appeared
};
static_assert(sizeof(ItemRecord) == 72, "ItemRecord keeps its 72-byte layout");

struct PopupRecord {
    int state;
    int frame;
    int kind;
    double x, y;
    short margin_x, margin_y;
    short hidden;  // 1 while blinked off
};
static_assert(sizeof(PopupRecord) == 40, "PopupRecord keeps its 40-byte layout");

extern ItemBox item_boxes[ITEM_BOX_POOL_SIZE];
extern ItemRecord items[ITEM_POOL_SIZE];
extern PopupRecord popups[POPUP_POOL_SIZE];

// The first free item gets state 1, frame 0, the kind and position; nothing
// happens when all are busy or the kind is not an item kind.
void spawn_item(short kind, double x, double y);
// The first free pop-up gets state 1, frame 0, the kind and position; nothing
// for a negative (or unknown) kind or when all eight are busy.
void spawn_popup(short kind, double x, double y);
// Frees every box, item and pop-up (stage start).
void clear_item_objects();
