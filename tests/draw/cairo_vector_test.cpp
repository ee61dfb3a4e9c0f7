// SVG and PDF: figures as strokes and fills of their outlines, text as text.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "draw/cairo/cairo_canvas.h"
#include "draw/panels.h"
#include "draw/primitives.h"

namespace {

// The process id in the name keeps two test runs at the same time out of each other's files.
// Within one run the caller's name alone tells the files apart.
std::string OutputPath(const std::string& name) {
  return ::testing::TempDir() + "vizerad_vector_" + std::to_string(getpid()) + "_" + name;
}

// Binary mode keeps the bytes as written. A file that can't be opened gives an empty string, so
// the caller's searches fail rather than this function.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  // The search resumes one character after each hit, so overlapping matches count too.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// The SVG a drawing gives on a 200 x 150 surface.
std::string Svg(const std::string& name, const std::function<void(Canvas&)>& draw) {
  // The inner scope destroys the surface before the file is read. The file is removed after
  // reading, so a test may reuse one name in a loop, as the join test does.
  const std::string path = OutputPath(name);
  {
    auto surface = RenderSurface::Create(RenderFormat::Svg, 200, 150, path);
    // A function that returns a value can't use ASSERT_NE, so the null case is reported here and
    // then left by hand with an empty string.
    EXPECT_NE(surface, nullptr);
    if (!surface) return {};
    draw(surface->GetCanvas());
    EXPECT_TRUE(surface->Finish());
  }
  std::string svg = ReadAll(path);
  std::remove(path.c_str());
  return svg;
}

// The stroke colours of the SVG's paths in document order, as cairo writes them.
std::vector<std::string> StrokeColours(const std::string& svg) {
  std::vector<std::string> colours;
  for (std::size_t at = svg.find("stroke:rgb("); at != std::string::npos;
       at = svg.find("stroke:rgb(", at + 1)) {
    // "stroke:rgb(" is 11 characters long. In "stroke:rgb(0%,0%,0%)" the bracket closes 19
    // characters after the match, which leaves 19 - 11 = 8 characters: "0%,0%,0%".
    colours.push_back(svg.substr(at + 11, svg.find(')', at) - at - 11));
  }
  return colours;
}

const std::string kBlackRgb = "0%,0%,0%";
const std::string kRedRgb = "100%,0%,0%";

// Pixel x covers x to x + 1, so its centre is x + 0.5 and (10, 10) becomes 10.5 10.5. The end
// point moves by the same half pixel and is not shortened.
TEST(VectorOutput, LinesAreStrokesAlongThePixelCentres) {
  const std::string svg = Svg("lines.svg", [](Canvas& canvas) {
    canvas.Line({10, 10}, {190, 120}, {kBlack});
    canvas.Line({20, 140}, {20, 30}, {kBlack, kPenDotted});
  });
  EXPECT_NE(svg.find("d=\"M 10.5 10.5 L 190.5 120.5 \""), std::string::npos) << svg;
  EXPECT_NE(svg.find("d=\"M 20.5 140.5 L 20.5 30.5 \""), std::string::npos) << svg;
  EXPECT_NE(svg.find("stroke-dasharray:3,3"), std::string::npos);
  EXPECT_EQ(Count(svg, "<rect"), 0u);
}

TEST(VectorOutput, LinesOfOnePenJoinUnlessAnotherPenLiesBetween) {
  struct Case {
    const char* label;
    PixelPoint redFrom, redTo;
    std::vector<std::string> expected;
  };
  // Black (10,10)-(100,10) and black (10,50)-(100,50) around a red line that crosses the
  // second black line or stays clear of both.
  const Case cases[] = {
      {"red apart: the black lines share one path", {150, 0}, {150, 100}, {kBlackRgb, kRedRgb}},
      {"red under the second black line: three paths",
       {50, 0},
       {50, 100},
       {kBlackRgb, kRedRgb, kBlackRgb}},
  };
  // At x = 150 the red line is clear of the black ones, which end at x = 100, so drawing the
  // second black line before it changes nothing. At x = 50 that reordering would put red over
  // black at (50, 50), so the order of the calls has to stay.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string svg = Svg("join.svg", [&](Canvas& canvas) {
      canvas.Line({10, 10}, {100, 10}, {kBlack});
      canvas.Line(c.redFrom, c.redTo, {RgbWord(255, 0, 0)});
      canvas.Line({10, 50}, {100, 50}, {kBlack});
    });
    EXPECT_EQ(StrokeColours(svg), c.expected);
  }
}

TEST(VectorOutput, SideBySideLinesBecomeOneBox) {
  const std::string ramp = Svg("ramp.svg", [](Canvas& canvas) {
    // Blue rises by one per column, from 81 to 240, so a single linear gradient can stand for all
    // 160 lines.
    for (int x = 0; x < 160; ++x) canvas.Line({x, 20}, {x, 40}, {RgbWord(30, 30, 81 + x)});
  });
  // A straight ramp needs a stop at each end only.
  EXPECT_EQ(Count(ramp, "<linearGradient"), 1u);
  EXPECT_EQ(Count(ramp, "<stop"), 2u);
  EXPECT_EQ(Count(ramp, "<path"), 1u);

  const std::string bent = Svg("bent.svg", [](Canvas& canvas) {
    for (int x = 0; x < 100; ++x) {
      // Blue climbs by 2 per column to 98 at x = 49, reaches 100 at x = 50 and stays there. The
      // change of slope needs one stop besides the two ends.
      canvas.Line({x, 20}, {x, 40}, {RgbWord(0, 0, x < 50 ? 2 * x : 100)});
    }
  });
  EXPECT_EQ(Count(bent, "<stop"), 3u) << "up to x = 49, then flat";

  const std::string flat = Svg("flat.svg", [](Canvas& canvas) {
    // Rows 5 to 8 fill the area from y = 5 to y = 9. The merged box runs along pixel edges, so its
    // coordinates are whole numbers, unlike those of a stroked line.
    for (int y = 5; y < 9; ++y) canvas.Line({10, y}, {60, y}, {kBlack});
  });
  EXPECT_EQ(Count(flat, "<linearGradient"), 0u);
  EXPECT_NE(flat.find("d=\"M 10 5 L 60 5 L 60 9 L 10 9 Z"), std::string::npos) << flat;
}

TEST(VectorOutput, BoxesAndEllipsesAreFilledOutlines) {
  const std::string svg = Svg("figures.svg", [](Canvas& canvas) {
    // Right and bottom are exclusive: the last column is 9, so the outline runs through the
    // centres from 0.5 to 9.5.
    canvas.Rectangle({0, 0, 10, 10}, {kBlack}, kWhite);
    canvas.Ellipse({20, 20, 60, 40}, {kBlack}, kWhite);
  });
  EXPECT_NE(svg.find("d=\"M 0.5 0.5 L 9.5 0.5 L 9.5 9.5 L 0.5 9.5 Z"), std::string::npos) << svg;
  EXPECT_NE(svg.find(" C "), std::string::npos) << "the ellipse is a curve";
  EXPECT_EQ(Count(svg, "fill:rgb(100%,100%,100%)"), 1u) << "both figures in one path";
}

TEST(VectorOutput, PdfTextCanBeExtracted) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  }
  const std::string path = OutputPath("text.pdf");
  {
    auto surface = RenderSurface::Create(RenderFormat::Pdf, 400, 100, path);
    ASSERT_NE(surface, nullptr);
    DrawText(surface->GetCanvas(), 10, 10, {{"Arial", 17}, kBlack}, "%s", "Magnitude 367.70");
    surface->GetCanvas().Line({10, 50}, {300, 50}, {kBlack});
    // The document has to be finished, and the surface gone, before pdftotext opens the file.
    ASSERT_TRUE(surface->Finish());
  }
  std::string text;
  // If the pipe can't be opened, the text stays empty and the expectation below fails.
  if (FILE* pipe = popen(("pdftotext '" + path + "' -").c_str(), "r")) {
    char buffer[256];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
    pclose(pipe);
  }
  EXPECT_NE(text.find("Magnitude 367.70"), std::string::npos) << text;
  std::remove(path.c_str());
}

}  // namespace
