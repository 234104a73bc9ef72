#pragma once

// The batched voice loop, written once for any vector width. VoiceBatchSse2.cpp and
// VoiceBatchAvx2.cpp each define a vector type P (its width and operations, one instruction each)
// and include this file, the AVX2 one under its own target: so every function here is a template
// on P, which keeps each file's instances apart at link time.
//
// P provides: V, M (mask), kWidth (lanes per V), Load/Store (aligned), Set1, Make (from kWidth
// doubles, lane 0 first), Add, Sub, Mul, Div, Sqrt, Abs, Neg, CmpEq, CmpGt, CmpGe, CmpLt,
// Select(mask, ifTrue, ifFalse) and Any(mask).

#include "effect/Voice.h"
#include "effect/VoiceBatch.h"

namespace orvane::lanes
{
constexpr int kMaxLanes = 2 * VoiceBatch::kMaxVoices; // a whole number of vectors of 2 or 4

// The running state and coefficients of all filters of a span, lane 2v for voice v's left
// filter, 2v + 1 for its right one. Lanes past the voices stay 0: silent, and never read out.
template <class P> struct alignas(32) LowPassLanes
{
  double s1[kMaxLanes], s2[kMaxLanes], s3[kMaxLanes], s4[kMaxLanes], s5[kMaxLanes], y[kMaxLanes];
  double t1[kMaxLanes], t2[kMaxLanes], t3[kMaxLanes];
  double g[kMaxLanes], k[kMaxLanes];         // of the current sample
  double gNext[kMaxLanes], kNext[kMaxLanes]; // of the next tuned sample
  double w[kMaxLanes];                       // this sample's output of each lane
};

template <class P> struct alignas(32) AllPassLanes
{
  double s[kMaxLanes], y[kMaxLanes];
  double k[kMaxLanes];     // fixed for the span
  double gNext[kMaxLanes]; // of the next sample
  double w[kMaxLanes];
};

// Saturate(), lane by lane.
template <class P> inline typename P::V SaturateLanes(typename P::V u)
{
  const typename P::V p = P::Mul(P::Add(P::Mul(P::Add(u, P::Set1(3.0)), u), P::Set1(6.0)), u);
  return P::Div(p, P::Add(p, P::Set1(12.0)));
}

// SoftClip(), lane by lane; the curve is computed only when some lane leaves the linear part.
template <class P> inline typename P::V SoftClipLanes(typename P::V x)
{
  using V = typename P::V;
  constexpr double kCeiling = 0.98855309465694;
  const V a = P::Abs(x); // the negative side is -SoftClip(-x)
  const auto curved = P::CmpGt(a, P::Set1(0.5));
  if (!P::Any(curved))
    return x;
  const V z = P::Sub(P::Set1(0.23868412629887295), P::Mul(P::Sub(P::Set1(0.5), a), P::Set1(0.5228938106861201)));
  const V t = P::Div(P::Sub(P::Sqrt(z), P::Set1(0.48855309465693997)), P::Set1(0.5228938106861201));
  const V u = P::Sub(P::Set1(1.0), t);
  const V rise = P::Mul(P::Add(P::Mul(P::Mul(P::Set1(2.0), u), P::Set1(kCeiling)), P::Mul(t, P::Set1(kCeiling))), t);
  V r = P::Add(rise, P::Mul(P::Mul(u, u), P::Set1(0.5)));
  r = P::Select(P::CmpGe(a, P::Set1(2.0)), P::Set1(kCeiling), r);
  r = P::Select(P::CmpLt(x, P::Set1(0.0)), P::Neg(r), r);
  return P::Select(curved, r, x);
}

// The input of lane pairs (left, right, left, ...), an exact 0 taken as 1e-10 as Process does.
template <class P> inline typename P::V InputLanes(double l, double r)
{
  double x[P::kWidth];
  for (int h = 0; h < P::kWidth; h += 2)
  {
    x[h] = l;
    x[h + 1] = r;
  }
  const typename P::V v = P::Make(x);
  return P::Select(P::CmpEq(v, P::Set1(0.0)), P::Set1(1e-10), v);
}

// Adds each voice's lanes to the outputs, voice after voice as the scalar loop does.
template <class P> inline void AccumulateLanes(const double* w, int count, double& outL, double& outR)
{
  double l = outL, r = outR;
  for (int v = 0; v < count; ++v)
  {
    l += w[2 * v];
    r += w[2 * v + 1];
  }
  outL = l;
  outR = r;
}

// VoiceEnvelope::Next() with its most common case, a sustained level, answered inline.
template <class P> [[gnu::always_inline]] inline double NextLevelOf(VoiceEnvelope& envelope)
{
  if (envelope.IsSustaining() && envelope.IsActive())
    return envelope.Level();
  return envelope.Next();
}

// The voices of vector j advance their glide and retune their low-pass filters as Voice::Render
// does on a tuned sample; the new coefficients go to g and k (kWidth lanes each).
template <class P>
inline void TuneLowPassVector(Voice* const* voices, int count, const bool* shareTuning, int j, double* g, double* k)
{
  constexpr int kVoicesPerVector = P::kWidth / 2;
  // (Unrolled, so that the arrays live in registers: a vector loaded from smaller stores would
  // wait for them to retire.)
  double gl[P::kWidth], kl[P::kWidth];
#pragma GCC unroll 2
  for (int h = 0; h < kVoicesPerVector; ++h)
  {
    const int v = j * kVoicesPerVector + h;
    gl[2 * h] = gl[2 * h + 1] = kl[2 * h] = kl[2 * h + 1] = 0.0;
    if (v < count)
    {
      Voice& voice = *voices[v];
      const double f = voice.mGlide.Process(voice.mFrequency) * voice.mOctaveFactor;
      voice.mLowPassL.SetCutoff(f);
      if (shareTuning[v])
        voice.mLowPassR.TuneLike(voice.mLowPassL);
      else
        voice.mLowPassR.SetCutoff(f);
      gl[2 * h] = voice.mLowPassL.Gain();
      kl[2 * h] = voice.mLowPassL.Feedback();
      gl[2 * h + 1] = voice.mLowPassR.Gain();
      kl[2 * h + 1] = voice.mLowPassR.Feedback();
    }
  }
  P::Store(g, P::Make(gl));
  P::Store(k, P::Make(kl));
}

// The same for the all-pass filters, which are tuned on every sample.
template <class P>
inline void TuneAllPassVector(Voice* const* voices, int count, const bool* shareTuning, int j, double* g)
{
  constexpr int kVoicesPerVector = P::kWidth / 2;
  double gl[P::kWidth];
#pragma GCC unroll 2
  for (int h = 0; h < kVoicesPerVector; ++h)
  {
    const int v = j * kVoicesPerVector + h;
    gl[2 * h] = gl[2 * h + 1] = 0.0;
    if (v < count)
    {
      Voice& voice = *voices[v];
      const double f = voice.mGlide.Process(voice.mFrequency) * voice.mOctaveFactor;
      voice.mAllPassL.SetFrequency(f);
      if (shareTuning[v])
        voice.mAllPassR.TuneLike(voice.mAllPassL);
      else
        voice.mAllPassR.SetFrequency(f);
      gl[2 * h] = voice.mAllPassL.Gain();
      gl[2 * h + 1] = voice.mAllPassR.Gain();
    }
  }
  P::Store(g, P::Make(gl));
}

// The envelope levels of the voices of vector j for this sample, each on both its lanes.
template <class P> inline typename P::V EnvelopeVector(Voice* const* voices, int count, int j)
{
  constexpr int kVoicesPerVector = P::kWidth / 2;
  double e[P::kWidth];
#pragma GCC unroll 2
  for (int h = 0; h < kVoicesPerVector; ++h)
  {
    const int v = j * kVoicesPerVector + h;
    e[2 * h] = e[2 * h + 1] = v < count ? NextLevelOf<P>(voices[v]->mEnvelope) : 0.0;
  }
  return P::Make(e);
}

template <class P, bool kLimit> inline typename P::V OutputLanes(typename P::V y, typename P::V e)
{
  const typename P::V w = P::Mul(y, e); // e * l on the left, r * e on the right: the same product
  if constexpr (kLimit)
    return SoftClipLanes<P>(w);
  else
    return w;
}

template <class P, bool kLimit, bool kHalfRate>
void RenderLowPassLanes(Voice* const* voices, int count, const double* inL, const double* inR, double* outL,
                        double* outR, int n)
{
  using V = typename P::V;
  constexpr int kW = P::kWidth;
  const int vectors = (2 * count + kW - 1) / kW;

  LowPassLanes<P> lanes{};
  bool shareTuning[VoiceBatch::kMaxVoices];
  for (int v = 0; v < count; ++v)
  {
    const Voice& voice = *voices[v];
    const ResonatorLowPass* filters[2] = {&voice.mLowPassL, &voice.mLowPassR};
    for (int side = 0; side < 2; ++side)
    {
      const int lane = 2 * v + side;
      const ResonatorLowPass::State s = filters[side]->GetState();
      lanes.s1[lane] = s.s1;
      lanes.s2[lane] = s.s2;
      lanes.s3[lane] = s.s3;
      lanes.s4[lane] = s.s4;
      lanes.s5[lane] = s.s5;
      lanes.y[lane] = s.y;
      lanes.t1[lane] = s.t1;
      lanes.t2[lane] = s.t2;
      lanes.t3[lane] = s.t3;
    }
    shareTuning[v] = voice.mLowPassR.SameSettings(voice.mLowPassL);
  }

  // The tuning runs one tuned sample ahead of the filters: an exp for a changed cutoff then
  // overlaps the filters' work instead of delaying the next sample. Each voice still glides and
  // retunes on the same samples in the same order, and never past the span.
  constexpr int kStep = kHalfRate ? 2 : 1;
  for (int j = 0; j < vectors; ++j)
    TuneLowPassVector<P>(voices, count, shareTuning, j, lanes.gNext + j * kW, lanes.kNext + j * kW);
  const V scale = P::Set1(5e-5);
  for (int i = 0; i < n; ++i)
  {
    const bool tuned = !kHalfRate || (i & 1) == 0;
    const V x0 = InputLanes<P>(inL[i], inR[i]);
    for (int j = 0; j < vectors; ++j)
    {
      const int at = j * kW;
      V gv, kv;
      if (tuned)
      {
        gv = P::Load(lanes.gNext + at);
        kv = P::Load(lanes.kNext + at);
        P::Store(lanes.g + at, gv);
        P::Store(lanes.k + at, kv);
        if (i + kStep < n)
          TuneLowPassVector<P>(voices, count, shareTuning, j, lanes.gNext + at, lanes.kNext + at);
      }
      else
      {
        gv = P::Load(lanes.g + at);
        kv = P::Load(lanes.k + at);
      }
      const V e = EnvelopeVector<P>(voices, count, j);

      // ResonatorLowPass::Process on every lane.
      V y = P::Load(lanes.y + at);
      V t1 = P::Load(lanes.t1 + at), t2 = P::Load(lanes.t2 + at), t3 = P::Load(lanes.t3 + at);
      V s1 = P::Load(lanes.s1 + at), s2 = P::Load(lanes.s2 + at), s3 = P::Load(lanes.s3 + at);
      V s4 = P::Load(lanes.s4 + at);
      const V s5 = P::Load(lanes.s5 + at);
      s1 = P::Add(P::Mul(P::Sub(SaturateLanes<P>(P::Mul(P::Sub(x0, P::Mul(kv, y)), scale)), t1), gv), s1);
      t1 = SaturateLanes<P>(P::Mul(s1, scale));
      s2 = P::Add(P::Mul(P::Sub(t1, t2), gv), s2);
      t2 = SaturateLanes<P>(P::Mul(s2, scale));
      s3 = P::Add(P::Mul(P::Sub(t2, t3), gv), s3);
      t3 = SaturateLanes<P>(P::Mul(s3, scale));
      s4 = P::Add(P::Mul(P::Sub(t3, SaturateLanes<P>(P::Mul(s4, scale))), gv), s4);
      y = P::Mul(P::Add(s4, s5), P::Set1(0.5));
      P::Store(lanes.s1 + at, s1);
      P::Store(lanes.s2 + at, s2);
      P::Store(lanes.s3 + at, s3);
      P::Store(lanes.s4 + at, s4);
      P::Store(lanes.s5 + at, s4);
      P::Store(lanes.y + at, y);
      P::Store(lanes.t1 + at, t1);
      P::Store(lanes.t2 + at, t2);
      P::Store(lanes.t3 + at, t3);
      P::Store(lanes.w + at, OutputLanes<P, kLimit>(y, e));
    }
    AccumulateLanes<P>(lanes.w, count, outL[i], outR[i]);
  }

  for (int v = 0; v < count; ++v)
  {
    Voice& voice = *voices[v];
    ResonatorLowPass* filters[2] = {&voice.mLowPassL, &voice.mLowPassR};
    for (int side = 0; side < 2; ++side)
    {
      const int lane = 2 * v + side;
      filters[side]->SetState({lanes.s1[lane], lanes.s2[lane], lanes.s3[lane], lanes.s4[lane], lanes.s5[lane],
                               lanes.y[lane], lanes.t1[lane], lanes.t2[lane], lanes.t3[lane]});
    }
  }
}

template <class P, bool kLimit>
void RenderAllPassLanes(Voice* const* voices, int count, const double* inL, const double* inR, double* outL,
                        double* outR, int n)
{
  using V = typename P::V;
  constexpr int kW = P::kWidth;
  const int vectors = (2 * count + kW - 1) / kW;

  AllPassLanes<P> lanes{};
  bool shareTuning[VoiceBatch::kMaxVoices];
  for (int v = 0; v < count; ++v)
  {
    const Voice& voice = *voices[v];
    const ResonatorAllPass* filters[2] = {&voice.mAllPassL, &voice.mAllPassR};
    for (int side = 0; side < 2; ++side)
    {
      const int lane = 2 * v + side;
      const ResonatorAllPass::State s = filters[side]->GetState();
      lanes.s[lane] = s.s;
      lanes.y[lane] = s.y;
      lanes.k[lane] = filters[side]->Resonance();
    }
    shareTuning[v] = voice.mAllPassR.SameSampleRate(voice.mAllPassL);
  }

  // Tuned one sample ahead, as the low-pass filters are.
  for (int j = 0; j < vectors; ++j)
    TuneAllPassVector<P>(voices, count, shareTuning, j, lanes.gNext + j * kW);
  for (int i = 0; i < n; ++i)
  {
    const V x0 = InputLanes<P>(inL[i], inR[i]);
    for (int j = 0; j < vectors; ++j)
    {
      const int at = j * kW;
      const V g = P::Load(lanes.gNext + at);
      if (i + 1 < n)
        TuneAllPassVector<P>(voices, count, shareTuning, j, lanes.gNext + at);
      const V e = EnvelopeVector<P>(voices, count, j);

      // ResonatorAllPass::Process on every lane.
      V y = P::Load(lanes.y + at);
      V s = P::Load(lanes.s + at);
      const V a = P::Add(P::Mul(y, P::Load(lanes.k + at)), x0);
      const V u = P::Mul(P::Add(a, y), P::Set1(-1.77777778e-5));
      s = P::Add(P::Mul(SaturateLanes<P>(u), g), s);
      y = P::Add(a, s);
      P::Store(lanes.s + at, s);
      P::Store(lanes.y + at, y);
      P::Store(lanes.w + at, OutputLanes<P, kLimit>(y, e));
    }
    AccumulateLanes<P>(lanes.w, count, outL[i], outR[i]);
  }

  for (int v = 0; v < count; ++v)
  {
    Voice& voice = *voices[v];
    voice.mAllPassL.SetState({lanes.s[2 * v], lanes.y[2 * v]});
    voice.mAllPassR.SetState({lanes.s[2 * v + 1], lanes.y[2 * v + 1]});
  }
}

template <class P>
void RenderVoiceLanes(const VoiceRenderSettings& settings, Voice* const* voices, int count, const double* inL,
                      const double* inR, double* outL, double* outR, int n)
{
  if (count <= 0 || n <= 0)
    return;
  if (settings.mFilterType == 0)
  {
    if (settings.mLimit)
      RenderAllPassLanes<P, true>(voices, count, inL, inR, outL, outR, n);
    else
      RenderAllPassLanes<P, false>(voices, count, inL, inR, outL, outR, n);
  }
  else if (settings.mLimit)
  {
    if (settings.mHalfRate)
      RenderLowPassLanes<P, true, true>(voices, count, inL, inR, outL, outR, n);
    else
      RenderLowPassLanes<P, true, false>(voices, count, inL, inR, outL, outR, n);
  }
  else if (settings.mHalfRate)
    RenderLowPassLanes<P, false, true>(voices, count, inL, inR, outL, outR, n);
  else
    RenderLowPassLanes<P, false, false>(voices, count, inL, inR, outL, outR, n);
}
} // namespace orvane::lanes
