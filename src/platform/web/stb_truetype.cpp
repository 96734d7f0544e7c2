// stb_truetype's code, compiled once here, its warnings its own (CMakeLists).
#define STB_TRUETYPE_IMPLEMENTATION
#include "platform/web/stb_truetype.h"
