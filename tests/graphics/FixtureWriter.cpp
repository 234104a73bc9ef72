// Writes the small images and the font the graphics tests embed as resources:
//   orvane-gfx-fixtures <output folder> [<a TrueType font to copy under another family name>]
#include "TestFontBytes.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Writes a w x h, 8-bit RGBA gradient: red rises with x from 0 to 255 across a row, green rises
// with y down the image, blue stays 128 and alpha stays opaque. It returns false if the file
// cannot be opened or libpng reports an error.
bool WritePNG(const std::string& path, int w, int h)
{
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f)
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports write errors by jumping back here, so this branch frees both write structures
  // and closes the file before failing.
  if (setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One row buffer of four bytes per pixel is refilled and written for each line.
  std::vector<png_byte> row(static_cast<std::size_t>(w) * 4);
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      png_byte* p = &row[static_cast<std::size_t>(x) * 4];
      // The divisor is guarded so a one-pixel-wide or one-pixel-high image does not divide by
      // zero. With w = 10, x = 9 gives 255 and x = 5 gives 1275 / 9 = 141.
      p[0] = static_cast<png_byte>(x * 255 / (w > 1 ? w - 1 : 1));
      p[1] = static_cast<png_byte>(y * 255 / (h > 1 ? h - 1 : 1));
      p[2] = 128;
      p[3] = 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The result of fclose is returned so that a failed final flush counts as a failed write.
  return std::fclose(f) == 0;
}

// Returns true only when every byte was written and the file closed cleanly. The file is closed
// even after a short write.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f)
    return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

} // namespace

// Exits with 2 on a wrong argument count, 1 if any file could not be written, and 0 otherwise.
int main(int argc, char** argv)
{
  if (argc != 2 && argc != 3)
  {
    std::fprintf(stderr, "usage: %s <output folder> [<font.ttf>]\n", argv[0]);
    return 2;
  }
  // The folder name is used as given with a "/" appended, so it must already exist.
  const std::string dir = std::string(argv[1]) + "/";
  struct Image
  {
    const char* name;
    int w, h;
  };
  // Sizes at "@2x" are twice the plain ones, as in the editor's artwork.
  const Image images[] = {
      {"knob.png", 10, 40},   {"knob@2x.png", 20, 80}, {"bg.png", 65, 25},
      {"bg@2x.png", 130, 50}, {"only2x@2x.png", 6, 8},
  };
  bool ok = true;
  // Each write comes before "&& ok", so every file is still attempted after an earlier one fails.
  for (const auto& img : images)
    ok = WritePNG(dir + img.name, img.w, img.h) && ok;
  // Shorter than the smallest resource that counts.
  ok = WriteBytes(dir + "tiny.png", {0x89, 'P', 'N', 'G'}) && ok;
  // The default test layout is written as the embedded test font.
  ok = WriteBytes(dir + "Test-Regular.ttf", orvane::test::BuildSfnt({})) && ok;
  if (argc == 3)
  {
    // The optional font is read whole. An empty result from RenameFont counts as a failure and
    // skips writing the renamed copy.
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<std::uint8_t> font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto renamed = orvane::test::RenameFont(font, "Orvane Probe");
    ok = !renamed.empty() && WriteBytes(dir + "OrvaneProbe.ttf", renamed) && ok;
  }
  return ok ? 0 : 1;
}
