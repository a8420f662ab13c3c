/*
 * Maps key codes to the names the key-configuration page shows, and finds which assignable key is
 * held. scan_pressed_key asks the kit about each code of kScanOrder in turn and stops at the first
 * held one, so when several keys are down the earliest in that order wins. key_name searches
 * kKeyNames from the start for an exact code, and draw_key_name draws the result in the column the
 * key page uses for names.
 */
#include "shell/key_names.h"

#include <iterator>

#include "kit/kit.h"
#include "shell/font_text.h"

namespace {

// Order decides ties: with BACK (14) and A (30) both held, 14 is returned because it comes first.
// Codes left out here, such as ESC and the arrows, can never be picked up by the scan.
constexpr int kScanOrder[] = {
    14,  15,  28,  42,  54,  29,  157, 57,  201, 209, 207, 199, 210, 211, 12, 125,  // editing, modifiers
    144, 52,  53,  56,  184, 70,  39,  146, 26,  27,  145, 43,  51,  58,  183, 197,
    82,  79,  80,  81,  75,  76,  77,  71,  72,  73,  55,  78,  74,  83,  181, 156,  // numeric pad
    59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  87,  88,                      // F1-F12
    30,  48,  46,  32,  18,  33,  34,  35,  23,  36,  37,  38,  50,  49,  24,  25,   // A-P
    16,  19,  31,  20,  22,  47,  17,  45,  21,  44,                                // Q-Z
    11,  2,   3,   4,   5,   6,   7,   8,   9,   10,                                // 0-9
};
// Ties the table to the 96 keys promised by the header, so adding or removing an entry stops the
// build until the count is revisited.
static_assert(std::size(kScanOrder) == 96);

struct KeyName {
    int code;
    const char* name;
};

// Searched front to back with the first match returned, so a code entered twice would only ever
// show its first name.
constexpr KeyName kKeyNames[] = {
    {1, "ESCAPE"},      {2, "1"},           {3, "2"},          {4, "3"},          {5, "4"},
    {6, "5"},           {7, "6"},           {8, "7"},          {9, "8"},          {10, "9"},
    {11, "0"},          {12, "MINUS"},      {14, "BACK"},      {15, "TAB"},       {16, "Q"},
    {17, "W"},          {18, "E"},          {19, "R"},         {20, "T"},         {21, "Y"},
    {22, "U"},          {23, "I"},          {24, "O"},         {25, "P"},         {26, "LBRACKET"},
    {27, "RBRACKET"},   {28, "RETURN"},     {29, "LCONTROL"},  {30, "A"},         {31, "S"},
    {32, "D"},          {33, "F"},          {34, "G"},         {35, "H"},         {36, "J"},
    {37, "K"},          {38, "L"},          {39, "SEMICOLON"}, {42, "LSHIFT"},    {43, "BACKSLASH"},
    {44, "Z"},          {45, "X"},          {46, "C"},         {47, "V"},         {48, "B"},
    {49, "N"},          {50, "M"},          {51, "COMMA"},     {52, "PERIOD"},    {53, "SLASH"},
    {54, "RSHIFT"},     {55, "MULTIPLY"},   {56, "LALT"},      {57, "SPACE"},     {58, "CAPSLOCK"},
    {59, "F1"},         {60, "F2"},         {61, "F3"},        {62, "F4"},        {63, "F5"},
    {64, "F6"},         {65, "F7"},         {66, "F8"},        {67, "F9"},        {68, "F10"},
    {70, "SCROLL"},     {71, "NUMPAD7"},    {72, "NUMPAD8"},   {73, "NUMPAD9"},   {74, "SUBTRACT"},
    {75, "NUMPAD4"},    {76, "NUMPAD5"},    {77, "NUMPAD6"},   {78, "ADD"},       {79, "NUMPAD1"},
    {80, "NUMPAD2"},    {81, "NUMPAD3"},    {82, "NUMPAD0"},   {83, "DECIMAL"},   {87, "F11"},
    {88, "F12"},        {125, "YEN"},       {144, "PREVTRACK"}, {145, "AT"},      {146, "COLON"},
    {156, "NUMPADENTER"}, {157, "RCONTROL"}, {181, "DIVIDE"},  {183, "SYSRQ"},    {184, "RALT"},
    {197, "PAUSE"},     {199, "HOME"},      {200, "UP"},       {201, "PGUP"},     {203, "LEFT"},
    {205, "RIGHT"},     {207, "END"},       {208, "DOWN"},     {209, "PGDN"},     {210, "INSERT"},
    {211, "DELETE"},
};
static_assert(std::size(kKeyNames) == 101);

// The same column as the key page's own KEY_NAME_X, where the arrow-key suffixes are drawn after
// their leading spaces.
constexpr int KEY_NAME_X = 380;

}  // namespace

int scan_pressed_key() {
    for (int code : kScanOrder)
        if (kit_key_down(code)) return code;
    return 0;
}

// Exposes the very array the scan walks, so callers see the same keys in the same order.
std::span<const int> key_scan_order() { return kScanOrder; }

const char* key_name(int code) {
    for (const KeyName& k : kKeyNames)
        if (k.code == code) return k.name;
    return nullptr;
}

// The key page passes raw key_assign values, so an entry carrying bits above the low 8 leaves its
// name column blank.
void draw_key_name(int y, int code) {
    if (const char* name = key_name(code)) draw_font_text(KEY_NAME_X, y, name);
}
