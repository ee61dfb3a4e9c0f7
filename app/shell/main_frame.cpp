#include "app/shell/main_frame.h"

#include <wx/cmndata.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/diagnostic_text.h"
#include "app/shell/element_step_dialog.h"
#include "app/shell/export_commands.h"
#include "app/shell/network_document.h"
#include "app/shell/network_view.h"
#include "app/shell/program_icon.h"
#include "app/shell/shell_context.h"
#include "app/shell/shell_resources.h"
#include "app/shell/tolerance_dialog.h"
#include "app/shell/view_switches.h"
#include "app/shell/vizerad_app.h"
#include "app/shell/warnings_dialog.h"
#include "app/stepped_curves.h"
#include "app/tolerances.h"
#include "draw/text_encoding.h"

wxMenuBar* CreateMainMenuBar() {
  auto* bar = new wxMenuBar;
  for (const PopupResource& popup : MainMenuResource()) {
    auto* menu = new wxMenu;
    for (const MenuItemResource& item : popup.items) {
      if (item.text == nullptr) {
        menu->AppendSeparator();
        continue;
      }
      // The resource names the Control key "Strg", which the toolkit does not read as a key
      // name; the label goes in without the key part and the key is set as the item's own.
      int id = WxIdForCommand(item.command);
      if (id == wxID_EXIT) id = kIdExitMenuItem;
      // "Datei beobachten" is a switch with a check mark.
      const wxItemKind kind = item.check || id == kIdWatchFile ? wxITEM_CHECK : wxITEM_NORMAL;
      auto* menuItem = new wxMenuItem(menu, id, FromWindows1252(MenuLabelPart(item.text)),
                                      FromWindows1252(PromptPart(item.prompt)), kind);
      wxAcceleratorEntry key;
      if (ParseMenuAccelerator(item.text, key)) menuItem->SetAccel(&key);
      menu->Append(menuItem);
    }
    bar->Append(menu, FromWindows1252(popup.title));
  }
  return bar;
}

wxAcceleratorTable CreateMainAccelerators() {
  std::vector<wxAcceleratorEntry> entries;
  for (const AcceleratorResource& key : AcceleratorTableResource()) {
    entries.emplace_back(key.flags, key.keyCode, WxIdForCommand(key.command));
  }
  return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

wxSize ReadWindowSizeSetting(const wxConfigBase* profile, const wxRect& workArea) {
  wxSize size(workArea.width * 3 / 4, workArea.height * 3 / 4);
  if (profile != nullptr) {
    size.x = profile->ReadLong(kWindowWidthSetting, size.x);
    size.y = profile->ReadLong(kWindowHeightSetting, size.y);
  }
  size.x = std::max(640, std::min(size.x, workArea.width));
  size.y = std::max(480, std::min(size.y, workArea.height));
  return size;
}

void WriteWindowSizeSetting(wxConfigBase* profile, const wxSize& size) {
  if (profile == nullptr) return;
  profile->Write(kWindowWidthSetting, static_cast<long>(size.x));
  profile->Write(kWindowHeightSetting, static_cast<long>(size.y));
  profile->Flush();
}

// compat: W44 the window is created at its normal size, to which GTK restores it from
// maximised; it was created at the toolkit's 400 x 250, which shows the too-small screen.
MainFrame::MainFrame(wxDocManager* manager, ShellContext& context, const wxSize& normalSize)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, FromWindows1252(kAppName), wxDefaultPosition,
                       normalSize),
      context_(context),
      normalSize_(normalSize) {
  created_ = CreateContents();
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    // The size the window is created with leaves out the window manager's frame: the client
    // area with the menu bar and the status bar. The start gives a window without a window
    // manager the whole work area; that is no size the user chose.
    wxSize size = GetClientSize();
    if (wxMenuBar* menus = GetMenuBar()) size.y += menus->GetSize().y;
    if (statusBar_ != nullptr) size.y += statusBar_->GetSize().y;
    if (IsShown() && !IsMaximized() && !IsIconized() &&
        GetSize() != wxDisplay(this).GetClientArea().GetSize()) {
      normalSize_ = size;
    }
    event.Skip();
  });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    // compat: W44 the last normal size is remembered in the profile.
    WriteWindowSizeSetting(ProgramProfile(), normalSize_);
    event.Skip();
  });
}

bool MainFrame::CreateContents() {
  SetIcons(ProgramIconBundle());
  SetMenuBar(CreateMainMenuBar());
  SetAcceleratorTable(CreateMainAccelerators());

  // The toolkit's window identifiers end below 0x7FFF; the status bar is known by its pointer.
  // compat: W20 a fifth pane after the lock indicators counts the reader's warnings.
  statusBar_ = CreateStatusBar(kWarningsPane + 1, wxSTB_DEFAULT_STYLE);
  if (statusBar_ == nullptr) return false;
  UpdatePaneWidths(wxString());
  SetStatusBarPane(0);
  statusBar_->SetStatusText(FromWindows1252(kIdleText), 0);
  UpdateLockIndicators();

  canvas_ = new ViewCanvas(this, context_);
  Bind(wxEVT_IDLE, &MainFrame::OnIdle, this);
  UpdateRecentFileMenu();
  // The check items show the view's scales, which a completed run starts from the file.
  Bind(
      wxEVT_UPDATE_UI,
      [this](wxUpdateUIEvent& event) {
        const NetworkView* view = canvas_->View();
        event.Check(view != nullptr &&
                    view->Settings().frequencyAxis == FrequencyAxis::Logarithmic);
      },
      kIdLogFrequencyAxis);
  Bind(
      wxEVT_UPDATE_UI,
      [this](wxUpdateUIEvent& event) {
        const NetworkView* view = canvas_->View();
        event.Check(view != nullptr && view->Settings().magnitudeScale == MagnitudeScale::Decibel);
      },
      kIdMagnitudeInDb);
  return true;
}

void MainFrame::UpdateRecentFileMenu() {
  wxMenuBar* bar = GetMenuBar();
  wxDocManager* manager = GetDocumentManager();
  wxFileHistory* history = manager != nullptr ? manager->GetFileHistory() : nullptr;
  if (bar == nullptr || history == nullptr || bar->GetMenuCount() == 0) return;
  wxMenu* file = bar->GetMenu(0);
  const int count = std::min(static_cast<int>(history->GetCount()), kRecentFileCount);
  // compat: W11 the recent files are listed. Entries are relabelled in place, so that the item
  // being chosen is not destroyed while its command runs (choosing one never shortens the
  // list); entries beyond a shortened list go.
  for (int i = count; i < kRecentFileCount; ++i) {
    if (wxMenuItem* item = file->FindChildItem(wxID_FILE1 + i)) file->Destroy(item);
  }
  if (count == 0 && recentSeparator_ != nullptr) {
    file->Destroy(recentSeparator_);
    recentSeparator_ = nullptr;
  }
  for (int i = 0; i < count; ++i) {
    wxString path = history->GetHistoryFile(static_cast<std::size_t>(i));
    path.Replace("&", "&&");
    const wxString label = wxString::Format("&%d %s", i + 1, path);
    if (wxMenuItem* item = file->FindChildItem(wxID_FILE1 + i)) {
      if (item->GetItemLabel() != label) item->SetItemLabel(label);
      continue;
    }
    std::size_t exit = 0;
    if (file->FindChildItem(kIdExitMenuItem, &exit) == nullptr) return;
    // The new entry goes last, just before the separator that closes the list.
    if (recentSeparator_ == nullptr) {
      recentSeparator_ = file->InsertSeparator(exit);
    } else {
      --exit;
    }
    file->Insert(exit, wxID_FILE1 + i, label, FromWindows1252(kRecentFilePrompt));
  }
}

void MainFrame::DoGiveHelp(const wxString& text, bool show) {
  // compat: W22 leaving the items of an open menu shows the idle text, not an empty pane.
  wxDocParentFrame::DoGiveHelp(show && text.empty() ? FromWindows1252(kIdleText) : text, show);
}

bool MainFrame::TryBefore(wxEvent& event) {
  if (event.GetEventType() == wxEVT_MENU) {
    if (const ViewSwitch* viewSwitch = FindViewSwitch(event.GetId())) {
      if (NetworkView* view = canvas_->View()) {
        bool& value = view->Settings().*viewSwitch->setting;
        value = !value;
        WriteViewSwitch(ProgramProfile(), viewSwitch->profileKey, value);
        GetMenuBar()->Check(viewSwitch->menuId, value);
        InvalidateView();
      }
      return true;
    }
    switch (event.GetId()) {
      case wxID_OPEN: OnFileOpen(); return true;
      case kIdRefresh: OnRefresh(); return true;
      case kIdSwitchDisplayMode: OnSwitchDisplayMode(); return true;
      case kIdLogFrequencyAxis: OnToggleScale(ToggleFrequencyAxis); return true;
      case kIdMagnitudeInDb: OnToggleScale(ToggleMagnitudeScale); return true;
      case kIdShowWarnings: OnShowWarnings(); return true;
      case kIdExportImage:
        if (NetworkView* view = canvas_->View()) ExportImageCommand(*view);
        return true;
      case kIdExportData:
        if (NetworkView* view = canvas_->View()) ExportDataCommand(*view);
        return true;
      case wxID_COPY:  // compat: W8, W26 Ctrl+C copies the screen; it used to reach nobody
        if (NetworkView* view = canvas_->View()) CopyScreen(*view);
        return true;
      case kIdWatchFile:
        if (NetworkView* view = canvas_->View()) {
          const bool enabled = !view->Watch().Enabled();
          view->Watch().SetEnabled(enabled);
          WriteWatchFileSetting(ProgramProfile(), enabled);
          GetMenuBar()->Check(kIdWatchFile, enabled);
        }
        return true;
      case kIdContinueAfterErrors: {
        const bool enabled = !context_.continueAfterErrors;
        context_.continueAfterErrors = enabled;
        WriteContinueAfterErrorsSetting(ProgramProfile(), enabled);
        GetMenuBar()->Check(kIdContinueAfterErrors, enabled);
        return true;
      }
      case kIdResetZoom:
        if (NetworkView* view = canvas_->View()) view->Interaction().ResetZoom();
        return true;
      case kIdTolerances: OnTolerances(); return true;
      case kIdElementStep: OnElementStep(); return true;
      case wxID_PRINT:
      case wxID_PREVIEW:
        // The document manager prints and previews; the page is laid out first.
        PreparePageOrientation();
        break;
      case kIdExitMenuItem: {
        wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
        exit.SetEventObject(this);
        ProcessWindowEvent(exit);
        return true;
      }
      default: break;
    }
    const int recent = event.GetId() - wxID_FILE1;
    if (recent >= 0 && recent < kRecentFileCount) {
      OnRecentFile(recent);
      return true;
    }
  }
  return wxDocParentFrame::TryBefore(event);
}

void MainFrame::OnRecentFile(int index) {
  wxDocManager* manager = GetDocumentManager();
  wxFileHistory* history = manager != nullptr ? manager->GetFileHistory() : nullptr;
  if (history == nullptr || index >= static_cast<int>(history->GetCount())) return;
  const wxString path = history->GetHistoryFile(static_cast<std::size_t>(index));
  // compat: W11 a recent file opens as Open opens it; a file gone since shows its error then.
  if (NetworkView* view = canvas_->View()) view->OpenFile(FileRequest::Open(path));
}

void MainFrame::PreparePageOrientation() {
  wxDocManager* manager = GetDocumentManager();
  if (manager == nullptr) return;
  const wxSize client = canvas_->GetClientSize();
  manager->GetPageSetupDialogData().GetPrintData().SetOrientation(client.x > client.y ? wxLANDSCAPE
                                                                                      : wxPORTRAIT);
}

// compat: W4 read in repaint
void MainFrame::OnFileOpen() {
  const std::optional<wxString> chosen = context_.seams.chooseFile(this);
  if (!chosen) return;
  if (NetworkView* view = canvas_->View()) view->OpenFile(FileRequest::Open(*chosen));
}

// compat: W3 Refresh reads empty path
void MainFrame::OnRefresh() {
  if (NetworkView* view = canvas_->View()) view->OpenFile(FileRequest::Refresh(view->Session()));
}

// compat: W5 modes other than 1, 2 draw 0
void MainFrame::OnSwitchDisplayMode() {
  if (NetworkView* view = canvas_->View()) SwitchDisplayMode(view->Settings());
  InvalidateView();
}

void MainFrame::OnToggleScale(void (*toggle)(ViewSettings&)) {
  // The next repaint sweeps again when the frequency axis changed; a magnitude scale only
  // redraws.
  if (NetworkView* view = canvas_->View()) toggle(view->Settings());
  InvalidateView();
}

// compat: W75, W76 the band of the tolerances: the dialog's choice redraws, the file stays
void MainFrame::OnTolerances() {
  NetworkView* view = canvas_->View();
  if (view == nullptr) return;
  const AnalysisModel& model = view->Document().Model();
  ToleranceDialog dialog(this, view->Settings().tolerances, [&](const ToleranceSettings& settings) {
    return MakeTolerancePlan(settings, model.matrices().elements).error;
  });
  if (context_.seams.showModal(dialog) == wxID_CANCEL) return;
  switch (dialog.Result()) {
    case ToleranceDialog::Outcome::Unchanged: return;
    case ToleranceDialog::Outcome::Chosen: view->Settings().tolerances = dialog.Chosen(); break;
    case ToleranceDialog::Outcome::Cleared: view->Settings().tolerances.reset(); break;
  }
  InvalidateView();
}

// compat: W71 "Element variieren...": a step the file can take, or none
void MainFrame::OnElementStep() {
  NetworkView* view = canvas_->View();
  if (view == nullptr) return;
  const AnalysisModel& model = view->Document().Model();
  std::vector<std::string> names = StepParameterNames(model.matrices().elements);
  for (std::string& name : names) name = Windows1252ToUtf8(name);
  ElementStepDialog dialog(this, names, view->Settings().elementStep);
  if (context_.seams.showModal(dialog) != wxID_OK) return;
  ElementStepDialog::Choice choice = dialog.Chosen();
  if (choice.error.empty() && choice.step) {
    ParameterRef ref;
    choice.error = Windows1252ToUtf8(ResolveElementStep(*choice.step, model.matrices(), ref));
  }
  if (!choice.error.empty()) {
    context_.seams.messageBox(wxOK | wxICON_WARNING, kElementStepCaption, choice.error.c_str());
    return;
  }
  view->Settings().elementStep = std::move(choice.step);
  InvalidateView();
}

void MainFrame::OnShowWarnings() {
  std::vector<std::string> lines;
  if (NetworkView* view = canvas_->View()) {
    // compat: E40 the warnings of the model shown, which the last repaint has made
    try {
      lines = WarningLinesUtf8(view->Interaction().Shown().warnings());
    } catch (const FatalErrorException&) {
      lines = WarningLinesUtf8(view->Document().Model().warnings());
    }
  }
  WarningsDialog dialog(this, lines);
  context_.seams.showModal(dialog);
}

void MainFrame::ShowWarningCount(std::size_t count) {
  const wxString text = WarningCountText(count);
  if (statusBar_->GetStatusText(kWarningsPane) == text) return;
  // compat: W43 the pane is made wide enough before its text arrives, so that it is never
  // painted narrower than its own borders.
  UpdatePaneWidths(text);
  statusBar_->SetStatusText(text, kWarningsPane);
}

void MainFrame::UpdatePaneWidths(const wxString& warnings) {
  // Each indicator pane is as wide as its text, the warnings pane as its count, and the
  // message pane takes the rest.
  const char* indicators[] = {kCapsLockText, kNumLockText, kScrollLockText};
  int widths[kWarningsPane + 1] = {-1, 0, 0, 0, 0};
  for (int pane = 1; pane < 4; ++pane) {
    widths[pane] = statusBar_->GetTextExtent(FromWindows1252(indicators[pane - 1])).x + 12;
  }
  // The last pane also holds the size grip, which is about as wide as the bar is high.
  const int grip = statusBar_->HasFlag(wxSTB_SIZEGRIP) ? statusBar_->GetSize().y : 0;
  widths[kWarningsPane] = warnings.empty() ? 0 : statusBar_->GetTextExtent(warnings).x + 12 + grip;
  statusBar_->SetStatusWidths(kWarningsPane + 1, widths);
  if (!warnings.empty()) return;
  // compat: W43 an empty pane keeps the width of its borders: a field of negative width made
  // its painting clip to an invalid rectangle.
  wxRect field;
  if (statusBar_->GetFieldRect(kWarningsPane, field) && field.width < 0) {
    widths[kWarningsPane] = -field.width;
    statusBar_->SetStatusWidths(kWarningsPane + 1, widths);
  }
}

void MainFrame::InvalidateView() {
  canvas_->Refresh();
}

void MainFrame::OnIdle(wxIdleEvent& event) {
  UpdateLockIndicators();
  event.Skip();
}

void MainFrame::UpdateLockIndicators() {
  const struct {
    wxKeyCode key;
    const char* text;
  } indicators[] = {
      {WXK_CAPITAL, kCapsLockText}, {WXK_NUMLOCK, kNumLockText}, {WXK_SCROLL, kScrollLockText}};
  for (int pane = 1; pane < 4; ++pane) {
    const wxString text =
        wxGetKeyState(indicators[pane - 1].key) ? FromWindows1252(indicators[pane - 1].text) : "";
    if (statusBar_->GetStatusText(pane) != text) statusBar_->SetStatusText(text, pane);
  }
}
