// orvane-artwork: draws every bitmap of the editor at 1x and 2x, and a contact sheet for review.
//
//   orvane-artwork --font Roboto-Regular.ttf --out DIR [--sheet DIR]
//
// Writes "bg.png", "led-red.png", ... and their "@2x" variants into --out; with --sheet also
// "contact-sheet.png" (every control outlined over the composed editor) and "preview.png"
// (the composed editor alone), each at 1x and 2x. Exit codes: 0 written, 1 failure, 2 usage.
#include "ArtworkSet.h"
#include "ContactSheet.h"
#include "PanelLayout.h"
#include "PngWriter.h"
#include "Typeface.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

using namespace orvane::artwork;

namespace
{

int Usage()
{
  std::fprintf(stderr, "usage: orvane-artwork --font FILE.ttf --out DIR [--sheet DIR]\n");
  return 2;
}

bool MakeDir(const std::string& dir)
{
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec)
    std::fprintf(stderr, "artwork: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
  return !ec;
}

bool WriteSheets(const ArtworkSet& art, const Typeface& face, const std::string& dir)
{
  const int scale = art.Scale();
  Canvas preview(kEditorW, kEditorH, scale);
  DrawEditorPreview(preview.Cr(), art, face);
  Canvas sheet(kEditorW, kEditorH, scale);
  DrawEditorPreview(sheet.Cr(), art, face);
  DrawControlOutlines(sheet.Cr(), face, scale);
  return WritePng(preview.Surface(), dir + "/" + ScaledFileName("preview.png", scale), PngColour::RGB) &&
         WritePng(sheet.Surface(), dir + "/" + ScaledFileName("contact-sheet.png", scale), PngColour::RGB);
}

} // namespace

int main(int argc, char** argv)
{
  std::string font, out, sheet;
  for (int i = 1; i < argc; ++i)
  {
    const std::string arg = argv[i];
    if (i + 1 >= argc)
      return Usage();
    if (arg == "--font")
      font = argv[++i];
    else if (arg == "--out")
      out = argv[++i];
    else if (arg == "--sheet")
      sheet = argv[++i];
    else
      return Usage();
  }
  if (font.empty() || out.empty())
    return Usage();

  const Typeface face(font);
  if (!face.IsLoaded() || !MakeDir(out) || (!sheet.empty() && !MakeDir(sheet)))
    return 1;
  for (int scale : {1, 2})
  {
    const ArtworkSet art(face, scale);
    if (!art.Write(out))
      return 1;
    if (!sheet.empty() && !WriteSheets(art, face, sheet))
      return 1;
  }
  return 0;
}
