// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/png_writer.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "host/host_file.h"

namespace platform {
namespace {

// The simplified libpng interface reports errors through the image instead of
// longjmp, which would skip C++ destructors.
class PngImage {
 public:
  PngImage() {
    // Zeroed so that the destructor finds nothing to free if no call has set the image up; libpng
    // also checks the version.
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image_); }
  // A copy would share libpng's internal state, and both destructors would free it.
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  png_image* get() { return &image_; }
  png_image* operator->() { return &image_; }

 private:
  png_image image_;
};

bool fail(std::string& error, const std::string& path, const png_image& image) {
  error = path + ": " + image.message;
  return false;
}

}  // namespace

bool write_png(const PalettePicture& picture, const std::string& path, std::string& error) {
  constexpr std::size_t kMostColours = 16;
  // Colours past the sixteenth are dropped, so each pixel must be an index below this count.
  const std::size_t colours = std::min(picture.palette.size(), kMostColours);
  std::array<png_byte, 3 * kMostColours> colormap{};
  for (std::size_t i = 0; i < colours; ++i) {
    // The casts keep the low byte: 0x12AB34 gives 12, AB and 34 (hex), in the order red, green,
    // blue.
    colormap[3 * i] = static_cast<png_byte>(picture.palette[i] >> 16);
    colormap[3 * i + 1] = static_cast<png_byte>(picture.palette[i] >> 8);
    colormap[3 * i + 2] = static_cast<png_byte>(picture.palette[i]);
  }
  PngImage image;
  image->width = static_cast<png_uint_32>(picture.width);
  image->height = static_cast<png_uint_32>(picture.height);
  image->format = PNG_FORMAT_RGB_COLORMAP;
  // With 16 entries libpng packs two pixels per byte.
  image->colormap_entries = static_cast<png_uint_32>(colours);
  std::string why;
  HostFile file = open_for_writing(path, why);
  if (!file) {
    error = path + ": " + why;
    return false;
  }
  // Rows lie picture.width bytes apart, one byte a pixel without padding; the 0 asks for no
  // conversion to 8 bits.
  if (!png_image_write_to_stdio(image.get(), file.get(), 0, picture.pixels, picture.width,
                                colormap.data())) {
    return fail(error, path, *image.get());
  }
  // release() hands the file over so that HostFile does not close it again. It is closed by hand
  // because buffered data may fail to be written only now, which the deleter would ignore.
  if (std::fclose(file.release()) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Reads the header first, then has libpng convert whatever the file holds to 8-bit RGB. The
// caller's rgb, width and height are changed only after decoding has succeeded.
bool read_png_rgb(const std::string& path, std::vector<std::uint32_t>& rgb, int& width, int& height,
                  std::string& error) {
  PngImage image;
  if (!png_image_begin_read_from_file(image.get(), path.c_str())) {
    return fail(error, path, *image.get());
  }
  image->format = PNG_FORMAT_RGB;
  // The size macro depends on the format, so that is set first. The zeros matter: with no
  // background given, libpng blends transparent pixels onto what the buffer holds, here black.
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(*image.get()), 0);
  if (!png_image_finish_read(image.get(), nullptr, bytes.data(), 0, nullptr)) {
    return fail(error, path, *image.get());
  }
  width = static_cast<int>(image->width);
  height = static_cast<int>(image->height);
  rgb.resize(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    // Three bytes make one value: 12, AB, 34 (hex) become 0x12AB34, the form the palette of
    // write_png() uses.
    rgb[i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) |
             bytes[3 * i + 2];
  }
  return true;
}

}  // namespace platform
