// Editor painting: the whole face, and the small areas the clock repaints on
// every tick (LCD, a feeler).
#include "PluginEditor.h"

#include <benchmark/benchmark.h>

namespace
{
// Times editor painting. OpenEditor builds a processor and its editor; paintArea rescales the
// editor, paints it once into an image to warm up, then repaints into that image clipped to one
// area, the whole editor when the design rectangle is empty. The three benchmarks differ only in
// that area and the scale.
struct OpenEditor
{
    OpenEditor() : editor(processor) { editor.setSize(634, 840); }
    // Declared before the editor, so it is constructed first and the editor's initialiser gets a
    // built processor.
    TarnwickProcessor processor;
    TarnwickEditor editor;
};

void paintArea(benchmark::State& state, juce::Rectangle<float> design, float scale)
{
    OpenEditor open;
    auto& editor = open.editor;
    editor.setSize(juce::roundToInt(634 * scale), juce::roundToInt(840 * scale));
    const auto area = design.isEmpty() ? editor.getLocalBounds() : editor.toScreenInt(design).expanded(1);
    juce::Image image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    {
        juce::Graphics warmUp(image); // decodes the art at this density once
        editor.paintEntireComponent(warmUp, true);
    }
    for (auto _ : state)
    {
        juce::Graphics g(image);
        g.reduceClipRegion(area);
        editor.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(area.getX(), area.getY()));
    }
}

void wholeFace(benchmark::State& state)
{
    // Arguments 2, 3 and 4 give scales 1, 1.5 and 2.
    paintArea(state, {}, (float) state.range(0) / 2.0f);
}

void lcdOnly(benchmark::State& state)
{
    paintArea(state, { 396.0f, 734.0f, 112.0f, 32.0f }, 1.0f);
}

void feelerOnly(benchmark::State& state)
{
    paintArea(state, { 49.83f, -11.36f, 76.93f, 42.16f }, 1.0f);
}
} // namespace

BENCHMARK(wholeFace)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(lcdOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(feelerOnly)->Unit(benchmark::kMicrosecond);
