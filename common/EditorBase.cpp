/*
 * Shared base of the product editors: gets its skin from the process-wide art cache, scales a
 * fixed design canvas to the window, and places the content, the logo badge and the about panel on
 * it. getDesignArea gives the largest centred rectangle of the design's aspect, and placement and
 * painting work from that area and getUiScale. resized updates the skin's scale before laying
 * anything out; paint draws either a plain header or the panel and lettering art over the tiled
 * backdrop.
 */
#include "EditorBase.h"

#include "AboutPanel.h"
#include "ArtImage.h"
#include "Colours.h"
#include "ProductInfo.h"
#include "SafeNumbers.h"

#include <cmath>

namespace vy
{
namespace
{
// Upper bound on each side in the resize limits.
constexpr int maxEditorSide = 6000;

// A missing display or a zero-sized user area gives an empty rectangle, which callers treat as
// unknown.
juce::Rectangle<float> userArea(const juce::Displays::Display* display)
{
    if (display == nullptr)
        return {};
    const auto area = display->userArea.toFloat();
    return area.getWidth() > 0.0f && area.getHeight() > 0.0f ? area : juce::Rectangle<float>();
}

// Product-sized numbers times a scale, rounded halves to even; clamped so that
// a broken manifest rect cannot overflow the conversion.
int scaled(float value, float k) { return clampedRound((double) value * k, -(1 << 28), 1 << 28); }
} // namespace

// The skin is built in the initialiser list; the look-and-feel and the badge then keep pointers to
// this member.
EditorBase::EditorBase(juce::AudioProcessor& processor, const ArtSource& source, int width, int height)
    : juce::AudioProcessorEditor(processor), skin(artCache->forSource(source)->makeSkin()), designWidth(width),
      designHeight(height)
{
    lookAndFeel.skin = &skin;
    setLookAndFeel(&lookAndFeel);

    logoBadge.skin = &skin;
    logoBadge.setTitle(makerName());
    logoBadge.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    // Only the keyboard focuses the badge, so its ring never follows a click.
    logoBadge.setMouseClickGrabsKeyboardFocus(false);
    logoBadge.onClick = [this] { logoClicked(); };
    addChildComponent(logoBadge);

    // A click on the background focuses nothing (the framework would hand
    // the focus to the first control, unseen).
    setMouseClickGrabsKeyboardFocus(false);
    setOpaque(true);
}

// An empty ArtSource gives a store with no art, shared by every editor made this way, so the
// editor paints its plain header.
EditorBase::EditorBase(juce::AudioProcessor& processor, int width, int height)
    : EditorBase(processor, ArtSource{}, width, height)
{
}

// Clears the look-and-feel before the members go, so no component still refers to it when it is
// destroyed.
EditorBase::~EditorBase() { setLookAndFeel(nullptr); }

void EditorBase::layoutContent(juce::Rectangle<int>) {}

void EditorBase::artReleased() {}

void EditorBase::timerCallback() { stopTimer(); }

bool EditorBase::hasPanelArt() const { return skin.panel != nullptr; }

// Prefers a size taking at most 70% of the room's height and 90% of its width, capped at 1.5; if
// that would shrink the editor, it allows 90% of the height, staying at 1 when that fits. Example:
// room 1920×1080, design 800×500: s = min(756/500 = 1.512, 1728/800 = 2.16) = 1.512, capped to
// 1.5.
float EditorBase::openingScaleForRoom(float roomWidth, float roomHeight, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1.0f;
    // A NaN or non-positive room counts as unknown; the negated tests catch NaN, which fails every
    // comparison.
    if (!(roomWidth > 0.0f) || !(roomHeight > 0.0f))
        return 1.5f;

    const float s = juce::jmin(0.7f * roomHeight / (float) height, 0.9f * roomWidth / (float) width);
    if (s >= 1.0f)
        return juce::jmin(s, 1.5f);
    // Example: room 1366×700, design 1000×600: s = min(490/600 ≈ 0.82, 1229.4/1000 ≈ 1.23) < 1,
    // but t = min(630/600 = 1.05, 1.23) ≥ 1, so the editor opens at 1.
    const float t = juce::jmin(0.9f * roomHeight / (float) height, 0.9f * roomWidth / (float) width);
    if (t >= 1.0f)
        return 1.0f;
    // t is below 1 here; the result never goes under 0.6, even when the room is smaller still.
    return t > 0.6f ? t : 0.6f;
}

float EditorBase::openingScale(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1.0f;

    const auto& displays = juce::Desktop::getInstance().getDisplays();
    auto room = userArea(displays.getPrimaryDisplay());
    float roomWidth = room.getWidth();
    float roomHeight = room.getHeight();

    // On several screens the editor must also fit the one under the pointer.
    const auto mouse = userArea(displays.getDisplayForPoint(juce::Desktop::getMousePosition()));
    // Each side takes the smaller of the two screens; when the primary display's area was unknown,
    // the pointer's screen alone decides.
    if (!mouse.isEmpty())
    {
        roomWidth = roomWidth > 0.0f ? juce::jmin(roomWidth, mouse.getWidth()) : mouse.getWidth();
        roomHeight = roomHeight > 0.0f ? juce::jmin(roomHeight, mouse.getHeight()) : mouse.getHeight();
    }
    return openingScaleForRoom(roomWidth, roomHeight, width, height);
}

juce::Rectangle<int> EditorBase::canvasAt(float scale) const
{
    // Only the size matters; the rectangle sits at the origin.
    return { juce::roundToInt(scale * (float) designWidth), juce::roundToInt(scale * (float) designHeight) };
}

void EditorBase::setDefaultSize()
{
    const bool hasCanvas = designWidth > 0 && designHeight > 0;
    const float s = hasCanvas ? openingScale(designWidth, designHeight) : 1.0f;

    setResizable(true, true);
    const auto smallest = canvasAt(minimumScale);
    // The smallest size is the canvas at minimumScale; the largest is maxEditorSide each way, not
    // tied to the design's aspect.
    setResizeLimits(smallest.getWidth(), smallest.getHeight(), maxEditorSide, maxEditorSide);
    setSize(juce::roundToInt((float) designWidth * s), juce::roundToInt((float) designHeight * s));
}

void EditorBase::limitToRoom(juce::Rectangle<int> room)
{
    // Only a resizable editor with a design size is limited.
    if (designWidth <= 0 || designHeight <= 0 || ! isResizable())
        return;

    auto smallest = canvasAt(minimumScale);
    // When the room is smaller than the usual minimum, the minimum drops to the scale that fits
    // the room, clamped between squeezedScale and minimumScale.
    if (room.getWidth() < smallest.getWidth() || room.getHeight() < smallest.getHeight())
        smallest = canvasAt(juce::jlimit(squeezedScale, minimumScale,
                                         juce::jmin((float) room.getWidth() / (float) designWidth,
                                                    (float) room.getHeight() / (float) designHeight)));
    // Limits are set again only when the minimum changed, so repeated calls with the same room
    // leave them alone.
    if (auto* limits = getConstrainer(); limits == nullptr || limits->getMinimumWidth() != smallest.getWidth()
                                         || limits->getMinimumHeight() != smallest.getHeight())
        setResizeLimits(smallest.getWidth(), smallest.getHeight(), maxEditorSide, maxEditorSide);
}

juce::Rectangle<int> EditorBase::squeezedSize() const { return canvasAt(squeezedScale); }

juce::Rectangle<int> EditorBase::getDesignArea() const
{
    const auto bounds = getLocalBounds();
    if (designWidth <= 0 || designHeight <= 0)
        return bounds;

    // The largest scale at which the design fits both ways, centred: a 1000×500 window on an
    // 800×500 design gives s = 1 and an 800×500 area starting at x = 100, y = 0.
    const float s =
        juce::jmin((float) bounds.getHeight() / (float) designHeight, (float) bounds.getWidth() / (float) designWidth);
    const int w = juce::roundToInt((float) designWidth * s);
    const int h = juce::roundToInt((float) designHeight * s);
    return { bounds.getX() + bounds.getWidth() / 2 - w / 2, bounds.getY() + bounds.getHeight() / 2 - h / 2, w, h };
}

float EditorBase::getUiScale() const
{
    if (designWidth <= 0)
        return 1.0f;
    // A design with a width but no height scales by the window's width alone.
    if (designHeight <= 0)
        return (float) getWidth() / (float) designWidth;
    return (float) getDesignArea().getWidth() / (float) designWidth;
}

juce::Rectangle<int> EditorBase::place(const juce::String& name, juce::Rectangle<float> fallback) const
{
    const auto area = getDesignArea();
    // k turns design units into pixels; manifest rects are in design units, measured from the
    // design area's corner.
    const float k = designWidth > 0 ? (float) area.getWidth() / (float) designWidth : 1.0f;
    const auto r = skin.manifest.rect(name, fallback);
    return { area.getX() + scaled(r.getX(), k), area.getY() + scaled(r.getY(), k), scaled(r.getWidth(), k),
             scaled(r.getHeight(), k) };
}

juce::Rectangle<int> EditorBase::getContentArea() const
{
    // With panel art or an explicit content rect the manifest decides, falling back to a 12-unit
    // margin below a 30-unit header; otherwise the same margins are worked out in pixels.
    if (hasPanelArt() || skin.manifest.hasRect("content"))
        return place("content", { 12.0f, 30.0f, (float) designWidth - 24.0f, (float) designHeight - 42.0f });

    const auto area = getDesignArea();
    const float k = getUiScale();
    const int margin = juce::roundToInt(12.0f * k);
    const int header = juce::roundToInt(30.0f * k);
    // Width and height are held at zero or more when the window is too small for the margins.
    return { area.getX() + margin, area.getY() + header + margin, juce::jmax(0, area.getWidth() - 2 * margin),
             juce::jmax(0, juce::jmax(0, area.getHeight() - header) - 2 * margin) };
}

juce::Rectangle<int> EditorBase::logoBounds() const
{
    // The manifest's logo rect counts only with panel art; otherwise the badge is a 24-unit square
    // placed 36 units in from the design's right edge and 3 units down.
    if (hasPanelArt() && skin.manifest.hasRect("logo"))
        return place("logo", {});

    const auto area = getDesignArea();
    const float k = getUiScale();
    const int side = juce::roundToInt(24.0f * k);
    return { area.getX() + juce::roundToInt((float) (designWidth - 36) * k), area.getY() + juce::roundToInt(3.0f * k),
             side, side };
}

void EditorBase::resized()
{
    // Updated before anything is laid out, so layout and later painting use the scale of the new
    // size.
    skin.scale = designWidth >= 1 ? (float) getDesignArea().getWidth() / (float) designWidth : 1.0f;

    if (aboutPanel != nullptr)
        aboutPanel->setBounds(getLocalBounds());

    const auto* logo = skin.art("logo");
    // The badge appears only when the skin has logo art.
    logoBadge.setVisible(logo != nullptr);
    if (logo != nullptr)
        logoBadge.setBounds(logoBounds());

    // Content is laid out last, after the badge's bounds are set.
    layoutContent(getContentArea());
}

void EditorBase::paint(juce::Graphics& g)
{
    g.fillAll(colours::background);
    const auto area = getDesignArea().toFloat();

    if (!hasPanelArt())
    {
        const float k = getUiScale();
        const int margin = juce::roundToInt(12.0f * k);
        // Clamped to the design area's height, so a tiny window cannot give the header more room
        // than exists.
        const int headerHeight = juce::jlimit(0, (int) area.getHeight(), juce::roundToInt(30.0f * k));
        const juce::Rectangle<int> header((int) area.getX() + margin, (int) area.getY(),
                                          juce::jmax(0, (int) area.getWidth() - 2 * margin), headerHeight);

        g.setColour(colours::text);
        g.setFont(LookAndFeel::titleFont(16.0f * k));
        g.drawText(productName(), header, juce::Justification::centredLeft, true);

        auto versionBox = header;
        // The version text stops 6 units left of the badge; if that point lies left of the
        // header's start, the box starts there with zero width.
        if (logoBadge.isVisible())
        {
            const int limit = logoBadge.getX() - juce::roundToInt(6.0f * k);
            const int left = juce::jmin(header.getX(), limit);
            versionBox = versionBox.withX(left).withWidth(limit - left);
        }
        g.setColour(colours::textDim);
        g.setFont(LookAndFeel::bodyFont(12.0f * k));
        g.drawText("v" + productVersion(), versionBox, juce::Justification::centredRight, true);

        g.setColour(colours::outline);
        // The rule under the header spans the version box, so it too stops short of the badge.
        g.drawHorizontalLine((int) area.getY() + headerHeight, (float) versionBox.getX(),
                             (float) versionBox.getRight());
        return;
    }

    const float pixelScale = skin.pixelScale(g);
    // The backdrop goes first, then panel and lettering stretched over the design area, so the
    // lettering lands on top of the panel.
    paintBackdrop(g);
    if (area.getWidth() > 0.0f && area.getHeight() > 0.0f)
    {
        for (const auto* art : { skin.panel, skin.lettering })
        {
            if (art == nullptr)
                continue;
            const auto& image = art->forScale(pixelScale);
            if (image.isValid())
                g.drawImage(image, area, juce::RectanglePlacement::stretchToFit, false);
        }
    }
}

void EditorBase::paintBackdrop(juce::Graphics& g)
{
    const auto* backdrop = skin.art("backdrop");
    if (backdrop == nullptr)
        return;
    const auto& image = backdrop->forScale(skin.pixelScale(g));
    if (!image.isValid())
        return;

    // Tiles from the component's origin at the image's own size, covering the margins outside the
    // canvas too.
    g.setTiledImageFill(image, 0, 0, 1.0f);
    g.fillAll();

    const auto local = getLocalBounds().toFloat();
    const auto design = getDesignArea().toFloat();
    // f and o are the half-diagonals of the canvas and of the window; when the canvas fills the
    // window to within 2%, no vignette is drawn. Example: window 1000×500, area 800×500: o ≈ 559,
    // f ≈ 471.7, and 481.1 < 559, so it is drawn.
    const float f = 0.5f * std::hypot(design.getWidth(), design.getHeight());
    const float o = 0.5f * std::hypot(local.getWidth(), local.getHeight());
    if (f * 1.02f >= o)
        return;

    // Darkens the margin round the canvas, starting at the design area's corners.
    juce::ColourGradient vignette(juce::Colours::transparentBlack, local.getCentre(), juce::Colour(0x4d000000u),
                                  local.getCentre().translated(o, 0.0f), true);
    // Transparent out to f/o of the radius (the canvas corners, about 0.84 in the example), then
    // darkening up to the window corners; the stop is clamped to stay strictly inside the
    // gradient.
    vignette.addColour(juce::jlimit(0.001, 0.999, (double) (f / o)), juce::Colours::transparentBlack);
    g.setGradientFill(vignette);
    g.fillAll();
}

int EditorBase::getControlParameterIndex(juce::Component& component)
{
    // Only the AAX wrapper gets an index; any other wrapper gets -1.
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_AAX)
        return -1;

    // Walks from the component up to, but not including, the editor; the first mark found wins, so
    // a marked parent covers its unmarked children.
    for (auto* c = &component; c != nullptr && c != this; c = c->getParentComponent())
    {
        const auto& value = c->getProperties()[controlParameterProperty()];
        if (!value.isVoid())
            return (int) value;
    }
    return -1;
}

void EditorBase::releaseArtMemory()
{
    // Frees the decoded images of this art set's store, which every editor on the same set shares;
    // artReleased runs after that, and the repaint decodes again what it draws.
    if (skin.store != nullptr)
        skin.store->releaseDecoded();
    artReleased();
    if (isShowing())
        repaint();
}

void EditorBase::parentHierarchyChanged() { focus.attach(); }

juce::Component& EditorBase::focusScope()
{
    // While the about panel shows, focus is kept within it.
    if (aboutPanel != nullptr && aboutPanel->isVisible())
        return *aboutPanel;
    return *this;
}

void EditorBase::logoClicked()
{
    // The panel is made on the first click and reused after that.
    if (aboutPanel == nullptr)
    {
        aboutPanel = std::make_unique<AboutPanel>();
        addChildComponent(*aboutPanel);
    }
    // Closing hands the focus back to the badge when the keyboard opened the
    // panel, and otherwise to nothing rather than to a control under it.
    const bool fromKeyboard = logoBadge.hasKeyboardFocus(false);
    aboutPanel->onClose = [this, fromKeyboard]
    {
        if (fromKeyboard && logoBadge.isShowing())
            logoBadge.grabKeyboardFocus();
        else if (auto* focused = getCurrentlyFocusedComponent(); focused != nullptr && aboutPanel->isParentOf(focused))
            focused->giveAwayKeyboardFocus();
    };
    aboutPanel->setBounds(getLocalBounds());
    aboutPanel->setVisible(true);
    // Passing true also asks for keyboard focus for the panel.
    aboutPanel->toFront(true);
}
} // namespace vy
