-- Loads a session, renders its session range through the master bus to a WAV file, saves
-- the session (the plug-ins' state after playing it) and closes it.
-- Arguments (environment): DAW_SESSION_DIR, DAW_SESSION_NAME, DAW_OUT_DIR, DAW_OUT_NAME
-- Optional: DAW_TEMPO (quarter notes per minute from bar 1 on, set in the tempo map first).

local function fail (message) print ("FAIL: " .. message) os.exit (1) end
local function env (name) local v = os.getenv (name) if not v then fail ("no " .. name) end return v end

assert (AudioEngine:set_backend ("None (Dummy)", "", ""))
if AudioEngine:start (false) ~= 0 then fail ("the audio engine does not start") end
-- Headless Ardour discovers plug-ins (from its scan cache) when first asked for them.
ARDOUR.LuaAPI.list_plugins ()
if not load_session (env ("DAW_SESSION_DIR"), env ("DAW_SESSION_NAME")) then fail ("cannot load the session") end

local track = Session:route_by_name ("Walk")
if track:isnil () then fail ("no track Walk") end
for i = 0, 9 do
	local proc = track:nth_plugin (i)
	if proc:isnil () then break end
	print ("plug-in", i, proc:name (), proc:active ())
end
if track:to_track ():playlist ():n_regions () < 1 then fail ("the track has no region") end

-- Let the session settle (the butler reads the MIDI region ahead) before rendering: an
-- export started at once now and then rendered silence.
Session:request_locate (0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
sleep (1)

local tempo = os.getenv ("DAW_TEMPO")
if tempo and tempo ~= "" then
	local map = Temporal.TempoMap.fetch_writable ()
	map:set_tempo (Temporal.Tempo (tonumber (tempo), tonumber (tempo), 4), Temporal.timepos_t (0))
	Temporal.TempoMap.update (map)
	print ("tempo", tempo)
end

local range = Session:locations ():session_range_location ()
if not range then fail ("no session range") end

local export = Session:simple_export ()
export:set_name (env ("DAW_OUT_NAME"))
export:set_folder (env ("DAW_OUT_DIR"))
export:set_range (range:start ():samples (), range:_end ():samples ())
-- Ardour's own "WAV @ session-rate" preset
if not export:set_preset ("75969a1c-3133-4694-864b-a1fa50e43348") then fail ("no export preset") end
if not export:check_outputs () then fail ("the export has no outputs") end
if not export:run_export () then fail ("the export failed") end

print ("rendered", env ("DAW_OUT_DIR") .. "/" .. env ("DAW_OUT_NAME"))
Session:save_state ("", false, false, false, false, false)
print ("saved", env ("DAW_SESSION_DIR"))
-- Ardour 7.3 now and then aborts in the teardown below, its heap corrupted during the export
-- (docs/development.md). The render and the session are written by now: the lines that say
-- so leave before, or the abort would lose them with stdout's buffer and the check would
-- render again for nothing.
io.stdout:flush ()

-- Drop every reference into the session before closing it: a track the Lua garbage
-- collector frees after close_session () is freed after its session (a use after free
-- that corrupts the heap and aborts Ardour at exit).
track, range, export = nil, nil, nil
collectgarbage ()
close_session ()
