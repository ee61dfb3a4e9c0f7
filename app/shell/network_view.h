#pragma once

#include <wx/docview.h>
#include <wx/graphics.h>
#include <wx/prntbase.h>
#include <wx/window.h>

#include <optional>
#include <string>

#include "app/shell/chart_interaction.h"
#include "app/shell/file_watch.h"
#include "app/shell/view_access.h"
#include "app/view_session.h"
#include "app/view_settings.h"
#include "draw/draw_state.h"

struct ShellContext;
class MainFrame;
class NetworkDocument;
class NetworkView;

// The cairo context a toolkit device context draws with: the graphics context's native
// context for window and memory contexts, the printer context's own for printed pages.
// nullptr when the device context has none.
void* NativeCairoContext(wxDC& dc);

// The view's window, the main frame's client area. It repaints in full at every size change
// and paints every pixel itself, so nothing is erased before a paint.
class ViewCanvas : public wxWindow {
 public:
  ViewCanvas(wxWindow* parent, ShellContext& context);

  // The view that draws this window; nullptr before the view is created and after it closed.
  void SetView(NetworkView* view) { view_ = view; }
  NetworkView* View() const { return view_; }
  // Paints handled so far.
  int PaintCount() const { return paintCount_; }

 private:
  void OnPaint(wxPaintEvent& event);

  ShellContext& context_;
  NetworkView* view_ = nullptr;
  int paintCount_ = 0;
};

// A network data file handed to the window, and what taking it does. Open, Refresh, the command
// line and the recent-file list each make one and NetworkView::OpenFile takes them all, so what
// one of them does is changed here.
struct FileRequest {
  // Made pending: the next repaint reads and analyses this file.
  std::optional<std::string> pendingPath;
  // The main window's title becomes this name followed by " - Vizerad".
  std::optional<wxString> titleName;
  // The document takes this file as its name.
  std::optional<wxString> documentPath;
  // The file becomes the newest entry of the recent-file list.
  std::optional<wxString> recentPath;

  // The Open command's chosen file (its full path) and a recent file: pending, its name in
  // the title, the newest recent file.
  static FileRequest Open(const wxString& path);
  // Refresh: the last analysed file pending again; the title stays.
  static FileRequest Refresh(const ViewSession& session);
  // The command line's FILE (a file manager's too): opened as Open opens it, from the current
  // directory when the path is relative, and it becomes the newest recent file.
  static FileRequest CommandLine(const wxString& path);
  // The recent-file list: the file names the document and is not read.
  static FileRequest DocumentName(const wxString& path);
};

// The one view. It owns how the document's model is shown: the session kept between repaints,
// the view settings and the drawing state. It records the client rectangle and draws the
// current screen through the redraw driver, for the window and for printed pages alike.
class NetworkView : public wxView, public ViewAccess {
 public:
  NetworkView() = default;

  bool OnCreate(wxDocument* doc, long flags) override;
  bool OnClose(bool deleteWindow) override;
  // Before each draw, on the screen and on a printed page: records the view's client rectangle
  // as the draw area.
  void RecordDrawArea();
  // The draw hook: draws the current screen onto the device context's cairo context, after
  // reading the pending file if there is one.
  void OnDraw(wxDC* dc) override;
  void OnUpdate(wxView* sender, wxObject* hint) override;
  // The framework's title: the document's name and the application name.
  void OnChangeFilename() override;
  wxPrintout* OnCreatePrintout() override;

  // Every way of opening a file in the window ends here: the request's file is made pending,
  // named in the title and taken as the document's name as it asks, and the view is drawn
  // anew. False, with nothing changed, when the document cannot take the file's name.
  bool OpenFile(const FileRequest& request);

  MainFrame* MainWindow() const { return frame_; }
  ShellContext& Context() const;
  // The message pane's text while nothing else is said there: the first of the reader's
  // warnings about the shown file ("NAME:LINE: TEXT", the file without its folder), empty
  // when there are none and the idle text stands there.
  const wxString& RestingStatus() const { return restingStatus_; }
  NetworkDocument& Document() const;
  const ViewSession& Session() const { return session_; }
  const ViewSettings& Settings() const { return settings_; }
  ChartInteraction& Interaction() { return interaction_; }
  FileWatch& Watch() { return fileWatch_; }

  // What the chart gestures, the live reload and the exports use of the view.
  AnalysisModel& Model() override;
  ViewSession& Session() override { return session_; }
  ViewSettings& Settings() override { return settings_; }
  ShownModel ShownForOutput() override { return interaction_.ShownForOutput(); }
  void ReplaceModel(AnalysisModel model, const ViewSettings& settings) override;
  // The idle text shows the resting status instead when there is one.
  void ShowStatus(std::string_view windows1252) override;
  void Repaint() override;
  ShellSeams& Seams() override;
  wxWindow* DialogOwner() override;

 private:
  // After a completed run or a live reload: the resting status of the new model, shown.
  void TakeRestingStatus();
  // The box of an Open or Refresh error was answered and the window goes on: the last good
  // results greyed under the error's line, the failed file followed.
  void ContinueAfterError(const ReloadError& error);

  MainFrame* frame_ = nullptr;
  wxString restingStatus_;
  ViewSession session_;
  ViewSettings settings_;
  // Colours, pen and font carry over from one paint to the next; the target is set per paint.
  DrawState draw_;
  ChartInteraction interaction_{*this};
  FileWatch fileWatch_{*this};

  wxDECLARE_DYNAMIC_CLASS(NetworkView);
  wxDECLARE_NO_COPY_CLASS(NetworkView);
};

// One page: the current screen as the window shows it, laid out for the view's client size
// and scaled to fill the page's printable area (the toolkit's page rectangle; on GTK the whole
// sheet) as far as its proportions allow, from its top-left corner. A preview page, which is
// smaller than the printer's, gets the same proportion of the page.
class ViewPrintout : public wxPrintout {
 public:
  explicit ViewPrintout(NetworkView& view);

  bool OnPrintPage(int page) override;
  bool HasPage(int page) override { return page == 1; }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

  // The printable area in the units of the page's cairo context (`sheet`), from the toolkit's
  // paper and page rectangles in page pixels and the device context's units per page pixel.
  struct PageArea {
    double x, y, width, height;
  };
  static PageArea PrintableArea(wxGraphicsContext& sheet, const wxRect& paper, const wxSize& page,
                                double device);

 private:
  NetworkView& view_;
};
