#pragma once

namespace iplug
{
// The host's transport as last delivered (the host adapter fills it before each processed
// block). Positions are -1 when the host gave none.
struct TransportState
{
  double mTempo = 120.0;     // beats per minute
  double mSamplePos = -1.0;  // samples since the timeline origin
  double mPPQPos = -1.0;     // position in quarter notes
  double mLastBar = -1.0;    // quarter-note position of the last bar start
  double mCycleStart = -1.0; // loop start, quarter notes
  double mCycleEnd = -1.0;   // loop end, quarter notes
  int mNumerator = 4;        // meter
  int mDenominator = 4;
  bool mTransportIsRunning = false;
  bool mTransportLoopEnabled = false;
  bool mTransportIsRecording = false; // hosts may report it; nothing here sets it
};
} // namespace iplug
