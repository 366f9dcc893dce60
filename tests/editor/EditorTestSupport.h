#pragma once

#include "EditorTestAccess.h"
#include "PluginEditor.h"
#include "ProcessorProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Writes a render as a PNG file, replacing any there, for looking at it.
inline void writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat().writeImageToStream(image, stream);
}

// Writes a render to the file an environment variable names, when it is set.
inline void writePngIfAsked(const juce::Image& image, const char* variable)
{
    if (const char* out = std::getenv(variable))
        writePng(image, juce::File(out));
}

// A processor with its editor, built headless; the clock is stopped so the
// tests step it themselves.
struct EditorFixture : ::testing::Test
{
    TarnwickProcessor processor;
    std::unique_ptr<TarnwickEditor> editor;

    void SetUp() override { open(); }
    void TearDown() override { editor.reset(); }

    void open()
    {
        editor.reset();
        editor = std::make_unique<TarnwickEditor>(processor);
        editor->setSize(634, 840);
        EditorTestAccess(*editor).stopClock();
    }

    EditorTestAccess probe() const { return EditorTestAccess(*editor); }
    TarnwickProcessorProbe proc() { return TarnwickProcessorProbe(processor); }

    juce::Image render(float scale = 1.0f) const
    {
        const int w = editor->getWidth(), h = editor->getHeight();
        juce::Image image(juce::Image::ARGB, juce::roundToInt((float) w * scale), juce::roundToInt((float) h * scale),
                          true);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        editor->paintEntireComponent(g, true);
        return image;
    }
};
