/*
 * Writes an image with four bytes per pixel to a PNG file through stb_image_write, whose
 * implementation is compiled here and must not be compiled in a second source file.
 */
#include <cerrno>
#include <cstring>

#include "engine/render/Renderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#if __has_include(<stb_image_write.h>)
#include <stb_image_write.h>
#else
#include <stb/stb_image_write.h>
#endif

namespace engine {

bool WritePng(const std::string& path, const Image& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        if (error) *error = "no image to write";
        return false;
    }
    // Cleared first so that an error left by an earlier call is not reported as the reason for
    // this one.
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4)) {
        if (error)
            *error = "cannot write \"" + path + "\"" +
                     (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace engine
