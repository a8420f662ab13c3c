// Placeholder: the play frame lands here.
#include "play/play_frame.h"

void play_frame() {}
