-- Shared by the Ardour scripts (loaded with dofile): a session on the dummy backend
-- feeding white noise, with one stereo track that monitors its input and has the
-- plug-in (VST3) first in its chain.
local M = {}

-- Returns the track and the plug-in's processor.
function M.open (session_dir, name)
  local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
  assert (backend, "no dummy backend")
  backend:set_device_name ("Uniform White Noise")
  assert (create_session (session_dir, name, 48000), "no session")

  local tracks = Session:new_audio_track (2, 2, nil, 1, "programme", ARDOUR.PresentationInfo.max_order,
                                          ARDOUR.TrackMode.Normal, true)
  local track = tracks:front ()
  local plugin = ARDOUR.LuaAPI.new_plugin (Session, "VMR Gravora REF", ARDOUR.PluginType.VST3, "")
  assert (not plugin:isnil (), "Ardour does not know the VST3")
  track:add_processor_by_index (plugin, 0, nil, true)
  track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
  return track, plugin
end

-- The index of the plug-in's parameter with the label, or an error.
function M.parameter (plugin, label)
  local host_plugin = plugin:to_insert ():plugin (0)
  for i = 0, host_plugin:parameter_count () - 1 do
    if host_plugin:parameter_label (i) == label then return i end
  end
  error ("the plug-in shows no " .. label)
end

-- Starts or stops the transport and waits until it follows.
function M.roll (rolling)
  if rolling then
    Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
  else
    Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
  end
  for _ = 1, 50 do
    if Session:transport_rolling () == rolling then break end
    os.execute ("sleep 0.1")
  end
  assert (Session:transport_rolling () == rolling, "the transport does not follow")
end

return M
