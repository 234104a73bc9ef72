#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace igraphics
{

// A process-wide keyed store of decoded objects (bitmaps, typefaces, fonts) shared by all open
// editors. Each entry is keyed by (name, scale); the hash is 64-bit FNV-1a of "name-%.1fx".
// Lookups and changes happen under Mutex(), held by the caller across a whole load. Contexts
// Retain() the cache while they live; the last Release() destroys every entry.
// Any thread may use it, under the lock.
template <class T> class SharedCache
{
public:
  struct Entry
  {
    std::uint64_t mHash = 0;
    std::string mName;
    double mScale = 1.0;
    std::unique_ptr<T> mData;
  };

  static std::uint64_t Hash(std::string_view name, double scale)
  {
    char suffix[64];
    std::snprintf(suffix, sizeof(suffix), "-%.1fx", scale);
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](std::string_view s)
    {
      for (unsigned char c : s)
      {
        h ^= c;
        h *= 0x100000001b3ull;
      }
    };
    mix(name);
    mix(suffix);
    return h;
  }

  // Recursive, like a critical section: a load holding it may add entries.
  std::recursive_mutex& Mutex() const { return mMutex; }

  // First entry in insertion order with this hash, exactly this scale and this name; or null.
  T* Find(std::string_view name, double scale) const
  {
    std::lock_guard lock(mMutex);
    const std::uint64_t h = Hash(name, scale);
    for (const auto& e : mEntries)
      if (e.mHash == h && e.mScale == scale && e.mName == name)
        return e.mData.get();
    return nullptr;
  }

  // Appends an entry (replacing nothing) and returns the stored object.
  T* Add(std::unique_ptr<T> data, std::string_view name, double scale)
  {
    std::lock_guard lock(mMutex);
    T* p = data.get();
    mEntries.push_back({Hash(name, scale), std::string(name), scale, std::move(data)});
    return p;
  }

  // Removes and destroys the entry holding data; false when none does.
  bool Remove(const T* data)
  {
    std::lock_guard lock(mMutex);
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
      if (it->mData.get() == data)
      {
        mEntries.erase(it);
        return true;
      }
    return false;
  }

  void Retain()
  {
    std::lock_guard lock(mMutex);
    ++mRetainCount;
  }
  void Release()
  {
    std::lock_guard lock(mMutex);
    if (mRetainCount > 0 && --mRetainCount == 0)
      mEntries.clear();
  }
  void Clear()
  {
    std::lock_guard lock(mMutex);
    mEntries.clear();
  }

  int RetainCount() const
  {
    std::lock_guard lock(mMutex);
    return mRetainCount;
  }
  std::size_t Size() const
  {
    std::lock_guard lock(mMutex);
    return mEntries.size();
  }

private:
  mutable std::recursive_mutex mMutex;
  std::vector<Entry> mEntries;
  int mRetainCount = 0;
};

} // namespace igraphics
