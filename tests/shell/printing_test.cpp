// Printed pages go through the same hooks as the window. The toolkit's print operation needs a
// print server, so the printout is driven here on a cairo PDF surface instead.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <wx/graphics.h>
// After graphics.h: dcgraph.h expects the toolkit's settings to be known.
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/docview.h>
#include <wx/prntbase.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <vector>

#include "app/screens.h"
#include "app/start_screen.h"
#include "draw/cairo/cairo_canvas.h"
#include "shell_test_support.h"

namespace shell_test {
namespace {

class ShellPrinting : public ShellFixture {
 protected:
  // Prints page `page` of the view's printout into a PDF of the given size in points; the
  // text pdftotext reads from it, or nullopt when it could not be made.
  std::optional<std::string> PrintToPdf(int page, int width, int height) {
    const std::string pdf = dir.path() + "/page.pdf";
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), width, height);
    if (!PrintOn(surface, page, width, height)) return std::nullopt;
    std::string text;
    if (RunCommand("pdftotext " + pdf + " - 2>/dev/null", &text) != 0) return std::nullopt;
    return text;
  }

  // Page 1 as an SVG document of the given size in points, whose paths name their device
  // coordinates; nullopt when it could not be printed.
  std::optional<std::string> PrintToSvg(int width, int height) {
    const std::string svg = dir.path() + "/page.svg";
    cairo_surface_t* surface = cairo_svg_surface_create(svg.c_str(), width, height);
    if (!PrintOn(surface, 1, width, height)) return std::nullopt;
    return ReadFile(svg);
  }

  // Prints page `page` through a graphics-context device context on the surface, which it
  // finishes and releases; false when the page was not printed.
  bool PrintOn(cairo_surface_t* surface, int page, int width, int height) {
    cairo_t* cr = cairo_create(surface);
    bool printed = false;
    {
      wxGraphicsContext* graphics =
          wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
      wxGCDC dc(graphics);
      std::unique_ptr<wxPrintout> printout(Frame().Canvas()->View()->OnCreatePrintout());
      printout->SetDC(&dc);
      printout->SetPageSizePixels(width, height);
      printout->SetPPIPrinter(72, 72);
      int minPage = 0, maxPage = 0, from = 0, to = 0;
      printout->GetPageInfo(&minPage, &maxPage, &from, &to);
      EXPECT_EQ(minPage, 1);
      EXPECT_EQ(maxPage, 1);
      printout->OnPreparePrinting();
      printout->OnBeginPrinting();
      if (printout->OnBeginDocument(1, 1)) {
        printed = printout->OnPrintPage(page);
        printout->OnEndDocument();
      }
      printout->OnEndPrinting();
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return printed;
  }

  TempDir dir;
};

TEST_F(ShellPrinting, PageShowsTheStartScreenBeforeAnyFile) {
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  fake.realCanvas = true;
  ASSERT_TRUE(StartApp());
  const wxSize client = Frame().Canvas()->GetClientSize();
  const std::optional<std::string> text = PrintToPdf(1, client.x, client.y);
  ASSERT_TRUE(text.has_value());
  // The notice is drawn twice, one pixel apart, so pdftotext interleaves its words.
  for (const char* word : {"QELMO", "Welcome.", "Please", "select", "network", "data", "file",
                           "small signal analysis"}) {
    SCOPED_TRACE(word);
    EXPECT_NE(text->find(word), std::string::npos) << *text;
  }
  EXPECT_EQ(text->find("Error."), std::string::npos) << *text;
  // Printing draws from what is kept; it never runs an analysis of its own.
  EXPECT_EQ(Session().runCount, 0);
}

TEST_F(ShellPrinting, PageShowsTheCurrentScreenLaidOutForTheViewSize) {
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  fake.realCanvas = true;
  ASSERT_TRUE(StartApp());
  fake.fileAnswers.push_back(wxString(ExampleFile("rc-lowpass.txt")));
  const int before = PaintCount();
  ASSERT_TRUE(SendCommand(57601));
  ASSERT_TRUE(WaitForPaint(before));
  ASSERT_TRUE(Session().loaded);
  ASSERT_TRUE(SendCommand(32772));  // mode 1: no oscilloscope

  const wxSize client = Frame().Canvas()->GetClientSize();
  // A page larger than the view: the screen is laid out for the view's size and enlarged.
  const std::optional<std::string> text = PrintToPdf(1, client.x + 200, client.y + 300);
  ASSERT_TRUE(text.has_value());
  for (const char* caption :
       {"Magnitude", "Phase", "Network Informations", "RC low-pass 1k / 1u"}) {
    SCOPED_TRACE(caption);
    EXPECT_NE(text->find(caption), std::string::npos) << *text;
  }
  EXPECT_EQ(text->find("Oscilloscope"), std::string::npos) << *text;
  EXPECT_EQ(Session().layout.width, client.x);
  EXPECT_EQ(Session().layout.height, client.y);
  EXPECT_EQ(Session().runCount, 1);
}

// A filled path of the SVG page: its colour and the box its points span, in device units.
struct FilledBox {
  std::string fill;
  double left, top, right, bottom;
};

// Every filled path of cairo's SVG output, one box per subpath ("M x y L ... Z").
std::vector<FilledBox> FilledBoxes(const std::string& svg) {
  std::vector<FilledBox> boxes;
  const std::regex path(R"re(<path[^>]*fill:(rgb\([^)]*\))[^>]*d="([^"]*)")re");
  const std::regex subpath(R"(M[^M]*)");
  const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator();
       ++it) {
    const std::string fill = (*it)[1];
    const std::string d = (*it)[2];
    for (auto sub = std::sregex_iterator(d.begin(), d.end(), subpath);
         sub != std::sregex_iterator(); ++sub) {
      const std::string text = sub->str();
      std::vector<double> values;
      for (auto n = std::sregex_iterator(text.begin(), text.end(), number);
           n != std::sregex_iterator(); ++n) {
        values.push_back(std::strtod(n->str().c_str(), nullptr));
      }
      if (values.size() < 4) continue;
      FilledBox box{fill, values[0], values[1], values[0], values[1]};
      for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        box.left = std::min(box.left, values[i]);
        box.right = std::max(box.right, values[i]);
        box.top = std::min(box.top, values[i + 1]);
        box.bottom = std::max(box.bottom, values[i + 1]);
      }
      boxes.push_back(box);
    }
  }
  return boxes;
}

// cairo writes colours as percentages of full intensity.
bool IsGradientBlue(const std::string& fill) {
  return fill.rfind("rgb(11.764706%,11.764706%,", 0) == 0;
}

// Regression: the page showed the screen at one printer pixel per screen pixel from the
// top-left corner, so a portrait page was filled in its top-left part only.
TEST_F(ShellPrinting, PageFillsThePrintableAreaKeepingTheScreensProportions) {
  fake.realCanvas = true;
  ASSERT_TRUE(StartApp());
  const wxSize client = Frame().Canvas()->GetClientSize();
  ASSERT_GT(client.x, client.y);
  struct Page {
    const char* name;
    int width, height;
  };
  const Page pages[] = {{"A4 portrait", 595, 842},
                        {"A4 landscape", 842, 595},
                        {"larger than the screen", client.x * 2, client.y * 3}};
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    const std::optional<std::string> svg = PrintToSvg(page.width, page.height);
    ASSERT_TRUE(svg.has_value());
    // The background is the raised grey box over the whole view.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const FilledBox& box : FilledBoxes(*svg)) {
      if (box.fill != "rgb(78.431373%,78.431373%,78.431373%)") continue;
      left = std::min(left, box.left);
      top = std::min(top, box.top);
      right = std::max(right, box.right);
      bottom = std::max(bottom, box.bottom);
    }
    ASSERT_LT(left, right);
    const double scale = std::min(static_cast<double>(page.width) / client.x,
                                  static_cast<double>(page.height) / client.y);
    EXPECT_NEAR(left, 0.0, 0.01);
    EXPECT_NEAR(top, 0.0, 0.01);
    // The grey face ends a pixel short of the view's edge, where the box's edge lines run;
    // its outline reaches half a pixel further on paper.
    EXPECT_NEAR(right, (client.x - 1) * scale, 1.5 * scale + 0.01);
    EXPECT_NEAR(bottom, (client.y - 1) * scale, 1.5 * scale + 0.01);
    // One side of the page is filled.
    const bool fillsWidth = std::abs(client.x * scale - page.width) < 0.01;
    const bool fillsHeight = std::abs(client.y * scale - page.height) < 0.01;
    EXPECT_TRUE(fillsWidth || fillsHeight) << "scale " << scale;
  }
}

// Regression: the gradient bars, one-pixel lines side by side, printed as hairline stripes
// where two lines only touched.
TEST_F(ShellPrinting, GradientLinesOverlapTheirNeighboursOnPaper) {
  fake.realCanvas = true;
  ASSERT_TRUE(StartApp());
  const std::optional<std::string> svg = PrintToSvg(842, 595);
  ASSERT_TRUE(svg.has_value());
  // The logo's ramp: rows of blue from top to bottom, each overlapping the next.
  std::vector<FilledBox> rows;
  for (const FilledBox& box : FilledBoxes(*svg)) {
    if (IsGradientBlue(box.fill)) rows.push_back(box);
  }
  ASSERT_GE(rows.size(), 20u);
  std::sort(rows.begin(), rows.end(),
            [](const FilledBox& a, const FilledBox& b) { return a.top < b.top; });
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(rows[i].bottom, rows[i + 1].top + 0.1);
    EXPECT_LT(rows[i].top, rows[i + 1].top);
  }
}

// Regression: the screen drawn for the window (one device pixel per screen pixel) keeps its
// lines where they are: no overlap there.
TEST_F(ShellPrinting, ScreenPaintsKeepWholePixelLines) {
  fake.realCanvas = true;
  ASSERT_TRUE(StartApp());
  const wxSize client = Frame().Canvas()->GetClientSize();
  const std::string svgPath = dir.path() + "/screen.svg";
  cairo_surface_t* surface = cairo_svg_surface_create(svgPath.c_str(), client.x, client.y);
  {
    cairo_t* cr = cairo_create(surface);
    std::unique_ptr<Canvas> canvas = CreateCairoCanvas(cr);
    DrawScreen(*canvas, Session(), Model(), Settings());
    canvas.reset();
    cairo_destroy(cr);
  }
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  int rows = 0;
  for (const FilledBox& box : FilledBoxes(ReadFile(svgPath))) {
    if (!IsGradientBlue(box.fill)) continue;
    ++rows;
    EXPECT_DOUBLE_EQ(box.bottom - box.top, std::round(box.bottom - box.top));
  }
  EXPECT_GE(rows, 20);
}

TEST_F(ShellPrinting, PreviewOpensTheToolkitsPreviewFrameInLandscape) {
  fake.realCanvas = true;
  ASSERT_TRUE(StartApp());
  const wxSize client = Frame().Canvas()->GetClientSize();
  ASSERT_GT(client.x, client.y);
  ASSERT_TRUE(SendCommand(57609));
  wxPreviewFrame* preview = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* frame = dynamic_cast<wxPreviewFrame*>(window)) preview = frame;
    }
    return preview != nullptr && preview->IsShown();
  }));
  EXPECT_EQ(App().DocManager()->GetPageSetupDialogData().GetPrintData().GetOrientation(),
            wxLANDSCAPE);
  preview->Close(true);
  EXPECT_TRUE(PumpUntil([&] {
    return std::none_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                        [](wxWindow* window) { return dynamic_cast<wxPreviewFrame*>(window); });
  }));
}

// The preview draws the page on a bitmap smaller than the printer's page: the screen fills the
// bitmap as it fills the printed page.
TEST_F(ShellPrinting, PreviewPageShowsThePrintedPageAtItsSize) {
  fake.realCanvas = true;
  ASSERT_TRUE(StartApp());
  const wxSize client = Frame().Canvas()->GetClientSize();
  ASSERT_GT(client.x, client.y);
  // A4 landscape at 300 dots an inch, shown 842 x 595 pixels large.
  wxBitmap bitmap(842, 595, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    std::unique_ptr<wxPrintout> printout(Frame().Canvas()->View()->OnCreatePrintout());
    printout->SetDC(&dc);
    printout->SetPageSizePixels(3508, 2480);
    printout->SetPaperRectPixels(wxRect(0, 0, 3508, 2480));
    printout->SetPPIPrinter(300, 300);
    ASSERT_TRUE(printout->OnPrintPage(1));
  }
  const wxImage image = bitmap.ConvertToImage();
  int left = image.GetWidth(), right = -1, top = image.GetHeight(), bottom = -1;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255) {
        continue;
      }
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, 0);
  EXPECT_EQ(top, 0);
  EXPECT_GE(right, image.GetWidth() - 2);
  EXPECT_NEAR(bottom + 1, 842.0 * client.y / client.x, 2.0);
}

TEST_F(ShellPrinting, OnlyPageOneExists) {
  fake.realCanvas = true;
  ASSERT_TRUE(StartApp());
  std::unique_ptr<wxPrintout> printout(Frame().Canvas()->View()->OnCreatePrintout());
  EXPECT_TRUE(printout->HasPage(1));
  EXPECT_FALSE(printout->HasPage(2));
  EXPECT_FALSE(printout->HasPage(0));
}

}  // namespace
}  // namespace shell_test
