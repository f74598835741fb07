// Drawing the screen into a PNG file.
#include "app/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console/console.h"
#include "platform/console/window_backend.h"
#include "platform/files/filesystem.h"

namespace kob::app {
namespace {

void putPixel(RgbImage& img, int x, int y, Rgb c) {
  // Each pixel takes three bytes, row by row: pixel x 2, y 1 of a 10-wide image starts at byte (1
  // * 10 + 2) * 3 = 36.
  size_t at = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 3;
  img.pixels[at] = c.r;
  img.pixels[at + 1] = c.g;
  img.pixels[at + 2] = c.b;
}

// Each cell fills a font-sized block at (col * w, row * h), in the foreground colour where the
// glyph has a pixel and the background colour elsewhere; a space skips the glyph lookup and is all
// background.
void drawCell(RgbImage& img, const ConsoleFont& font, const Palette& pal, int row, int col, Cell cell) {
  Rgb fg = pal.get(foreground(cell.attr));
  Rgb bg = pal.get(background(cell.attr));
  int w = font.width();
  int h = font.height();
  int x0 = col * w;
  int y0 = row * h;
  auto glyph = cell.glyph == U' ' ? std::optional<int>() : font.glyphFor(cell.glyph);
  bool missing = cell.glyph != U' ' && !glyph;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A glyph missing from the font draws an outline at columns 1 and w - 2 and rows 2 and h -
      // 3, so with an 8x16 font the box runs from x 1 to 6 and y 2 to 13.
      bool on = glyph ? font.pixel(*glyph, x, y)
                      : missing && (((x == 1 || x == w - 2) && y >= 2 && y <= h - 3) ||
                                    ((y == 2 || y == h - 3) && x >= 1 && x <= w - 2));
      putPixel(img, x0 + x, y0 + y, on ? fg : bg);
    }
  }
}

// This is libpng's write callback: the io pointer is the std::string that encodePng gives to
// png_set_write_fn, so the PNG file is built in memory.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

}  // namespace

RgbImage Screenshot::render(const Screen& screen, const ConsoleFont& font) {
  RgbImage img;
  // 80x25 cells with an 8x16 font give a 640x400 image of 768000 bytes, zeroed before the cells
  // are drawn.
  img.width = screen.cols() * font.width();
  img.height = screen.rows() * font.height();
  img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 3, 0);
  for (int r = 0; r < screen.rows(); ++r)
    for (int c = 0; c < screen.cols(); ++c) drawCell(img, font, screen.palette(), r, c, screen.cell(r, c));
  return img;
}

std::string Screenshot::encodePng(const RgbImage& image) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by a longjmp back to this point, where setjmp then returns non-zero; the
  // structs are destroyed, and the empty string tells save that encoding failed.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    // png_write_row takes a non-const pointer; each row starts width * 3 bytes after the previous
    // one, which matches the 8-bit RGB header.
    auto* row = const_cast<png_bytep>(image.pixels.data() + static_cast<size_t>(y) * image.width * 3);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

namespace {

// The picture of the screen: the back end's own pixels where it draws them
// (the window), else the cells drawn with a console font.
std::optional<RgbImage> picture(Runtime& rt) {
  Console& con = rt.service<Console>();
  // The window's own capture takes precedence; the default font is loaded only without it, and a
  // missing font leaves no picture.
  if (WindowBackend::Picture own; windowOf(con) && windowOf(con)->capture(own))
    return RgbImage{own.width, own.height, std::move(own.rgb)};
  auto font = ConsoleFont::loadDefault();
  if (!font) return std::nullopt;
  return Screenshot::render(con.screen(), *font);
}

}  // namespace

bool Screenshot::save(Runtime& rt, const std::string& path) {
  const std::optional<RgbImage> image = picture(rt);
  if (!image) return false;
  std::string png = encodePng(*image);
  if (png.empty()) return false;
  // Memory paths go through the runtime's FileSystem and skip the open flags below.
  if (files::FileSystem::isMemoryPath(path)) {
    std::error_code ec;
    return rt.service<files::FileSystem>().writeAll(path, png, ec);
  }
  // Readable by its owner only, never through a symbolic link.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  // The fchmod above narrows an existing file too, because the 0600 of open applies only when the
  // file is created; a short write or a failed close counts as failure.
  const ssize_t n = ::write(fd, png.data(), png.size());
  return ::close(fd) == 0 && n == static_cast<ssize_t>(png.size());
}

}  // namespace kob::app
