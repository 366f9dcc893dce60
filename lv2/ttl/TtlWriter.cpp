/*
 * Builds the Turtle text of an LV2 bundle as strings: a manifest naming the plug-in and its UI,
 * the plug-in's description with one port entry per audio port and per parameter, and the UI's
 * description asking for notifications on every parameter's port. Port order and indices come from
 * the port map, while values, units and properties come from the parameter table. Enumeration
 * labels come from a created processor's parameters, so pluginTtl needs a live processor. Nothing
 * here touches the disk; callers write the returned text.
 */
#include "TtlWriter.h"

#include "ParameterTable.h"
#include "PortMap.h"

#include <charconv>
#include <sstream>

namespace lv2ttl
{
namespace
{
using tarnwick::ParamKind;

// Every prefix the plug-in description uses; the manifest and UI texts declare only the few they
// need.
const char* const prefixes = "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
                             "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
                             "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                             "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                             "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                             "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                             "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                             "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
                             "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                             "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n";

// Makes a Turtle string literal by putting a backslash before each double quote or backslash, so
// a"b becomes "a\"b".
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// The unit a port's value is in, or null.
const char* unitOf(ParamKind kind)
{
    // Kinds not listed return null, and writeControlPort then writes no units:unit line.
    switch (kind)
    {
        case ParamKind::decibels: return "units:db";
        case ParamKind::highPass:
        case ParamKind::lowPass:
        case ParamKind::frequency: return "units:hz";
        case ParamKind::timeLog:
        case ParamKind::timeSquare: return "units:ms";
        default: return nullptr;
    }
}

// These kinds get pprops:logarithmic; ratio is among them but has no unit.
bool isLogarithmic(ParamKind kind)
{
    return kind == ParamKind::highPass || kind == ParamKind::lowPass || kind == ParamKind::timeLog
        || kind == ParamKind::frequency || kind == ParamKind::ratio;
}

// Stage and order ports are written as integer enumerations with one scale point per whole value.
bool isEnumeration(ParamKind kind)
{
    return kind == ParamKind::stage || kind == ParamKind::order;
}

// Linear search of the processor's parameters for a ranged one with this ID; returns null when
// none matches.
juce::RangedAudioParameter* parameterOf(juce::AudioProcessor& processor, const char* id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p); ranged != nullptr && ranged->getParameterID() == id)
            return ranged;
    return nullptr;
}

void writeAudioPort(std::ostream& out, uint32_t index)
{
    // The audio table is indexed by the LV2 port index itself, because audio ports come first in
    // the index space.
    const auto& a = lv2wrap::ports::audio[index];
    out << "        a lv2:" << (a.isInput ? "InputPort" : "OutputPort") << " , lv2:AudioPort ;\n"
        << "        lv2:index " << index << " ;\n"
        << "        lv2:symbol " << quoted(a.symbol) << " ;\n"
        << "        lv2:name " << quoted(a.name) << " ;\n";
}

void writeControlPort(std::ostream& out, int row, juce::AudioProcessor& processor)
{
    // row indexes the parameter table, while the LV2 index comes from the port map, so the two
    // need not be equal.
    const auto& p = tarnwick::parameterTable[row];
    out << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << lv2wrap::ports::forParameter(row) << " ;\n"
        << "        lv2:symbol " << quoted(p.id) << " ;\n"
        << "        lv2:name " << quoted(p.name) << " ;\n"
        << "        lv2:default " << number(p.defaultValue) << " ;\n"
        << "        lv2:minimum " << number(p.min) << " ;\n"
        << "        lv2:maximum " << number(p.max) << " ;\n";
    if (const char* unit = unitOf(p.kind))
        out << "        units:unit " << unit << " ;\n";
    if (p.kind == ParamKind::toggle)
        out << "        lv2:portProperty lv2:toggled ;\n";
    if (isLogarithmic(p.kind))
        out << "        lv2:portProperty pprops:logarithmic ;\n";
    if (isEnumeration(p.kind))
    {
        out << "        lv2:portProperty lv2:integer , lv2:enumeration ;\n";
        auto* param = parameterOf(processor, p.id);
        jassert(param != nullptr);
        // Scale points cover every whole value from min to max inclusive, so min 0 and max 3 give
        // four points. Each value is turned into the normalised position getText expects, and its
        // label is the parameter's own text for that value, up to 1024 characters.
        for (int v = static_cast<int>(p.min); v <= static_cast<int>(p.max); ++v)
            out << "        lv2:scalePoint [ rdfs:label "
                << quoted(param->getText(param->convertTo0to1(static_cast<float>(v)), 1024).toStdString())
                << " ; rdf:value " << v << " ] ;\n";
    }
}
} // namespace

std::string number(float v)
{
    char text[64];
    // Without a format argument, to_chars writes the shortest text that reads back to the same
    // float.
    const auto result = std::to_chars(text, text + sizeof(text), v);
    std::string s(text, result.ptr);
    // Turtle reads digits with no point or exponent as an integer, so .0 is added. For example,
    // 20.0f becomes "20" and then "20.0", -0.5f stays "-0.5", and 1e+20f keeps its exponent.
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

std::string manifestTtl(const Identity& id)
{
    std::ostringstream out;
    // Only the type, binary and seeAlso file of the plug-in and the UI go here; their details are
    // in the files that seeAlso names.
    out << "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
        << "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
        << "@prefix ui:   <http://lv2plug.in/ns/extensions/ui#> .\n\n"
        << "<" << id.uri << ">\n"
        << "    a lv2:Plugin ;\n"
        << "    lv2:binary <" << id.binary << "> ;\n"
        << "    rdfs:seeAlso <" << id.pluginFile << "> .\n\n"
        << "<" << id.uiUri << ">\n"
        << "    a ui:X11UI ;\n"
        << "    ui:binary <" << id.binary << "> ;\n"
        << "    rdfs:seeAlso <" << id.uiFile << "> .\n";
    return out.str();
}

Lv2Version lv2Version(const std::string& projectVersion)
{
    const auto parts = juce::StringArray::fromTokens(juce::String(projectVersion), ".", "");
    // A missing part reads as 0 because StringArray returns an empty string out of range. For
    // 1.4.2 this gives minor 2 × (100 × 1 + 4) = 208 and micro 2 × 2 = 4.
    return { 2 * (100 * parts[0].getIntValue() + parts[1].getIntValue()), 2 * parts[2].getIntValue() };
}

std::string pluginTtl(const Identity& id, juce::AudioProcessor& processor)
{
    const auto version = lv2Version(id.version);
    std::ostringstream out;
    out << prefixes << "\n"
        << "<" << id.uri << ">\n"
        << "    a lv2:Plugin , lv2:DynamicsPlugin , doap:Project ;\n"
        << "    doap:name \"Tarnwick\" ;\n"
        << "    doap:license <https://spdx.org/licenses/GPL-3.0-or-later> ;\n"
        << "    doap:maintainer [ foaf:name \"Wendlebrook\" ] ;\n"
        << "    rdfs:comment \"Channel strip: input gain, drive, filters, gate, equaliser and compressor in any order, "
           "and an output fader\" ;\n"
        << "    lv2:minorVersion " << version.minor << " ;\n"
        << "    lv2:microVersion " << version.micro << " ;\n"
        << "    lv2:optionalFeature urid:map , lv2:hardRTCapable ;\n"
        << "    lv2:extensionData state:interface ;\n"
        << "    ui:ui <" << id.uiUri << "> ;\n"
        << "    lv2:port";
    // Ports are written in index order, with every entry after the first separated by a comma, and
    // the statement closes with the final dot.
    for (uint32_t port = 0; port < lv2wrap::ports::count; ++port)
    {
        out << (port == 0 ? " [\n" : " , [\n");
        // Indices below numAudio are audio ports. The rest map back to a parameter-table row
        // through the port map.
        if (port < lv2wrap::ports::numAudio)
            writeAudioPort(out, port);
        else
            writeControlPort(out, lv2wrap::ports::parameterRow(port), processor);
        out << "    ]";
    }
    out << " .\n";
    return out.str();
}
std::string uiTtl(const Identity& id)
{
    std::ostringstream out;
    out << "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
        << "@prefix ui:   <http://lv2plug.in/ns/extensions/ui#> .\n\n"
        << "<" << id.uiUri << ">\n"
        << "    a ui:X11UI ;\n"
        << "    ui:binary <" << id.binary << "> ;\n"
        << "    lv2:requiredFeature ui:parent , ui:idleInterface , <http://lv2plug.in/ns/ext/instance-access> ;\n"
        << "    lv2:optionalFeature ui:resize , ui:touch ;\n"
        << "    lv2:extensionData ui:idleInterface , ui:resize ;\n"
        << "    ui:portNotification";
    // One notification per parameter row, naming the control port by its symbol, so the UI hears
    // of each port's value as a float.
    for (int row = 0; row < tarnwick::numParameters; ++row)
        out << (row == 0 ? " [\n" : " , [\n") << "        ui:plugin <" << id.uri << "> ;\n"
            << "        lv2:symbol " << quoted(tarnwick::parameterTable[row].id) << " ;\n"
            << "        ui:protocol ui:floatProtocol\n"
            << "    ]";
    out << " .\n";
    return out.str();
}
} // namespace lv2ttl
