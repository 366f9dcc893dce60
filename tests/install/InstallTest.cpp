// `cmake --install` of this build as a user runs it: into a scratch prefix,
// and into a scratch home for the user alone. Every file installed is listed:
// the three plug-ins where their hosts look, and the program with its menu
// entry and icon where the desktop looks.

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <unistd.h>

namespace
{
// Runs CMake's install with the given home; false when it failed.
bool install(const juce::File& home, const juce::File& prefix)
{
    juce::ChildProcess cmake;
    const juce::StringArray command { "env", "-u", "XDG_DATA_HOME", "HOME=" + home.getFullPathName(), TARNWICK_CMAKE,
                                      "--install", TARNWICK_BUILD_DIR, "--prefix", prefix.getFullPathName() };
    return cmake.start(command) && cmake.readAllProcessOutput().isNotEmpty() && cmake.waitForProcessToFinish(60000)
           && cmake.getExitCode() == 0;
}

juce::StringArray filesUnder(const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles(juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        names.add(f.getRelativePathFrom(folder));
    names.sort(false);
    return names;
}

struct InstallCase
{
    const char* name;
    bool intoHome;            // --prefix is the home: the user's own folders
    const char* bin;          // where the program goes, under the folder listed
    const char* share;        // where its entry and icon go
    const char* plugins[3];   // the CLAP, VST3 and LV2 folders
};

void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

class Install : public ::testing::TestWithParam<InstallCase>
{
};

TEST_P(Install, putsTheProgramWithItsMenuEntryAndIconBesideThePlugIns)
{
    const auto& c = GetParam();
    juce::TemporaryFile scratch;
    const auto root = scratch.getFile();
    const auto home = root.getChildFile("home"), prefix = root.getChildFile("prefix");
    ASSERT_TRUE(home.createDirectory());
    ASSERT_TRUE(install(home, c.intoHome ? home : prefix));
    const auto listed = c.intoHome ? home : prefix;

    const juce::String bin(c.bin), share(c.share);
    juce::StringArray expected { bin + "/tarnwick",
                                 share + "/applications/tarnwick.desktop",
                                 share + "/icons/hicolor/128x128/apps/tarnwick.png",
                                 share + "/icons/hicolor/256x256/apps/tarnwick.png",
                                 share + "/icons/hicolor/48x48/apps/tarnwick.png",
                                 share + "/icons/hicolor/scalable/apps/tarnwick.svg",
                                 juce::String(c.plugins[0]) + "/tarnwick.clap",
                                 juce::String(c.plugins[1]) + "/Tarnwick.vst3/Contents/x86_64-linux/Tarnwick.so" };
    for (const auto* ttl : { "editor.ttl", "manifest.ttl", "tarnwick.so", "tarnwick.ttl" })
        expected.add(juce::String(c.plugins[2]) + "/Tarnwick.lv2/" + ttl);
    expected.sort(false);
    EXPECT_EQ(filesUnder(listed).joinIntoString("\n"), expected.joinIntoString("\n"));
    if (! c.intoHome)
    {
        EXPECT_EQ(filesUnder(home).size(), 0);
    }

    // The program runs from there; the icon is square at each size.
    const auto program = listed.getChildFile(bin + "/tarnwick");
    EXPECT_EQ(::access(program.getFullPathName().toRawUTF8(), X_OK), 0);
    for (const int size : { 48, 128, 256 })
    {
        const auto icon = juce::ImageFileFormat::loadFrom(
            listed.getChildFile(share + "/icons/hicolor/" + juce::String(size) + "x" + juce::String(size) + "/apps/tarnwick.png"));
        EXPECT_EQ(icon.getBounds(), juce::Rectangle<int>(size, size)) << size;
    }

    // The menu entry starts that program and names the icon; the desktop's
    // own check finds nothing wrong with it.
    const auto entry = listed.getChildFile(share + "/applications/tarnwick.desktop");
    const auto lines = juce::StringArray::fromLines(entry.loadFileAsString());
    EXPECT_TRUE(lines.contains("Exec=\"" + program.getFullPathName() + "\"")) << entry.loadFileAsString();
    EXPECT_TRUE(lines.contains("Icon=tarnwick"));
    juce::ChildProcess validate;
    if (! validate.start(juce::StringArray { "desktop-file-validate", entry.getFullPathName() }))
        GTEST_SKIP() << "needs desktop-file-validate";
    const auto said = validate.readAllProcessOutput();
    EXPECT_TRUE(validate.waitForProcessToFinish(10000));
    EXPECT_EQ(validate.getExitCode(), 0u) << said;
    EXPECT_EQ(said.trim(), "");
}

INSTANTIATE_TEST_SUITE_P(Places, Install,
                         ::testing::Values(InstallCase { "scratchPrefix", false, "bin", "share", { "lib/clap", "lib/vst3", "lib/lv2" } },
                                           InstallCase { "userHome", true, ".local/bin", ".local/share", { ".clap", ".vst3", ".lv2" } }),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
