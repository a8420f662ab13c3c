// Drawing of the player's machine and shots on the play screen;
// shake_dx, shake_dy are the screen-shake offsets.
#pragma once

// Gun, hips, body, upper part and legs; nothing once the machine is
// destroyed, and nothing on odd invulnerable frames (the machine blinks).
void draw_player(int shake_dx, int shake_dy);
// Every live shot rotated and scaled at its position, and, for its first
// frames, the muzzle flash at the point where it was fired.
void draw_player_shots(int shake_dx, int shake_dy);
