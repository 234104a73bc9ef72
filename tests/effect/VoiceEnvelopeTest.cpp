#include "effect/VoiceEnvelope.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane
{
namespace
{
constexpr int kN = VoiceEnvelope::kTableSize;

// An envelope as the engine uses it: delay 0, decay 0, sustain 1.0.
VoiceEnvelope MakeEnvelope(double attackMs, double releaseMs, double sampleRate = 44100.0)
{
  VoiceEnvelope env;
  env.SetSampleRate(sampleRate);
  env.SetParams(0.0, attackMs, 0.0, 1.0, releaseMs);
  return env;
}

// Samples until the envelope sustains (or stops), at most limit.
int RunUntilSettled(VoiceEnvelope& env, int limit = 1000000)
{
  int n = 0;
  while (env.IsActive() && !env.IsSustaining() && n < limit)
  {
    env.Next();
    ++n;
  }
  return n;
}

TEST(VoiceEnvelopeTest, SharedTablesHaveTheirShape)
{
  const float* rt = VoiceEnvelope::RisingTable();
  const float* ft = VoiceEnvelope::FallingTable();
  const float* it = VoiceEnvelope::InverseTable();
  EXPECT_EQ(rt, MakeEnvelope(10, 10).RisingTable()); // one copy per process

  EXPECT_EQ(rt[0], 1.0f);
  EXPECT_EQ(ft[0], 0.0f);
  EXPECT_FLOAT_EQ(ft[7168], 0.75f); // the knee at x = 0.875
  EXPECT_EQ(it[0], 1.0f);
  EXPECT_EQ(it[kN - 1], 0.0f);
  for (int i = 1; i < kN; ++i)
  {
    ASSERT_LE(rt[i], rt[i - 1]) << i;
    ASSERT_GE(ft[i], ft[i - 1]) << i;
    ASSERT_GT(it[i], 0.0f - 1e-9f);
  }
  // The inverse table maps every level back to the attack phase that produces it, also where the
  // attack is steep and several levels fall between two rising entries.
  for (int k = 1; k < kN - 1; ++k)
  {
    const double level = k / 8191.0;
    const double phase = it[k];
    ASSERT_NEAR(rt[static_cast<int>(phase * 8191)], level, 0.002) << level;
  }
}

TEST(VoiceEnvelopeTest, AttackLastsItsTimeWithFourMsMinimum)
{
  struct Case
  {
    double attackMs;
    double sampleRate;
    double expectedMs; // attack plus the 4 ms decay stage counted for decay 0
  };
  const Case cases[] = {
      {10.0, 44100.0, 14.0}, {100.0, 48000.0, 104.0}, {500.0, 44100.0, 504.0},
      {4.0, 44100.0, 8.0},   {1.0, 44100.0, 8.0},     {0.001, 48000.0, 8.0},
  };
  for (const Case& c : cases)
  {
    VoiceEnvelope env = MakeEnvelope(c.attackMs, 100.0, c.sampleRate);
    env.Trigger(1.0);
    const int n = RunUntilSettled(env);
    EXPECT_NEAR(n, c.expectedMs * c.sampleRate * 0.001, 3.0) << c.attackMs << " ms at " << c.sampleRate;
    EXPECT_TRUE(env.IsSustaining());
    EXPECT_EQ(env.Next(), 1.0);
  }
}

TEST(VoiceEnvelopeTest, AttackRisesAndReleaseFallsMonotonically)
{
  VoiceEnvelope env = MakeEnvelope(20.0, 30.0);
  env.Trigger(0.5);
  double previous = 0.0;
  for (int i = 0; i < 2000; ++i)
  {
    const double level = env.Next();
    ASSERT_GE(level, previous);
    ASSERT_LE(level, 0.5);
    previous = level;
  }
  EXPECT_EQ(previous, 0.5);
  ASSERT_TRUE(env.Release());
  int n = 0;
  while (env.IsActive())
  {
    const double level = env.Next();
    ASSERT_LE(level, previous);
    previous = level;
    ++n;
  }
  EXPECT_NEAR(n, 30.0 * 44.1, 2.0);
  EXPECT_EQ(previous, 0.0);
}

// Retrigger, Trigger and Release from every phase of the engine's envelope.
TEST(VoiceEnvelopeTest, RetriggerTriggerAndReleaseInEachPhase)
{
  enum class Phase
  {
    Fresh,
    Attack,
    Sustain,
    Release,
    Finished
  };
  struct Case
  {
    Phase phase;
    const char* name;
    bool retriggers;
    bool releases;
    bool triggerHolds; // Trigger(0.5) leaves it running on unchanged
  };
  const Case cases[] = {
      {Phase::Fresh, "fresh", true, false, false},       {Phase::Attack, "attack", false, true, false},
      {Phase::Sustain, "sustain", false, true, true},    {Phase::Release, "release", true, false, false},
      {Phase::Finished, "finished", true, false, false},
  };
  auto reach = [](Phase phase)
  {
    VoiceEnvelope env = MakeEnvelope(100.0, 100.0);
    if (phase == Phase::Fresh)
      return env;
    env.Trigger(1.0);
    for (int i = 0; i < 2205; ++i) // half the attack
      env.Next();
    if (phase == Phase::Attack)
      return env;
    RunUntilSettled(env);
    env.Next();
    if (phase == Phase::Sustain)
      return env;
    env.Release();
    for (int i = 0; i < 2205; ++i)
      env.Next();
    if (phase == Phase::Release)
      return env;
    while (env.IsActive())
      env.Next();
    return env;
  };

  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    {
      VoiceEnvelope env = reach(c.phase);
      const double before = env.Level();
      const VoiceEnvelope copy = env;
      EXPECT_EQ(env.Retrigger(), c.retriggers);
      if (!c.retriggers)
      {
        // Nothing changed: it runs on exactly as an untouched copy.
        VoiceEnvelope twin = copy;
        for (int i = 0; i < 100; ++i)
          ASSERT_EQ(env.Next(), twin.Next());
      }
      else
      {
        // A restarted attack continues from the present level (no jump down) and reaches 1.
        const double first = env.Next();
        EXPECT_GE(first, before - 0.01);
        EXPECT_LE(first, before + 0.05);
        RunUntilSettled(env);
        EXPECT_TRUE(env.IsSustaining());
        EXPECT_EQ(env.Next(), 1.0);
      }
    }
    {
      // A sustaining envelope holds its level until released; any other settles at the new scale.
      VoiceEnvelope env = reach(c.phase);
      VoiceEnvelope twin = env;
      env.Trigger(0.5);
      if (c.triggerHolds)
      {
        for (int i = 0; i < 100; ++i)
          ASSERT_EQ(env.Next(), twin.Next());
        ASSERT_TRUE(env.Release());
        ASSERT_TRUE(twin.Release());
        EXPECT_EQ(env.Next(), twin.Next()); // the release starts from the held level
      }
      else
      {
        RunUntilSettled(env);
        EXPECT_TRUE(env.IsSustaining());
        EXPECT_EQ(env.Next(), 0.5);
      }
    }
    {
      VoiceEnvelope env = reach(c.phase);
      const double before = env.Level();
      EXPECT_EQ(env.Release(), c.releases);
      if (!c.releases)
        continue;
      // The release starts from the level reached, never above it.
      const double first = env.Next();
      EXPECT_LE(first, before);
      EXPECT_GT(first, before * 0.9);
      EXPECT_TRUE(env.IsReleasing());
      EXPECT_FALSE(env.Release()); // already releasing
    }
  }
}

TEST(VoiceEnvelopeTest, InactiveEnvelopeReturnsZeroAndStaysRetriggerable)
{
  VoiceEnvelope env = MakeEnvelope(10.0, 10.0);
  env.Trigger(1.0);
  RunUntilSettled(env);
  env.Release();
  while (env.IsActive())
    env.Next();
  for (int i = 0; i < 10; ++i)
  {
    EXPECT_EQ(env.Next(), 0.0);
    EXPECT_FALSE(env.IsActive());
    EXPECT_FALSE(env.IsSustaining());
  }
  // A voice re-detected after its release finished sounds again.
  EXPECT_TRUE(env.Retrigger());
  RunUntilSettled(env);
  EXPECT_EQ(env.Next(), 1.0);
}

TEST(VoiceEnvelopeTest, SettingsAndSampleRateChanges)
{
  VoiceEnvelope env = MakeEnvelope(10.0, 10.0);
  env.Trigger(1.0);
  RunUntilSettled(env);
  env.SetParams(0.0, 10.0, 0.0, 0.5, 10.0); // a sustaining envelope takes the new level
  EXPECT_EQ(env.Next(), 0.5);

  env.SetSampleRate(96000.0); // clears the running state, keeps the settings
  EXPECT_FALSE(env.IsActive());
  EXPECT_EQ(env.Level(), 0.0);
  env.Trigger(1.0);
  EXPECT_NEAR(RunUntilSettled(env), 14.0 * 96.0, 2.0);

  // Without attack and decay a non-zero sustain ramps up in 4 ms; zero sustain ends at once.
  VoiceEnvelope ramp;
  ramp.SetParams(0.0, 0.0, 0.0, 0.8, 50.0);
  ramp.Trigger(1.0);
  EXPECT_NEAR(RunUntilSettled(ramp), 4.0 * 44.1, 2.0);
  EXPECT_DOUBLE_EQ(ramp.Next(), 0.8);
  VoiceEnvelope none;
  none.SetParams(0.0, 0.0, 0.0, 0.0, 50.0);
  none.Trigger(1.0);
  EXPECT_EQ(none.Next(), 0.0);
  EXPECT_FALSE(none.IsActive());

  // A delay holds the level at 0 first.
  VoiceEnvelope delayed;
  delayed.SetParams(20.0, 10.0, 0.0, 1.0, 10.0);
  delayed.Trigger(1.0);
  for (int i = 0; i < 800; ++i)
    ASSERT_EQ(delayed.Next(), 0.0) << i;
  EXPECT_NEAR(RunUntilSettled(delayed), (34.0 * 44.1) - 800, 3.0);
}
} // namespace
} // namespace orvane
