-- Runs in Ardour's headless Lua tool: a session on the dummy backend feeding white
-- noise, one stereo track with the plug-in (VST3) first in its chain. With the
-- transport rolling (a stopped transport is a stopped disc, which plays nothing) it
-- prints the track's peak level with the input trim at its default, then at its minimum.
local session_dir = assert (arg[1], "usage: ardour7-lua ardour-level.lua <session folder>")

local here = debug.getinfo (1, "S").source:match ("^@(.*/)") or "./"
local session = dofile (here .. "ardour-session.lua")
local track, plugin = session.open (session_dir, "levels")
local trim = session.parameter (plugin, "Input Trim")
session.roll (true)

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
