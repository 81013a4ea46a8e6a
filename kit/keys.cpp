// The one table between SDL's key codes and the game's virtual-key numbers.
#include "kit/internal.h"

namespace kit {

namespace {

struct KeyPair {
  SDL_Keycode sdl;
  int virtual_key;
};

// Letters and digits are handled by range below; everything else is listed here.
// Four pairs a line read as a table.
// clang-format off
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},           {SDLK_RETURN, KEY_ENTER},  {SDLK_KP_ENTER, KEY_ENTER},
    {SDLK_PAUSE, 19},         {SDLK_CAPSLOCK, 20},     {SDLK_ESCAPE, KEY_ESCAPE}, {SDLK_SPACE, KEY_SPACE},
    {SDLK_PAGEUP, 33},        {SDLK_PAGEDOWN, 34},     {SDLK_END, 35},            {SDLK_HOME, 36},
    {SDLK_LEFT, KEY_LEFT},    {SDLK_UP, KEY_UP},       {SDLK_RIGHT, KEY_RIGHT},   {SDLK_DOWN, KEY_DOWN},
    {SDLK_INSERT, 45},        {SDLK_DELETE, 46},       {SDLK_KP_0, 96},           {SDLK_KP_1, 97},
    {SDLK_KP_2, 98},          {SDLK_KP_3, 99},         {SDLK_KP_4, 100},          {SDLK_KP_5, 101},
    {SDLK_KP_6, 102},         {SDLK_KP_7, 103},        {SDLK_KP_8, 104},          {SDLK_KP_9, 105},
    {SDLK_KP_MULTIPLY, 106},  {SDLK_KP_PLUS, 107},     {SDLK_KP_MINUS, 109},      {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},    {SDLK_F1, KEY_F1},       {SDLK_F2, KEY_F2},         {SDLK_F3, 114},
    {SDLK_F4, 115},           {SDLK_F5, 116},          {SDLK_F6, 117},            {SDLK_F7, 118},
    {SDLK_F8, 119},           {SDLK_F9, 120},          {SDLK_F10, 121},           {SDLK_F11, 122},
    {SDLK_F12, 123},          {SDLK_LSHIFT, KEY_LSHIFT}, {SDLK_RSHIFT, KEY_RSHIFT}, {SDLK_LCTRL, KEY_LCONTROL},
    {SDLK_RCTRL, KEY_RCONTROL}, {SDLK_LALT, KEY_LALT}, {SDLK_RALT, KEY_RALT},     {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, KEY_EQUALS}, {SDLK_COMMA, 188},      {SDLK_MINUS, 189},         {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191},        {SDLK_BACKQUOTE, 192},   {SDLK_LEFTBRACKET, 219},   {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};
// clang-format on

}  // namespace

namespace internal {

int VirtualKey(const SDL_Keysym& key) {
  // "=" by its place as well as by its character: layouts whose key there gives another
  // character (or none) still reach the game's "=" command.
  if (key.scancode == SDL_SCANCODE_EQUALS) return KEY_EQUALS;
  const SDL_Keycode code = key.sym;
  if (code >= SDLK_a && code <= SDLK_z) return KEY_A + int(code - SDLK_a);
  if (code >= SDLK_0 && code <= SDLK_9) return KEY_0 + int(code - SDLK_0);
  for (const KeyPair& pair : kKeys)
    if (pair.sdl == code) return pair.virtual_key;
  return 0;
}

SDL_Keycode SdlKey(int virtual_key) {
  if (virtual_key >= KEY_A && virtual_key < KEY_A + 26) return SDLK_a + (virtual_key - KEY_A);
  if (virtual_key >= KEY_0 && virtual_key < KEY_0 + 10) return SDLK_0 + (virtual_key - KEY_0);
  for (const KeyPair& pair : kKeys)
    if (pair.virtual_key == virtual_key) return pair.sdl;
  return SDLK_UNKNOWN;
}

}  // namespace internal
}  // namespace kit
