#pragma once

namespace iplug
{
// The port indices of a plug-in built on IPlugLV2: one control input per parameter in index
// order, the bypass (designated lv2:enabled), then the audio inputs and the audio outputs.
struct LV2PortLayout
{
  int mNParams = 0;
  int mNChannels = 0; // inputs and outputs alike

  int Enabled() const { return mNParams; }
  int AudioIn(int ch) const { return mNParams + 1 + ch; }
  int AudioOut(int ch) const { return mNParams + 1 + mNChannels + ch; }
  int Count() const { return mNParams + 1 + 2 * mNChannels; }
};
} // namespace iplug
