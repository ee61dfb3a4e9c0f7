#include "app/shell/network_view.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "app/diagnostic_text.h"
#include "app/redraw.h"
#include "app/reload.h"
#include "app/shell/main_frame.h"
#include "app/shell/network_document.h"
#include "app/shell/shell_context.h"
#include "app/shell/shell_resources.h"
#include "app/shell/view_switches.h"
#include "app/shell/vizerad_app.h"

void* NativeCairoContext(wxDC& dc) {
  if (wxGraphicsContext* graphics = dc.GetGraphicsContext()) {
    return graphics->GetNativeContext();
  }
  return dc.GetImpl() != nullptr ? dc.GetImpl()->GetCairoContext() : nullptr;
}

ViewCanvas::ViewCanvas(wxWindow* parent, ShellContext& context)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE),
      context_(context) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &ViewCanvas::OnPaint, this);
}

void ViewCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  ++paintCount_;
  const int runsBefore = view_ != nullptr ? view_->Session().runCount : 0;
  TraceLine(context_, "paint-begin n=%d", paintCount_);
  if (view_ != nullptr) {
    view_->RecordDrawArea();
    view_->OnDraw(&dc);
  }
  const wxPoint origin = ClientToScreen(wxPoint(0, 0));
  const wxSize client = GetClientSize();
  const ViewSession session = view_ != nullptr ? view_->Session() : ViewSession{};
  const ViewSettings settings = view_ != nullptr ? view_->Settings() : ViewSettings{};
  TraceLine(context_, "paint-end n=%d ran=%d loaded=%d mode=%d client=%dx%d origin=%d,%d",
            paintCount_, session.runCount != runsBefore ? 1 : 0, session.loaded ? 1 : 0,
            static_cast<int>(settings.displayMode), client.x, client.y, origin.x, origin.y);
  if (paintCount_ == 1 && context_.options.autoOpenPath) {
    // The Open command through the frame's own routing, once the first screen is up.
    if (wxWindow* frame = wxGetTopLevelParent(this)) {
      wxCommandEvent open(wxEVT_MENU, wxID_OPEN);
      open.SetEventObject(frame);
      frame->GetEventHandler()->AddPendingEvent(open);
    }
  }
}

wxIMPLEMENT_DYNAMIC_CLASS(NetworkView, wxView);

bool NetworkView::OnCreate(wxDocument* doc, long flags) {
  if (!wxView::OnCreate(doc, flags)) return false;
  frame_ = dynamic_cast<MainFrame*>(wxTheApp->GetTopWindow());
  if (frame_ == nullptr) return false;
  SetFrame(frame_);
  frame_->Canvas()->SetView(this);
  interaction_.Attach(frame_->Canvas());
  fileWatch_.SetEnabled(ReadWatchFileSetting(ProgramProfile()));
  ShellContext& context = Context();
  context.continueAfterErrors = ReadContinueAfterErrorsSetting(ProgramProfile());
  context.continueAfterError = [this](const ReloadError& error) { ContinueAfterError(error); };
  // compat: W61, W62, W66, W68, W78 the view's switches as the profile keeps them; every run
  // keeps them then
  for (const ViewSwitch& viewSwitch : ViewSwitches()) {
    settings_.*viewSwitch.setting = ReadViewSwitch(ProgramProfile(), viewSwitch.profileKey);
  }
  if (wxMenuBar* menus = frame_->GetMenuBar()) {
    for (const ViewSwitch& viewSwitch : ViewSwitches()) {
      if (menus->FindItem(viewSwitch.menuId) != nullptr) {
        menus->Check(viewSwitch.menuId, settings_.*viewSwitch.setting);
      }
    }
    if (menus->FindItem(kIdWatchFile) != nullptr) menus->Check(kIdWatchFile, fileWatch_.Enabled());
    if (menus->FindItem(kIdContinueAfterErrors) != nullptr) {
      menus->Check(kIdContinueAfterErrors, context.continueAfterErrors);
    }
  }
  Activate(true);
  frame_->Canvas()->Refresh();
  return true;
}

bool NetworkView::OnClose(bool deleteWindow) {
  if (!wxView::OnClose(deleteWindow)) return false;
  if (frame_ != nullptr) Context().continueAfterError = nullptr;
  Activate(false);
  if (frame_ != nullptr && frame_->Canvas()->View() == this) frame_->Canvas()->SetView(nullptr);
  return true;
}

ShellContext& NetworkView::Context() const {
  return frame_->Context();
}

NetworkDocument& NetworkView::Document() const {
  return *wxStaticCast(GetDocument(), NetworkDocument);
}

AnalysisModel& NetworkView::Model() {
  return Document().Model();
}

void NetworkView::ReplaceModel(AnalysisModel model, const ViewSettings& settings) {
  Document().Model() = std::move(model);
  settings_ = settings;
  interaction_.ModelChanged();
  TakeRestingStatus();
}

void NetworkView::ShowStatus(std::string_view windows1252) {
  if (frame_ == nullptr) return;
  wxStatusBar* bar = frame_->StatusBar();
  if (bar == nullptr) return;
  // A reload that reads the file says so where the idle text would stand.
  if (windows1252 == kIdleText && fileWatch_.Reloading()) windows1252 = kReloadingText;
  // compat: W40 where the idle text would stand, the file's first warning stays in sight.
  if (windows1252 == kIdleText && !restingStatus_.empty()) {
    bar->SetStatusText(restingStatus_, 0);
  } else {
    bar->SetStatusText(FromWindows1252(windows1252), 0);
  }
}

void NetworkView::ContinueAfterError(const ReloadError& error) {
  // compat: W47 the failed file is the one Refresh reads again and the one followed, as after
  // a live reload that failed; the document's model is the last good one still.
  const std::string failed = session_.pendingPath.value_or(session_.lastLoadedPath);
  session_.pendingPath.reset();
  session_.lastLoadedPath = failed;
  interaction_.ModelChanged();
  fileWatch_.FollowFailed(failed, error);
}

void NetworkView::TakeRestingStatus() {
  const ReadWarnings& warnings = Document().Model().warnings();
  restingStatus_.clear();
  if (!warnings.listed().empty()) {
    Diagnostic first = warnings.listed().front();
    first.file = std::filesystem::path(first.file).filename().string();
    restingStatus_ = wxString::FromUTF8(DiagnosticUtf8(first));
  }
  ShowStatus(kIdleText);
}

void NetworkView::Repaint() {
  if (frame_ != nullptr) frame_->Canvas()->Refresh(false);
}

ShellSeams& NetworkView::Seams() {
  return Context().seams;
}

wxWindow* NetworkView::DialogOwner() {
  return frame_;
}

FileRequest FileRequest::Open(const wxString& path) {
  FileRequest request;
  request.pendingPath = std::string(path.fn_str());
  request.titleName = wxFileName(path).GetFullName();
  // compat: W11 an opened file enters the recent-file list.
  request.recentPath = path;
  return request;
}

FileRequest FileRequest::Refresh(const ViewSession& session) {
  FileRequest request;
  // compat: W3 pending even when nothing was analysed yet; the next repaint reads the empty path.
  request.pendingPath = session.lastLoadedPath;
  return request;
}

FileRequest FileRequest::CommandLine(const wxString& path) {
  // compat: W10 the file is analysed on the first paint and its errors reach the box; it used to
  // only name the document (the start screen still asked for a file), and a missing one ended
  // the start-up with status 255 and no word.
  wxFileName full(path);
  full.MakeAbsolute();
  FileRequest request = Open(full.GetFullPath());
  request.recentPath = full.GetFullPath();
  return request;
}

FileRequest FileRequest::DocumentName(const wxString& path) {
  FileRequest request;
  // compat: W28 the file is not read; the start screen still asks for one.
  request.documentPath = path;
  request.recentPath = path;
  return request;
}

bool NetworkView::OpenFile(const FileRequest& request) {
  if (request.documentPath) {
    if (!Document().TakeFileName(*request.documentPath)) return false;
  }
  if (request.recentPath) {
    if (wxDocManager* manager = GetDocumentManager())
      manager->AddFileToHistory(*request.recentPath);
    if (frame_ != nullptr) frame_->UpdateRecentFileMenu();
  }
  if (request.pendingPath) session_.pendingPath = *request.pendingPath;
  if (request.titleName && frame_ != nullptr) {
    frame_->SetTitle(*request.titleName + FromWindows1252(kOpenedTitleSuffix));
  }
  if (frame_ != nullptr) frame_->Canvas()->Refresh();
  return true;
}

void NetworkView::RecordDrawArea() {
  const wxSize client = frame_->Canvas()->GetClientSize();
  SetDrawArea(draw_, 0, 0, client.x, client.y);
}

void NetworkView::OnDraw(wxDC* dc) {
  ShellContext& context = Context();
  void* cairoContext = NativeCairoContext(*dc);
  if (cairoContext == nullptr) return;
  // The canvas lives only for this paint or page.
  const std::unique_ptr<Canvas> canvas = context.seams.createCanvas(cairoContext);
  if (!canvas) return;
  if (context.errors.reported) {
    // compat: W13 a repaint behind the error box (the closing file dialog uncovers the window a
    // few milliseconds after the error) draws the error screen again and leaves the box
    // waiting for OK; it used to read the file again and end the process before the box was
    // seen.
    int width = 0;
    int height = 0;
    GetDrawAreaSize(draw_, width, height);
    session_.layout = MakeScreenLayout(width, height);
    RedrawErrorScreen(context, *canvas, session_.layout);
    return;
  }
  const int runsBefore = session_.runCount;
  // The last good results greyed below a reload's error line: no readout over them, whose
  // charts stand lower than the session lays them out.
  const bool reloadError = !session_.pendingPath && fileWatch_.Error();
  try {
    if (reloadError) {
      int width = 0;
      int height = 0;
      GetDrawAreaSize(draw_, width, height);
      session_.layout = MakeScreenLayout(width, height);
      DrawReloadErrorScreen(*canvas, session_, interaction_.Shown(), settings_,
                            *fileWatch_.Error());
    } else {
      // A moved source or a zoom draws the explored model, which reads nothing; a frequency
      // axis changed meanwhile sweeps the file's model again and the explored one is made anew
      // on that grid.
      RedrawView(draw_, *canvas, session_, Document().Model(), settings_,
                 interaction_.ExploredModels());
      // A completed Open or Refresh: that file is followed from now on.
      if (session_.runCount != runsBefore) {
        fileWatch_.Follow(session_.lastLoadedPath);
        // compat: W42 the old file's readout goes with it; it waits for the next move.
        interaction_.ModelChanged();
        // compat: W60 the reference cursor belongs to the file before
        interaction_.ClearReference();
        TakeRestingStatus();
      }
    }
    // compat: E40 the warnings of the model shown: an explored one's results have their own
    if (frame_ != nullptr) frame_->ShowWarningCount(WarningCount(interaction_.Shown().warnings()));
    // The cursor and the zoom band belong to the window, not to printed pages.
    if (!reloadError && dynamic_cast<wxPaintDC*>(dc) != nullptr) {
      interaction_.DrawOverlay(*canvas);
    }
  } catch (const FatalErrorException& error) {
    ReportFatalError(context, *canvas, session_.layout, error);
  }
}

void NetworkView::OnUpdate(wxView*, wxObject*) {
  if (frame_ != nullptr) frame_->Canvas()->Refresh();
}

void NetworkView::OnChangeFilename() {
  if (frame_ == nullptr || GetDocument() == nullptr) return;
  frame_->SetTitle(GetDocument()->GetUserReadableName() + " - " + FromWindows1252(kAppName));
}

wxPrintout* NetworkView::OnCreatePrintout() {
  return new ViewPrintout(*this);
}

ViewPrintout::ViewPrintout(NetworkView& view)
    : wxPrintout(FromWindows1252(kAppName)), view_(view) {}

void ViewPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = 1;
  *maxPage = 1;
  *pageFrom = 1;
  *pageTo = 1;
}

bool ViewPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (dc == nullptr || !HasPage(page)) return false;
  int pageWidth = 0;
  int pageHeight = 0;
  GetPageSizePixels(&pageWidth, &pageHeight);
  int dcWidth = 0;
  int dcHeight = 0;
  dc->GetSize(&dcWidth, &dcHeight);
  const wxSize screen = view_.MainWindow() != nullptr
                            ? view_.MainWindow()->Canvas()->GetClientSize()
                            : wxSize(pageWidth, pageHeight);
  if (pageWidth <= 0 || pageHeight <= 0 || screen.x <= 0 || screen.y <= 0) return false;
  void* cairoContext = NativeCairoContext(*dc);
  if (cairoContext == nullptr) return false;
  const std::unique_ptr<wxGraphicsContext> sheet(
      wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairoContext));
  if (!sheet) return false;
  // compat: W16, W41 the screen fills the printable area keeping its proportions, on paper as in
  // the preview. The scale goes onto the cairo context the screen is drawn with: the printer's
  // device context keeps its user scale to itself, so the page showed one screen pixel per
  // printer dot. A preview page stands for the same page at a smaller size.
  const double device = dcWidth > 0 ? static_cast<double>(dcWidth) / pageWidth : 1.0;
  const PageArea area =
      PrintableArea(*sheet, GetPaperRectPixels(), wxSize(pageWidth, pageHeight), device);
  const double fit = std::min(area.width / screen.x, area.height / screen.y);
  sheet->PushState();
  sheet->Translate(area.x, area.y);
  sheet->Scale(fit, fit);
  view_.RecordDrawArea();
  view_.OnDraw(dc);
  sheet->PopState();
  return true;
}

ViewPrintout::PageArea ViewPrintout::PrintableArea(wxGraphicsContext& sheet, const wxRect& paper,
                                                   const wxSize& page, double device) {
  // The toolkit's page rectangle, in the device context's units, from the sheet's corner.
  PageArea area{-paper.x * device, -paper.y * device, page.x * device, page.y * device};
  // The cairo context is clipped to the sheet. Where that clip has the sheet's size, the sheet
  // lies there: GTK's printer context puts its origin off the sheet's corner on a landscape
  // page, and what was laid out from that origin ran off the sheet's right edge.
  wxDouble x = 0;
  wxDouble y = 0;
  wxDouble width = 0;
  wxDouble height = 0;
  sheet.GetClipBox(&x, &y, &width, &height);
  const auto near = [](double a, double b) { return std::abs(a - b) <= 0.01 * b + 1.0; };
  if (near(width, paper.width * device) && near(height, paper.height * device)) {
    area.x += x;
    area.y += y;
  } else {
    area.x += paper.x * device;
    area.y += paper.y * device;
  }
  return area;
}
