// The desktop links Debian's libstb, which has no browser build: the two stb
// libraries the renderer uses are compiled here instead.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
