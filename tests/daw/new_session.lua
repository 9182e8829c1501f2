-- Creates an Ardour session with one MIDI track and saves it.
-- Arguments (environment): DAW_SESSION_DIR, DAW_SESSION_NAME, DAW_PLUGINS
-- DAW_PLUGINS lists the track's plug-ins in order, e.g. "VST3:Velloran,LV2:ACE Reasonable Synth".
-- Optional: DAW_TRANSPOSE, semitones for the first plug-in's "Transpose" (-24 .. 24);
-- DAW_VST3_MODULE, the module the VST3 plug-in must be loaded from.
-- Fails (exit code 1) when the engine, the session or a plug-in cannot be had.

local function fail (message) print ("FAIL: " .. message) os.exit (1) end
local function env (name) local v = os.getenv (name) if not v then fail ("no " .. name) end return v end

local dir, name = env ("DAW_SESSION_DIR"), env ("DAW_SESSION_NAME")

assert (AudioEngine:set_backend ("None (Dummy)", "", ""))
if AudioEngine:start (false) ~= 0 then fail ("the audio engine does not start") end
if not create_session (dir, name, 48000) then fail ("cannot create the session in " .. dir) end

local midi, audio = ARDOUR.DataType ("midi"), ARDOUR.DataType ("audio")
local tracks = Session:new_midi_track (ARDOUR.ChanCount (midi, 1), ARDOUR.ChanCount (audio, 2), true,
	ARDOUR.PluginInfo (), nil, nil, 1, "Walk", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
if tracks:size () ~= 1 then fail ("no MIDI track") end
local track = tracks:front ()

local types = { VST3 = ARDOUR.PluginType.VST3, LV2 = ARDOUR.PluginType.LV2 }
local index = 0
for entry in string.gmatch (env ("DAW_PLUGINS"), "[^,]+") do
	local kind, plugin_name = string.match (entry, "^(%w+):(.+)$")
	-- Ardour takes the first plug-in of that name and type: there must be one, the bundle's.
	local listed = {}
	for info in ARDOUR.LuaAPI.list_plugins ():iter () do
		if info.name == plugin_name and info.type == types[kind] then
			table.insert (listed, info.path .. " " .. info.unique_id)
		end
	end
	if #listed ~= 1 then
		fail ("Ardour lists " .. #listed .. " plug-ins " .. entry .. " (not 1): " .. table.concat (listed, ", "))
	end
	local module = os.getenv ("DAW_VST3_MODULE")
	if kind == "VST3" and module and not string.find (listed[1], module, 1, true) then
		fail ("Ardour's " .. entry .. " is " .. listed[1] .. ", not " .. module)
	end
	local proc = ARDOUR.LuaAPI.new_plugin (Session, plugin_name, types[kind], "")
	if proc:isnil () then fail ("Ardour lists " .. listed[1] .. " but cannot load it") end
	if track:add_processor_by_index (proc, index, nil, true) ~= 0 then fail ("cannot insert " .. entry) end
	print ("inserted", index, plugin_name)
	index = index + 1
end

-- Connect the track's audio outputs to the master bus here: Ardour's auto-connect runs in a
-- thread of its own and had now and then not yet connected the ports the plug-ins added when
-- the session was saved, which then rendered silence.
local outputs, master_inputs = track:output (), Session:master_out ():input ()
for i = 0, 1 do
	local port, target = outputs:audio (i), master_inputs:audio (i):name ()
	if port:isnil () then fail ("the track has no audio output " .. (i + 1)) end
	if not port:connected_to (target) then outputs:connect (port, target, nil) end
	if not port:connected_to (target) then fail ("cannot connect the track to " .. target) end
end

local transpose = os.getenv ("DAW_TRANSPOSE")
if transpose then
	-- Ardour hands a VST3 plug-in's parameters over normalised to 0 .. 1.
	local proc = track:nth_plugin (0)
	local plugin = proc:to_insert ():plugin (0)
	local index = -1
	for i = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_label (i) == "Transpose" then index = i break end
	end
	if index < 0 then fail ("no Transpose parameter") end
	ARDOUR.LuaAPI.set_processor_param (proc, index, (tonumber (transpose) + 24) / 48)
	print ("transpose", transpose, "parameter", index)
end

Session:save_state ("", false, false, false, false, false)
-- The session is written: said before the teardown, which Ardour now and then aborts (see render.lua).
print ("saved", dir)
io.stdout:flush ()

-- Drop every reference into the session before closing it (see render.lua).
tracks, track, outputs, master_inputs = nil, nil, nil, nil
collectgarbage ()
close_session ()
