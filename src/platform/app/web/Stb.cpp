// The stb libraries' code for the browser build (on the desktop, Debian's libstb holds it):
// PNG pictures in and out. The font reader is compiled into render/FontFace.cpp on every
// platform, behind its checks.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
