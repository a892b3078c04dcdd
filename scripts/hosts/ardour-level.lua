-- Runs in Ardour's headless Lua tool: a session on the dummy backend feeding white
-- noise, one stereo track with the plug-in (VST3) first in its chain. Prints the
-- track's peak level with the input trim at its default, then at its minimum.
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

local function level_after (seconds)
  os.execute ("sleep " .. seconds)
  return track:peak_meter ():meter_level (0, ARDOUR.MeterType.MeterPeak)
end

local trim = nil
local host_plugin = plugin:to_insert ():plugin (0)
for i = 0, host_plugin:parameter_count () - 1 do
  local label = host_plugin:parameter_label (i)
  if label == "Input Trim" or label == "InputTrim" then trim = i end
end
assert (trim, "the plug-in shows no input trim")
print (string.format ("ardour: input trim at default: peak %.1f dBFS", level_after (1)))
ARDOUR.LuaAPI.set_processor_param (plugin, trim, 0.0)
print (string.format ("ardour: input trim at minimum: peak %.1f dBFS", level_after (2)))
close_session ()
