-- ardour7-lua session.lua: makes or reopens the session of scripts/ardour-session.sh.
-- Environment: ORVANE_ACTION, ORVANE_SESSION_DIR, ORVANE_SESSION_NAME, and for "create"
-- ORVANE_URI, ORVANE_PRESET, ORVANE_CHANNELS (1 or 2) and ORVANE_RATE.
--   create  a new session with one track of ORVANE_CHANNELS inputs, Orvane inserted on it by
--           URI and the factory preset labelled ORVANE_PRESET loaded; saved.
--   reopen  loads the session and saves it again as the snapshot "reopened", so what the
--           plug-in holds after the reload is on disk beside what it held before.
-- Both print one PARAM line per control input of the plug-in and end with DONE; a failure
-- prints an ERROR line instead.
io.stdout:setvbuf("no")
local env = os.getenv

local function check(ok, what)
  if not ok then
    print("ERROR " .. what)
    quit()
  end
end

-- The plug-in takes port values at its next run(), as it does host automation: the running
-- engine gets there within this wait, so the state saved afterwards holds them too.
local function let_engine_run()
  ARDOUR.LuaAPI.usleep(300000)
end

-- Control inputs in port order: ARDOUR.LuaAPI numbers them alone, the plug-in numbers every port.
local function print_params(proc)
  local plugin = proc:to_insert():plugin(0)
  local n = 0
  for j = 0, plugin:parameter_count() - 1 do
    if plugin:parameter_is_input(j) and plugin:parameter_is_control(j) then
      print(string.format("PARAM %s=%.17g", plugin:parameter_label(j),
                          (ARDOUR.LuaAPI.get_processor_param(proc, n, true))))
      n = n + 1
    end
  end
end

local function save(snapshot)
  check(Session:save_state(snapshot, false, false, false, false, false) == 0, "cannot save the session")
end

local function create()
  check(create_session(env("ORVANE_SESSION_DIR"), env("ORVANE_SESSION_NAME"), tonumber(env("ORVANE_RATE"))),
        "cannot create a session in " .. env("ORVANE_SESSION_DIR"))
  local track = Session:new_audio_track(tonumber(env("ORVANE_CHANNELS")), 2, nil, 1, "Orvane",
                                        ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
  -- Auto-connection happens later on another thread and may miss the save: connect here.
  track:input():disconnect_all(nil)
  track:output():disconnect_all(nil)
  for c = 0, 1 do
    check(track:output():connect(track:output():audio(c), "Master/audio_in " .. (c + 1), nil) == 0,
          "cannot connect the track to the master bus")
  end
  -- A mono track would otherwise reach L and R 3 dB down (the panner's pan law).
  track:panner_shell():set_bypassed(true)

  local proc = ARDOUR.LuaAPI.new_plugin(Session, env("ORVANE_URI"), ARDOUR.PluginType.LV2, "")
  check(not proc:isnil(), "no LV2 plug-in " .. env("ORVANE_URI") .. " (is Orvane.lv2 on LV2_PATH?)")
  check(track:add_processor_by_index(proc, 0, nil, true) == 0, "cannot insert the plug-in")
  local plugin = proc:to_insert():plugin(0)
  local preset = plugin:preset_by_label(env("ORVANE_PRESET"))
  check(preset and preset.valid, "no preset labelled \"" .. env("ORVANE_PRESET") .. "\"")
  check(plugin:load_preset(preset), "cannot load the preset " .. env("ORVANE_PRESET"))
  let_engine_run()
  print_params(proc)
  save("")
end

local function reopen()
  check(load_session(env("ORVANE_SESSION_DIR"), env("ORVANE_SESSION_NAME")),
        "cannot load the session in " .. env("ORVANE_SESSION_DIR"))
  local track = Session:route_by_name("Orvane")
  check(not track:isnil(), "no track named Orvane")
  local proc = track:nth_plugin(0)
  check(not proc:isnil(), "no plug-in on the track")
  let_engine_run()
  print_params(proc)
  save("reopened")
end

AudioEngine:set_backend("None (Dummy)", "", "")
local actions = {create = create, reopen = reopen}
check(actions[env("ORVANE_ACTION")], "unknown ORVANE_ACTION " .. tostring(env("ORVANE_ACTION")))
actions[env("ORVANE_ACTION")]()
print("DONE")
close_session()
quit()
