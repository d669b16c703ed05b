-- One step of the Ardour session check, run by ardour7-lua with the dummy backend (check_ardour.sh drives it):
--   create: a session with a MIDI track, a note source and VELMOR; four edits right after the instance is
--           made, one parameter automated; values written before saving.
--   reopen: the saved session opened again; values written at once and later, the automation read back, then
--           a factory preset loaded through Ardour's preset interface; the session saved as the snapshots
--           "reopened" and "preset" after each.
--   export: the saved session opened again and exported, two seconds.
-- Values go to files as "NAME<TAB>VALUE" lines, NAME the parameter's label (VST3, VST2) or identifier (LV2);
-- a line "VERDICT ok" at the end says the step ran to its end.

local format = os.getenv ("VELMOR_FORMAT")          -- LV2, VST3 or VST
local plugin_id = os.getenv ("VELMOR_PLUGIN_ID")
local step = os.getenv ("VELMOR_STEP")
local folder = os.getenv ("VELMOR_SESSION_DIR")
local out = os.getenv ("VELMOR_OUT")                -- folder for the value files and the export
local edits = os.getenv ("VELMOR_EDITS")            -- "NAME=VALUE,NAME=VALUE" in the format's own units
local automated = os.getenv ("VELMOR_AUTOMATED")    -- "NAME=FIRST,SECOND": two points, at 0 s and 1 s
local preset = os.getenv ("VELMOR_PRESET")          -- a factory preset's label in Ardour's preset list

local plugin_types = { LV2 = ARDOUR.PluginType.LV2, VST3 = ARDOUR.PluginType.VST3, VST = ARDOUR.PluginType.LXVST }
local rate = 48000

-- A verdict is flushed at once: the output is a file, and Ardour may die before it would be written.
local function verdict (text)
	print ("VERDICT " .. text)
	io.stdout:flush ()
end

local function fail (message)
	verdict ("failed: " .. message)
	error ("VERDICT " .. message)
end

-- The plug-in's parameters as Ardour's automation controls: ports (VST3, VST2) and properties (LV2).
local function controls (proc)
	local list = {}
	local automatable = proc:to_automatable ()
	for p in automatable:all_automatable_params ():iter () do
		if p:type () == ARDOUR.AutomationType.PluginAutomation or p:type () == 8 then -- 8: a plug-in property
			local control = automatable:automation_control (p, false)
			if not control:isnil () then
				local name = control:name ()
				name = string.match (name, "^property%-.*:([%w_]+)$") or name
				list[name] = control
			end
		end
	end
	return list
end

local function write_values (proc, file)
	local f = io.open (out .. "/" .. file, "w")
	for name, control in pairs (controls (proc)) do
		f:write (string.format ("%s\t%.9g\n", name, control:get_value ()))
	end
	f:close ()
end

local function parse_pairs (text)
	local t = {}
	for name, value in string.gmatch (text or "", "([^=,]+)=([^,]+)") do t[name] = value end
	return t
end

local function velmor_of (track)
	for i = 0, 8 do
		local proc = track:nth_plugin (i)
		if proc:isnil () then break end
		if proc:name () == "VELMOR" then return proc end
	end
	fail ("no VELMOR on the track")
end

local function create ()
	create_session (folder, "velmor", rate)
	local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
		ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), true, ARDOUR.PluginInfo (), nil, nil, 1, "Synth",
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
	local track = tracks:front ()
	local proc = ARDOUR.LuaAPI.new_plugin (Session, plugin_id, plugin_types[format], "")
	if proc:isnil () then fail ("Ardour could not make the plug-in") end
	track:add_processor_by_index (proc, 0, nil, true)
	local notes = ARDOUR.LuaAPI.new_luaproc (Session, "VELMOR Check Notes")
	if notes:isnil () then fail ("no note source") end
	track:add_processor_by_index (notes, 0, nil, true)

	-- What the host shows of a new instance, before and after the plug-in had time to tell it.
	write_values (proc, "new-at-once.tsv")

	-- The edits, right after the instance was made.
	local list = controls (proc)
	for name, value in pairs (parse_pairs (edits)) do
		if list[name] == nil then fail ("no control " .. name) end
		list[name]:set_value (tonumber (value), PBD.GroupControlDisposition.NoGroup)
	end
	write_values (proc, "edited-at-once.tsv")

	-- One parameter automated: two points, played back.
	for name, points in pairs (parse_pairs (automated)) do
		local first, second = string.match (points, "([^/]+)/([^/]+)")
		local control = list[name]
		local al = control:alist ()
		al:add (Temporal.timepos_t (0), tonumber (first), false, true)
		al:add (Temporal.timepos_t (rate), tonumber (second), false, true)
		control:set_automation_state (ARDOUR.AutoState.Play)
	end

	ARDOUR.LuaAPI.usleep (2000000)
	write_values (proc, "before-save.tsv")
	Session:save_state ("", false, false, false, false, false)
end

local function reopen ()
	load_session (folder, "velmor")
	local track = Session:route_by_name ("Synth")
	if track:isnil () then fail ("the track is gone") end
	local proc = velmor_of (track)
	write_values (proc, "reopened-at-once.tsv")
	ARDOUR.LuaAPI.usleep (2000000)
	write_values (proc, "reopened-later.tsv")
	-- The plug-in's own state as it is now, in a snapshot of its own.
	Session:save_state ("reopened", false, false, false, false, false)

	local list = controls (proc)
	for name, _ in pairs (parse_pairs (automated)) do
		local control = list[name]
		local f = io.open (out .. "/automation.tsv", "w")
		f:write (string.format ("%s\tpoints\t%d\n", name, control:alist ():size ()))
		f:write (string.format ("%s\tstate\t%s\n", name, tostring (control:automation_state () == ARDOUR.AutoState.Play)))
		f:close ()
	end

	local plugin = proc:to_insert ():plugin (0)
	local record = plugin:preset_by_label (preset)
	if record == nil or not record.valid then fail ("no preset " .. preset) end
	plugin:load_preset (record)
	ARDOUR.LuaAPI.usleep (1000000)
	write_values (proc, "preset.tsv")
	Session:save_state ("preset", false, false, false, false, false)
end

-- The export runs in a session of its own: Ardour 7.3 now and then frees an export's channels twice as the
-- session that made the export closes, and dies there. Its verdict is told before the session closes.
local function export ()
	load_session (folder, "velmor")
	local export = Session:simple_export ()
	export:set_name ("velmor-export")
	export:set_folder (out)
	export:set_range (0, 2 * rate)
	export:set_preset ("75969a1c-3133-4694-864b-a1fa50e43348") -- Ardour's "WAV @ session-rate"
	if not export:run_export () then fail ("the export did not run") end
	verdict ("ok")
end

local steps = { create = create, reopen = reopen, export = export }
if steps[step] == nil then fail ("unknown step " .. tostring (step)) end
local done, problem = pcall (steps[step])
-- The step's references to tracks and processors go before the session does: Ardour frees a track that Lua
-- still holds at its own exit after the session is gone, and reads freed memory there.
collectgarbage ()
collectgarbage ()
pcall (close_session)
if done and step ~= "export" then
	verdict ("ok")
elseif not done and not string.find (tostring (problem), "VERDICT") then
	verdict ("failed: " .. tostring (problem))
end
