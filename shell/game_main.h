// The program's entry point: start-up, the main loop and the shutdown.
#pragma once

int game_main(void* instance, void* previous_instance, char* command_line, int show_mode);
