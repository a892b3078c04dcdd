-- Runs in Ardour's headless Lua tool: a session on the dummy backend feeding white
-- noise, one stereo track with the plug-in (VST3) first in its chain. With the
-- transport rolling (a stopped transport is a stopped disc, which plays nothing) it
-- prints the track's peak level with the input trim at its default, then at its minimum.
local session_dir = assert (arg[1], "usage: ardour7-lua ardour-level.lua <session folder>")

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no dummy backend")
backend:set_device_name ("Uniform White Noise")
assert (create_session (session_dir, "levels", 48000), "no session")

local tracks = Session:new_audio_track (2, 2, nil, 1, "programme", ARDOUR.PresentationInfo.max_order,
                                        ARDOUR.TrackMode.Normal, true)
local track = tracks:front ()
local plugin = ARDOUR.LuaAPI.new_plugin (Session, "VMR Gravora REF", ARDOUR.PluginType.VST3, "")
assert (not plugin:isnil (), "Ardour does not know the VST3")
track:add_processor_by_index (plugin, 0, nil, true)
track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

local trim = nil
local host_plugin = plugin:to_insert ():plugin (0)
for i = 0, host_plugin:parameter_count () - 1 do
  if host_plugin:parameter_label (i) == "Input Trim" then trim = i end
end
assert (trim, "the plug-in shows no input trim")

Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
for _ = 1, 50 do
  if Session:transport_rolling () then break end
  os.execute ("sleep 0.1")
end
assert (Session:transport_rolling (), "the transport does not roll")

-- What the pickup plays was cut about a second earlier: wait for the new level to
-- reach it, then take the loudest sample of either channel over one second.
local function settled_peak ()
  os.execute ("sleep 2")
  local meter = track:peak_meter ()
  meter:reset_max ()
  os.execute ("sleep 1")
  return math.max (meter:meter_level (0, ARDOUR.MeterType.MeterMaxPeak),
                   meter:meter_level (1, ARDOUR.MeterType.MeterMaxPeak))
end

print (string.format ("ardour: input trim at default: peak %.1f dBFS", settled_peak ()))
ARDOUR.LuaAPI.set_processor_param (plugin, trim, 0.0)
print (string.format ("ardour: input trim at minimum: peak %.1f dBFS", settled_peak ()))
close_session ()
