// Ardour's headless Lua session host: Tarnwick LV2 on a mono track fed by
// the dummy backend's -18 dBFS 1 kHz sine, its control ports set in plain
// values, the session saved, closed and loaded again.

#include "HostRun.h"
#include "Lv2TestSupport.h"

#include "ParameterTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace
{
// The script runs in one of two phases, chosen by PHASE. It reports on standard output in lines
// tagged PARAM, VALUE and LEVEL, with fields split by '|', and prints DONE only on reaching its
// end. values prints control indices 0 to 32, so a parameter count other than 33 fails the size
// check in expectValues. The create phase measures unity, applies SETTINGS, saves and reloads,
// saves a host preset, moves the controls to OTHER_SETTINGS and waits 1.5 s for the meter to fall,
// then loads the preset back.
const char* const ardourScript = R"lua(
local dir, name, uri = os.getenv("SESSION_DIR"), "lv2", os.getenv("PLUGIN_URI")
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Sine Wave 1K, 1/3 Oct")
AudioEngine:start(false)
-- The meter rises at once and falls at its own rate (a 6 dB fall takes
-- about half a second).
local function level(route, label, wait)
  ARDOUR.LuaAPI.usleep(wait or 400000)
  local m = route:peak_meter()
  print(string.format("LEVEL|%s|%.4f|%.4f", label, m:meter_level(0, ARDOUR.MeterType.MeterPeak),
                      m:meter_level(1, ARDOUR.MeterType.MeterPeak)))
end
local function values(p, label)
  for i = 0, 32 do
    print(string.format("VALUE|%s|%d|%.6f", label, i, ARDOUR.LuaAPI.get_processor_param(p, i)))
  end
end
local function set(p, settings)
  for setting in string.gmatch(settings, "[^,]+") do
    local index, value = string.match(setting, "(%d+)=(.+)")
    assert(ARDOUR.LuaAPI.set_processor_param(p, tonumber(index), tonumber(value)))
  end
end
if os.getenv("PHASE") == "reload" then
  assert(load_session(dir, name), "not loaded")
  local t = Session:route_by_name("T")
  local p = t:nth_plugin(0)
  assert(not p:isnil(), "no plugin after loading")
  values(p, "reloaded")
  level(t, "reloaded")
  close_session()
  print("DONE")
  return
end
assert(create_session(dir, name, 48000), "no session")
local t = Session:new_audio_track(1, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
t:input():disconnect_all(nil)
t:input():connect(t:input():audio(0), "system:capture_1", nil)
t:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
local p = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
assert(not p:isnil(), "no plugin")
t:add_processor_by_index(p, 0, nil, true)
local pi = p:to_insert():plugin(0)
local n = 0
for i = 0, pi:parameter_count() - 1 do
  if pi:parameter_is_control(i) and pi:parameter_is_input(i) then
    local _, pd = pi:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
    local d = pd[2]
    print(string.format("PARAM|%d|%s|%.6f|%.6f|%.6f|%s|%s|%s", n, pi:parameter_label(i), d.lower, d.upper, d.normal,
      tostring(d.logarithmic), tostring(d.toggled), tostring(d.enumeration)))
    n = n + 1
  end
end
level(t, "unity")
set(p, os.getenv("SETTINGS"))
level(t, "set")
Session:save_state("", false, false, false, false, false)
close_session()
assert(load_session(dir, name), "not loaded")
t = Session:route_by_name("T")
p = t:nth_plugin(0)
assert(not p:isnil(), "no plugin after loading")
values(p, "loaded")
level(t, "loaded")
-- A preset of the host's own: saved, the controls moved away, loaded back.
pi = p:to_insert():plugin(0)
local preset = pi:save_preset("Mine")
set(p, os.getenv("OTHER_SETTINGS"))
level(t, "moved", 1500000)
assert(pi:load_preset(preset), "preset not loaded")
values(p, "preset")
level(t, "preset")
Session:save_state("", false, false, false, false, false)
close_session()
print("DONE")
)lua";

// Each line that begins with the tag and a '|' becomes its list of '|'-separated fields, with the
// tag as field 0. Example: "LEVEL|set|-12.0000|-12.0000" gives four fields, with the label at 1
// and the two channels at 2 and 3. Lines with other tags, or with the tag but no bar, are dropped.
std::vector<std::vector<std::string>> linesStartingWith(const std::string& output, const std::string& tag)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.rfind(tag + "|", 0) != 0)
            continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '|'))
            fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

// Decodes standard base64. It skips every character outside the alphabet, such as padding,
// newlines and indentation from the Turtle file, shifts in six bits per character, and emits a
// byte whenever eight bits are available. Bits left over at the end are dropped. Four characters
// give 24 bits and so three bytes.
std::string base64Decode(const std::string& text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text)
    {
        const auto v = alphabet.find(c);
        if (v == std::string::npos)
            continue;
        // Only the low bits matter here. bits stays below 8 after each emit, so the masked shift
        // always reads the newest bits, even once older ones have shifted out of the 32-bit
        // buffer.
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xff);
        }
    }
    return out;
}

// Runs the script in one of its phases: "create" (a new session, saved,
// closed and loaded, then a preset) or "reload" (the saved session loaded).
lv2test::ToolRun runArdour(const lv2test::PrivateHome& home, const std::string& phase,
                           const std::map<std::string, float>& settings, const std::map<std::string, float>& other)
{
    // Control indices in Ardour's order (the ports' order), plain values.
    const auto list = [](const std::map<std::string, float>& values)
    {
        // Builds "index=value," for each entry in map order, using std::to_string's six decimals,
        // so 6 becomes "6.000000". The trailing comma is harmless because the script's gmatch
        // pattern skips empty pieces. An empty map gives an empty string.
        std::string text;
        for (const auto& [id, value] : values)
            text += std::to_string(tarnwick::parameterIndex(id)) + "=" + std::to_string(value) + ",";
        return text;
    };
    // The script is written into the private home on each run. The command then runs with the
    // phase, paths and settings passed as environment variables.
    std::ofstream(home.path("session.lua")) << ardourScript;
    return lv2test::run(home.command("env PHASE=" + phase + " SESSION_DIR='" + home.path("session") + "' PLUGIN_URI='"
                                         + lv2test::pluginUri + "' SETTINGS='" + list(settings) + "' OTHER_SETTINGS='"
                                         + list(other) + "' ardour7-lua session.lua",
                                     120));
}

// The 33 values printed under a label: the settings, every other one at its default.
void expectValues(const std::string& output, const std::string& label, const std::map<std::string, float>& settings)
{
    SCOPED_TRACE(label);
    std::vector<std::vector<std::string>> values;
    // Each VALUE row holds tag, label, index and value. Only rows under this label are kept, in
    // printed order, so row N is control index N and lines up with parameterTable row N.
    for (auto& f : linesStartingWith(output, "VALUE"))
        if (f[1] == label)
            values.push_back(f);
    ASSERT_EQ(values.size(), static_cast<size_t>(tarnwick::numParameters));
    for (int row = 0; row < tarnwick::numParameters; ++row)
    {
        const auto& spec = tarnwick::parameterTable[row];
        const auto it = settings.find(spec.id);
        // Unset parameters must sit at the table default. The 1e-4 tolerance allows for the
        // script's six printed decimals and the float conversion.
        EXPECT_NEAR(std::stod(values[(size_t) row][3]), it != settings.end() ? it->second : spec.defaultValue, 1e-4)
            << spec.id;
    }
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

TEST(Ardour, ParametersByNameUnityAndGainKeptAcrossSaveReloadAndPresetsAndADamagedStateIsRefused)
{
    if (!lv2test::isExecutable("/usr/bin/ardour7-lua"))
        GTEST_SKIP() << "ardour is not installed";
    LV2TEST_SKIP_IF_INSTRUMENTED();
    lv2test::PrivateHome home;
    // Under these settings, the input of 6 raises the level by 6 dB. The other map puts the input
    // back to 0, among other changes, so the level returns to -18.
    const std::map<std::string, float> settings { { "input", 6.0f }, { "hpf", 251.0f }, { "eq_hmf_gain", -4.5f },
                                                  { "gate_hold", 125.0f }, { "order", 87.0f } };
    const std::map<std::string, float> other { { "input", 0.0f }, { "order", 3.0f }, { "hpf", 20.0f } };
    const auto r = runArdour(home, "create", settings, other);
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_NE(r.output.find("DONE"), std::string::npos) << r.output;

    // PARAM fields are: tag, running control number, label, lower, upper and normal, then Lua's
    // true or false for logarithmic, toggled and enumeration. Rows come in port order, matching
    // the table rows.
    const auto params = linesStartingWith(r.output, "PARAM");
    ASSERT_EQ(params.size(), static_cast<size_t>(tarnwick::numParameters)) << r.output;
    using tarnwick::ParamKind;
    for (int row = 0; row < tarnwick::numParameters; ++row)
    {
        const auto& spec = tarnwick::parameterTable[row];
        const auto& f = params[(size_t) row];
        SCOPED_TRACE(spec.id);
        EXPECT_EQ(f[2], spec.name);
        EXPECT_NEAR(std::stod(f[3]), spec.min, 1e-6);
        EXPECT_NEAR(std::stod(f[4]), spec.max, 1e-6);
        EXPECT_NEAR(std::stod(f[5]), spec.defaultValue, 1e-6);
        // This is the same set of kinds the lv2info test checks for the logarithmic port property.
        const bool logarithmic = spec.kind == ParamKind::highPass || spec.kind == ParamKind::lowPass
                              || spec.kind == ParamKind::timeLog || spec.kind == ParamKind::frequency
                              || spec.kind == ParamKind::ratio;
        EXPECT_EQ(f[6], logarithmic ? "true" : "false");
        EXPECT_EQ(f[7], spec.kind == ParamKind::toggle ? "true" : "false");
        EXPECT_EQ(f[8], spec.kind == ParamKind::stage || spec.kind == ParamKind::order ? "true" : "false");
    }

    // The dummy backend's sine peaks at -18 dBFS; both outputs of the mono track.
    std::map<std::string, std::pair<double, double>> levels;
    for (const auto& f : linesStartingWith(r.output, "LEVEL"))
        levels[f[1]] = { std::stod(f[2]), std::stod(f[3]) };
    // The five labels are unity, set, loaded, moved and preset. A repeated label would overwrite
    // its entry and fail this count.
    ASSERT_EQ(levels.size(), 5u) << r.output;
    // Expected peaks are -18 at unity and after the input moves back to 0, and -12 wherever the
    // settings' input of 6 is in force. Both output channels must match within 0.01 dB.
    for (const auto& [label, db] : std::map<std::string, double> {
             { "unity", -18.0 }, { "set", -12.0 }, { "loaded", -12.0 }, { "moved", -18.0 }, { "preset", -12.0 } })
    {
        SCOPED_TRACE(label);
        EXPECT_NEAR(levels[label].first, db, 0.01);
        EXPECT_NEAR(levels[label].second, db, 0.01);
    }
    expectValues(r.output, "loaded", settings);
    expectValues(r.output, "preset", settings);

    // The session holds the ports and the plug-in's own state, equal.
    std::string stateTtl;
    // If several state.ttl files exist under plugins, the last one the iteration visits is the one
    // read.
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path("session") + "/plugins"))
        if (e.path().filename() == "state.ttl")
            stateTtl = readFile(e.path());
    // This is the plug-in's state property as a triple-quoted literal. The base64 text runs from
    // just after this key to the next closing triple quote.
    const std::string key = "<" + std::string(lv2test::pluginUri) + "#state> \"\"\"";
    const auto at = stateTtl.find(key);
    ASSERT_NE(at, std::string::npos) << stateTtl;
    const auto blob = base64Decode(stateTtl.substr(at + key.size(), stateTtl.find("\"\"\"", at + key.size()) - at - key.size()));
    // These are prefix matches, so "25" accepts 251 however it is printed, and "6" accepts 6 or
    // 6.0.
    for (const char* param : { "id=\"input\" value=\"6", "id=\"hpf\" value=\"25", "id=\"order\" value=\"87",
                               "id=\"eq_hmf_gain\" value=\"-4.5" })
        EXPECT_NE(blob.find(param), std::string::npos) << param << " in " << blob;
    const auto session = readFile(home.path("session") + "/lv2.ardour");
    // The session file also keeps the port values on their own, which the damaged-state reload
    // below falls back on.
    EXPECT_NE(session.find("<Port symbol=\"input\" value=\"6\"/>"), std::string::npos);
    EXPECT_NE(session.find("<Port symbol=\"order\" value=\"87\"/>"), std::string::npos);

    // The host's preset holds the control values and the state too.
    const auto preset = readFile(home.home() + "/.lv2/Tarnwick_Mine.lv2/Mine.ttl");
    EXPECT_NE(preset.find(key), std::string::npos) << preset;

    // A session whose plug-in state was damaged loads: the state is refused
    // and the session's control values play.
    std::filesystem::path statePath;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path("session") + "/plugins"))
        if (e.path().filename() == "state.ttl")
            statePath = e.path();
    auto damaged = readFile(statePath);
    // Overwrites the first 12 base64 characters of the blob in place. This keeps the file's length
    // and syntax but damages the state's first bytes.
    const auto blobAt = damaged.find(key) + key.size();
    damaged.replace(blobAt, 12, "AAAAAAAAAAAA");
    std::ofstream(statePath, std::ios::binary | std::ios::trunc) << damaged;
    // The reload phase ignores the settings, so empty maps are passed.
    const auto again = runArdour(home, "reload", {}, {});
    ASSERT_EQ(again.status, 0) << again.output;
    ASSERT_NE(again.output.find("DONE"), std::string::npos) << again.output;
    // The control values still equal the settings, now read from the session's port values rather
    // than from the refused state.
    expectValues(again.output, "reloaded", settings);
    const auto reloaded = linesStartingWith(again.output, "LEVEL");
    // The reload phase prints a single LEVEL line; -12 dB there shows that the input of 6 is being
    // played.
    ASSERT_EQ(reloaded.size(), 1u);
    EXPECT_NEAR(std::stod(reloaded[0][2]), -12.0, 0.01);
}
