#pragma once
// Debian's stb_truetype (libstb-dev), its declarations only; stb_truetype.cpp holds its code.
#include <stb/stb_truetype.h>
