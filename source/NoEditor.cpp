#include "EditorFactory.h"

// Programs that only process (fuzzers, DSP benchmarks, the fingerprint) have no
// editor: a host that asks anyway gets none.
extern "C" juce::AudioProcessorEditor* tarnwickCreateEditor(TarnwickProcessor&)
{
    return nullptr;
}
