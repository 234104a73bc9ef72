#pragma once

namespace iplug
{
// The port indices of a plug-in built on IPlugLV2: one control input per parameter in index
// order, the bypass (designated lv2:enabled), the audio inputs, the audio outputs, one atom input
// (an event sequence that carries the host's transport), then one atom output (the editor's
// feedback, towards the UI).
struct LV2PortLayout
{
  int mNParams = 0;
  int mNChannels = 0; // inputs and outputs alike

  int Enabled() const { return mNParams; }
  int AudioIn(int ch) const { return mNParams + 1 + ch; }
  int AudioOut(int ch) const { return mNParams + 1 + mNChannels + ch; }
  int EventsIn() const { return mNParams + 1 + 2 * mNChannels; }
  int FeedbackOut() const { return EventsIn() + 1; }
  int Count() const { return FeedbackOut() + 1; }
};
} // namespace iplug
