#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A graphics context that draws nothing and writes down every image and
// fill with the transform and opacity in force, so a test can check where
// and how strongly something is drawn rather than comparing pixels. It keeps
// the bounding box of the clip, so `marks` says where each draw can reach.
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

    // Every draw that can change pixels: where it can reach on the device
    // (its bounds cut by the clip) and what it is, so two frames can be
    // compared draw by draw.
    struct Mark
    {
        juce::Rectangle<float> bounds; // cut by the clip
        double source;                 // the image's pixels, or the fill's colour without alpha
        float opacity;
        std::vector<double> what; // everything that decides the pixels drawn
    };

    std::vector<ImageDraw> images;
    std::vector<Mark> marks;
    std::vector<Fill> fills;
    std::vector<float> layers; // opacity of every transparency layer begun

    bool isVectorDevice() const override { return false; }
    void setOrigin(juce::Point<int> o) override { now().transform = juce::AffineTransform::translation(o).followedBy(now().transform); }
    void addTransform(const juce::AffineTransform& t) override { now().transform = t.followedBy(now().transform); }
    float getPhysicalPixelScaleFactor() override { return 1.0f; }

    bool clipToRectangle(const juce::Rectangle<int>& r) override { return clipTo(r.toFloat().transformedBy(now().transform)); }
    bool clipToRectangleList(const juce::RectangleList<int>& list) override
    {
        return clipTo(list.getBounds().toFloat().transformedBy(now().transform));
    }
    void excludeClipRectangle(const juce::Rectangle<int>&) override {}
    void clipToPath(const juce::Path& p, const juce::AffineTransform& t) override
    {
        clipTo(p.getBoundsTransformed(t).transformedBy(now().transform));
    }
    void clipToImageAlpha(const juce::Image& i, const juce::AffineTransform& t) override
    {
        clipTo(i.getBounds().toFloat().transformedBy(t.followedBy(now().transform)));
    }
    bool clipRegionIntersects(const juce::Rectangle<int>& r) override
    {
        return r.toFloat().transformedBy(now().transform).intersects(now().clip);
    }
    juce::Rectangle<int> getClipBounds() const override
    {
        const auto& s = stack.back();
        if (s.clip.getWidth() > 100000.0f)
            return { -100000, -100000, 200000, 200000 };
        return s.clip.transformedBy(s.transform.inverted()).getSmallestIntegerContainer();
    }
    bool isClipEmpty() const override { return stack.back().clip.isEmpty(); }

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
        now().layerOpacity *= opacity;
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
        const auto full = t.followedBy(now().transform);
        images.push_back({ image, full, now().opacity, depth });
        const float opacity = now().opacity * now().layerOpacity;
        const auto source = (double) (juce::pointer_sized_int) image.getPixelData();
        if (opacity > 0.0f)
            mark(image.getBounds().toFloat().transformedBy(full), source, opacity,
                 { 1.0, source, full.mat00, full.mat01, full.mat02, full.mat10, full.mat11, full.mat12, opacity });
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
        float layerOpacity = 1.0f;
        juce::Rectangle<float> clip { -1.0e6f, -1.0e6f, 2.0e6f, 2.0e6f };
    };
    State& now() { return stack.back(); }
    void fill(juce::Rectangle<float> r)
    {
        const auto colour = now().colour.withMultipliedAlpha(now().opacity);
        const auto bounds = r.transformedBy(now().transform);
        fills.push_back({ colour, bounds });
        const float opacity = colour.getFloatAlpha() * now().layerOpacity;
        const auto source = (double) colour.withAlpha((juce::uint8) 255).getARGB();
        if (opacity > 0.0f)
            mark(bounds, source, opacity,
                 { 2.0, source, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), opacity });
    }
    bool clipTo(juce::Rectangle<float> r)
    {
        now().clip = now().clip.getIntersection(r);
        return !now().clip.isEmpty();
    }
    void mark(juce::Rectangle<float> bounds, double source, float opacity, std::vector<double> what)
    {
        const auto& clip = now().clip;
        what.insert(what.end(), { clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight() });
        marks.push_back({ bounds.getIntersection(clip), source, opacity, std::move(what) });
    }

    std::vector<State> stack { State {} };
    int depth = 0;
    juce::Font font;
};
