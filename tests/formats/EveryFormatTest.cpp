// One host process with every format of the plug-in: the CLAP through the
// project's CLAP host, the LV2 plug-in and its UI through the project's LV2
// host, and the VST3 through a small VST3 host of the test's own. All three
// editors open at once, each in a window of the host, a drag in each moves
// its parameter as that format tells it, then each format in turn closes
// its editor, ends its instance and unloads its module while the others'
// editors stay open, in every order. The host's X error handler ends the
// process on any error, as GDK's does, and no plug-in may replace it.

#include "ParameterTable.h"

#include <gtest/gtest.h>

#include "ClapTestSupport.h"
#include "EditorGeometry.h"
#include "HostProcesses.h"
#include "ModuleHost.h"
#include "Vst3Instance.h"
#include "X11Windows.h"

// Xlib's macros (None, Bool, Status) come after every other header.
#include "FatalXErrors.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace
{
enum class Format
{
    clap,
    lv2,
    vst3
};
using Order = std::array<Format, 3>;

const char* nameOf(Format f)
{
    return f == Format::clap ? "Clap" : f == Format::lv2 ? "Lv2" : "Vst3";
}

// For the orders' names in the test output.
[[maybe_unused]] void PrintTo(Format f, std::ostream* out)
{
    *out << nameOf(f);
}

std::string modulePath(Format f)
{
    switch (f)
    {
        case Format::clap: return claptest::pluginPath;
        case Format::lv2: return TARNWICK_LV2_BUNDLE "/tarnwick.so";
        case Format::vst3: break;
    }
    return TARNWICK_VST3_BUNDLE "/Contents/x86_64-linux/Tarnwick.so";
}

// Whether the module is still mapped into the process.
bool inProcess(Format f)
{
    void* handle = ::dlopen(modulePath(f).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (handle != nullptr)
        ::dlclose(handle);
    return handle != nullptr;
}

std::vector<float> lv2PortDefaults()
{
    std::vector<float> values;
    for (const auto& p : tarnwick::parameterTable)
        values.push_back(p.defaultValue);
    return values;
}

const uint32_t lv2InputPort = lv2test::ModuleHost::audioPorts + static_cast<uint32_t>(tarnwick::parameterIndex("input"));

class EveryFormat : public ::testing::TestWithParam<Order>
{
protected:
    void SetUp() override
    {
        if (!juce::File("/usr/bin/Xvfb").existsAsFile() || !juce::File("/usr/bin/xdotool").existsAsFile())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("tarnwick-formats-" + juce::String(::getpid()), "", false);
        folder.createDirectory();
        display = std::make_unique<lv2test::PrivateDisplay>(folder.getChildFile("xvfb.log").getFullPathName().toStdString());
        ASSERT_FALSE(display->name.empty());
        // Each module's framework opens the display that the process names.
        ::setenv("DISPLAY", display->name.c_str(), 1);
        x = XOpenDisplay(display->name.c_str());
        ASSERT_NE(x, nullptr);
        // Side by side, each over the right of the one before: the input
        // knob lies in the left of each editor.
        for (size_t i = 0; i < windows.size(); ++i)
        {
            windows[i] = XCreateSimpleWindow(x, DefaultRootWindow(x), 330 * static_cast<int>(i), 0, 640, 860, 0, 0, 0);
            XMapWindow(x, windows[i]);
        }
        XSync(x, False);
        previousHandler = vy::test::makeXErrorsFatal(nullptr);
    }

    void TearDown() override
    {
        // What a failed run left loaded goes while its X server still runs.
        for (const Format f : { Format::vst3, Format::lv2, Format::clap })
            unload(f);
        if (x != nullptr)
        {
            XSetErrorHandler(previousHandler);
            XCloseDisplay(x);
        }
        display.reset();
        folder.deleteRecursively();
    }

    // The host's loop: the CLAP's timers and descriptors, the VST3's run
    // loop, the LV2 plug-in's blocks and its UI's idle calls.
    void pump(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        do
        {
            if (clap != nullptr)
                clap->host.pump(0);
            if (vst3 != nullptr)
                vst3Host.pump();
            if (lv2 != nullptr)
                lv2->pump(0);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
    }

    bool waitFor(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 300 && !condition(); ++i)
            pump(10);
        return condition();
    }

    void load()
    {
        std::string error;
        clapModule = claphost::PluginModule::open(claptest::pluginPath, error);
        ASSERT_NE(clapModule, nullptr) << error;
        clap = std::make_unique<claptest::Rig>(*clapModule);
        lv2 = std::make_unique<lv2test::ModuleHost>(lv2PortDefaults());
        ASSERT_TRUE(lv2->loaded());
        vst3Module = std::make_unique<formatstest::Vst3Module>(modulePath(Format::vst3));
        ASSERT_TRUE(vst3Module->loaded());
        vst3 = std::make_unique<formatstest::Vst3Instance>(*vst3Module, vst3Host);
        ASSERT_TRUE(vst3->created());
        const auto input = vst3->parameter(u"Input Gain");
        ASSERT_TRUE(input.has_value());
        vst3Input = *input;
    }

    const clap_plugin_gui_t* clapGui() const { return clap->instance.extension<clap_plugin_gui_t>(CLAP_EXT_GUI); }

    bool openEditor(Format f)
    {
        const Window parent = windows[static_cast<size_t>(f)];
        switch (f)
        {
            case Format::clap:
            {
                const auto* gui = clapGui();
                clap_window_t window {};
                window.api = CLAP_WINDOW_API_X11;
                window.x11 = parent;
                const auto* p = clap->instance.raw();
                return gui != nullptr && gui->create(p, CLAP_WINDOW_API_X11, false) && gui->set_parent(p, &window) && gui->show(p);
            }
            case Format::lv2: return lv2->openEditor(parent);
            case Format::vst3: return vst3->openEditor(parent);
        }
        return false;
    }

    void closeEditor(Format f)
    {
        switch (f)
        {
            case Format::clap: clapGui()->destroy(clap->instance.raw()); break;
            case Format::lv2: lv2->closeEditor(); break;
            case Format::vst3: vst3->closeEditor(); break;
        }
    }

    void unload(Format f)
    {
        switch (f)
        {
            case Format::clap:
                clap.reset();
                clapModule.reset();
                break;
            case Format::lv2: lv2.reset(); break;
            case Format::vst3:
                vst3.reset();
                vst3Module.reset();
                break;
        }
    }

    // The input gain as the format tells its host: the CLAP's parameter
    // value, the LV2 port the UI writes, the VST3 controller's normalised value.
    double inputGain(Format f) const
    {
        switch (f)
        {
            case Format::clap: return clap->instance.paramValue(claptest::paramId("input")).value_or(-1000.0);
            case Format::lv2: return lv2->control(lv2InputPort);
            case Format::vst3: break;
        }
        return vst3->normalised(vst3Input);
    }

    // The editor's own window in the host's window (made by the plug-in's
    // connection), or 0 while there is none.
    Window editorWindow(Format f) const { return lv2test::editorWindowIn(x, windows[static_cast<size_t>(f)], 200, 200); }

    // The user presses the input knob and moves up, through the X server,
    // while the host runs its loop.
    void dragInputUp(Format f)
    {
        const auto knob = lv2test::designToScreen(lv2test::windowArea(x, editorWindow(f)),
                                                  lv2test::layoutRect("knobInput").getCentre());
        std::vector<std::string> args { "xdotool", "mousemove", std::to_string(knob.x), std::to_string(knob.y), "mousedown", "1" };
        for (int step = 1; step <= 4; ++step)
            args.insert(args.end(), { "sleep", "0.05", "mousemove", std::to_string(knob.x), std::to_string(knob.y - 10 * step) });
        args.insert(args.end(), { "sleep", "0.1", "mouseup", "1" });
        lv2test::Child tool(std::move(args), { { "DISPLAY", display->name } },
                            folder.getChildFile("xdotool.log").getFullPathName().toStdString());
        for (int i = 0; i < 500 && tool.running(); ++i)
            pump(10);
    }

    juce::File folder;
    std::unique_ptr<lv2test::PrivateDisplay> display;
    Display* x = nullptr;
    std::array<Window, 3> windows {};
    XErrorHandler previousHandler = nullptr;

    std::unique_ptr<claphost::PluginModule> clapModule;
    std::unique_ptr<claptest::Rig> clap;
    std::unique_ptr<lv2test::ModuleHost> lv2;
    formatstest::Vst3HostSide vst3Host;
    std::unique_ptr<formatstest::Vst3Module> vst3Module;
    std::unique_ptr<formatstest::Vst3Instance> vst3;
    Steinberg::Vst::ParamID vst3Input = 0;
};

TEST_P(EveryFormat, OpensDragsClosesAndUnloadsInThisOrder)
{
    load();
    if (HasFatalFailure())
        return;
    const Order order = GetParam();
    for (const Format f : order)
        ASSERT_TRUE(openEditor(f)) << nameOf(f);
    for (const Format f : order)
        ASSERT_TRUE(waitFor([&] { return editorWindow(f) != 0; })) << nameOf(f) << "'s editor never showed";
    pump(300);
    EXPECT_GT(vst3Host.registrations(), 0u) << "the VST3 editor runs on the host's loop";

    for (const Format f : order)
    {
        SCOPED_TRACE(nameOf(f));
        const double before = inputGain(f);
        dragInputUp(f);
        EXPECT_TRUE(waitFor([&] { return inputGain(f) > before; }));
    }
    // The VST3's edits reached the host as well.
    EXPECT_EQ(vst3Host.edits[vst3Input], inputGain(Format::vst3));

    // Each in turn goes while the others' editors stay open and busy.
    for (size_t gone = 0; gone < order.size(); ++gone)
    {
        const Format f = order[gone];
        SCOPED_TRACE(nameOf(f));
        closeEditor(f);
        pump(100);
        if (f == Format::vst3)
        {
            EXPECT_EQ(vst3Host.registrations(), 0u) << "the closed view left a handler on the host's loop";
        }
        unload(f);
        EXPECT_FALSE(inProcess(f)) << "the module stays loaded";
        pump(200);
        for (size_t open = gone + 1; open < order.size(); ++open)
            EXPECT_NE(editorWindow(order[open]), 0u) << nameOf(order[open]) << "'s editor went too";
    }
    // Still the host's own handler.
    EXPECT_EQ(XSetErrorHandler(vy::test::endOnXError), &vy::test::endOnXError);
}

std::string orderName(const ::testing::TestParamInfo<Order>& info)
{
    std::string name;
    for (const Format f : info.param)
        name += nameOf(f);
    return name;
}

INSTANTIATE_TEST_SUITE_P(Orders, EveryFormat,
                         ::testing::Values(Order { Format::clap, Format::lv2, Format::vst3 }, Order { Format::clap, Format::vst3, Format::lv2 },
                                           Order { Format::lv2, Format::clap, Format::vst3 }, Order { Format::lv2, Format::vst3, Format::clap },
                                           Order { Format::vst3, Format::clap, Format::lv2 }, Order { Format::vst3, Format::lv2, Format::clap }),
                         orderName);
} // namespace
