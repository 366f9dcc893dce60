/*
 * Decides what the LCD shows and paints it. update runs each tick: it turns a value change on the
 * focused control into a touch, shows the touched row while a held press lasts or for 2 s after,
 * else the last row, and repaints the LCD rect only when label, text or lit state changed. While
 * the drive's third stage runs, update instead calls glitch at random intervals, which rolls a
 * scrambled text and an effect mode that isLit and paintValue read. paint draws the frame art, or
 * a window drawn by code, then the dot-matrix value.
 */
#include "LcdReadout.h"

#include "ArtNames.h"
#include "LcdFont.h"
#include "ParameterTable.h"

namespace artLayer = tarnwick::art::layers;
namespace artRect = tarnwick::art::rects;

namespace
{
const juce::Colour lcdInk(0xff075a4c);
const juce::Colour lcdGlow(0xff3dffd0);
const juce::Colour lcdIdleInk(0xff6fe8c8);

// The characters glitch picks from: digits, the punctuation that values use, and capitals.
constexpr const char* glitchAlphabet = "0123456789.-+:%ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A negative width or height is clamped to zero, giving an empty rectangle rather than an inverted
// one.
juce::Path rectPath(float x, float y, float w, float h)
{
    juce::Path p;
    p.addRectangle(x, y, juce::jmax(0.0f, w), juce::jmax(0.0f, h));
    return p;
}
} // namespace

LcdReadout::LcdReadout(DesignSpace& designSpace, juce::AudioProcessorValueTreeState& parameters,
                       juce::Component& rootComponent)
    : space(designSpace), state(parameters), root(rootComponent)
{
}

int LcdReadout::find(juce::Component* component) const
{
    if (component == nullptr || component == &root)
        return -1;
    // Climbs from the component through its parents, stopping below root; at each level every
    // entry is checked, so the nearest listed ancestor wins.
    for (auto* c = component; c != nullptr && c != &root; c = c->getParentComponent())
        for (size_t row = 0; row < entries.size(); ++row)
            if (entries[row].component == c)
                return (int) row;
    return -1;
}

bool LcdReadout::touch(int row, bool held, double now)
{
    // A negative row leaves the touch state as it was.
    if (row < 0)
        return false;
    lcdTouched = row;
    lcdHeld = held;
    lcdTouchTime = now;
    return true;
}

void LcdReadout::update(const Inputs& in)
{
    const double now = in.now;
    const bool buttonDown = in.buttonDown;

    // A focused control whose value changes counts as touched.
    const int focusRow = find(in.focused);
    // The value is the parameter's normalised 0..1 one. A touch counts only when the same row was
    // focused on the last update and its value differs, so merely moving focus onto a control does
    // not light the LCD.
    if (focusRow >= 0)
    {
        const float v = state.getParameter(entries[(size_t) focusRow].paramId)->getValue();
        if (focusRow == lcdFocusRow && v != lcdFocusValue)
        {
            lcdTouched = focusRow;
            lcdHeld = buttonDown;
            lcdTouchTime = now;
        }
        lcdFocusValue = v;
    }
    // Reset to -1 when no listed control has focus, so a later focus starts without a stale
    // comparison.
    lcdFocusRow = focusRow;

    // update needs at least one entry: the last one is the rest row.
    const int restRow = (int) entries.size() - 1;
    int row = restRow;
    bool lit = false;
    // A held touch stays lit for as long as a button is down, however old; once released, lcdHeld
    // clears and the 2 s window runs from lcdTouchTime, e.g. a touch at 10.0 s is lit until now
    // reaches 12.0 s.
    if (lcdHeld && buttonDown)
    {
        if (lcdTouched >= 0)
        {
            row = lcdTouched;
            lit = true;
        }
    }
    else
    {
        lcdHeld = false;
        if (lcdTouched >= 0 && now - lcdTouchTime < 2.0)
        {
            row = lcdTouched;
            lit = true;
        }
    }

    const auto& entry = entries[(size_t) row];
    auto* p = state.getParameter(entry.paramId);
    // The drive stage shows its denormalised value rounded half-even plus one, so stage index 2
    // reads "3"; every other row uses its parameter's own text.
    const juce::String text = juce::String(entry.paramId) == tarnwick::params::driveStage.id
                                ? juce::String(tarnwick::roundHalfEven(p->convertFrom0to1(p->getValue())) + 1)
                                : p->getCurrentValueAsText();
    const juce::String label = entry.label;

    if (in.stage3)
    {
        // A new glitch frame is rolled when the glitch starts, when its time is up, or when the
        // lit state or the text changed; the label comparison of the normal path is skipped.
        if (!glitchOn || now >= glitchNext || lit != lcdShownLit || text != lcdText)
        {
            glitchOn = true;
            lcdLabel = label;
            lcdText = text;
            lcdShownLit = lit;
            glitch(lit, text, now);
            space.repaintDesign(space.rect(artRect::lcd), 1.0f);
        }
        return;
    }

    if (glitchOn)
    {
        glitchOn = false;
        lcdLabel.clear(); // forces the repaint below
    }
    if (label != lcdLabel || text != lcdText || lit != lcdShownLit)
    {
        lcdLabel = label;
        lcdText = text;
        lcdShownLit = lit;
        space.repaintDesign(space.rect(artRect::lcd), 1.0f);
    }
}

bool LcdReadout::isLit() const
{
    // Only while glitching: mode 4 darkens the window and mode 3 flashes it lit, whatever the
    // shown state.
    if (glitchOn && glitchMode == 4)
        return false;
    if (glitchOn && glitchMode == 3)
        return true;
    return lcdShownLit;
}

void LcdReadout::glitch(bool lit, const juce::String& text, double now)
{
    const juce::String alphabet(glitchAlphabet);
    auto randomChar = [&] { return alphabet[lcdRandom.nextInt(alphabet.length())]; };

    juce::String result;
    // Lit, the real text is upper-cased, shuffled (each position k swapped with a random one in
    // 0..k) and each character replaced with 45% chance; unlit, 3 to 8 random characters, each a
    // space with 12% chance.
    if (lit)
    {
        auto chars = juce::Array<juce::juce_wchar>();
        for (auto c : text.toUpperCase())
            chars.add(c);
        for (int k = chars.size() - 1; k >= 1; --k)
            chars.swap(k, lcdRandom.nextInt(k + 1));
        for (auto& c : chars)
            if (lcdRandom.nextFloat() < 0.45f)
                c = randomChar();
        for (auto c : chars)
            result += juce::String::charToString(c);
    }
    else
    {
        const int count = 3 + lcdRandom.nextInt(6);
        for (int i = 0; i < count; ++i)
            result += lcdRandom.nextFloat() < 0.12f ? juce::String(" ") : juce::String::charToString(randomChar());
    }
    glitchText = result;

    glitchMode = 0;
    glitchMirror = -1;
    // With 35% chance the frame gets a mode 1..5: 1 keeps the top or bottom band, 2 shifts
    // 0.6..1.3 design px either way, 3 flashes lit, 4 blanks, 5 mirrors one glyph; mode 0 is plain
    // scrambled text.
    if (lcdRandom.nextFloat() < 0.35f)
    {
        glitchMode = lcdRandom.nextInt(5) + 1;
        if (glitchMode == 1)
            glitchTopHalf = lcdRandom.nextBool();
        else if (glitchMode == 2)
        {
            const float sign = lcdRandom.nextBool() ? 1.0f : -1.0f;
            glitchShift = sign * (0.6f + 0.7f * lcdRandom.nextFloat());
        }
        else if (glitchMode == 5)
            glitchMirror = lcdRandom.nextInt(juce::jmax(1, glitchText.length()));
    }

    double duration;
    // A running burst takes 0.06..0.11 s per frame and counts down; otherwise a 25% chance starts
    // a burst of 2..6 more short frames, and else the frame holds 0.18..0.40 s. A flash or blank
    // never lasts over 0.09 s.
    if (glitchSteps >= 1)
    {
        --glitchSteps;
        duration = 0.06 + 0.05 * lcdRandom.nextDouble();
    }
    else if (lcdRandom.nextFloat() < 0.25f)
    {
        glitchSteps = 2 + lcdRandom.nextInt(5);
        duration = 0.06 + 0.04 * lcdRandom.nextDouble();
    }
    else
        duration = 0.18 + 0.22 * lcdRandom.nextDouble();
    if (glitchMode == 3 || glitchMode == 4)
        duration = juce::jmin(duration, 0.09);
    glitchNext = now + duration;
}

void LcdReadout::paint(juce::Graphics& g) const
{
    const float pixelScale = space.pixelScale(g);
    const auto window = space.rect(artRect::lcd);
    juce::Graphics::ScopedSaveState saved(g);
    // From here on everything is drawn in design coordinates.
    g.addTransform(space.designMap().transform());

    const bool lit = isLit();
    const juce::Colour backlight(lit ? 0xffa8b878 : 0xff66705a);
    // The dim frame is used when unlit; a skin without it falls back to the lit frame, and with
    // neither, or when its draw returns false, the window is drawn by code.
    const auto* frame = space.layer(lit ? artLayer::lcdFrame : artLayer::lcdFrameDim);
    if (frame == nullptr)
        frame = space.layer(artLayer::lcdFrame);
    if (frame == nullptr || !frame->draw(g, window, pixelScale, juce::RectanglePlacement::stretchToFit))
        paintWindow(g, window, backlight);

    paintValue(g, space.rect(artRect::lcdText));
}

void LcdReadout::paintValue(juce::Graphics& g, juce::Rectangle<float> area) const
{
    juce::Graphics::ScopedSaveState saved(g);
    // Grown by 1.5 px and rounded out so the glow round edge dots is not cut; mode 1's band reuses
    // this clip's x and width.
    const auto clip = area.expanded(1.5f).toNearestInt();
    g.reduceClipRegion(clip);

    const bool lit = isLit();
    // Unlit text uses the pale idle ink at 55% alpha and a third of the lit glow strength.
    auto ink = lit ? lcdInk : lcdIdleInk.withMultipliedAlpha(0.55f);
    auto glow = lcdGlow.withMultipliedAlpha(lit ? 0.3f : 0.1f);
    juce::String text = lcdText;
    int mirrored = -1;

    if (glitchOn)
    {
        text = glitchText;
        switch (glitchMode)
        {
            case 1:
                // The top band covers 0..55% of the text height and the bottom one 45..100%, so
                // the two overlap in the middle tenth.
                if (glitchTopHalf)
                    g.reduceClipRegion(rectPath((float) clip.getX(), area.getY(), (float) clip.getWidth(),
                                                0.55f * area.getHeight()));
                else
                    g.reduceClipRegion(rectPath((float) clip.getX(), area.getY() + 0.45f * area.getHeight(),
                                                (float) clip.getWidth(), 0.55f * area.getHeight()));
                break;
            case 2: area = area.translated(glitchShift, 0.0f); break;
            case 3:
                ink = lcdInk;
                glow = lcdGlow.withMultipliedAlpha(0.6f);
                break;
            // A blanked frame draws no text at all, matching isLit's unlit answer.
            case 4: return;
            case 5: mirrored = glitchMirror; break;
            default: break;
        }
    }
    // mirrored stays -1 except in mode 5.
    lcdfont::draw(g, text, area, lcdfont::Style::blocky, ink, glow, mirrored);
}

void LcdReadout::paintWindow(juce::Graphics& g, juce::Rectangle<float> window, juce::Colour backlight) const
{
    // Seeded the same on every call, so the drawn window never flickers.
    juce::Random rng(7378);
    auto jitter = [&rng] { return 2.0f * rng.nextFloat() - 1.0f; };
    const float x = window.getX(), y = window.getY(), w = window.getWidth(), h = window.getHeight();

    // j[1..8] shift the four corners by up to 0.5 or 0.6 design px.
    float j[9];
    for (int i = 1; i <= 8; ++i)
        j[i] = jitter();
    juce::Path bezel;
    bezel.startNewSubPath(x + 0.5f * j[2], y + 0.5f * j[1]);
    bezel.lineTo(x + w + 0.5f * j[4], y + 0.6f * j[3]);
    bezel.lineTo(x + w + 0.6f * j[6], y + h + 0.5f * j[5]);
    bezel.lineTo(x + 0.6f * j[8], y + h + 0.5f * j[7]);
    bezel.closeSubPath();
    bezel = bezel.createPathWithRoundedCorners(2.5f);
    g.setColour(juce::Colour(0xff23211d));
    g.fillPath(bezel);

    g.setColour(juce::Colours::white.withAlpha(0.16f));
    // Nine faint scratches, each near the top or bottom edge, 1.5..5.5 px long, starting between x
    // + 2 and x + w - 6.
    for (int i = 0; i < 9; ++i)
    {
        const bool upper = rng.nextBool();
        const float x0 = x + 2.0f + rng.nextFloat() * (w - 8.0f);
        const float y0 = upper ? y + 0.8f + 1.4f * rng.nextFloat() : y + h - 0.8f - 1.4f * rng.nextFloat();
        const float y1 = y0 + 0.5f * (2.0f * rng.nextFloat() - 1.0f);
        const float x1 = x0 + 1.5f + 4.0f * rng.nextFloat();
        g.drawLine(x0, y0, x1, y1, 0.45f);
    }

    g.setColour(juce::Colour(0xff0d0c0a));
    g.strokePath(bezel, juce::PathStrokeType(0.9f));

    // Glass sits 3 px inside the window: a darker base, then a radial glow centred left of middle,
    // then a 7% white sheen over the top 45%.
    const auto glass = window.reduced(3.0f);
    g.setColour(backlight.darker(0.25f));
    g.fillRect(glass);
    g.setGradientFill(juce::ColourGradient(backlight.brighter(0.22f), glass.getX() + 0.3f * glass.getWidth(),
                                           glass.getY() + 0.5f * glass.getHeight() - 2.0f, backlight.darker(0.32f),
                                           glass.getRight() + 4.0f, glass.getBottom(), true));
    g.fillRect(glass);

    g.setColour(juce::Colours::white.withAlpha(0.07f));
    g.fillRect(glass.withHeight(0.45f * glass.getHeight()));

    // Seventy dust specks of 0.5..1.4 px at 7..19% alpha.
    for (int i = 0; i < 70; ++i)
    {
        const float d = 0.5f + 0.9f * rng.nextFloat();
        const float alpha = 0.07f + 0.12f * rng.nextFloat();
        const float sy = glass.getY() + glass.getHeight() * rng.nextFloat();
        const float sx = glass.getX() + glass.getWidth() * rng.nextFloat();
        g.setColour(juce::Colours::white.withAlpha(alpha));
        g.fillEllipse(sx, sy, d, d);
    }

    g.setColour(juce::Colours::black.withAlpha(0.22f));
    // Short dark dashes, 2..7 px long, step 4..10 px along the bottom edge and stop 3 px short of
    // the right.
    for (float px = glass.getX() + 1.0f; px < glass.getRight() - 3.0f;)
    {
        g.fillRect(px, glass.getBottom() - 1.6f, 2.0f + 5.0f * rng.nextFloat(), 0.6f);
        px += 4.0f + 6.0f * rng.nextFloat();
    }

    // A fixed crack from the glass's top-left corner: a dark stroke, then a thinner light one
    // offset by (0.5, 0.4) as its highlight.
    juce::Path crack;
    crack.startNewSubPath(glass.getX(), glass.getY() + 9.5f);
    crack.lineTo(glass.getX() + 3.5f, glass.getY() + 5.5f);
    crack.lineTo(glass.getX() + 4.5f, glass.getY() + 6.5f);
    crack.lineTo(glass.getX() + 8.5f, glass.getY());
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.strokePath(crack, juce::PathStrokeType(0.55f));
    g.setColour(juce::Colours::white.withAlpha(0.25f));
    g.strokePath(crack, juce::PathStrokeType(0.35f), juce::AffineTransform::translation(0.5f, 0.4f));

    // One-pixel dark lines on the glass's top and left edges read as an inner shadow.
    g.setColour(juce::Colours::black.withAlpha(0.4f));
    g.fillRect(glass.withHeight(1.0f));
    g.fillRect(glass.withWidth(1.0f));
}
