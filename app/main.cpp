// Process entry: hands over to the game's own entry point.
#include "shell/game_main.h"

int main() {
    return game_main(nullptr, nullptr, nullptr, 0);
}
