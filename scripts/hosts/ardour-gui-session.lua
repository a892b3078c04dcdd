-- Runs in Ardour's headless Lua tool: saves a session with one stereo track that monitors
-- its input and has the plug-in (VST3) first in its chain, for Ardour's GUI to open.
local session_dir = assert (arg[1], "usage: ardour7-lua ardour-gui-session.lua <session folder> [name]")
local name = arg[2] or "editor-cost"

local here = debug.getinfo (1, "S").source:match ("^@(.*/)") or "./"
local session = dofile (here .. "ardour-session.lua")
session.open (session_dir, name)
Session:save_state ("", false, false, false, false, false)
close_session ()
