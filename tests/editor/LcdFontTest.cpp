#include <gtest/gtest.h>

#include "editor/LcdFont.h"

#include <set>
#include <string>
#include <vector>

TEST(LcdFont, TableHoldsFortyTwoWellFormedGlyphs)
{
    std::set<juce::juce_wchar> seen;
    for (const auto& glyph : lcdfont::blockyGlyphs)
    {
        EXPECT_TRUE(seen.insert(glyph.character).second);
        for (const char* row : glyph.rows)
            EXPECT_EQ((int) std::strlen(row), glyph.width) << (char) glyph.character;
    }
    EXPECT_EQ(seen.size(), 42u);
    EXPECT_EQ(lcdfont::find('I')->width, 3);
    EXPECT_EQ(lcdfont::find('-')->width, 4);
    EXPECT_EQ(lcdfont::find(' ')->width, 2);
    EXPECT_EQ(lcdfont::find('a'), nullptr); // the table is upper case only
}

struct ColumnCase
{
    const char* text;
    int columns;
};

class LcdColumns : public ::testing::TestWithParam<ColumnCase>
{
};

TEST_P(LcdColumns, CountsGlyphsAndGaps)
{
    EXPECT_EQ(lcdfont::columns(juce::String::fromUTF8(GetParam().text)), GetParam().columns) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, LcdColumns,
                         ::testing::Values(ColumnCase { "", 0 }, ColumnCase { "5.", 8 }, ColumnCase { "1", 5 },
                                           // minus, one, two, point, five, space, D, B
                                           ColumnCase { "-12.5 dB", 4 + 5 + 5 + 2 + 5 + 2 + 5 + 5 + 7 },
                                           ColumnCase { "\xc3\xa9\xc3\xa9", 0 }, // no glyphs: nothing drawn
                                           ColumnCase { "1\xc3\xa9"
                                                        "1",
                                                        11 })); // a missing glyph leaves no gap

namespace
{
juce::Image render(const juce::String& text, int mirrored, int w = 120, int h = 40)
{
    // Room right of the area: the last dot column is 1.3 cells wide.
    juce::Image image(juce::Image::ARGB, w + 20, h, true);
    juce::Graphics g(image);
    lcdfont::draw(g, text, { 0.0f, 0.0f, (float) w, (float) h }, lcdfont::Style::blocky, juce::Colours::black,
                  juce::Colours::transparentBlack, mirrored);
    return image;
}

int firstInkColumn(const juce::Image& image)
{
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y).getAlpha() > 128)
                return x;
    return -1;
}

int lastInkColumn(const juce::Image& image)
{
    for (int x = image.getWidth() - 1; x >= 0; --x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y).getAlpha() > 128)
                return x;
    return -1;
}
} // namespace

TEST(LcdFont, DrawsRightAligned)
{
    // "1" is 5 columns; the cell is min(40/7.4, 120/5) = 5.405 px, so the glyph
    // starts at 120 - 27.03 and its last dot is 1.3 cells wide.
    const auto image = render("1", -1);
    const float k = 40.0f / 7.4f;
    EXPECT_NEAR(firstInkColumn(image), 120.0f - 5.0f * k, 1.0f);
    EXPECT_NEAR(lastInkColumn(image), 120.0f - 5.0f * k + 4.0f * k + 1.3f * k, 1.5f);
}

TEST(LcdFont, MirroredGlyphIsFlipped)
{
    // Row 2 of "7" is '....#'; mirrored it reads '#....'.
    const auto plain = render("7", -1);
    const auto flipped = render("7", 0);
    const float k = 40.0f / 7.4f;
    const int y = (int) (20.0f - 3.5f * k + 1.5f * k);
    auto firstInk = [y](const juce::Image& image)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 128)
                return x;
        return -1;
    };
    EXPECT_NEAR(firstInk(plain), 120.0f - 5.0f * k + 4.0f * k, 1.0f);
    EXPECT_NEAR(firstInk(flipped), 120.0f - 5.0f * k, 1.0f);
}

TEST(LcdFont, NothingDrawnWithoutGlyphs)
{
    EXPECT_EQ(firstInkColumn(render(juce::String::fromUTF8("\xc3\xa9"), -1)), -1);
}

namespace
{
// Reads a drawn text back as dot rows: the text is drawn with 10 px cells and
// each cell is sampled at its centre, which only its own dot covers (a dot is
// 1.3 cells wide, so it reaches 0.3 cells into the next column, not its middle).
std::vector<std::string> dotRows(const juce::String& text)
{
    constexpr int cell = 10;
    const int cols = lcdfont::columns(text);
    juce::Image image(juce::Image::ARGB, cols * cell + 2 * cell, 8 * cell, true);
    {
        juce::Graphics g(image);
        lcdfont::draw(g, text, { (float) cell, 0.0f, (float) (cols * cell), 7.4f * (float) cell },
                      lcdfont::Style::blocky, juce::Colours::black, juce::Colours::transparentBlack, -1);
    }
    const float top = 3.7f * (float) cell - 3.5f * (float) cell;
    std::vector<std::string> rows;
    for (int r = 0; r < 7; ++r)
    {
        std::string row;
        for (int c = 0; c < cols; ++c)
        {
            const auto pixel = image.getPixelAt(cell + c * cell + cell / 2,
                                                juce::roundToInt(top + ((float) r + 0.5f) * (float) cell));
            row += pixel.getAlpha() > 128 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

struct WordCase
{
    const char* text;
    std::vector<std::string> rows;
};

class LcdWords : public ::testing::TestWithParam<WordCase>
{
};
} // namespace

// The words and units the readout shows, dot by dot as they are written: N's
// diagonal runs from top left down to bottom right.
TEST_P(LcdWords, ReadAsWritten)
{
    EXPECT_EQ(dotRows(GetParam().text), GetParam().rows) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Shown, LcdWords,
    ::testing::Values(
        WordCase { "On",
                   { ".###..#...#", "#...#.#...#", "#...#.##..#", "#...#.#.#.#", "#...#.#..##", "#...#.#...#",
                     ".###..#...#" } },
        WordCase { "In",
                   { "###.#...#", ".#..#...#", ".#..##..#", ".#..#.#.#", ".#..#..##", ".#..#...#", "###.#...#" } },
        WordCase { "Off",
                   { ".###..#####.#####", "#...#.#.....#....", "#...#.#.....#....", "#...#.####..####.",
                     "#...#.#.....#....", "#...#.#.....#....", ".###..#.....#...." } },
        WordCase { "dB",
                   { "####..####.", "#...#.#...#", "#...#.#...#", "#...#.####.", "#...#.#...#", "#...#.#...#",
                     "####..####." } },
        WordCase { "kHz",
                   { "#...#.#...#.#####", "#..#..#...#.....#", "#.#...#...#....#.", "##....#####.#####",
                     "#.#...#...#..#...", "#..#..#...#.#....", "#...#.#...#.#####" } },
        WordCase { "ms",
                   { "#...#..####", "##.##.#....", "#.#.#.#....", "#...#..###.", "#...#.....#", "#...#.....#",
                     "#...#.####." } },
        WordCase { "4:1",
                   { "#..#.......#..", "#..#..##.###..", "#..#..##...#..", "#####......#..", "...#..##...#..",
                     "...#..##...#..", "...#.....#####" } },
        WordCase { "-inf",
                   { ".....###.#...#.#####", "......#..#...#.#....", "......#..##..#.#....",
                     "####..#..#.#.#.####.", "......#..#..##.#....", "......#..#...#.#....",
                     ".....###.#...#.#...." } }),
    [](const auto& info)
    {
        auto name = juce::String(info.param.text).retainCharacters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        return (name.isEmpty() ? juce::String("word") : name).toStdString() + "_" + std::to_string(info.index);
    });
