-- Tarnwick's VST3 in Ardour's headless session runner: the parameters as the
-- host lists them, the levels of a -18 dBFS 1 kHz sine through the plug-in, its latency, and all of that again after the session
-- is saved, closed and loaded; then the plug-in bypassed through its own Bypass, saved and loaded again: still bypassed. Each finding is one line starting with "ok" or
-- "FAIL"; the last line says the run reached its end.
--   TW_DIR      the session's folder (new)
--   TW_RATE     the engine's sample rate
--   TW_BLOCK    the engine's block size
--   TW_INPUTS   the track's inputs (1: a mono track, 2: a stereo one)

local dir = os.getenv("TW_DIR")
local rate = tonumber(os.getenv("TW_RATE"))
local block = tonumber(os.getenv("TW_BLOCK"))
local inputs = tonumber(os.getenv("TW_INPUTS"))

local names = {
    "Input Gain", "Drive In", "Drive", "Drive Stage", "Filters In", "High-pass", "Low-pass",
    "Gate In", "Gate Threshold", "Gate Range", "Gate Attack", "Gate Hold", "Gate Release",
    "EQ In", "EQ Low Frequency", "EQ Low Gain", "EQ Low-mid Frequency", "EQ Low-mid Gain",
    "EQ High-mid Frequency", "EQ High-mid Gain", "EQ High Frequency", "EQ High Gain",
    "EQ Low Bell", "EQ High Bell", "Comp In", "Comp Threshold", "Comp Ratio", "Comp Attack",
    "Comp Release", "Comp Makeup", "Comp Auto Makeup", "Fader", "Order", "Bypass" }

local function check(ok, what)
    print((ok and "ok   " or "FAIL ") .. what)
end

local function near(a, b, tolerance) return math.abs(a - b) <= tolerance end

local function level(track)
    -- A peak meter's hold: let it see fresh blocks only.
    ARDOUR.LuaAPI.usleep(400000)
    track:peak_meter():reset_max()
    ARDOUR.LuaAPI.usleep(400000)
    return track:peak_meter():meter_level(0, ARDOUR.MeterType.MeterPeak)
end

-- Normalised values of the plug-in's parameters: gains are linear in dB over
-- their ranges, frequencies logarithmic.
local inputPlus6 = (6 + 20) / 40
local lowMidAt1k = math.log(1000 / 200) / math.log(3000 / 200)
local lowMidPlus6 = (6 + 15) / 30

local index = {}
for i, name in ipairs(names) do index[name] = i - 1 end

local function find(track)
    local p = track:nth_plugin(0)
    return p, p:to_insert()
end

local function set(p, name, value) ARDOUR.LuaAPI.set_processor_param(p, index[name], value) end
local function get(p, name) return ARDOUR.LuaAPI.get_processor_param(p, index[name]) end

AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(rate)
AudioEngine:set_buffer_size(block)
AudioEngine:set_device_name("Sine Wave 1K, 1/3 Oct")
check(AudioEngine:start(false) == 0, "the dummy engine runs at " .. rate .. " Hz, " .. block .. " samples")
create_session(dir, "strip", rate)

local track = Session:new_audio_track(inputs, 2, nil, 1, "T1", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
-- The dummy device's inputs carry sines a third of an octave apart, the
-- fifth one at 1 kHz (the first is at 397 Hz).
-- A new track is connected to the first inputs a moment after it is made:
-- after that, only the sine, on each of its inputs.
ARDOUR.LuaAPI.usleep(500000)
local sine = "system:capture_5"
for i = 0, inputs - 1 do
    track:input():audio(i):disconnect_all()
    track:input():audio(i):connect(sine)
end
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
local dry = level(track)
check(near(dry, -18.0, 0.05), string.format("the sine without the plug-in: %.2f dB", dry))

local made = ARDOUR.LuaAPI.new_plugin(Session, "Tarnwick", ARDOUR.PluginType.VST3, "")
check(not made:isnil(), "Ardour makes the VST3 plug-in")
if made:isnil() then print("DONE") return end
track:add_processor_by_index(made, 0, nil, true)
local p, insert = find(track)
local plugin = insert:plugin(0)

check(plugin:parameter_count() == #names, "parameters: " .. plugin:parameter_count())
for i = 0, plugin:parameter_count() - 1 do
    check(plugin:parameter_label(i) == names[i + 1], "parameter " .. i .. ": " .. plugin:parameter_label(i))
end
check(insert:signal_latency() == 0, "latency: " .. insert:signal_latency())

local unity = level(track)
check(near(unity, dry, 0.01), string.format("at its defaults: %.3f dB (dry %.3f)", unity, dry))

set(p, "Input Gain", inputPlus6)
local gained = level(track)
check(near(gained - dry, 6.0, 0.02), string.format("Input Gain +6 dB: %+.3f dB", gained - dry))

set(p, "Bypass", 1)
local bypassed = level(track)
check(near(bypassed, dry, 0.01), string.format("bypassed: %.3f dB (dry %.3f)", bypassed, dry))
set(p, "Bypass", 0)

set(p, "Input Gain", 0.5)
set(p, "EQ In", 1)
set(p, "EQ Low-mid Frequency", lowMidAt1k)
set(p, "EQ Low-mid Gain", lowMidPlus6)
local bell = level(track)
check(near(bell - dry, 6.0, 0.05), string.format("a +6 dB bell at 1 kHz: %+.3f dB", bell - dry))

set(p, "Input Gain", inputPlus6)
local both = level(track)
check(near(both - dry, 12.0, 0.07), string.format("both: %+.3f dB", both - dry))

Session:save_state("", false, false, false, false, false)
local path = Session:path()
close_session()
load_session(path, "strip")

track = Session:route_by_name("T1"):to_track()
p, insert = find(track)
check(not p:isnil(), "the plug-in is back after the reload")
for name, value in pairs({ ["Input Gain"] = inputPlus6, ["EQ In"] = 1, ["EQ Low-mid Frequency"] = lowMidAt1k,
                           ["EQ Low-mid Gain"] = lowMidPlus6, ["Bypass"] = 0 }) do
    local now = get(p, name)
    check(near(now, value, 1e-5), string.format("%s after the reload: %.6f (saved %.6f)", name, now, value))
end
check(insert:signal_latency() == 0, "latency after the reload: " .. insert:signal_latency())
local reloaded = level(track)
check(near(reloaded - both, 0.0, 0.02), string.format("after the reload: %+.3f dB (before %+.3f)", reloaded - dry, both - dry))

set(p, "Bypass", 1)
Session:save_state("", false, false, false, false, false)
close_session()
load_session(path, "strip")
track = Session:route_by_name("T1"):to_track()
p, insert = find(track)
check(not p:isnil(), "the plug-in is back after the second reload")
check(near(get(p, "Bypass"), 1, 1e-5), string.format("Bypass after a reload: %.0f (saved 1)", get(p, "Bypass")))
local stillBypassed = level(track)
check(near(stillBypassed, dry, 0.01), string.format("bypassed after a reload: %.3f dB (dry %.3f)", stillBypassed, dry))
print("DONE")
