#include "image/png_writer.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/temporary_name.h"

namespace {

// A failed write is the caller's one line to say: libpng's own goes unsaid.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

bool WriteTo(FILE* f, int width, int height, const uint8_t* rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rgb + size_t(y) * width * 3));
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return ok;
}

}  // namespace

bool WritePngRgb(const char* path, int width, int height, const uint8_t* rgb) {
  if (!path || width <= 0 || height <= 0 || !rgb) return false;
  // Written beside the target and renamed once whole: a full disk leaves the
  // file that was there, not a broken one.
  RemoveStaleTemporaries(path);
  const std::string temporary = TemporaryNameFor(path);
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return false;
  const bool written = WriteTo(f, width, height, rgb);
  std::error_code ec;
  if (std::fclose(f) == 0 && written) {
    std::filesystem::rename(temporary, path, ec);
    if (!ec) return true;
  }
  std::filesystem::remove(temporary, ec);
  return false;
}
