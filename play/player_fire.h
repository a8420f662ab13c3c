// Firing the current weapon into the player-shot pool.
#pragma once

constexpr int FIRE_WINDOW_FRAMES = 12;
// Sound of weapon w: SE_SHOT_FIRST + w.
constexpr int SE_SHOT_FIRST = 1;

// The power level (0..4) of weapon w: its power / 25, kept inside 0..4.
int weapon_level(int w);
// While the fire window is open and the cooldown has run out, fills shot
// records for the current weapon and starts its cooldown.
void fire_player_weapon();
// The fire-control step of the play frame: the window counts down, SHOT
// held while facing fully left or right renews it, the cooldown counts
// down, then fire_player_weapon. Does nothing once the machine is destroyed.
void update_player_fire();
