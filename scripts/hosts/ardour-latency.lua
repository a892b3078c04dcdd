-- Runs in Ardour's headless Lua tool: one stereo track with the plug-in (VST3) on the
-- dummy backend. Switches "Report Preview Latency" with the transport stopped, then on
-- while it rolls, then stops it, and prints after each step the latency Ardour gives the
-- plug-in and the track.
local session_dir = assert (arg[1], "usage: ardour7-lua ardour-latency.lua <session folder>")

local here = debug.getinfo (1, "S").source:match ("^@(.*/)") or "./"
local session = dofile (here .. "ardour-session.lua")
local track, plugin = session.open (session_dir, "latency")
local insert = plugin:to_insert ()
local report = session.parameter (plugin, "Report Preview Latency")

-- The plug-in reports in a render call, Ardour takes it on its own threads: two seconds.
local function show (step)
  os.execute ("sleep 2")
  print (string.format ("ardour: %s: plug-in %d, track %d", step, insert:signal_latency (), track:signal_latency ()))
end

show ("off, stopped")
ARDOUR.LuaAPI.set_processor_param (plugin, report, 1.0)
show ("on, stopped")
ARDOUR.LuaAPI.set_processor_param (plugin, report, 0.0)
show ("off, stopped")
session.roll (true)
ARDOUR.LuaAPI.set_processor_param (plugin, report, 1.0)
show ("on, rolling")
session.roll (false)
show ("on, stopped again")
close_session ()
