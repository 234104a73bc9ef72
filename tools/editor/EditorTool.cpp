/*
 * Runs the editor command line. ParseEditorArguments turns the arguments into EditorOptions, and
 * RunEditorTool applies the preset, state and parameter settings through the renderer's helpers.
 * It then either hands off to the windowed loop or opens a headless session. The headless path
 * runs in a fixed order: audio, the event script, a snapshot, then the parameter printout. The
 * first step that fails ends the run with its own exit code. Errors go to the error stream with
 * the tool prefix, and nothing here exits the process.
 */
#include "EditorTool.h"

#include "EditorEvents.h"
#include "EditorSession.h"
#include "EditorWindow.h"
#include "OrvaneRenderProcessor.h"
#include "RenderOptions.h"
#include "RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orvane::editor
{
namespace
{
// Prefix for every message this tool prints; it also replaces the renderer's own prefix in the
// messages from applying settings.
constexpr const char* kTool = "orvane-editor: ";

// Builds the refusal text shared by the --snapshot option and the snapshot event, so both read the
// same.
std::string PngOnly(const std::string& what, const std::string& path)
{
  return what + " writes a PNG picture; give a name ending in .png, not \"" + path + "\"";
}

// Reads the whole script first, from standard input when the name is "-". It then checks every
// snapshot name before applying any event, so a bad name on the last line fails before earlier
// events change the session. Events are then applied in order, and the first code other than ok
// from Apply stops the replay and is reported with that event's line.
int RunEvents(EditorSession& session, const EditorOptions& options, const EditorStreams& streams)
{
  EventScript script;
  if (*options.events == "-")
    script = ParseEventScript(streams.in);
  else
  {
    std::ifstream file(*options.events);
    if (!file)
    {
      streams.err << kTool << "cannot read the events file \"" << *options.events << "\"\n";
      return kExitFileError;
    }
    script = ParseEventScript(file);
  }
  // A parse error is reported against its source, "standard input" for "-", and counts as a usage
  // error rather than a file error.
  if (!script.mError.empty())
  {
    streams.err << kTool << (*options.events == "-" ? std::string("standard input") : *options.events) << ", "
                << script.mError << '\n';
    return kExitUsage;
  }
  for (const EditorEvent& e : script.mEvents)
    if (e.mKind == EditorEvent::kSnapshot && !render::NamesPng(e.mText))
    {
      streams.err << kTool << "line " << e.mLine << ": " << PngOnly("snapshot", e.mText) << '\n';
      return kExitUsage;
    }
  for (const EditorEvent& e : script.mEvents)
  {
    // A fresh string for each event, so a failing event reports only its own message.
    std::string error;
    const int code = session.Apply(e, error);
    if (code != kExitOk)
    {
      streams.err << kTool << "line " << e.mLine << ": " << error << '\n';
      return code;
    }
  }
  return kExitOk;
}
} // namespace

// Walks the arguments once, left to right, and each option may take its value inline ("--zoom=2")
// or as the next argument. The first bad argument stops the walk with r.error set, returning the
// options parsed so far. A repeated option replaces the earlier value, except --set, which
// accumulates in order.
EditorParseResult ParseEditorArguments(const std::vector<std::string>& args)
{
  EditorParseResult r;
  EditorOptions& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i)
  {
    const std::string& a = args[i];
    std::string name = a;
    std::optional<std::string> inlineValue;
    // Only arguments starting with "--" split at their first '=', so "-h=1" stays whole and is
    // reported as unknown. "--set=a=b" gives the name "--set" and the inline value "a=b".
    if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos)
    {
      name = a.substr(0, eq);
      inlineValue = a.substr(eq + 1);
    }
    // Takes the inline value if there is one, else consumes the next argument by advancing i, so
    // the outer loop skips it; with nothing left it records the error.
    auto value = [&](std::string& out) -> bool
    {
      if (inlineValue)
        out = *inlineValue;
      else if (i + 1 < args.size())
        out = args[++i];
      else
      {
        r.error = name + " needs a value";
        return false;
      }
      return true;
    };
    // A flag given an inline value, such as "--window=1", is an error rather than ignored.
    auto flag = [&](bool& out) -> bool
    {
      if (inlineValue)
      {
        r.error = name + " takes no value";
        return false;
      }
      out = true;
      return true;
    };
    // Zoom and screen scale both accept 0.5 to 4 inclusive; "0.4", "5" or a non-number fails with
    // the given text quoted.
    auto scale = [&](float& out) -> bool
    {
      std::string v;
      double d = 0.0;
      if (!value(v))
        return false;
      if (!render::ParseDouble(v, d) || d < 0.5 || d > 4.0)
      {
        r.error = name + " expects a number from 0.5 to 4, got \"" + v + "\"";
        return false;
      }
      out = static_cast<float>(d);
      return true;
    };

    std::string v;
    bool ok = true;
    if (name == "-h" || name == "--help")
      ok = flag(o.help);
    else if (name == "--print-params")
      ok = flag(o.printParams);
    else if (name == "--list-presets")
      ok = flag(o.listPresets);
    else if (name == "--log-host")
      ok = flag(o.logHost);
    else if (name == "--window")
      ok = flag(o.window);
    else if (name == "--zoom")
      ok = scale(o.zoom);
    else if (name == "--screen-scale")
      ok = scale(o.screenScale);
    else if (name == "--preset" || name == "--load-state" || name == "--audio" || name == "--events" ||
             name == "--snapshot")
    {
      ok = value(v);
      // An empty value, as in "--preset=" or an empty next argument, counts as missing.
      if (ok && v.empty())
      {
        r.error = name + " needs a value";
        ok = false;
      }
      if (ok)
      {
        // Picks the optional member the option names; the last branch can only be --snapshot.
        auto& target = name == "--preset"       ? o.preset
                       : name == "--load-state" ? o.loadState
                       : name == "--audio"      ? o.audio
                       : name == "--events"     ? o.events
                                                : o.snapshot;
        target = v;
      }
    }
    else if (name == "--at")
    {
      double d = 0.0;
      ok = value(v);
      // Accepts zero or more seconds; whether --audio is also given is only checked after every
      // argument is read.
      if (ok && (!render::ParseDouble(v, d) || d < 0.0))
      {
        r.error = "--at expects seconds (0 or more), got \"" + v + "\"";
        ok = false;
      }
      if (ok)
        o.atSeconds = d;
    }
    else if (name == "--set")
    {
      ok = value(v);
      // The name is everything before the first '=', so "a=b=c" gives the name "a" and the value
      // "b=c". An empty name ("=3") is refused, while an empty value ("a=") is kept.
      const auto eq = v.find('=');
      if (ok && (eq == std::string::npos || eq == 0))
      {
        r.error = "--set expects \"NAME=VALUE\", got \"" + v + "\"";
        ok = false;
      }
      if (ok)
        o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    }
    else
    {
      // Anything starting with '-' is called an option and anything else an argument; the
      // difference is only in the message.
      r.error = (a.starts_with("-") ? "unknown option \"" : "unknown argument \"") + a + "\"";
      ok = false;
    }
    if (!ok)
      return r;
  }
  // These cross-option checks run only when every argument parsed; --at without --audio is
  // reported before a snapshot name that is not PNG.
  if (o.atSeconds && !o.audio)
    r.error = "--at needs --audio";
  else if (o.snapshot && !render::NamesPng(*o.snapshot))
    r.error = PngOnly("--snapshot", *o.snapshot);
  return r;
}

std::string EditorUsageText()
{
  return R"(Usage: orvane-editor [OPTIONS]

Opens the real editor of an Orvane instance without a window, and shows or drives it.

Settings, applied in this order (as in orvane-render):
  --preset NAME          load a factory preset as a host loads a state chunk
  --load-state FILE      load a state chunk saved by orvane-render --save-state
  --set "NAME=VALUE"     set a parameter (repeatable; the value as its text reads)
  --print-params         print the parameters like orvane-render --print-params, as they
                         are once the audio and the events have run (what --snapshot shows)
  --list-presets         print the factory presets (number and name) and exit

The editor:
  --zoom Z               draw scale, 0.5 to 4 (default 1)
  --screen-scale S       the monitor's scale, 0.5 to 4 (default 1)
  --audio IN             render IN (any file orvane-render reads, mono or stereo; @demo for
                         the built-in demo) through the instance, with the 20 ms editor tick
                         and a repaint running by audio time, so the lights, keyboard and bar
                         show what a user would see
  --at SECONDS           stop the audio there (default: its end)
  --events FILE          replay pointer and key events from FILE (- for standard input)
  --snapshot OUT.png     write the editor as drawn, as PNG (other extensions are refused):
                         650 x 250 x zoom x screen scale pixels
  --log-host             print every call the editor makes towards the host once it is open,
                         one a line: begin INDEX, set INDEX NORMALISED, end INDEX,
                         resize WIDTH HEIGHT ZOOM (pixels, draw scale)
  --window               open the editor in a window on $DISPLAY (X11) and run it until the
                         window is closed; with --audio the audio plays at its own speed
  -h, --help             show this text

The audio runs first, then the events, then the snapshot, then --print-params.

Events, one a line; '#' starts a comment. X and Y are editor units (the layout's units at
any zoom); MOD is shift, ctrl, alt, right or middle (that button instead of the left one;
the middle button works no control, and a button pressed while another is down is part of
that press):
  down X Y [MOD...]      press          drag X Y [MOD...]   move pressed (dX, dY from the
  up X Y [MOD...]        release                             previous pointer position)
  dblclick X Y [MOD...]  double click   hover X Y           move without a button
  leave                  pointer leaves wheel X Y DELTA [MOD...]
  keydown X Y KEY        keyup X Y KEY  (KEY: a character, or return, escape, tab, space,
                                         backspace, delete, left, right, up, down, home, end)
  answer-text TEXT       what the next text field answers
  answer-menu INDEX|cancel  what the next popup menu answers
  tick                   one editor tick and repaint
  snapshot FILE.png      write the editor as drawn now

Exit codes: 0 done; 1 a file could not be read or written; 2 bad arguments, unknown names,
a bad event line (reported with its number) or an audio layout that cannot be processed.
)";
}

int RunEditorTool(const std::vector<std::string>& args, const EditorStreams& streams)
{
  // Help wins over every other option, then the preset listing, and both return before any setting
  // is applied.
  const EditorParseResult parsed = ParseEditorArguments(args);
  if (!parsed.error.empty())
  {
    streams.err << kTool << parsed.error << "\nTry 'orvane-editor --help'.\n";
    return kExitUsage;
  }
  const EditorOptions& options = parsed.options;
  if (options.help)
  {
    streams.out << EditorUsageText();
    return kExitOk;
  }

  // The session is made before the preset listing because the listing reads its processor.
  EditorSession session;
  if (options.listPresets)
  {
    render::ListPresets(session.Processor(), streams.out);
    return kExitOk;
  }
  render::RenderOptions settings;
  settings.preset = options.preset;
  settings.loadState = options.loadState;
  settings.sets = options.sets;
  {
    // The renderer's messages name their tool; these are ours.
    std::ostringstream messages;
    // Settings are applied into a buffer so the renderer's prefix can be rewritten before anything
    // reaches the error stream. The renderer's file error maps to this tool's file error, and any
    // other failure to the usage code.
    const int code = render::ApplySettings(session.Processor(), settings, messages);
    std::string text = messages.str();
    // Replaces each 15-character renderer prefix with this tool's. The search goes on from the
    // same spot, which the replacement no longer matches.
    for (std::size_t at = 0; (at = text.find("orvane-render: ", at)) != std::string::npos;)
      text.replace(at, 15, kTool);
    streams.err << text;
    if (code != render::kExitOk)
      return code == render::kExitFileError ? kExitFileError : kExitUsage;
  }
  // The window path skips the headless Open, and events and snapshot are not used there.
  // Parameters are printed after the window closes, whatever code it returned.
  if (options.window)
  {
    if (options.logHost)
      session.SetHostLog(&streams.out);
    const int code = RunEditorWindow(session, options, streams);
    if (options.printParams)
      render::PrintParams(session.Processor(), streams.out);
    return code;
  }
  // With nothing to drive or show, the editor is never opened, and only the parameter printout can
  // happen.
  if (!options.audio && !options.events && !options.snapshot && !options.logHost)
  {
    if (options.printParams)
      render::PrintParams(session.Processor(), streams.out);
    return kExitOk;
  }

  // The zoom and screen scale given here set the size a later snapshot has.
  if (!session.Open(options.zoom, options.screenScale))
  {
    streams.err << kTool << "the editor could not be made\n";
    return kExitFileError;
  }
  // The log is attached after Open, so only calls made once the editor is open are printed.
  if (options.logHost)
    session.SetHostLog(&streams.out);

  if (options.audio)
    if (const int code = session.PlayAudio(*options.audio, options.atSeconds, streams.err); code != kExitOk)
      return code;
  if (options.events)
    if (const int code = RunEvents(session, options, streams); code != kExitOk)
      return code;
  if (options.snapshot)
  {
    // Repaints before saving, so the picture reflects every change the audio and events made.
    session.Repaint();
    if (!session.Snapshot(*options.snapshot))
    {
      streams.err << kTool << "cannot write \"" << *options.snapshot << "\"\n";
      return kExitFileError;
    }
  }
  if (options.printParams)
    render::PrintParams(session.Processor(), streams.out);
  return kExitOk;
}

} // namespace orvane::editor
