// Placeholder: the stage reset and the scripted stage events land here.
#include "play/stage_start.h"

void reset_stage() {}
