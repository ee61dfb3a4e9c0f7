#pragma once

#include <wx/docview.h>
#include <wx/prntbase.h>
#include <wx/window.h>

struct ShellContext;
class CMainFrame;
class CPelu1View;

// The cairo context a toolkit device context draws with: the graphics context's native
// context for window and memory contexts, the printer context's own for printed pages.
// nullptr when the device context has none.
void* NativeCairoContext(wxDC& dc);

// The view's window, the main frame's client area. It repaints in full at every size change
// and paints every pixel itself, so nothing is erased before a paint.
class ViewCanvas : public wxWindow {
 public:
  ViewCanvas(wxWindow* parent, ShellContext& context);

  // The view that draws this window; nullptr while the framework replaces the document.
  void SetView(CPelu1View* view) { view_ = view; }
  CPelu1View* View() const { return view_; }
  // Paints handled so far.
  int PaintCount() const { return paintCount_; }

 private:
  void OnPaint(wxPaintEvent& event);

  ShellContext& context_;
  CPelu1View* view_ = nullptr;
  int paintCount_ = 0;
};

// The one view. It holds nothing; its hooks record the client rectangle and draw the current
// screen through the redraw driver, for the window and for printed pages alike.
class CPelu1View : public wxView {
 public:
  CPelu1View() = default;

  bool OnCreate(wxDocument* doc, long flags) override;
  bool OnClose(bool deleteWindow) override;
  // The prepare hook: records the view's client rectangle as the draw area.
  void OnPrepareDC();
  // The draw hook: draws the current screen onto the device context's cairo context.
  void OnDraw(wxDC* dc) override;
  void OnUpdate(wxView* sender, wxObject* hint) override;
  // The framework's title: the document's name and the application name.
  void OnChangeFilename() override;
  wxPrintout* OnCreatePrintout() override;

  CMainFrame* MainFrame() const { return frame_; }
  ShellContext& Context() const;

 private:
  CMainFrame* frame_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(CPelu1View);
  wxDECLARE_NO_COPY_CLASS(CPelu1View);
};

// One page: the current screen as the window shows it, laid out for the view's client size
// in the page's own pixels from its top-left corner. A preview page, which is smaller than the
// printer's, is scaled down to the same proportion of the page.
class ViewPrintout : public wxPrintout {
 public:
  explicit ViewPrintout(CPelu1View& view);

  bool OnPrintPage(int page) override;
  bool HasPage(int page) override { return page == 1; }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

 private:
  CPelu1View& view_;
};
