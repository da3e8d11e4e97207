// The PNG reader the window tests check screenshots with.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
