// Writes the bundle's manifest.ttl and the plug-in's description:
//   tarnwick_lv2_ttl <bundle folder> <uri> <binary file name> <version>

#include "TtlWriter.h"
#include "UiUri.h"

#include <cstdio>
#include <fstream>
#include <memory>

// Creating the processor lets pluginTtl take the enumeration ports' labels from the parameters'
// own value texts.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
bool write(const std::string& path, const std::string& text)
{
    // Truncates any earlier file of the same name, so a rerun replaces it whole.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // The stream's state is false when the file could not be opened or the text not written, so
    // both failures reach the caller as false.
    return static_cast<bool>(file);
}
} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 marks wrong usage, 1 a failed write.
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: %s <bundle folder> <uri> <binary file name> <version>\n", argv[0]);
        return 2;
    }
    // Declared before the processor, so the framework stays initialised until the processor is
    // destroyed.
    const juce::ScopedJuceInitialiser_GUI framework;
    const std::unique_ptr<juce::AudioProcessor> processor(createPluginFilter());
    const std::string folder = argv[1];
    // The UI's URI is the plug-in's URI with the UI fragment appended, and the two description
    // file names are fixed.
    const lv2ttl::Identity id { argv[2], argv[3], "tarnwick.ttl", argv[4], std::string(argv[2]) + lv2ui::uriFragment, "editor.ttl" };
    // The writes stop at the first failure, and files written before it stay in the folder.
    if (!write(folder + "/manifest.ttl", lv2ttl::manifestTtl(id))
        || !write(folder + "/" + id.pluginFile, lv2ttl::pluginTtl(id, *processor))
        || !write(folder + "/" + id.uiFile, lv2ttl::uiTtl(id)))
    {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], folder.c_str());
        return 1;
    }
    return 0;
}
