#pragma once
// The platform's picture codec, behind Image's Load, Decode and SavePng: libpng and SDL_image on
// the desktop (image_codec_desktop.cpp), stb_image and stb_image_write in the browser, which has
// no build of either library (image_codec_web.cpp). Each answers null or false with the reason in
// `error`.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/image.h"

namespace engine {

std::shared_ptr<Image> DecodePicture(const void* data, std::size_t size, std::string& error);
std::shared_ptr<Image> LoadPicture(const std::filesystem::path& file, std::string& error);
// `image` is not empty and the file's folder exists.
bool SavePicturePng(const Image& image, const std::filesystem::path& file, std::string& error);

}  // namespace engine
