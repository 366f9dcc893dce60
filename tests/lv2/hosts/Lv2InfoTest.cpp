// lilv's lv2info reads the generated description as every lilv host does:
// its ports must be the parameter table's.

#include "HostRun.h"
#include "Lv2TestSupport.h"

#include "ParameterTable.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace
{
// One port's fields as lv2info reports them. types and properties hold full URIs, and scalePoints
// maps each integer value to its label. min, max and def stay 0 when the report has no such line.
struct PortInfo
{
    std::vector<std::string> types, properties;
    std::string symbol, name;
    double min = 0.0, max = 0.0, def = 0.0;
    std::map<int, std::string> scalePoints;
};

// Returns what follows the first colon with leading spaces and tabs removed, or an empty string
// when nothing follows. With no colon, npos + 1 wraps to 0, and the whole line is returned
// trimmed.
std::string afterColon(const std::string& line)
{
    const auto colon = line.find(':');
    const auto start = line.find_first_not_of(" \t", colon + 1);
    return start == std::string::npos ? std::string() : line.substr(start);
}

// The "Port N:" blocks of lv2info's report, by index.
std::map<int, PortInfo> parsePorts(const std::string& report)
{
    std::map<int, PortInfo> ports;
    std::istringstream in(report);
    std::string line;
    PortInfo* port = nullptr;
    std::vector<std::string>* list = nullptr; // the multi-line field being read
    bool inScalePoints = false;
    while (std::getline(in, line))
    {
        // depth counts leading tabs, which is how lv2info nests its report, and text is the line
        // without them. An empty or all-tab line gives empty text.
        const auto text = line.substr(std::min(line.find_first_not_of('\t'), line.size()));
        const int depth = static_cast<int>(line.find_first_not_of('\t'));
        if (text.rfind("Port ", 0) == 0 && depth == 1)
        {
            // Port headers sit one tab deep. stoi reads the digits of "12:" and stops at the
            // colon. Starting a new port resets the list and the scale-point state.
            port = &ports[std::stoi(text.substr(5))];
            list = nullptr;
            inScalePoints = false;
            continue;
        }
        // Lines before the first port header, and blank lines, carry nothing to parse.
        if (port == nullptr || text.empty())
            continue;
        if (inScalePoints && depth == 3)
        {
            const auto eq = text.find(" = ");
            port->scalePoints[std::stoi(text.substr(0, eq))] = text.substr(eq + 4, text.size() - eq - 5);
            continue;
        }
        // Any other line ends the scale points. Type and Properties each start a list with the URI
        // on their own line, and later lines may continue that list.
        inScalePoints = false;
        if (text.rfind("Type:", 0) == 0)
            (list = &port->types)->push_back(afterColon(text));
        else if (text.rfind("Properties:", 0) == 0)
            (list = &port->properties)->push_back(afterColon(text));
        else if (text.rfind("Scale Points:", 0) == 0)
            inScalePoints = true;
        else if (text.rfind("Symbol:", 0) == 0)
            port->symbol = afterColon(text);
        else if (text.rfind("Name:", 0) == 0)
            port->name = afterColon(text);
        else if (text.rfind("Minimum:", 0) == 0)
            port->min = std::stod(afterColon(text));
        else if (text.rfind("Maximum:", 0) == 0)
            port->max = std::stod(afterColon(text));
        else if (text.rfind("Default:", 0) == 0)
            port->def = std::stod(afterColon(text));
        else if (const auto start = text.find_first_not_of(' '); list != nullptr && text.find("http") == start)
            list->push_back(text.substr(start));
    }
    return ports;
}

bool has(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The LV2 core namespace prefix, joined to the class and property names below.
const std::string lv2 = "http://lv2plug.in/ns/lv2core#";
} // namespace

TEST(Lv2Info, PortsAreTheAudioPairsAndOneControlInputPerParameterAsTheTableSays)
{
    lv2test::PrivateHome home;
    const auto report = lv2test::run(home.command("lv2info " + std::string(lv2test::pluginUri), 60));
    ASSERT_EQ(report.status, 0) << report.output;
    EXPECT_NE(report.output.find("Name:              Tarnwick"), std::string::npos) << report.output;
    EXPECT_NE(report.output.find("Has latency:       no"), std::string::npos);
    // The report must list no required features.
    EXPECT_EQ(report.output.find("Required Features"), std::string::npos) << "a simple host must be able to run it";

    const auto ports = parsePorts(report.output);
    // Four audio ports come first, then one control input per table row, so table row N is port 4
    // + N.
    ASSERT_EQ(ports.size(), 4u + tarnwick::numParameters) << report.output;

    const char* const audio[][3] = { { "in_l", "Input L", "InputPort" }, { "in_r", "Input R", "InputPort" },
                                     { "out_l", "Output L", "OutputPort" }, { "out_r", "Output R", "OutputPort" } };
    for (int i = 0; i < 4; ++i)
    {
        const auto& p = ports.at(i);
        EXPECT_EQ(p.symbol, audio[i][0]);
        EXPECT_EQ(p.name, audio[i][1]);
        EXPECT_TRUE(has(p.types, lv2 + "AudioPort"));
        EXPECT_TRUE(has(p.types, lv2 + audio[i][2]));
    }

    using tarnwick::ParamKind;
    for (int row = 0; row < tarnwick::numParameters; ++row)
    {
        const auto& spec = tarnwick::parameterTable[row];
        SCOPED_TRACE(spec.id);
        const auto& p = ports.at(4 + row);
        EXPECT_TRUE(has(p.types, lv2 + "ControlPort"));
        EXPECT_TRUE(has(p.types, lv2 + "InputPort"));
        EXPECT_EQ(p.symbol, spec.id);
        EXPECT_EQ(p.name, spec.name);
        // lv2info prints six decimals.
        EXPECT_NEAR(p.min, spec.min, 1e-6);
        EXPECT_NEAR(p.max, spec.max, 1e-6);
        EXPECT_NEAR(p.def, spec.defaultValue, 1e-6);

        const bool logarithmic = spec.kind == ParamKind::highPass || spec.kind == ParamKind::lowPass
                              || spec.kind == ParamKind::timeLog || spec.kind == ParamKind::frequency
                              || spec.kind == ParamKind::ratio;
        const bool enumeration = spec.kind == ParamKind::stage || spec.kind == ParamKind::order;
        EXPECT_EQ(has(p.properties, lv2 + "toggled"), spec.kind == ParamKind::toggle);
        EXPECT_EQ(has(p.properties, "http://lv2plug.in/ns/ext/port-props#logarithmic"), logarithmic);
        // Enumerated kinds must also be marked integer.
        EXPECT_EQ(has(p.properties, lv2 + "integer"), enumeration);
        EXPECT_EQ(has(p.properties, lv2 + "enumeration"), enumeration);
        if (!enumeration)
        {
            EXPECT_TRUE(p.scalePoints.empty());
            continue;
        }
        // There is one scale point per integer from min to max inclusive; for example, a range of
        // 0 to 3 needs 4 points.
        ASSERT_EQ(p.scalePoints.size(), static_cast<size_t>(spec.max - spec.min) + 1);
        for (const auto& [value, label] : p.scalePoints)
            EXPECT_EQ(label, spec.kind == ParamKind::stage ? std::to_string(value + 1)
                                                           : TarnwickProcessor::orderText(value).toStdString());
    }
    EXPECT_EQ(ports.at(4 + tarnwick::parameterIndex("order")).scalePoints.at(0), "Drive > Filters > Gate > EQ > Comp");
}

// The description uses only the classes and properties that the LV2 bundles
// installed on the machine define, within their ranges, as lv2_validate
// checks them.
TEST(Lv2Validate, TheDescriptionValidatesAgainstTheInstalledLv2Bundles)
{
    if (!lv2test::isExecutable("/usr/bin/sord_validate"))
        GTEST_SKIP() << "sordi is not installed";
    lv2test::PrivateHome home;
    const std::string bundle = lv2test::bundlePath;
    const auto r = lv2test::run(home.command("lv2_validate '" + bundle + "/manifest.ttl' '" + bundle + "/tarnwick.ttl'", 120));
    EXPECT_EQ(r.status, 0) << r.output;
    // Passing needs both a zero exit status and the validator's "Found 0 errors" line.
    EXPECT_NE(r.output.find("Found 0 errors"), std::string::npos) << r.output;
}

// LV2 reads an odd minor or micro version, or minor version zero, as a
// development version, and has no major one. The description gives the
// project's version major.minor.patch as minor 2 x (100 x major + minor) and
// micro 2 x patch, as lilv's sordi reads it: the built bundle's and those the
// description's program writes for other releases, each read as a release
// and later ones as newer.
TEST(Lv2Validate, TheVersionIsTheProjectsReadAsARelease)
{
    if (!lv2test::isExecutable("/usr/bin/sordi"))
        GTEST_SKIP() << "sordi is not installed";
    lv2test::PrivateHome home;
    // Reads a bundle's description through sordi, which prints one triple per line, and picks out
    // the plug-in's minorVersion and microVersion. Each number is parsed from just after the
    // literal's opening quote, and either stays -1 if its line is absent.
    const auto versionIn = [&](const std::string& bundle)
    {
        const auto r = lv2test::run(home.command("sordi '" + bundle + "/tarnwick.ttl'", 60));
        std::pair<int, int> found { -1, -1 };
        std::istringstream in(r.output);
        for (std::string line; std::getline(in, line);)
        {
            const auto number = [&line] { return std::stoi(line.substr(line.find('"') + 1)); };
            if (line.rfind(std::string("<") + lv2test::pluginUri + "> <" + lv2 + "minorVersion>", 0) == 0)
                found.first = number();
            else if (line.rfind(std::string("<") + lv2test::pluginUri + "> <" + lv2 + "microVersion>", 0) == 0)
                found.second = number();
        }
        return found;
    };
    // Runs the description-writing program for a given version into a folder named after that
    // version, then reads the version numbers back.
    const auto written = [&](const std::string& version)
    {
        const auto folder = home.path(version);
        const auto r = lv2test::run("mkdir -p '" + folder + "' && '" TARNWICK_LV2_TTL "' '" + folder + "' '"
                                    + lv2test::pluginUri + "' tarnwick.so " + version + " 2>&1");
        EXPECT_EQ(r.status, 0) << r.output;
        return versionIn(folder);
    };
    // The installed bundle must carry the same numbers the program writes for the project's
    // current version.
    EXPECT_EQ(versionIn(lv2test::bundlePath), written(TARNWICK_VERSION)) << TARNWICK_VERSION;

    // Each pair follows minor = 2 × (100 × major + minor) and micro = 2 × patch. So 2.3.5 gives 2
    // × 203 = 406 and 2 × 5 = 10, and 0.1.3 gives 2 and 6.
    const std::pair<const char*, std::pair<int, int>> releases[] = {
        { "0.1.3", { 2, 6 } }, { "0.1.4", { 2, 8 } },    { "0.2.0", { 4, 0 } },
        { "0.10.1", { 20, 2 } }, { "1.0.0", { 200, 0 } }, { "2.3.5", { 406, 10 } },
    };
    for (const auto& [version, expected] : releases)
        EXPECT_EQ(written(version), expected) << version;
}
