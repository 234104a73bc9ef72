/*
 * A popup menu holds its item list, checked flags, title and chosen index; menu code fills it
 * before showing and reads the choice back afterwards.
 */
#pragma once

#include <string>
#include <vector>

namespace igraphics
{

// A popup menu: items with flags, an optional title and the chosen item (-1 = none).
class IPopupMenu
{
public:
  enum EItemFlags : int
  {
    kItemChecked = 4,
  };

  struct Item
  {
    std::string mText;
    int mFlags = 0;
    bool Checked() const { return (mFlags & kItemChecked) != 0; }
  };

  explicit IPopupMenu(std::string title = {}) : mTitle(std::move(title)) {}

  void AddItem(std::string text, int flags = 0) { mItems.push_back({std::move(text), flags}); }
  void Clear()
  {
    mItems.clear();
    mChosen = -1;
  }
  int NItems() const { return static_cast<int>(mItems.size()); }
  const Item& GetItem(int i) const { return mItems[static_cast<std::size_t>(i)]; }
  void CheckItem(int i, bool checked)
  {
    auto& f = mItems[static_cast<std::size_t>(i)].mFlags;
    // Only bit 4 changes; other flag bits are kept.
    f = checked ? (f | kItemChecked) : (f & ~kItemChecked);
  }
  void CheckItemAlone(int i)
  {
    // An index outside the items unchecks every item.
    for (int k = 0; k < NItems(); ++k)
      CheckItem(k, k == i);
  }
  const std::string& Title() const { return mTitle; }
  void SetTitle(std::string title) { mTitle = std::move(title); }
  int ChosenItemIdx() const { return mChosen; }
  // An index outside the current items becomes -1, meaning no choice. This includes any index set
  // before the items are added.
  void SetChosenItemIdx(int i) { mChosen = (i >= 0 && i < NItems()) ? i : -1; }

private:
  std::vector<Item> mItems;
  std::string mTitle;
  int mChosen = -1;
};

} // namespace igraphics
