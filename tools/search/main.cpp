/*
 * Starts the search player's command line program and returns its exit code.
 */
#include "tools/search/search_player.h"

int main(int argc, char** argv) { return search_tool_main(argc, argv); }
