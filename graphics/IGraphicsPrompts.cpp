// Value prompts and menus: the value menu of an enumeration, the text entry of a number, and the
// context menu a control fills; the platform shows them and hands the answers back here.
#include "IPlug/IGEditorDelegate.h"
#include "IPlug/IParam.h"
#include "graphics/IControl.h"
#include "graphics/IGraphics.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace igraphics
{

namespace
{
// Whether str names a value of param: one of its display texts, or text that starts with a
// finite number. Anything else ("abc", "", "nan") would read as 0 or as the default, a jump
// the user did not ask for.
bool NamesAValue(const iplug::IParam& param, const char* str)
{
  for (int i = 0; i < param.DisplayTextCount(); ++i)
    if (std::strcmp(param.DisplayTextAt(i), str) == 0)
      return true;
  char* end = nullptr;
  const double x = std::strtod(str, &end);
  return end != str && std::isfinite(x);
}
} // namespace

void IGraphics::AskForValue(IControl& control, const IBounds& bounds, int valueSlot)
{
  const iplug::IParam* param = control.ParamObjectOfSlot(valueSlot);
  if (!param)
    return;

  const bool isMenu = param->Type() == iplug::IParam::kTypeEnum ||
                      (param->Type() == iplug::IParam::kTypeInt && param->DisplayTextCount() > 0);
  if (isMenu)
  {
    std::string current;
    param->FormatValue(param->CurrentValue(), false, current);
    mPromptMenu.Clear();
    for (int i = 0; i < param->DisplayTextCount(); ++i)
    {
      const char* text = param->DisplayTextAt(i);
      mPromptMenu.AddItem(text, current == text ? IPopupMenu::kItemChecked : 0);
    }
    OpenMenuFor(control, mPromptMenu, bounds, valueSlot, false);
    return;
  }

  std::string str;
  param->FormatValue(param->CurrentValue(), false, str, false);
  if (control.PromptShowsParamLabel())
  {
    str += ' ';
    str += param->Label();
  }
  OpenTextField(control, control.GetText(), bounds, str.c_str(), valueSlot);
}

void IGraphics::OpenTextField(IControl& control, const ITextStyle& text, const IBounds& bounds, const char* str,
                              int valueSlot)
{
  mInTextEntry = &control;
  mTextEntryValIdx = valueSlot;
  OpenNativeTextField(control.ParamOfSlot(valueSlot), str ? str : "", bounds, control.TextEntryLength(), text);
  // Its text hides while it is in text entry.
  control.MarkDirty(false);
}

void IGraphics::ApplyTextFieldResult(const char* str)
{
  IControl* control = mInTextEntry;
  const int valueSlot = mTextEntryValIdx;
  mInTextEntry = nullptr;
  mTextEntryValIdx = -1;
  if (!control)
    return;
  const char* text = str ? str : "";
  if (const iplug::IParam* param = control->ParamObjectOfSlot(valueSlot))
  {
    if (NamesAValue(*param, text))
      control->ApplyUserValue(param->ToUnit(param->ParseText(text)), valueSlot);
  }
  else
  {
    control->OnTextFieldDone(text, valueSlot);
  }
  control->MarkDirty(false);
}

void IGraphics::DismissTextField()
{
  IControl* control = mInTextEntry;
  mInTextEntry = nullptr;
  mTextEntryValIdx = -1;
  if (control)
    control->MarkDirty(false);
}

void IGraphics::OpenMenuFor(IControl& control, IPopupMenu& menu, const IBounds& bounds, int valueSlot,
                            bool asContextMenu)
{
  ReleaseCapturedControls();
  mInPopupMenu = &control;
  mPopupMenuValIdx = valueSlot;
  mIsContextMenu = asContextMenu;
  menu.SetChosenItemIdx(-1);
  if (IPopupMenu* answered = OpenNativeMenu(menu, bounds, false))
    DeliverMenuChoice(answered);
}

void IGraphics::DeliverMenuChoice(IPopupMenu* menu)
{
  IControl* control = mInPopupMenu;
  const int valueSlot = mPopupMenuValIdx;
  mInPopupMenu = nullptr;
  mPopupMenuValIdx = -1;
  if (!control)
    return;
  const int chosen = menu ? menu->ChosenItemIdx() : -1;
  if (mIsContextMenu)
    control->OnContextMenuChoice(chosen);
  else
    control->OnMenuChoice(chosen >= 0 ? menu : nullptr, valueSlot);
  for (int slot = 0; slot < control->SlotCount(); ++slot)
    if (const int paramIdx = control->ParamOfSlot(slot); paramIdx >= 0)
      mDelegate->EndParamGesture(paramIdx);
}

void IGraphics::OpenContextMenu(IControl& control, int /*paramIdx*/, float x, float y)
{
  mPromptMenu.Clear();
  control.FillContextMenu(mPromptMenu);
  if (mPromptMenu.NItems() > 0)
    OpenMenuFor(control, mPromptMenu, IBounds(x, y, x, y), -1, true);
}

} // namespace igraphics
