// Small image files for the tests: a PNG written with libpng and a JPEG
// written with libjpeg, each of one colour; and the colour of a pixel of a
// PPM page image as pdftoppm writes it.
#pragma once

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kob::report::test {

// Each component is 0-255 when an image is written. Ppm::at returns -1 in all three to mean a
// pixel outside the image.
struct Colour {
  int r = 0, g = 0, b = 0;
};

// Uses libpng's simplified API with tightly packed RGB bytes. A row stride of 0 lets the library
// derive the stride from the width. A 2×3 image needs 18 bytes.
inline bool writePng(const std::string& path, int w, int h, Colour c) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels;
  for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g), static_cast<unsigned char>(c.b)});
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

// A single row buffer is reused for every scanline because the colour is uniform. The result
// reflects only fclose, since the standard libjpeg error handler exits on failure.
inline bool writeJpeg(const std::string& path, int w, int h, Colour c) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row;
  for (int x = 0; x < w; ++x) row.insert(row.end(), {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g), static_cast<unsigned char>(c.b)});
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(f) == 0;
}

// A binary PPM (P6, maxval 255) read whole.
struct Ppm {
  int width = 0, height = 0;
  std::string pixels;

  // The header is read with >>, which skips whitespace. The single get() then consumes the one
  // byte after maxval, so the pixel data starts at the next byte.
  static Ppm read(const std::string& path) {
    Ppm p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> p.width >> p.height >> maxval;
    in.get();
    std::stringstream s;
    s << in.rdbuf();
    p.pixels = s.str();
    // A header that is not P6/255, or too few bytes, leaves a 0×0 image. 100×50 needs 15000 bytes.
    if (magic != "P6" || maxval != 255 || p.pixels.size() < static_cast<size_t>(p.width) * p.height * 3) p.width = p.height = 0;
    return p;
  }
  Colour at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    // Pixels are row-major with 3 bytes each: in a 10-pixel-wide image, (2,1) starts at (1*10+2)*3
    // = 36.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    // Going through unsigned char keeps bytes above 127 from turning negative where char is
    // signed.
    return {static_cast<unsigned char>(pixels[i]), static_cast<unsigned char>(pixels[i + 1]),
            static_cast<unsigned char>(pixels[i + 2])};
  }
};

}  // namespace kob::report::test
