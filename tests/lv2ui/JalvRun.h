#pragma once

// The plug-in in jalv.gtk3, as a user runs it: its bundle (and the test's
// own presets) on the LV2 path, a JACK server of its own with the dummy
// driver, a display of its own, a home of its own. jalv embeds the editor, an
// X11 UI, in its GTK window through suil. The test reads the display with
// Xlib and drives it with xdotool.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "EditorGeometry.h"
#include "HostProcesses.h"

// Last: it brings in Xlib, whose macros clash with other headers.
#include "X11Windows.h"

#include <functional>
#include <optional>
#include <set>

namespace lv2test
{
// Pixels of a window as the X server shows them (24-bit RGB).
struct Picture
{
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;

    uint32_t at(int x, int y) const { return rgb[(size_t) (y * width + x)]; }

    size_t distinctColours() const { return std::set<uint32_t>(rgb.begin(), rgb.end()).size(); }

    // Pixels that differ from the other picture's inside the area.
    int differences(const Picture& other, juce::Rectangle<int> area) const
    {
        int n = 0;
        for (int y = std::max(0, area.getY()); y < std::min(height, area.getBottom()); ++y)
            for (int x = std::max(0, area.getX()); x < std::min(width, area.getRight()); ++x)
                n += at(x, y) != other.at(x, y) ? 1 : 0;
        return n;
    }

    // For looking at what the host showed; only when asked for.
    void saveIfAsked(const juce::String& name) const
    {
        const char* folder = std::getenv("TARNWICK_SCREENSHOT_DIR");
        if (folder == nullptr || width == 0)
            return;
        juce::Image image(juce::Image::RGB, width, height, false);
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint32_t v = at(x, y);
                pixels.setPixelColour(x, y, juce::Colour((juce::uint8) (v >> 16), (juce::uint8) (v >> 8), (juce::uint8) v));
            }
        auto file = juce::File(folder).getChildFile(name + ".png");
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
    }
};

class JalvRun
{
public:
    static constexpr const char* title = "Tarnwick";

    // presetValues: a preset of the test's own, "Host set", with these
    // port values (symbol, value); jalv lists it in its Presets menu.
    // loadedBlob: a state blob, alone without port values, that jalv loads
    // at its start (its -l), before the editor opens.
    explicit JalvRun(const std::vector<std::pair<std::string, float>>& presetValues = {},
                     const juce::MemoryBlock& loadedBlob = {})
    {
        // Named after the test's process: tests that run side by side must
        // not pick the same free name.
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("tarnwick-lv2ui-" + juce::String(::getpid()), "", false);
        folder.getChildFile("home").createDirectory();
        auto lv2 = folder.getChildFile("lv2");
        lv2.createDirectory();
        juce::File(TARNWICK_LV2_BUNDLE).createSymbolicLink(lv2.getChildFile("Tarnwick.lv2"), true);
        if (!presetValues.empty())
            writePreset(lv2.getChildFile("hostset.lv2"), presetValues);

        display = std::make_unique<PrivateDisplay>(log("xvfb"));
        if (display->name.empty())
            return;
        static int runs = 0;
        env = { { "HOME", folder.getChildFile("home").getFullPathName().toStdString() },
                { "DISPLAY", display->name },
                { "LV2_PATH", lv2.getFullPathName().toStdString() },
                { "JACK_DEFAULT_SERVER", "tarnwick-lv2ui-" + std::to_string(::getpid()) + "-" + std::to_string(++runs) },
                { "JACK_NO_AUDIO_RESERVATION", "1" },
                { "NO_AT_BRIDGE", "1" },
                { "GDK_BACKEND", "x11" } };
        jack = std::make_unique<Child>(std::vector<std::string> { "jackd", "-n", env["JACK_DEFAULT_SERVER"], "-d", "dummy",
                                                                  "-r", "48000", "-p", "256" },
                                       env, log("jackd"));
        if (!runToEnd({ "jack_wait", "-w", "-t", "10" }, env, log("jack_wait")))
            return;
        std::vector<std::string> args { "jalv.gtk3", TARNWICK_LV2_URI };
        if (!loadedBlob.isEmpty())
            args.insert(args.begin() + 1, { "-l", writeState(folder.getChildFile("loaded"), loadedBlob) });
        // In the test's folder, where jalv's Save dialog opens.
        jalv = std::make_unique<Child>(args, env, log("jalv"), -1, folder.getFullPathName().toStdString());
        x = XOpenDisplay(display->name.c_str());
        if (x == nullptr)
            return;
        // jalv's menus and dialogs come and go while the test reads them: a
        // window gone between two requests is no reason to end the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        // jalv lays out its window once the editor has told it its size.
        for (int i = 0; i < 400 && editor == 0; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            findEditor();
        }
        if (editor != 0)
            settle();
    }

    ~JalvRun()
    {
        if (jalv != nullptr)
            jalv->stop();
        if (x != nullptr)
            XCloseDisplay(x);
        jalv.reset();
        jack.reset();
        display.reset();
        folder.deleteRecursively();
    }

    JalvRun(const JalvRun&) = delete;
    JalvRun& operator=(const JalvRun&) = delete;

    bool editorShown() const { return editor != 0; }
    // Whether a click has given the editor the keyboard.
    bool editorHasKeyboard() const { return hasKeyboard(editor); }
    // What the servers and the host wrote, for a failure's message.
    juce::String hostLog() const
    {
        juce::String text;
        for (const char* name : { "xvfb", "jackd", "jack_wait", "jalv" })
            text << "--- " << name << ":\n" << juce::File(log(name)).loadFileAsString();
        return text;
    }

    // The editor's window's place on the screen and its size.
    juce::Rectangle<int> editorArea() const { return windowArea(x, editor); }

    // The window that jalv put the editor's window into, and its ancestors,
    // up to jalv's own top-level window.
    bool editorIsInsideHostWindow() const
    {
        for (Window w = parentOf(editor); w != 0 && w != DefaultRootWindow(x); w = parentOf(w))
            if (w == topLevel)
                return true;
        return false;
    }

    // jalv's window at a new size, as a user or a window manager makes it.
    void resizeHostWindow(int width, int height) const
    {
        xdotool({ "windowsize", std::to_string(topLevel), std::to_string(width), std::to_string(height) });
    }

    Picture editorPicture() const
    {
        Picture p;
        XWindowAttributes a {};
        XGetWindowAttributes(x, editor, &a);
        XImage* image = XGetImage(x, editor, 0, 0, (unsigned) a.width, (unsigned) a.height, AllPlanes, ZPixmap);
        if (image == nullptr)
            return p;
        p.width = image->width;
        p.height = image->height;
        p.rgb.resize((size_t) (p.width * p.height));
        for (int yy = 0; yy < p.height; ++yy)
            for (int xx = 0; xx < p.width; ++xx)
                p.rgb[(size_t) (yy * p.width + xx)] = (uint32_t) XGetPixel(image, xx, yy) & 0xffffffu;
        XDestroyImage(image);
        return p;
    }

    bool xdotool(std::vector<std::string> args) const
    {
        args.insert(args.begin(), "xdotool");
        return runToEnd(std::move(args), env, log("xdotool"));
    }

    juce::Point<int> onScreen(juce::Point<float> design) const { return designToScreen(editorArea(), design); }

    void dragUp(juce::Point<int> at, int pixels) const
    {
        std::vector<std::string> args { "mousemove", std::to_string(at.x), std::to_string(at.y), "mousedown", "1" };
        for (int step = 1; step <= 6; ++step)
            args.insert(args.end(), { "sleep", "0.06", "mousemove", std::to_string(at.x), std::to_string(at.y - pixels * step / 6) });
        args.insert(args.end(), { "sleep", "0.1", "mouseup", "1" });
        xdotool(args);
    }

    // jalv's File menu, Save: the state as jalv keeps it, port values
    // included, in a folder; the text of its state.ttl, or nothing. jalv.gtk3
    // 1.6.6 has no other way out for its input ports' values: it reads no
    // commands, and --dump and --print-controls show atom messages and
    // output ports only. A save that a loaded machine spoils (a lost click or
    // key) is made once more, into a folder of another name.
    juce::String savedState(const juce::String& name)
    {
        for (const auto& folderName : { name, name + "-again" })
        {
            const auto ttl = folder.getChildFile(folderName).getChildFile("state.ttl");
            if (saveThroughDialog(folderName) && ttl.existsAsFile())
                return ttl.loadFileAsString();
        }
        return {};
    }

    // jalv's Presets menu, the test's preset; jalv then names it in its title.
    bool choosePreset()
    {
        for (int attempt = 0; attempt < 3 && findWindow(std::string(title) + " - Host set") == 0; ++attempt)
        {
            if (attempt > 0)
                xdotool({ "key", "Escape" });
            clickMenu(presetsMenu, firstPreset);
            waitFor([this] { return findWindow(std::string(title) + " - Host set") != 0; }, 5000);
        }
        return findWindow(std::string(title) + " - Host set") != 0;
    }

    // Runs until the condition holds, for at most the given time.
    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 10000)
    {
        for (int i = 0; i < milliseconds / 50 && !condition(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return condition();
    }

    // Lets the editor and jalv handle what came before (jalv's idle calls
    // and port updates run 30 times a second).
    static void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(600)); }

private:
    // jalv's menu bar and menus as GTK lays them out, from the window's corner.
    static constexpr juce::Point<int> fileMenu { 19, 12 }, saveItem { 47, 38 }, presetsMenu { 70, 12 }, firstPreset { 94, 92 };

    std::string log(const std::string& name) const
    {
        return folder.getChildFile(name + ".log").getFullPathName().toStdString();
    }

    static void writePreset(const juce::File& bundle, const std::vector<std::pair<std::string, float>>& values)
    {
        bundle.createDirectory();
        const juce::String head = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                  "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                  "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n\n"
                                  "<preset.ttl>\n    a pset:Preset ;\n    lv2:appliesTo <" TARNWICK_LV2_URI "> ;\n";
        bundle.getChildFile("manifest.ttl").replaceWithText(head + "    rdfs:seeAlso <preset.ttl> .\n");
        juce::String ports;
        for (const auto& [symbol, value] : values)
            ports << (ports.isEmpty() ? "    lv2:port [\n" : " , [\n") << "        lv2:symbol \"" << symbol
                  << "\" ;\n        pset:value " << juce::String(value, 3) << "\n    ]";
        bundle.getChildFile("preset.ttl").replaceWithText(head + "    rdfs:label \"Host set\" ;\n" + ports + " .\n");
    }

    // A folder as jalv saves one, with the plug-in's state and no port values.
    static std::string writeState(const juce::File& dir, const juce::MemoryBlock& blob)
    {
        dir.createDirectory();
        const juce::String head = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                  "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                  "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                  "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                                  "@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n\n";
        dir.getChildFile("manifest.ttl").replaceWithText(head + "<state.ttl>\n    a pset:Preset ;\n    lv2:appliesTo <"
                                                         TARNWICK_LV2_URI "> ;\n    rdfs:seeAlso <state.ttl> .\n");
        dir.getChildFile("state.ttl").replaceWithText(head + "<>\n    a pset:Preset ;\n    lv2:appliesTo <" TARNWICK_LV2_URI
                                                      "> ;\n    state:state [\n        <" TARNWICK_LV2_URI "#state> \""
                                                      + juce::Base64::toBase64(blob.getData(), blob.getSize())
                                                      + "\"^^xsd:base64Binary\n    ] .\n");
        return dir.getFullPathName().toStdString();
    }

    // Clicks a menu of jalv's menu bar, waits for the menu to show (GTK's
    // menus are windows of their own, over everything), then clicks its item.
    void clickMenu(juce::Point<int> menu, juce::Point<int> item) const
    {
        int sx = 0, sy = 0;
        Window child = 0;
        XTranslateCoordinates(x, topLevel, DefaultRootWindow(x), 0, 0, &sx, &sy, &child);
        const auto shownMenus = [this]
        {
            int n = 0;
            for (Window w : childrenOf(DefaultRootWindow(x)))
            {
                XWindowAttributes a {};
                n += XGetWindowAttributes(x, w, &a) != 0 && a.override_redirect && a.map_state == IsViewable ? 1 : 0;
            }
            return n;
        };
        const int before = shownMenus();
        xdotool({ "mousemove", std::to_string(sx + menu.x), std::to_string(sy + menu.y), "click", "1" });
        waitFor([&] { return shownMenus() > before; }, 5000);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        xdotool({ "mousemove", std::to_string(sx + item.x), std::to_string(sy + item.y), "click", "1" });
    }

    // The dialog opens in the test's folder, so the folder's name is all
    // there is to type. jalv writes the state before it closes the dialog:
    // once the dialog has gone, the files are complete. Whether it went.
    bool saveThroughDialog(const juce::String& name)
    {
        const auto dialog = [this] { return shownWindow("Save State"); };
        // A loaded machine may open the menu after the click on its item:
        // the menu is closed and opened again.
        for (int attempt = 0; attempt < 3 && dialog() == 0; ++attempt)
        {
            if (attempt > 0)
                xdotool({ "key", "Escape" });
            clickMenu(fileMenu, saveItem);
            waitFor([&] { return dialog() != 0; }, 15000);
        }
        const Window shown = dialog();
        if (shown == 0 || !focus(shown))
            return false;
        // xdotool types every argument after "type": nothing may follow it.
        xdotool({ "type", "--delay", "30", name.toStdString() });
        // The first Return may only close the name field's completion list.
        for (int i = 0; i < 4 && dialog() == shown; ++i)
            if (focus(shown))
            {
                xdotool({ "key", "Return" });
                waitFor([&] { return dialog() != shown; }, 5000);
            }
        if (dialog() != shown)
            return true;
        // A name that lost a key: the dialog is cancelled, so that the menu answers again.
        for (int i = 0; i < 3 && dialog() == shown; ++i)
            if (focus(shown))
            {
                xdotool({ "key", "Escape" });
                waitFor([&] { return dialog() != shown; }, 5000);
            }
        return false;
    }

    // Gives the window the keyboard, as a click on it would; whether it has it.
    bool focus(Window w) const
    {
        const auto focused = [this, w] { return hasKeyboard(w); };
        for (int attempt = 0; attempt < 5 && !focused(); ++attempt)
        {
            xdotool({ "windowfocus", std::to_string(w) });
            waitFor(focused, 1000);
        }
        return focused();
    }

    // Whether keys go to the window or one inside it.
    bool hasKeyboard(Window w) const
    {
        Window f = 0;
        int revert = 0;
        XGetInputFocus(x, &f, &revert);
        // None and PointerRoot are no windows.
        for (; f > PointerRoot && f != DefaultRootWindow(x); f = parentOf(f))
            if (f == w)
                return true;
        return false;
    }

    Window parentOf(Window w) const
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(x, w, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        return parent;
    }

    std::vector<Window> childrenOf(Window w) const { return lv2test::childrenOf(x, w); }

    // A top-level window whose title starts with the text.
    Window findWindow(const std::string& titleStart) const
    {
        for (Window w : childrenOf(DefaultRootWindow(x)))
        {
            char* name = nullptr;
            const bool found = XFetchName(x, w, &name) != 0 && name != nullptr
                            && std::string(name).rfind(titleStart, 0) == 0;
            if (name != nullptr)
                XFree(name);
            if (found)
                return w;
        }
        return 0;
    }

    // Such a window, once it is on the screen.
    Window shownWindow(const std::string& titleStart) const
    {
        const Window w = findWindow(titleStart);
        XWindowAttributes a {};
        return w != 0 && XGetWindowAttributes(x, w, &a) != 0 && a.map_state == IsViewable ? w : 0;
    }

    // The editor's window: the innermost window in jalv's, of the editor's
    // size, made by another X client than jalv (the framework's connection).
    void findEditor()
    {
        topLevel = findWindow(title);
        if (topLevel == 0)
            return;
        // jalv's own widgets are smaller than the editor.
        editor = editorWindowIn(x, topLevel, 300, 400);
    }

    juce::File folder;
    std::map<std::string, std::string> env;
    std::unique_ptr<PrivateDisplay> display;
    std::unique_ptr<Child> jack, jalv;
    Display* x = nullptr;
    Window topLevel = 0, editor = 0;
};

// A port's value as jalv saved it in a state's Turtle, or nothing.
// A parameter's value in the plug-in's own state within a state.ttl of jalv's.
inline std::optional<float> blobValue(const juce::String& stateTtl, const char* id)
{
    // Turtle writes a long literal between triple quotes, in lines.
    const auto text = stateTtl.fromFirstOccurrenceOf(TARNWICK_LV2_URI "#state>", false, false)
                          .trimStart()
                          .trimCharactersAtStart("\"")
                          .upToFirstOccurrenceOf("\"", false, false)
                          .removeCharacters(" \t\r\n");
    juce::MemoryOutputStream bytes;
    if (text.isEmpty() || !juce::Base64::convertFromBase64(bytes, text))
        return std::nullopt;
    const auto xml = juce::AudioProcessor::getXmlFromBinary(bytes.getData(), (int) bytes.getDataSize());
    auto* param = xml != nullptr ? xml->getChildByAttribute("id", id) : nullptr;
    if (param == nullptr)
        return std::nullopt;
    return (float) param->getDoubleAttribute("value");
}

inline std::optional<float> portValue(const juce::String& stateTtl, const juce::String& symbol)
{
    const auto from = stateTtl.fromFirstOccurrenceOf("lv2:symbol \"" + symbol + "\"", false, false);
    if (from.isEmpty())
        return std::nullopt;
    return from.fromFirstOccurrenceOf("pset:value", false, false).upToFirstOccurrenceOf("\n", false, false).trim().getFloatValue();
}
} // namespace lv2test
