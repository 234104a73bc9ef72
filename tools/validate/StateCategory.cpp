// state: factory presets and saved states survive a save/restore unchanged, short and
// hostile chunks never crash and leave every parameter in range, and chunk calls under a
// foreign identifier or index fail with the host's codes.
#include "Categories.h"
#include "HostBuffers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

namespace orvane::validate
{
namespace
{
using Chunk = std::vector<std::uint8_t>;

// Returns the instance's current state as a new chunk; every comparison in this file goes through
// it, so equal state must save to equal bytes.
Chunk Save(PluginInstance& instance)
{
  Chunk chunk;
  instance.GetChunk(chunk);
  return chunk;
}

// Random normalised values on every parameter, through host automation.
void Randomise(PluginInstance& instance, std::mt19937& rng)
{
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Draws one value per parameter in the order Parameters() lists them, so the same rng state and
  // parameter list give the same sequence of values.
  for (const ParameterInfo& p : instance.Parameters())
    instance.SetParameterNormalized(p.id, unit(rng));
}

// After any chunk: the load succeeded towards the host, every parameter reads back as a
// normalised value in 0..1, the saved state has its full size with finite values, and a
// block renders to finite output.
std::string CheckSane(PluginInstance& instance, int result, size_t stateSize)
{
  // SetChunk's return is passed straight in, so a garbage chunk must still be answered with
  // success; the checks below are what show the plug-in coped.
  if (result != kResultOk)
    return "SetChunk answered " + std::to_string(result) + " instead of 0";
  for (const ParameterInfo& p : instance.Parameters())
  {
    // Starts at -1 so a getter that leaves v untouched fails the range test below.
    double v = -1.0;
    instance.GetParameterNormalized(p.id, v);
    // Written as a negated range so NaN, for which both comparisons are false, also fails.
    if (!(v >= 0.0 && v <= 1.0))
      return "parameter " + p.id + " (" + p.name + ") reads " + std::to_string(v) + ", outside 0..1";
  }
  // stateSize comes from a freshly prepared instance, so a chunk of any length, short or
  // oversized, must leave a state that saves back to exactly that many bytes.
  const Chunk saved = Save(instance);
  if (saved.size() != stateSize)
    return "the saved state has " + std::to_string(saved.size()) + " bytes instead of " + std::to_string(stateSize);
  // Catches NaN or infinity taken over from a hostile chunk into the state itself.
  for (double v : ValuesOfChunk(saved))
    if (!std::isfinite(v))
      return "the saved state holds a value that is not a finite number";
  // A 2-channel, 64-frame block at 48 kHz; outputs start as NaN so any frame the plug-in leaves
  // unwritten keeps that NaN for CheckOutputs to see.
  HostBuffers buffers(2, 64);
  buffers.FillInputs(64, 0, 48000, false);
  buffers.FillOutputsWithNaN();
  instance.Render(buffers.Inputs(), buffers.Outputs(), 64);
  if (std::string bad = buffers.CheckOutputs(64); !bad.empty())
    return "after the chunk: " + bad;
  // An empty string is the pass result, as in every case lambda below.
  return {};
}

// Only the length is reported: the bytes are random and come back from the same seed.
std::string Describe(const Chunk& chunk)
{
  char text[64];
  std::snprintf(text, sizeof text, "chunk of %zu bytes", chunk.size());
  return text;
}
} // namespace

void RunStateCategory(CategoryContext& ctx)
{
  const char* kCat = "state";
  auto probe = ctx.plugin.CreateInstance();
  probe->Prepare(48000, 2, 512);
  // probe is the prepared reference instance: its saved size is the expected size of every state
  // below, and its presets and parameter count drive the cases that follow.
  const size_t stateSize = Save(*probe).size();
  const int nParams = static_cast<int>(probe->Parameters().size());

  for (int i = 0; i < probe->FactoryPresetCount(); ++i)
    RunCase(ctx.report, kCat, "factory preset " + std::to_string(i) + ": restored and saved twice, the same bytes",
            [&]() -> std::string
            {
              auto a = ctx.plugin.CreateInstance();
              a->Prepare(48000, 2, 512);
              a->SetChunk(probe->FactoryPresetChunk(i));
              const Chunk first = Save(*a);
              auto b = ctx.plugin.CreateInstance();
              b->Prepare(48000, 2, 512);
              b->SetChunk(first);
              const Chunk second = Save(*b);
              // Equal first and second prove the round trip is stable; they do not compare the
              // save with the preset's own bytes, which may legitimately differ.
              if (first.size() != stateSize)
                return "the restored preset saves as " + std::to_string(first.size()) + " bytes";
              return first == second ? "" : "a second save/restore changed the bytes";
            });

  RunCase(ctx.report, kCat, "save -> load -> save is identical (defaults and random states)",
          [&]() -> std::string
          {
            // Round 0 keeps the defaults; rounds 1..19 randomise from one rng, so each round gets
            // different values for the same seed.
            std::mt19937 rng(ctx.seed);
            for (int round = 0; round < 20; ++round)
            {
              auto a = ctx.plugin.CreateInstance();
              a->Prepare(48000, 2, 512);
              if (round > 0)
                Randomise(*a, rng);
              const Chunk first = Save(*a);
              auto b = ctx.plugin.CreateInstance();
              b->Prepare(48000, 2, 512);
              b->SetChunk(first);
              // first came from a different instance, so state that survives only inside an
              // instance rather than in the chunk shows up as a difference.
              if (Save(*b) != first)
                return "round " + std::to_string(round) + ": the reloaded state saves differently";
            }
            return {};
          });

  RunCase(ctx.report, kCat, "truncated at every length 0.." + std::to_string(stateSize),
          [&]() -> std::string
          {
            // Each case seeds its own rng from ctx.seed plus a distinct offset, so the cases draw
            // independent streams from one --seed.
            std::mt19937 rng(ctx.seed + 1);
            auto source = ctx.plugin.CreateInstance();
            source->Prepare(48000, 2, 512);
            Randomise(*source, rng);
            const Chunk target = Save(*source);
            // Every length from 0 to the full size, each on a new instance randomised apart from
            // the source, so kept and taken values usually differ and can be told apart.
            for (size_t len = 0; len <= stateSize; ++len)
            {
              auto instance = ctx.plugin.CreateInstance();
              instance->Prepare(48000, 2, 512);
              Randomise(*instance, rng);
              const Chunk before = Save(*instance);
              const Chunk piece(target.begin(), target.begin() + len);
              if (std::string bad = CheckSane(*instance, instance->SetChunk(piece), stateSize); !bad.empty())
                return std::to_string(len) + " bytes: " + bad;
              // Whole values before the cut are taken; the rest keep their old values.
              const Chunk after = Save(*instance);
              // The state is read as 8-byte values: with len 20, values 0 and 1 (bytes 0..15) must
              // equal target, and value 2, cut at byte 20, must equal before.
              for (size_t v = 0; v * 8 < stateSize; ++v)
              {
                const Chunk& expected = (v + 1) * 8 <= len ? target : before;
                if (std::memcmp(after.data() + v * 8, expected.data() + v * 8, 8) != 0)
                  return std::to_string(len) + " bytes: value " + std::to_string(v) + " is neither kept nor taken";
              }
            }
            return {};
          });

  // The level's fuzzed count is split in half between the random-byte case and the nasty-value
  // case; at level 5, 4000 gives 2000 each.
  const int fuzzed = ctx.plan.fuzzedChunks;
  RunCase(ctx.report, kCat, std::to_string(fuzzed / 2) + " chunks of random bytes and lengths",
          [&]() -> std::string
          {
            std::mt19937 rng(ctx.seed + 2);
            auto instance = ctx.plugin.CreateInstance();
            instance->Prepare(48000, 2, 512);
            // One instance takes every chunk in turn, so each load starts from whatever the
            // previous one left.
            for (int i = 0; i < fuzzed / 2; ++i)
            {
              // Lengths from 0 to three times the state size, so empty, short and oversized chunks
              // all occur.
              Chunk chunk(rng() % (3 * stateSize + 1));
              for (auto& byte : chunk)
                byte = static_cast<std::uint8_t>(rng());
              if (std::string bad = CheckSane(*instance, instance->SetChunk(chunk), stateSize); !bad.empty())
                return Describe(chunk) + ": " + bad;
            }
            return {};
          });

  RunCase(ctx.report, kCat, std::to_string(fuzzed / 2) + " chunks of NaN, infinite, huge and tiny values",
          [&]() -> std::string
          {
            // NaNs of both signs and a signalling NaN, infinities, extremes, a denormal, signed
            // zero, in-range values, and values just beyond the 32-bit int range on either side.
            const double kNasty[] = {std::numeric_limits<double>::quiet_NaN(),
                                     -std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::signaling_NaN(),
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::max(),
                                     -std::numeric_limits<double>::max(),
                                     1e300,
                                     -1e300,
                                     std::numeric_limits<double>::denorm_min(),
                                     -0.0,
                                     0.0,
                                     1.0,
                                     -1.0,
                                     0.5,
                                     4.5,
                                     2147483648.0,
                                     -2147483649.0};
            std::mt19937 rng(ctx.seed + 3);
            auto instance = ctx.plugin.CreateInstance();
            instance->Prepare(48000, 2, 512);
            for (int i = 0; i < fuzzed / 2; ++i)
            {
              // One value per parameter, each picked independently from kNasty, then packed by
              // ChunkOfValues.
              std::vector<double> values(nParams);
              for (double& v : values)
                v = kNasty[rng() % std::size(kNasty)];
              const Chunk chunk = ChunkOfValues(values);
              if (std::string bad = CheckSane(*instance, instance->SetChunk(chunk), stateSize); !bad.empty())
                return "values chunk " + std::to_string(i) + ": " + bad;
            }
            return {};
          });

  RunCase(ctx.report, kCat, "1 MB chunks: random bytes, and a valid state followed by garbage",
          [&]() -> std::string
          {
            std::mt19937 rng(ctx.seed + 4);
            auto instance = ctx.plugin.CreateInstance();
            instance->Prepare(48000, 2, 512);
            // The first load is 1 MiB of pure noise.
            Chunk big(1 << 20);
            for (auto& byte : big)
              byte = static_cast<std::uint8_t>(rng());
            if (std::string bad = CheckSane(*instance, instance->SetChunk(big), stateSize); !bad.empty())
              return "random: " + bad;
            auto source = ctx.plugin.CreateInstance();
            source->Prepare(48000, 2, 512);
            Randomise(*source, rng);
            const Chunk valid = Save(*source);
            // The same buffer then gets a valid state at its start and keeps the noise after it;
            // the restored state must equal valid exactly, so bytes past the state must be
            // ignored.
            std::copy(valid.begin(), valid.end(), big.begin());
            if (std::string bad = CheckSane(*instance, instance->SetChunk(big), stateSize); !bad.empty())
              return "valid prefix: " + bad;
            return Save(*instance) == valid ? "" : "the bytes after the state changed what was restored";
          });

  RunCase(ctx.report, kCat, "foreign chunk identifier and index fail with -20007 and -20006",
          [&]() -> std::string
          {
            auto instance = ctx.plugin.CreateInstance();
            std::uint32_t id = 0;
            // Index 0 must name a nonzero identifier, and index 1 must be refused, so no second
            // chunk index exists.
            if (const int r = instance->ChunkIdFromIndex(0, id); r != kResultOk || id == 0)
              return "chunk index 0 answered " + std::to_string(r) + " with identifier " + std::to_string(id);
            std::uint32_t other = 1;
            if (const int r = instance->ChunkIdFromIndex(1, other); r != kResultInvalidChunkIndex)
              return "chunk index 1 answered " + std::to_string(r);
            const Chunk before = Save(*instance);
            const Chunk zeros(before.size(), 0);
            // XOR with a nonzero mask always yields an identifier other than id; the zero-filled
            // chunk would change the state if wrongly accepted, which the final compare catches.
            if (const int r = instance->SetChunkWithId(id ^ 0x20202020u, zeros); r != kResultInvalidChunkId)
              return "a foreign identifier answered " + std::to_string(r);
            return Save(*instance) == before ? "" : "a chunk under a foreign identifier changed the state";
          });
}
} // namespace orvane::validate
