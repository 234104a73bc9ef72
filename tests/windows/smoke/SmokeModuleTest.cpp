/*
 * Loads the smoke DLL from beside the test program, then checks that its export can be called and
 * that its PNG resource keeps its quoted name, its English (US) language and its exact payload.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// The DLL sits beside the test program; Wine loads it by its full path.
HMODULE LoadSmokeModule()
{
  WCHAR path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // Walks back from the end to the last path separator, leaving the directory with its trailing
  // separator.
  while (n > 0 && path[n - 1] != L'\\' && path[n - 1] != L'/')
    --n;
  path[n] = 0;
  lstrcatW(path, L"orvane_smoke.dll.so");
  return LoadLibraryW(path);
}

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR user)
{
  auto* names = reinterpret_cast<std::string*>(user);
  // A resource with an integer id has no name to record.
  if (IS_INTRESOURCE(name))
    return TRUE;
  char utf8[256];
  WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, nullptr, nullptr);
  // Each name is added in UTF-8 and ended with ';', so one resource gives exactly one entry.
  names->append(utf8).append(";");
  return TRUE;
}
} // namespace

class SmokeModule : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mModule = LoadSmokeModule();
    ASSERT_NE(mModule, nullptr) << "LoadLibraryW failed: " << GetLastError();
  }
  void TearDown() override
  {
    if (mModule)
      FreeLibrary(mModule);
  }
  HMODULE mModule = nullptr;
};

TEST_F(SmokeModule, ExportIsCallable)
{
  using Fn = int(WINAPI*)(int);
  auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(mModule, "SmokeAnswer")));
  ASSERT_NE(fn, nullptr);
  // 20 * 2 + 1.
  EXPECT_EQ(fn(20), 41);
}

TEST_F(SmokeModule, ResourceNameKeepsItsQuotes)
{
  std::string names;
  ASSERT_TRUE(EnumResourceNamesW(mModule, L"PNG", CollectName, reinterpret_cast<LONG_PTR>(&names)));
  EXPECT_EQ(names, "\"SMOKE.PNG\";");

  // Lookup is case-insensitive but needs the quotes.
  EXPECT_EQ(FindResourceW(mModule, L"SMOKE.PNG", L"PNG"), nullptr);
  HRSRC res = FindResourceW(mModule, L"\"smoke.png\"", L"PNG");
  ASSERT_NE(res, nullptr);
  // 23 bytes is the length of the payload text checked below, newline included.
  EXPECT_EQ(SizeofResource(mModule, res), 23u);
  HGLOBAL data = LoadResource(mModule, res);
  ASSERT_NE(data, nullptr);
  std::string text(static_cast<const char*>(LockResource(data)), SizeofResource(mModule, res));
  EXPECT_EQ(text, "smoke resource payload\n");
}

TEST_F(SmokeModule, ResourceLanguageIsEnglishUs)
{
  EXPECT_NE(FindResourceExW(mModule, L"PNG", L"\"SMOKE.PNG\"", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), nullptr);
}
