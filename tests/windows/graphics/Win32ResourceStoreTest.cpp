/*
 * Tests Win32ResourceStore against resources linked into the test program's own module, which the
 * fixture finds from the address of one of its own functions. The cases cover name lookup in any
 * letter case, reading resource bytes, and the refusal of tiny resources. They also cover
 * scaled-image fallback, reading files beside the module by path, and a RecordingGraphics context
 * loading a bitmap and a font through the store it is given.
 */
#include "graphics/windows/Win32ResourceStore.h"
#include "RecordingGraphics.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace orvane::test
{
namespace
{

class Win32ResourceStoreTest : public ::testing::Test
{
protected:
  // This program's own module holds the resources.
  Win32ResourceStore mStore{Win32ResourceStore::ModuleOfAddress(reinterpret_cast<const void*>(&ModuleAnchor))};
  static void ModuleAnchor() {}
};

TEST_F(Win32ResourceStoreTest, FindsNamesInAnyCaseWithTheirQuotes)
{
  ASSERT_NE(mStore.Module(), nullptr);
  struct Case
  {
    const char* name;
    const char* type;
    EResourceLocation location;
    const char* found;
  };
  // The stored names are upper case and keep their quotes, and the type must match as well: a PNG
  // name asked for as "ttf" is not found.
  const Case cases[] = {
      {"knob.png", "png", kStoredResource, "\"KNOB.PNG\""},
      {"Bg.PNG", "PNG", kStoredResource, "\"BG.PNG\""},
      {"knob@2X.png", "png", kStoredResource, "\"KNOB@2X.PNG\""},
      {"test-regular.ttf", "ttf", kStoredResource, "\"TEST-REGULAR.TTF\""},
      {"knob.png", "ttf", kNotFound, ""},
      {"missing.png", "png", kNotFound, ""},
      {"", "png", kNotFound, ""},
  };
  for (const auto& c : cases)
  {
    std::string found;
    EXPECT_EQ(mStore.FindResourceByFileName(c.name, c.type, found), c.location) << c.name;
    EXPECT_EQ(found, c.found) << c.name;
  }
}

TEST_F(Win32ResourceStoreTest, ReadsResourceBytesAndRefusesTinyOnes)
{
  const auto bytes = mStore.ReadModuleResource("\"KNOB.PNG\"", "png");
  ASSERT_GT(bytes.size(), 24u);
  // The byte at index 1 is 'P', the second byte of the PNG signature.
  EXPECT_EQ(bytes[1], 'P');
  EXPECT_EQ(mStore.ReadResourceOrFile("KNOB.png", "PNG").size(), bytes.size());
  EXPECT_TRUE(mStore.ReadModuleResource("\"TINY.PNG\"", "png").empty());
  // ReadModuleResource does no quoting of its own, so an unquoted name finds nothing.
  EXPECT_TRUE(mStore.ReadModuleResource("BG.PNG", "png").empty()) << "the quotes are part of the name";
  std::string found;
  int source = 0;
  // When scale 3 is asked for and only the @2x image is stored, that image is returned and source
  // reports 2.
  EXPECT_EQ(mStore.FindScaledImage("knob.png", "png", found, 3, source), kStoredResource);
  EXPECT_EQ(found, "\"KNOB@2X.PNG\"");
  EXPECT_EQ(source, 2);
}

TEST_F(Win32ResourceStoreTest, ModuleDirectoryEndsWithABackslash)
{
  const std::string dir = Win32ResourceStore::ModuleDirectory(mStore.Module());
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '\\');
  // A file made there is found as a path, and no longer once deleted.
  const std::string probe = dir + "orvane-path-probe.bin";
  WCHAR probeW[MAX_PATH * 2];
  MultiByteToWideChar(CP_UTF8, 0, probe.c_str(), -1, probeW, MAX_PATH * 2);
  HANDLE file = CreateFileW(probeW, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "0123456789", 10, &written, nullptr);
  CloseHandle(file);
  std::string found;
  EXPECT_EQ(mStore.FindResourceByFileName(probe, "bin", found), kAbsolutePath) << probe;
  EXPECT_EQ(mStore.ReadResourceOrFile(probe, "bin").size(), 10u);
  // Still read while another program has the file open for reading, as a host or a font
  // viewer may.
  HANDLE other =
      CreateFileW(probeW, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(mStore.ReadResourceOrFile(probe, "bin").size(), 10u);
  CloseHandle(other);
  DeleteFileW(probeW);
  EXPECT_EQ(mStore.FindResourceByFileName(probe, "bin", found), kNotFound);
}

TEST_F(Win32ResourceStoreTest, AContextLoadsBitmapsAndFontsFromTheSection)
{
  iplug::IGEditorDelegate dlg(0);
  RecordingGraphics g(dlg);
  g.SetResourceStore(&mStore);
  const IFramedBitmap two = g.LoadFramedBitmap("Knob.png", 4, false, 2);
  ASSERT_TRUE(two.IsValid());
  // The bitmap loaded at scale 2 is 20 pixels wide, while W() reports 10, the width in units.
  EXPECT_EQ(two.GetAPIBitmap()->Width(), 20);
  EXPECT_EQ(two.W(), 10);
  EXPECT_TRUE(g.LoadTypeface("Test-Regular", "Test-Regular.ttf"));
  EXPECT_FALSE(g.LoadFramedBitmap("tiny.png").IsValid());
}

} // namespace
} // namespace orvane::test
