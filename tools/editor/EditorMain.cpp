// orvane-editor: opens Orvane's editor without a window and shows or drives it (see --help).
#include "EditorTool.h"

#include <iostream>

int main(int argc, char** argv)
{
  const std::vector<std::string> args(argv + 1, argv + argc);
  return orvane::editor::RunEditorTool(args, {std::cout, std::cerr, std::cin});
}
