/*
 * Bodies of the do-nothing kind and part handlers; each ignores every argument.
 */
#include "enemies/empty_handlers.h"

void empty_kind_handler(int) {}

void empty_part_handler(EnemyPool, short, PartList, short) {}
