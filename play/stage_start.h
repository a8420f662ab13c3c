// The start condition of every piece of play state when a stage begins.
#pragma once

void reset_stage();
