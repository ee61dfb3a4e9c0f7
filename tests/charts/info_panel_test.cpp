/*
 * Checks how a sweep's figures become the info panel's texts and lines, first through the
 * frequency scaling on its own and then through the three panel layouts. The panel tests take a
 * network and its results from Amplifier() and Results(), change their own copies where a case
 * needs it, and pass them to DrawMode, which draws into a Recorder. The recorded calls are then
 * read back as literal positions, colours and fonts, so no real window is involved. The order of
 * the calls counts as well: several checks index the recorded list directly, and an extra draw
 * ahead of them shifts what they see.
 */
#include "charts/info_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The cases sit on both sides of the switch from one prefix to the next: 10000 is still plain
// hertz and 10001 is kHz, 100000 is still kHz and 200000 is already 0.20 MHz. G is the last prefix
// in the table, so 1e12 prints as 1000.00 GHz.
TEST(ScaleFrequencyForDisplay, PrefixesByDecade) {
  struct Case {
    double frequency;
    const char* text;  // "%.2lf %sHz"
  };
  const Case cases[] = {
      {10000, "10000.00  Hz"}, {10001, "10.00 kHz"},  {100000, "100.00 kHz"},
      {200000, "0.20 MHz"},    {5000000, "5.00 MHz"}, {200000000, "0.20 GHz"},
      {0.5, "0.50  Hz"},       {0.001, "0.00  Hz"},   {0, "0.00  Hz"},
      {1000, "1000.00  Hz"},   {50, "50.00  Hz"},     {1e12, "1000.00 GHz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DisplayFrequency display = ScaleFrequencyForDisplay(c.frequency);
    char text[64];
    // The format supplies one space and the unscaled prefix is itself a space, hence the two
    // spaces in "10000.00  Hz".
    std::snprintf(text, sizeof text, "%.2lf %sHz", display.value, display.prefix);
    EXPECT_STREQ(text, c.text);
  }
}

// Looks at the numbers before printf rounds them: 0.001 must come back as 0.001, although its
// printed text is "0.00  Hz".
TEST(ScaleFrequencyForDisplay, ValuesAndPrefixes) {
  struct Case {
    double frequency, value;
    const char* prefix;
  };
  const Case cases[] = {
      {10000, 10000, " "}, {10001, 10.001, "k"}, {100000, 100, "k"}, {200000, 0.2, "M"},
      {5000000, 5, "M"},   {2e8, 0.2, "G"},      {0.5, 0.5, " "},    {0.001, 0.001, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    const DisplayFrequency display = ScaleFrequencyForDisplay(c.frequency);
    // The scaled value is the result of floating-point arithmetic, so 10001 may miss the literal
    // 10.001 by a few last bits; the comparison allows four units in the last place.
    EXPECT_DOUBLE_EQ(display.value, c.value);
    EXPECT_STREQ(display.prefix, c.prefix);
  }
}

// None of these inputs may pick up a prefix, not even +infinity, which is larger than the
// frequencies that earn a G.
TEST(ScaleFrequencyForDisplay, NonFiniteAndNegativeValuesEndUnscaled) {
  const double cases[] = {kNaN, kInf, -kInf, -5.0};
  for (double frequency : cases) {
    SCOPED_TRACE(frequency);
    const DisplayFrequency display = ScaleFrequencyForDisplay(frequency);
    EXPECT_STREQ(display.prefix, " ");
    // NaN compares unequal to itself, so an equality check would fail on a correct result and it
    // needs the isnan branch.
    if (!std::isnan(frequency)) {
      EXPECT_EQ(display.value, frequency);
    } else {
      EXPECT_TRUE(std::isnan(display.value));
    }
  }
}

// One expected text call. The defaults describe the panel's ordinary text at the reference scale,
// so a row names its face only where it differs, as the Symbol rows do.
struct Text {
  std::string text;
  int x, y;
  std::string face = "font";
  int height = 12;
};

// Compares by index, so the drawing order is part of the expectation. The size check ends this
// function before a missing call could be indexed, but the calling test carries on after it.
void ExpectTexts(const std::vector<DrawCall>& calls, const std::vector<Text>& expected) {
  ASSERT_EQ(calls.size(), expected.size()) << "number of texts";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("text " + std::to_string(i) + " \"" + expected[i].text + "\"");
    EXPECT_EQ(calls[i].text, expected[i].text);
    EXPECT_EQ(calls[i].x1, expected[i].x);
    EXPECT_EQ(calls[i].y1, expected[i].y);
    EXPECT_EQ(calls[i].face, expected[i].face);
    EXPECT_EQ(calls[i].fontHeight, expected[i].height);
    // Black is required of each text here, which is why the white caption has to be taken off the
    // list first.
    EXPECT_EQ(calls[i].color, kBlack);
  }
}

// The 1000 Hz source lies below the first prefix switch and prints as "1000.00  Hz". The point
// count of 3 belongs with the six entries in Results(), so changing one means changing the other.
NetworkDescription Amplifier() {
  NetworkDescription network;
  network.circuitName = "Amplifier";
  network.sourceFrequency = 1000;
  network.interpolation = 1;
  network.pointCount = 3;
  return network;
}

// N = 3: magnitude[5] is the source frequency's; 0.5 rad is 28.648 degrees.
SweepResults Results() {
  // The values are chosen to show which field a text comes from. The other magnitudes are 1, so
  // reading a wrong index would print 1.00 instead of 0.50. The phase of 0.5 rad prints as 28.65,
  // while the 28.6 stored in degrees would print as 28.60.
  SweepResults results;
  results.frequencies = {100, 400, 700, 1000, 1300, 1000};
  results.magnitude = {1, 1, 1, 1, 1, 0.5};
  results.phaseDeg = {0, 0, 0, 0, 0, 28.6};
  results.outputAmplitude = 0.5;
  results.outputPhaseRad = 0.5;
  return results;
}

// Panels of the reference screens: mode 0 at (383, 239)-(746, 458), mode 1 at
// (509, 10)-(746, 458), mode 2 at (11, 317)-(746, 458).
void DrawMode(int mode, Recorder& r, const NetworkDescription& network,
              const SweepResults& results) {
  // Any mode other than 0 and 1 draws the mode 2 panel. No axes text is passed, and the expected
  // lists accordingly hold no axes row.
  switch (mode) {
    case 0: DrawInfoPanelMode0(r.canvas, r.layout, network, results, 383, 239, 746, 458); break;
    case 1: DrawInfoPanelMode1(r.canvas, r.layout, network, results, 509, 10, 746, 458); break;
    default: DrawInfoPanelMode2(r.canvas, r.layout, network, results, 11, 317, 746, 458); break;
  }
}

// A legend sample: a horizontal line starting at x (the title bar's ramp columns are vertical).
bool IsSample(const DrawCall& line, int x) {
  // The start must match x exactly, and a line of zero length does not count as a sample.
  return line.kind == DrawCall::Kind::Line && line.x1 == x && line.y1 == line.y2 &&
         line.x2 != line.x1;
}

// The texts after the white caption.
std::vector<DrawCall> PanelTexts(const Recorder& r) {
  // An ASSERT cannot be used in a function that returns a value, so the empty list is reported
  // with EXPECT and then left by hand before texts[0] is read.
  std::vector<DrawCall> texts = r.TextCalls();
  EXPECT_FALSE(texts.empty());
  if (texts.empty()) return texts;
  EXPECT_EQ(texts[0].text, "Network Informations");
  EXPECT_EQ(texts[0].color, kWhite);
  texts.erase(texts.begin());
  return texts;
}

// The labels, symbols and colons of all rows come first and the six values follow, from the name
// to the point count. Rows 1 and 7, at y = 294 and 384, stay empty and separate the groups. The
// panel's left edge is 383, so labels stand 20 units in and values 100.
TEST(InfoPanel, Mode0Rows) {
  Recorder r;
  DrawMode(0, r, Amplifier(), Results());
  // Rows at y = 279 + 15 k; labels at 403, symbols at 453 (phase 456), colons at 471,
  // values at 483.
  ExpectTexts(PanelTexts(r), {
                                 {"Circuit Name", 403, 279},
                                 {":", 471, 279},
                                 {"Frequency", 403, 309},
                                 {" f", 453, 309},
                                 {":", 471, 309},
                                 {"Phase shift ", 403, 324},
                                 {"j", 456, 324, "Symbol"},
                                 {":", 471, 324, "Symbol"},
                                 {"Absolute value ", 403, 339},
                                 {":", 471, 339},
                                 {"Interpolation ", 403, 354},
                                 {":", 471, 354},
                                 {"Retain Points", 403, 369},
                                 {":", 471, 369},
                                 {"u_in [ t ]", 403, 399},
                                 {":", 471, 399},
                                 {"u_out [ t ]", 403, 414},
                                 {":", 471, 414},
                                 {"Frequency", 403, 429},
                                 {" f", 453, 429},
                                 {":", 471, 429},
                                 {"Amplifier", 483, 279},
                                 {"1000.00  Hz", 483, 309},
                                 {"28.65\xB0", 483, 324},
                                 {"0.50", 483, 339},
                                 {"ON", 483, 354},
                                 {"3", 483, 369},
                             });
}

// Calls 0 and 9 are taken by position: the grey rectangle must come first, as whatever follows is
// painted over it, and the title bar's ramp must begin at the tenth call.
TEST(InfoPanel, Mode0FrameAndLegend) {
  Recorder r;
  DrawMode(0, r, Amplifier(), Results());
  const std::vector<DrawCall>& calls = r.canvas.calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].kind, DrawCall::Kind::Rectangle);
  EXPECT_EQ(SegmentOf(calls[0]), (Segment{383, 239, 746, 458}));
  EXPECT_EQ(calls[0].fill, kPanelGrey);
  // Title bar ramp from x = 385 to 743, rows 241 to 259; caption at (395, 243).
  EXPECT_EQ(SegmentOf(calls[9]), (Segment{385, 241, 385, 259}));
  const DrawCall* caption = r.canvas.FindText("Network Informations");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->x1, 395);
  EXPECT_EQ(caption->y1, 243);
  EXPECT_EQ(caption->face, "Arial");
  EXPECT_EQ(caption->fontHeight, 14);

  // The three samples, after the title bar: horizontal at 405, 420 and 435.
  std::vector<DrawCall> samples;
  // The ramp runs from 385 to 743 and so passes x = 483 as well; it is the horizontal test in
  // IsSample that keeps its columns out.
  for (const DrawCall& line : r.Lines()) {
    if (IsSample(line, 483)) samples.push_back(line);
  }
  ASSERT_EQ(samples.size(), 3u);
  // Each sample lies 6 units below the top of its row, 399 + 6 = 405 here, which is half the
  // height of the 12-unit text.
  EXPECT_EQ(SegmentOf(samples[0]), (Segment{483, 405, 536, 405}));
  EXPECT_EQ(samples[0].color, kBlack);
  EXPECT_EQ(samples[0].penStyle, kPenSolid);
  EXPECT_EQ(SegmentOf(samples[1]), (Segment{483, 420, 536, 420}));
  EXPECT_EQ(samples[1].color, kDarkRed);
  EXPECT_EQ(SegmentOf(samples[2]), (Segment{483, 435, 536, 435}));
  EXPECT_EQ(samples[2].color, kBlack);
  EXPECT_EQ(samples[2].penStyle, kPenDotted);

  // Each sample is drawn at its row: after the row's colon, before the next row's label.
  std::vector<std::string> order;
  for (const DrawCall& call : calls) {
    if (call.kind == DrawCall::Kind::Text) order.push_back(call.text);
    if (IsSample(call, 483)) order.push_back("<sample>");
  }
  // Entry 0 is the caption and entries 1 to 14 are the labels and colons down to "Retain Points",
  // so the legend starts at 15. Its nine texts and three samples reach to 26, with the first two
  // values closing the range. A row added above the legend moves both offsets.
  const std::vector<std::string> legend(order.begin() + 15, order.begin() + 27);
  EXPECT_EQ(legend, (std::vector<std::string>{"u_in [ t ]", ":", "<sample>", "u_out [ t ]", ":",
                                              "<sample>", "Frequency", " f", ":", "<sample>",
                                              "Amplifier", "1000.00  Hz"}));
}

// Row 1, at y = 65, is empty because a long circuit name is moved there. The interpolation flag is
// cleared so that this layout also covers the OFF text.
TEST(InfoPanel, Mode1Rows) {
  Recorder r;
  NetworkDescription network = Amplifier();
  network.interpolation = 0;
  DrawMode(1, r, network, Results());
  // Rows at y = 50 + 15 k; labels at 529, symbols at 579, colons at 597 (595 on the name row).
  ExpectTexts(PanelTexts(r), {
                                 {"Circuit Name", 529, 50},
                                 {":", 595, 50},
                                 {"Frequency ", 529, 95},
                                 {"f", 579, 95},
                                 {":", 597, 95},
                                 {"Phase shift ", 529, 110},
                                 {"j", 579, 110, "Symbol"},
                                 {":", 597, 110, "Symbol"},
                                 {"Absolute value ", 529, 125},
                                 {":", 597, 125},
                                 {"Interpolation ", 529, 140},
                                 {":", 597, 140},
                                 {"Retain Points", 529, 155},
                                 {":", 597, 155},
                                 {"Frequency ", 529, 185},
                                 {"f", 579, 185},
                                 {":", 597, 185},
                                 {"Amplifier", 609, 50},
                                 {"1000.00  Hz", 609, 95},
                                 {"28.65\xB0", 609, 110},
                                 {"0.50", 609, 125},
                                 {"OFF", 609, 140},
                                 {"3", 609, 155},
                             });
  // Only the marker sample: no trace legend in mode 1.
  std::vector<DrawCall> samples;
  for (const DrawCall& line : r.Lines()) {
    if (IsSample(line, 609)) samples.push_back(line);
  }
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(SegmentOf(samples[0]), (Segment{609, 191, 656, 191}));
  EXPECT_EQ(samples[0].penStyle, kPenDotted);
  // These are the trace labels of mode 0 and mode 2. The dark red check below covers the output
  // trace's sample, wherever on the panel it might be drawn.
  EXPECT_EQ(r.canvas.FindText("u_in [ t ]"), nullptr);
  EXPECT_EQ(r.canvas.FindText("u1 [ t ]"), nullptr);
  for (const DrawCall& line : r.Lines()) EXPECT_NE(line.color, kDarkRed);
}

// Here the trace legend forms a second column, 220 units from the panel's left edge, and is drawn
// after the values of the first column. Its texts are u1 and u2, not the u_in and u_out of mode 0.
TEST(InfoPanel, Mode2Rows) {
  Recorder r;
  DrawMode(2, r, Amplifier(), Results());
  // Rows at y = 357 + 15 k; labels at 31, symbols at 81, colons at 97, values at 111.
  ExpectTexts(PanelTexts(r), {
                                 {"Circuit Name", 31, 357},
                                 {":", 97, 357},
                                 {"Frequency ", 31, 387},
                                 {"f", 81, 387},
                                 {":", 97, 387},
                                 {"Phase shift ", 31, 402},
                                 {"j", 81, 402, "Symbol"},
                                 {":", 97, 402, "Symbol"},
                                 {"Interpolation ", 31, 417},
                                 {":", 97, 417},
                                 {"Retain Points", 31, 432},
                                 {":", 97, 432},
                                 {"Amplifier", 111, 357},
                                 {"1000.00  Hz", 111, 387},
                                 {"28.65\xB0", 111, 402},
                                 {"ON", 111, 417},
                                 {"3", 111, 432},
                                 {"u1 [ t ]", 231, 387},
                                 {":", 271, 387},
                                 {"u2 [ t ]", 231, 402},
                                 {":", 271, 402},
                             });
  // This layout has no magnitude row, so neither the label nor the 0.50 that Results() would give
  // may appear.
  EXPECT_EQ(r.canvas.FindText("Absolute value "), nullptr);
  EXPECT_EQ(r.canvas.FindText("0.50"), nullptr);

  std::vector<DrawCall> samples;
  for (const DrawCall& line : r.Lines()) {
    if (IsSample(line, 287)) samples.push_back(line);
  }
  ASSERT_EQ(samples.size(), 2u);
  // The samples lie 7 units below the top of their rows in this mode, 387 + 7 = 394, against 6 in
  // the other two.
  EXPECT_EQ(SegmentOf(samples[0]), (Segment{287, 394, 346, 394}));
  EXPECT_EQ(samples[0].color, kBlack);
  EXPECT_EQ(SegmentOf(samples[1]), (Segment{287, 409, 346, 409}));
  EXPECT_EQ(samples[1].color, kDarkRed);
}

// Measured from the panel's top, the ramp ends 20 units down in modes 0 and 1 (239 + 20 = 259) but
// 19 in mode 2 (317 + 19 = 336). It starts 2 units down in all three.
TEST(InfoPanel, Mode2TitleBarEndsOneUnitHigher) {
  struct Case {
    int mode;
    Segment firstColumn;
  };
  const Case cases[] = {
      {0, {385, 241, 385, 259}}, {1, {511, 12, 511, 30}}, {2, {13, 319, 13, 336}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    Recorder r;
    DrawMode(c.mode, r, Amplifier(), Results());
    // Protects the fixed index 9 below; a shorter list ends the whole test, including the cases
    // still to come.
    ASSERT_GT(r.canvas.calls().size(), 9u);
    EXPECT_EQ(SegmentOf(r.canvas.calls()[9]), c.firstColumn);
  }
}

// The window is twice the reference size in both directions, so the mode 0 figures double: the
// name from (483, 279) to (966, 558), its font from 12 to 24 and the caption's from 14 to 28.
TEST(InfoPanel, ScalesPositionsAndFontsWithTheWindow) {
  Recorder r(MakeScreenLayout(1512, 936));
  DrawMode(0, r, Amplifier(), Results());
  const DrawCall* name = r.canvas.FindText("Amplifier");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->x1, 966);
  EXPECT_EQ(name->y1, 558);
  EXPECT_EQ(name->fontHeight, 24);
  const DrawCall* caption = r.canvas.FindText("Network Informations");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->fontHeight, 28);
  EXPECT_EQ(caption->x1, 790);
}

// The flag is compared with 1 and not merely tested for being nonzero: 2 and -1 must print OFF in
// each of the three layouts.
TEST(InfoPanel, InterpolationOnlyOnForOne) {
  struct Case {
    int flag;
    const char* text;
  };
  const Case cases[] = {{1, "ON"}, {0, "OFF"}, {2, "OFF"}, {-1, "OFF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    for (int mode : {0, 1, 2}) {
      SCOPED_TRACE("mode " + std::to_string(mode));
      Recorder r;
      NetworkDescription network = Amplifier();
      network.interpolation = c.flag;
      DrawMode(mode, r, network, Results());
      EXPECT_NE(r.canvas.FindText(c.text), nullptr);
    }
  }
}

// The move takes the name from the value column to the label column one row down, x = 529 and y =
// 50 + 15, in a slightly smaller font of the same face.
TEST(InfoPanel, Mode1MovesANameLongerThan22Characters) {
  struct Case {
    std::string name;
    int x, y, height;
  };
  const Case cases[] = {
      {"1234567890123456789012", 609, 50, 12},   // 22 characters: first row
      {"12345678901234567890123", 529, 65, 11},  // 23: second row, trunc(11.3)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder r;
    NetworkDescription network = Amplifier();
    network.circuitName = c.name;
    DrawMode(1, r, network, Results());
    const DrawCall* name = r.canvas.FindText(c.name);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x1, c.x);
    EXPECT_EQ(name->y1, c.y);
    EXPECT_EQ(name->fontHeight, c.height);
    EXPECT_EQ(name->face, "font");
    // The values after it are back at full height.
    const DrawCall* frequency = r.canvas.FindText("1000.00  Hz");
    // The smaller font must be put back after the name, or the frequency and the values after it
    // would shrink too.
    ASSERT_NE(frequency, nullptr);
    EXPECT_EQ(frequency->fontHeight, 12);
  }
}

// At 59 characters the name is far beyond the limit of 22 that matters in mode 1, yet it stays on
// its row at full height here.
TEST(InfoPanel, ModesZeroAndTwoNeverWrapTheName) {
  const std::string name(59, 'N');
  struct Case {
    int mode;
    int x, y;
  };
  const Case cases[] = {{0, 483, 279}, {2, 111, 357}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    Recorder r;
    NetworkDescription network = Amplifier();
    network.circuitName = name;
    DrawMode(c.mode, r, network, Results());
    const DrawCall* drawn = r.canvas.FindText(name);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->x1, c.x);
    EXPECT_EQ(drawn->y1, c.y);
    EXPECT_EQ(drawn->fontHeight, 12);
  }
}

// The clip box starts at the window's origin and reaches down to its lower edge at 468, so in
// practice the right side is what cuts the name: 746 - 2 = 744. The short name shows that clipping
// does not depend on the length, and the 40-character one that it also applies on mode 1's second
// row.
TEST(InfoPanel, TheNameIsClippedAtThePanelsRightBorder) {
  struct Case {
    int mode;
    std::string name;
    int clipRight;  // the scaled right edge minus the two-pixel border
  };
  const Case cases[] = {
      {0, std::string(59, 'W'), 744},
      {1, "short", 744},
      {1, std::string(40, 'W'), 744},
      {2, std::string(59, 'W'), 744},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " " + c.name);
    Recorder r;
    NetworkDescription network = Amplifier();
    network.circuitName = c.name;
    DrawMode(c.mode, r, network, Results());
    const DrawCall* drawn = r.canvas.FindText(c.name);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->clipped);
    EXPECT_EQ(drawn->clipLeft, 0);
    EXPECT_EQ(drawn->clipTop, 0);
    EXPECT_EQ(drawn->clipRight, c.clipRight);
    EXPECT_EQ(drawn->clipBottom, 468);
    // Nothing else is clipped.
    for (const DrawCall& call : r.canvas.calls()) {
      // The name is recognised by address, which works because FindText points into the same list
      // that calls() hands out. The values drawn after the name are part of this check, so a clip
      // left in force would show up on them.
      if (&call != drawn) {
        EXPECT_FALSE(call.clipped) << call.text;
      }
    }
  }
}

// The border keeps its two pixels at any scale: 746 doubles to 1492 and less 2 gives 1490, whereas
// doubling the finished 744 would give 1488.
TEST(InfoPanel, TheClipBoxScalesWithTheWindow) {
  Recorder r(MakeScreenLayout(1512, 936));
  NetworkDescription network = Amplifier();
  DrawMode(0, r, network, Results());
  const DrawCall* drawn = r.canvas.FindText("Amplifier");
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->clipped);
  EXPECT_EQ(drawn->clipRight, 1490);
  EXPECT_EQ(drawn->clipBottom, 936);
}

// Infinity stays infinite through the change from radians to degrees and keeps its sign. An
// infinite frequency gets the blank prefix, hence the two spaces in "inf  Hz".
TEST(InfoPanel, NonFiniteValuesPrintAsPrintfPrintsThem) {
  struct Case {
    const char* label;
    double magnitude, phaseRad, frequency;
    const char* magnitudeText;
    const char* phaseText;
    const char* frequencyText;
  };
  const Case cases[] = {
      {"undefined", kNaN, kNaN, 1000, "nan", "nan\xB0", "1000.00  Hz"},
      {"infinite", kInf, -kInf, 1000, "inf", "-inf\xB0", "1000.00  Hz"},
      {"infinite frequency", 0.5, 0.5, kInf, "0.50", "28.65\xB0", "inf  Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Recorder r;
    NetworkDescription network = Amplifier();
    network.sourceFrequency = c.frequency;
    SweepResults results = Results();
    // Entry 5 is the one the panel prints for three points. The output amplitude is left at 0.5,
    // so finding "nan" or "inf" shows that the row reads the magnitude.
    results.magnitude[5] = c.magnitude;
    results.outputPhaseRad = c.phaseRad;
    DrawMode(0, r, network, results);
    EXPECT_NE(r.canvas.FindText(c.magnitudeText), nullptr);
    EXPECT_NE(r.canvas.FindText(c.phaseText), nullptr);
    EXPECT_NE(r.canvas.FindText(c.frequencyText), nullptr);
  }
}

// The same recorder is used for both passes, so a font, clip or other setting left over from the
// first could influence the second. Only the texts and their order are compared, not their
// positions.
TEST(InfoPanel, DrawingTwiceGivesTheSameTexts) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Recorder r;
    DrawMode(mode, r, Amplifier(), Results());
    // Kept as a copy, because the canvas is cleared before the second pass.
    const std::vector<std::string> first = r.canvas.Texts();
    r.canvas.Clear();
    DrawMode(mode, r, Amplifier(), Results());
    EXPECT_EQ(r.canvas.Texts(), first);
  }
}

// Ties the panel to ScaleFrequencyForDisplay: the expected texts are the same as in its own table,
// including the doubled space for 0.5 Hz.
TEST(InfoPanel, FrequencyRowUsesTheDisplayPrefix) {
  struct Case {
    double frequency;
    const char* text;
  };
  const Case cases[] = {{10001, "10.00 kHz"}, {200000, "0.20 MHz"}, {0.5, "0.50  Hz"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Recorder r;
    NetworkDescription network = Amplifier();
    network.sourceFrequency = c.frequency;
    DrawMode(2, r, network, Results());
    const DrawCall* drawn = r.canvas.FindText(c.text);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->x1, 111);
    EXPECT_EQ(drawn->y1, 387);
    // The value is a copy: the description keeps hertz.
    EXPECT_EQ(network.sourceFrequency, c.frequency);
  }
}

}  // namespace
