// orvane-reswrite: writes a Win32 .res file (the format the resource compiler emits and
// the linker turns into a resource section). Our resources are named by file name with
// the quotes kept ("BG.PNG" including the double quotes), which rc and wrc cannot
// express, hence this tool.
//
//   orvane-reswrite OUT.res TYPE NAME FILE [TYPE NAME FILE ...]
//
// Every resource gets language 1033 (en-US). Exit codes: 0 written, 1 I/O error, 2 usage.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr std::uint16_t kLanguageEnUs = 1033;
constexpr std::uint16_t kMemoryFlags = 0x30; // movable | pure, what rc writes by default

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

void PadTo4(std::vector<std::uint8_t>& out)
{
  while (out.size() % 4)
    out.push_back(0);
}

// Names are ASCII here (type and file names), so UTF-16 is a zero-extension.
void PutName(std::vector<std::uint8_t>& out, const std::string& name)
{
  for (unsigned char c : name)
    PutU16(out, c);
  PutU16(out, 0);
}

void PutEntry(std::vector<std::uint8_t>& out, const std::string& type, const std::string& name,
              const std::vector<std::uint8_t>& data, std::uint16_t language)
{
  std::vector<std::uint8_t> header;
  PutName(header, type);
  PutName(header, name);
  PadTo4(header);
  PutU32(header, 0);            // DataVersion
  PutU16(header, kMemoryFlags); // MemoryFlags
  PutU16(header, language);     // LanguageId
  PutU32(header, 0);            // Version
  PutU32(header, 0);            // Characteristics

  PutU32(out, static_cast<std::uint32_t>(data.size()));
  PutU32(out, static_cast<std::uint32_t>(header.size() + 8)); // HeaderSize counts both size fields
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), data.begin(), data.end());
  PadTo4(out);
}

void PutEmptyFirstEntry(std::vector<std::uint8_t>& out)
{
  // The mandatory first entry: no data, type and name ordinal 0, 32 bytes in all.
  PutU32(out, 0);
  PutU32(out, 32);
  PutU16(out, 0xFFFF);
  PutU16(out, 0);
  PutU16(out, 0xFFFF);
  PutU16(out, 0);
  PutU32(out, 0);
  PutU16(out, 0);
  PutU16(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
}
} // namespace

int main(int argc, char** argv)
{
  if (argc < 2 || (argc - 2) % 3 != 0)
  {
    std::fprintf(stderr, "usage: %s OUT.res [TYPE NAME FILE]...\n", argv[0]);
    return 2;
  }
  std::vector<std::uint8_t> out;
  PutEmptyFirstEntry(out);
  for (int i = 2; i < argc; i += 3)
  {
    std::ifstream in(argv[i + 2], std::ios::binary);
    if (!in)
    {
      std::fprintf(stderr, "orvane-reswrite: cannot read %s\n", argv[i + 2]);
      return 1;
    }
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PutEntry(out, argv[i], argv[i + 1], data, kLanguageEnUs);
  }
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file)
  {
    std::fprintf(stderr, "orvane-reswrite: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
