/*
 * Checks DecodeImage, which turns PNG or JPEG bytes into a cairo image surface or returns null,
 * and the backend's LoadAPIBitmap. Every input is made inside the test: a tiny PNG written by
 * cairo, grey JPEGs written with libjpeg, and a hand-built PNG header that claims a size beyond
 * the decoder's limits. Pixels are read back as native 32-bit ARGB words, the CAIRO_FORMAT_ARGB32
 * layout.
 */
#include "BackendFixture.h"

#include "graphics/backend/Bitmap.h"
#include "graphics/backend/CairoImageDecoder.h"

#include <cstdio>
#include <jpeglib.h>
#include <zlib.h>

#include <filesystem>
#include <string_view>
#include <utility>

namespace igraphics::test
{
namespace
{

// A 3 x 2 PNG with an opaque, a translucent and a transparent pixel in its first row.
std::vector<uint8_t> SmallPNG()
{
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
  cairo_surface_flush(s);
  // Pixels are written straight into the first row as 0xAARRGGBB words, so the mark_dirty that
  // follows is needed for cairo to see them.
  uint32_t* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  row[0] = 0xff2080c0u;
  row[1] = 0x80402010u; // premultiplied: straight (128, 128, 64, 32)
  row[2] = 0x00000000u;
  cairo_surface_mark_dirty(s);
  std::vector<uint8_t> bytes = EncodePNG(s);
  cairo_surface_destroy(s);
  return bytes;
}

// A w x h JPEG of one grey level.
std::vector<uint8_t> GreyJPEG(int w, int h, uint8_t level)
{
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  // jpeg_mem_dest lets libjpeg allocate the output buffer; after jpeg_finish_compress, mem and
  // size hold its address and length, and the buffer is released with free below.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &mem, &size);
  info.image_width = JDIMENSION(w);
  info.image_height = JDIMENSION(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  // One scanline of equal R, G and B bytes is reused for every row, giving a uniform grey.
  std::vector<uint8_t> line(size_t(w) * 3, level);
  while (info.next_scanline < info.image_height)
  {
    JSAMPROW r = line.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(mem, mem + size);
  free(mem);
  return bytes;
}

uint32_t Pixel(cairo_surface_t* s, int x, int y)
{
  // Rows are stride bytes apart, which can exceed 4 x width, so the row start is found in bytes
  // before pixels are indexed.
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
}

TEST(CairoImageDecoder, PNGDecodesToPremultipliedPixels)
{
  const std::vector<uint8_t> png = SmallPNG();
  cairo_surface_t* s = DecodeImage(png.data(), png.size());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(s), 3);
  EXPECT_EQ(cairo_image_surface_get_height(s), 2);
  // The premultiplied values come back exactly, including the translucent one, so decoding must
  // round-trip cairo's own PNG output.
  EXPECT_EQ(Pixel(s, 0, 0), 0xff2080c0u);
  EXPECT_EQ(Pixel(s, 1, 0), 0x80402010u);
  EXPECT_EQ(Pixel(s, 2, 0), 0u);
  cairo_surface_destroy(s);
}

TEST(CairoImageDecoder, JPEGDecodesToOpaquePixels)
{
  const std::vector<uint8_t> jpeg = GreyJPEG(9, 5, 100);
  cairo_surface_t* s = DecodeImage(jpeg.data(), jpeg.size());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(s), 9);
  EXPECT_EQ(cairo_image_surface_get_height(s), 5);
  const uint32_t p = Pixel(s, 4, 2);
  EXPECT_EQ(p >> 24, 255u);
  // JPEG is lossy, so blue and red may be within 2 of the grey level, while alpha must be exactly
  // 255.
  EXPECT_NEAR(int(p & 0xff), 100, 2);
  EXPECT_NEAR(int(p >> 16 & 0xff), 100, 2);
  cairo_surface_destroy(s);
}

TEST(CairoImageDecoder, DamagedOrForeignBytesGiveNothing)
{
  const std::vector<uint8_t> png = SmallPNG();
  const std::vector<uint8_t> jpeg = GreyJPEG(8, 8, 50);
  std::vector<uint8_t> badCrc = png;
  // Byte 20 is the first byte of the IHDR height (after 8 signature, 4 length, 4 type and 4 width
  // bytes), so the stored CRC no longer matches.
  badCrc[20] ^= 0x40; // inside the header chunk
  // Empty, too short, signature only, a PNG cut in half, the bad CRC, a JPEG cut after 20 bytes,
  // and a GIF signature.
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {1, 2, 3},
      std::vector<uint8_t>(png.begin(), png.begin() + 8),
      std::vector<uint8_t>(png.begin(), png.begin() + long(png.size()) / 2),
      badCrc,
      std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20),
      {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(DecodeImage(cases[i].data(), cases[i].size()), nullptr) << "case " << i;
}

// A PNG signature and a valid header chunk for a w x h RGBA image, and nothing after it.
std::vector<uint8_t> PNGHeaderOnly(uint32_t w, uint32_t h)
{
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Width and height go big-endian, then bit depth 8, colour type 6, and zero compression, filter
  // and interlace methods.
  const uint8_t ihdr[13] = {uint8_t(w >> 24),
                            uint8_t(w >> 16),
                            uint8_t(w >> 8),
                            uint8_t(w),
                            uint8_t(h >> 24),
                            uint8_t(h >> 16),
                            uint8_t(h >> 8),
                            uint8_t(h),
                            8,
                            6,
                            0,
                            0,
                            0};
  png.insert(png.end(), ihdr, ihdr + 13);
  // The chunk CRC covers the type and the data but not the length, as PNG specifies; no IDAT or
  // IEND chunk follows.
  const uLong crc = crc32(crc32(0, png.data() + 12, 4), ihdr, 13);
  for (int shift : {24, 16, 8, 0})
    png.push_back(uint8_t(crc >> shift));
  return png;
}

TEST(CairoImageDecoder, ClaimedSizesBeyondTheLimitsAreRefused)
{
  // Header only: the size alone must refuse them; 32767 x 32767 would be 4 GiB of pixels.
  for (const auto& [w, h] : {std::pair<uint32_t, uint32_t>{40000, 1}, {1, 40000}, {32767, 32767}})
  {
    const std::vector<uint8_t> png = PNGHeaderOnly(w, h);
    EXPECT_EQ(DecodeImage(png.data(), png.size()), nullptr) << w << " x " << h;
  }
  // Complete, valid images on either side of the 2^24-pixel bound.
  struct Case
  {
    const char* format;
    int w, h;
    bool decodes;
  };
  // 4096 x 4096 is exactly 16,777,216 pixels and must decode; 4097 x 4096 is 4096 pixels over and
  // must fail in either format.
  for (const Case& c : {Case{"png", 4096, 4096, true}, Case{"png", 4097, 4096, false}, Case{"jpeg", 4097, 4096, false}})
  {
    std::vector<uint8_t> bytes;
    if (c.format == std::string_view("jpeg"))
      bytes = GreyJPEG(c.w, c.h, 0);
    else
    {
      cairo_surface_t* blank = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.w, c.h);
      bytes = EncodePNG(blank);
      cairo_surface_destroy(blank);
    }
    cairo_surface_t* s = DecodeImage(bytes.data(), bytes.size());
    EXPECT_EQ(s != nullptr, c.decodes) << c.format << " " << c.w << " x " << c.h;
    if (s)
      cairo_surface_destroy(s);
  }
}

TEST_F(BackendTest, BitmapsLoadFromBytesAndFilesAtTheirScale)
{
  Make(10, 10);
  const std::vector<uint8_t> png = SmallPNG();
  // Scale 2 is recorded as the bitmap's scale, while Width stays the pixel count of 3.
  auto fromBytes = G().LoadAPIBitmap("small.png", png.data(), int(png.size()), 2);
  ASSERT_NE(fromBytes, nullptr);
  EXPECT_EQ(fromBytes->Width(), 3);
  EXPECT_EQ(fromBytes->Scale(), 2.f);
  EXPECT_EQ(fromBytes->DrawScale(), 1.f);

  // The file is removed before the null check, so a failed load leaves nothing behind.
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "orvane-backend-small.png";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  auto fromFile = G().LoadAPIBitmap(path.c_str(), 1, kAbsolutePath, "png");
  std::filesystem::remove(path);
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(fromFile->Height(), 2);

  // A missing file, a location marked kNotFound, and null data with zero length all give null.
  EXPECT_EQ(G().LoadAPIBitmap("/no/such/file.png", 1, kAbsolutePath, "png"), nullptr);
  EXPECT_EQ(G().LoadAPIBitmap("x.png", 1, kNotFound, "png"), nullptr);
  EXPECT_EQ(G().LoadAPIBitmap("x.png", nullptr, 0, 1), nullptr);
}

} // namespace
} // namespace igraphics::test
