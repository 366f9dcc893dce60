// Everything that moves must be repainted where it was and where it is: a
// draw that changes between two frames outside the area repainted between
// them leaves a trail or a stale fragment on screen. Each animation runs
// frame by frame in a real window; every frame is painted into a recording
// context and compared with the one before.
#include "EditorTestAccess.h"
#include "MouseEvents.h"
#include "PluginEditor.h"
#include "ProcessorProbe.h"
#include "RecordingContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
bool displayPresent()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

double realNowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// Writes down every area the component tree under its owner asks to repaint.
struct RepaintLog : juce::CachedComponentImage
{
    explicit RepaintLog(juce::RectangleList<int>& into) : areas(into) {}
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.add({ -100000, -100000, 200000, 200000 });
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.add(area);
        return true;
    }
    void releaseResources() override {}
    juce::RectangleList<int>& areas;
};

struct Window : juce::Component
{
};

struct RepaintRun
{
    TarnwickProcessor& processor;
    TarnwickEditor& editor;
    EditorTestAccess probe;
    double clockMs;

    // One tick of the clock, dt milliseconds after the last.
    void tick(double dtMs)
    {
        clockMs += dtMs;
        probe.step(clockMs);
    }
    void set(const char* id, float value) { TarnwickProcessorProbe(processor).set(id, value); }
    juce::Point<int> onScreen(float x, float y) const
    {
        return editor.toScreen({ x, y, 0.0f, 0.0f }).getPosition().roundToInt();
    }
};

struct RepaintCase
{
    const char* name;
    int frames;
    // Runs before frame k is painted (k from 1): starts, steps or drives the
    // animation.
    std::function<void(RepaintRun&, int k)> frame;
};


// A logo run sampled at 60 frames a second, and a little beyond its end.
RepaintCase logoCase(const char* name, int section, float hitX, float hitY, double length)
{
    return { name, (int) (length * 60.0) + 6, [=](RepaintRun& r, int k)
             {
                 if (k == 1)
                 {
                     auto& plate = r.probe.plate(section);
                     const auto at = plate.toLocal({ hitX, hitY, 0.0f, 0.0f }).getPosition();
                     plate.mouseDown(mouseAt(plate, at, leftButton, at));
                 }
                 if (r.probe.logoStart(section) >= 0.0)
                     r.probe.setLogoTime(section, (k - 1) / 60.0);
                 r.probe.step(realNowMs());
             } };
}

const std::vector<RepaintCase>& repaintCases()
{
    static const std::vector<RepaintCase> cases {
        logoCase("potLid", 0, 500.0f, 240.0f, 1.1),
        logoCase("sieve", 1, 360.0f, 320.0f, 0.75),
        logoCase("tollArm", 2, 520.0f, 400.0f, 1.4),
        logoCase("tilt", 3, 80.0f, 500.0f, 2.3),
        logoCase("vice", 4, 180.0f, 630.0f, 1.25),
        { "blink", 30, [](RepaintRun& r, int k)
          {
              if (k == 1)
                  r.probe.setNextBlink(0.0f);
              r.tick(16.0);
          } },
        { "glance", 90, [](RepaintRun& r, int k)
          {
              if (k == 1)
                  r.probe.setNextGlance(0.0f);
              r.tick(16.0);
          } },
        // Twelve seconds of sway reach both feelers' extremes.
        { "feelers", 180, [](RepaintRun& r, int) { r.tick(66.0); } },
        { "needlesAndLamp", 60, [](RepaintRun& r, int k)
          {
              if (k == 1)
                  r.set("comp_in", 1.0f);
              const bool loud = k < 30;
              r.processor.compGrDb = loud ? -25.0f : 0.0f;
              r.processor.gateGrDb = loud ? -8.0f : 0.0f;
              r.processor.outputPower = loud ? 4.0f : 0.0f;
              r.processor.blockCounter = k;
              r.tick(33.0);
          } },
        { "faderCap", 40, [](RepaintRun& r, int k)
          {
              r.set("fader", (float) (k % 20) / 19.0f);
              r.tick(33.0);
          } },
        { "stage3", 150, [](RepaintRun& r, int k)
          {
              if (k == 1)
              {
                  r.set("drive_stage", 2.0f);
                  r.set("drive_in", 1.0f);
              }
              if (k == 140)
                  r.set("drive_stage", 0.0f);
              r.tick(16.0);
          } },
        { "glide", 40, [](RepaintRun& r, int k)
          {
              if (k == 1)
                  r.editor.getRack().moveSectionTo(4, 0);
              r.tick(16.0);
          } },
        { "drag", 70, [](RepaintRun& r, int k)
          {
              // The drive plate's grip, down through every slot and back up.
              const float y = 250.0f + 14.0f * (float) (k <= 35 ? k : 70 - k);
              if (k == 1)
                  r.editor.getRack().beginDrag(0, r.onScreen(50.0f, 250.0f));
              else if (k < 60)
                  r.editor.getRack().continueDrag(r.onScreen(50.0f, y));
              else if (k == 60)
                  r.editor.getRack().endDrag();
              r.tick(16.0);
          } },
        { "lcd", 50, [](RepaintRun& r, int k)
          {
              if (k == 2)
              {
                  r.probe.lcdTouch(0, false);
                  r.probe.setLcdTouchTime(realNowMs() * 0.001 - 1.9);
              }
              if (k == 25)
                  r.probe.setLcdTouchTime(realNowMs() * 0.001 - 2.1); // the readout goes back to rest
              r.tick(33.0);
          } },
    };
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<size_t, float>>& info)
{
    const float scale = std::get<1>(info.param);
    return std::string(repaintCases()[std::get<0>(info.param)].name) + "_x"
         + std::to_string(juce::roundToInt(scale * 10.0f));
}

struct RepaintCoverage : ::testing::TestWithParam<std::tuple<size_t, float>>
{
    void SetUp() override
    {
        if (!displayPresent())
            GTEST_SKIP() << "no display";
        editor.reset(static_cast<TarnwickEditor*>(processor.createEditor()));
        const float scale = std::get<1>(GetParam());
        window.setCachedComponentImage(new RepaintLog(repainted));
        window.setSize(juce::roundToInt(634.0f * scale), juce::roundToInt(840.0f * scale));
        window.addAndMakeVisible(*editor);
        editor->setBounds(window.getLocalBounds());
        window.addToDesktop(0);
        window.setVisible(true);
        EditorTestAccess(*editor).stopClock();
    }

    void TearDown() override
    {
        if (editor != nullptr)
        {
            window.removeChildComponent(editor.get());
            processor.editorBeingDeleted(editor.get());
        }
        editor.reset();
    }

    std::vector<RecordingContext::Mark> paintFrame()
    {
        RecordingContext rec;
        juce::Graphics g(rec);
        g.reduceClipRegion(editor->getLocalBounds()); // as the window's own clip does
        editor->paintEntireComponent(g, true);
        auto marks = std::move(rec.marks);
        std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.what < b.what; });
        return marks;
    }

    TarnwickProcessor processor;
    std::unique_ptr<TarnwickEditor> editor;
    juce::RectangleList<int> repainted;
    Window window;
};
} // namespace

namespace
{
// Draws that appear, vanish or change between two frames. A draw that moves
// by less than a twentieth of a pixel or changes its opacity by less than
// one step of 255 changes no pixel, so the meters and lamps may leave such
// steps unrepainted.
std::vector<RecordingContext::Mark> changedDraws(const std::vector<RecordingContext::Mark>& before,
                                                 const std::vector<RecordingContext::Mark>& now)
{
    auto byWhat = [](const auto& a, const auto& b) { return a.what < b.what; };
    std::vector<RecordingContext::Mark> gone, came;
    std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(gone), byWhat);
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(came), byWhat);

    auto same = [](const RecordingContext::Mark& a, const RecordingContext::Mark& b)
    {
        const auto d = [](float x, float y) { return std::abs(x - y) < 0.05f; };
        return a.source == b.source && std::abs(a.opacity - b.opacity) < 0.004f && d(a.bounds.getX(), b.bounds.getX())
            && d(a.bounds.getY(), b.bounds.getY()) && d(a.bounds.getRight(), b.bounds.getRight())
            && d(a.bounds.getBottom(), b.bounds.getBottom());
    };
    std::vector<RecordingContext::Mark> changed;
    std::vector<bool> matched(came.size(), false);
    for (const auto& g : gone)
    {
        bool found = false;
        for (size_t i = 0; i < came.size() && !found; ++i)
            if (!matched[i] && same(g, came[i]))
                matched[i] = found = true;
        if (!found)
            changed.push_back(g);
    }
    for (size_t i = 0; i < came.size(); ++i)
        if (!matched[i])
            changed.push_back(came[i]);
    changed.erase(std::remove_if(changed.begin(), changed.end(), [](const auto& m) { return m.bounds.isEmpty(); }),
                  changed.end());
    return changed;
}
} // namespace

TEST_P(RepaintCoverage, EveryChangedDrawLiesInsideTheAreaRepaintedForItsFrame)
{
    const auto& c = repaintCases()[std::get<0>(GetParam())];
    ASSERT_TRUE(editor->isShowing());
    RepaintRun run { processor, *editor, EditorTestAccess(*editor), realNowMs() };
    run.tick(33.0); // settles what the first tick places
    auto before = paintFrame();

    int faults = 0;
    for (int k = 1; k <= c.frames && faults < 5; ++k)
    {
        repainted.clear();
        c.frame(run, k);
        auto now = paintFrame();

        for (const auto& m : changedDraws(before, now))
        {
            const auto reach = m.bounds.getSmallestIntegerContainer();
            if (repainted.containsRectangle(reach))
                continue;
            auto missed = juce::RectangleList<int>(reach);
            missed.subtract(repainted);
            ADD_FAILURE() << c.name << " frame " << k << ": a draw reaching " << reach.toString()
                          << " is not repainted at " << missed.getBounds().toString();
            if (++faults >= 5)
                break;
        }
        before = std::move(now);
    }
}

INSTANTIATE_TEST_SUITE_P(Animations, RepaintCoverage,
                         ::testing::Combine(::testing::Range<size_t>(0, repaintCases().size()),
                                            ::testing::Values(1.0f, 1.5f, 2.0f)),
                         caseName);
