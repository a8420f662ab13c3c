/*
 * Program entry point: passes the arguments to replay_tool_main and returns its exit code.
 */
#include "tools/replay/replay_runner.h"

int main(int argc, char** argv) { return replay_tool_main(argc, argv); }
