#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A graphics context that draws nothing and writes down every image and
// fill with the transform and opacity in force, so a test can check where
// and how strongly something is drawn rather than comparing pixels.
class RecordingContext : public juce::LowLevelGraphicsContext
{
public:
    struct ImageDraw
    {
        juce::Image image;
        juce::AffineTransform transform; // image pixels to the context's device pixels
        float opacity;
        int layerDepth; // transparency layers open around the draw
    };
    struct Fill
    {
        juce::Colour colour; // alpha already multiplied by the opacity
        juce::Rectangle<float> bounds;
    };

    std::vector<ImageDraw> images;
    std::vector<Fill> fills;
    std::vector<float> layers; // opacity of every transparency layer begun

    bool isVectorDevice() const override { return false; }
    void setOrigin(juce::Point<int> o) override { now().transform = juce::AffineTransform::translation(o).followedBy(now().transform); }
    void addTransform(const juce::AffineTransform& t) override { now().transform = t.followedBy(now().transform); }
    float getPhysicalPixelScaleFactor() override { return 1.0f; }

    bool clipToRectangle(const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList(const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle(const juce::Rectangle<int>&) override {}
    void clipToPath(const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha(const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects(const juce::Rectangle<int>&) override { return true; }
    juce::Rectangle<int> getClipBounds() const override { return { -100000, -100000, 200000, 200000 }; }
    bool isClipEmpty() const override { return false; }

    void saveState() override { stack.push_back(now()); }
    void restoreState() override
    {
        if (stack.size() > 1)
            stack.pop_back();
    }
    void beginTransparencyLayer(float opacity) override
    {
        layers.push_back(opacity);
        ++depth;
        saveState();
    }
    void endTransparencyLayer() override
    {
        --depth;
        restoreState();
    }

    void setFill(const juce::FillType& f) override { now().colour = f.colour; }
    void setOpacity(float o) override { now().opacity = o; }
    void setInterpolationQuality(juce::Graphics::ResamplingQuality) override {}

    void fillRect(const juce::Rectangle<int>& r, bool) override { fill(r.toFloat()); }
    void fillRect(const juce::Rectangle<float>& r) override { fill(r); }
    void fillRectList(const juce::RectangleList<float>& list) override { fill(list.getBounds()); }
    void fillPath(const juce::Path& p, const juce::AffineTransform& t) override
    {
        fill(p.getBoundsTransformed(t));
    }
    void drawImage(const juce::Image& image, const juce::AffineTransform& t) override
    {
        images.push_back({ image, t.followedBy(now().transform), now().opacity, depth });
    }
    void drawLine(const juce::Line<float>& l) override { fill({ l.getStart(), l.getEnd() }); }

    void setFont(const juce::Font& f) override { font = f; }
    const juce::Font& getFont() override { return font; }
    void drawGlyph(int, const juce::AffineTransform&) override {}

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Colour colour { juce::Colours::black };
        float opacity = 1.0f;
    };
    State& now() { return stack.back(); }
    void fill(juce::Rectangle<float> r)
    {
        fills.push_back({ now().colour.withMultipliedAlpha(now().opacity), r.transformedBy(now().transform) });
    }

    std::vector<State> stack { State {} };
    int depth = 0;
    juce::Font font;
};
