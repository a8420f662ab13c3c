// The scripted events that belong to a stage rather than to an enemy, and the
// removal of the destructible tile rectangle.
#pragma once

// The last step of the play frame: the current stage's event.
void update_stage_events();
// Empties the destructible rectangle (terrain codes below 48 and the front
// layer) within the map, then sets tiles_cleared.
void clear_destructible_tiles();
