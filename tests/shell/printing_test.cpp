// Printed pages go through the same hooks as the window. The toolkit's print operation needs a
// print server, so the printout is driven here on a cairo PDF surface instead.
#include <cairo-pdf.h>
#include <cairo.h>
#include <wx/graphics.h>
// After graphics.h: dcgraph.h expects the toolkit's settings to be known.
#include <wx/dcgraph.h>

#include "app/start_screen.h"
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
    if (!printed) return std::nullopt;
    std::string text;
    if (RunCommand("pdftotext " + pdf + " - 2>/dev/null", &text) != 0) return std::nullopt;
    return text;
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
  // A page larger than the view: the screen keeps the view's size from the top-left corner.
  const std::optional<std::string> text = PrintToPdf(1, client.x + 200, client.y + 300);
  ASSERT_TRUE(text.has_value());
  for (const char* caption : {"Magnitude", "Phase", "Network Informations", "RC low-pass 1k / 1u"}) {
    SCOPED_TRACE(caption);
    EXPECT_NE(text->find(caption), std::string::npos) << *text;
  }
  EXPECT_EQ(text->find("Oscilloscope"), std::string::npos) << *text;
  EXPECT_EQ(Session().width, client.x);
  EXPECT_EQ(Session().height, client.y);
  EXPECT_EQ(Session().runCount, 1);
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
