// Pieces of the global load table kept in their own files.
#pragma once

#include <span>

#include "shell/resource_tables.h"

constexpr int EFFECT_KINDS = 30;
constexpr int SHOT_KINDS = 6;
constexpr int SHOT_LEVELS = 5;
constexpr int EFFECT_SHEET_ROWS = EFFECT_KINDS;
constexpr int SHOT_SHEET_ROWS = SHOT_KINDS * SHOT_LEVELS;

std::span<const SheetLoad> effect_sheet_rows();  // effect kinds 0-29 in order
std::span<const SheetLoad> shot_sheet_rows();    // shot kinds 0-5, five levels each
