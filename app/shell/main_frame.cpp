#include "app/shell/main_frame.h"

#include <wx/menu.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "app/shell/pelu1_view.h"
#include "app/shell/program_icon.h"
#include "app/shell/shell_context.h"
#include "app/shell/shell_resources.h"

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
      auto* menuItem = new wxMenuItem(menu, id,
                                      FromWindows1252(MenuLabelPart(item.text)),
                                      FromWindows1252(PromptPart(item.prompt)));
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

CMainFrame::CMainFrame(wxDocManager* manager, ShellContext& context)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, FromWindows1252(kAppName)),
      context_(context) {
  created_ = OnCreate();
}

bool CMainFrame::OnCreate() {
  SetIcons(ProgramIconBundle());
  SetMenuBar(CreateMainMenuBar());
  SetAcceleratorTable(CreateMainAccelerators());

  // The toolkit's window identifiers end below 0x7FFF; the status bar is known by its pointer.
  statusBar_ = CreateStatusBar(4, wxSTB_DEFAULT_STYLE);
  if (statusBar_ == nullptr) return false;
  // Each indicator pane is as wide as its text, as the message pane takes the rest.
  const char* indicators[] = {kCapsLockText, kNumLockText, kScrollLockText};
  int widths[4] = {-1, 0, 0, 0};
  for (int pane = 1; pane < 4; ++pane) {
    widths[pane] = statusBar_->GetTextExtent(FromWindows1252(indicators[pane - 1])).x + 12;
  }
  statusBar_->SetStatusWidths(4, widths);
  SetStatusBarPane(0);
  statusBar_->SetStatusText(FromWindows1252(kIdleText), 0);
  UpdateLockIndicators();

  canvas_ = new ViewCanvas(this, context_);
  Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
  return true;
}

bool CMainFrame::TryBefore(wxEvent& event) {
  if (event.GetEventType() == wxEVT_MENU) {
    switch (event.GetId()) {
      case wxID_OPEN: OnFileOpen(); return true;
      case kIdRefresh: OnRefresh(); return true;
      case kIdSwitchDisplayMode: OnSwitchDisplayMode(); return true;
      case kIdExitMenuItem: {
        wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
        exit.SetEventObject(this);
        ProcessWindowEvent(exit);
        return true;
      }
      default: break;
    }
  }
  return wxDocParentFrame::TryBefore(event);
}

// compat: W4 read in repaint
void CMainFrame::OnFileOpen() {
  const std::optional<wxString> chosen = context_.seams.chooseFile(this);
  if (!chosen) return;
  if (CPelu1View* view = canvas_->View()) view->OpenFile(FileRequest::Open(*chosen));
}

// compat: W3 Refresh reads empty path
void CMainFrame::OnRefresh() {
  if (CPelu1View* view = canvas_->View()) view->OpenFile(FileRequest::Refresh(view->Session()));
}

// compat: W5 modes other than 1, 2 draw 0
void CMainFrame::OnSwitchDisplayMode() {
  if (CPelu1View* view = canvas_->View()) SwitchDisplayMode(view->Settings());
  InvalidateView();
}

void CMainFrame::InvalidateView() { canvas_->Refresh(); }

void CMainFrame::OnIdle(wxIdleEvent& event) {
  UpdateLockIndicators();
  event.Skip();
}

void CMainFrame::UpdateLockIndicators() {
  const struct {
    wxKeyCode key;
    const char* text;
  } indicators[] = {{WXK_CAPITAL, kCapsLockText}, {WXK_NUMLOCK, kNumLockText},
                    {WXK_SCROLL, kScrollLockText}};
  for (int pane = 1; pane < 4; ++pane) {
    const wxString text =
        wxGetKeyState(indicators[pane - 1].key) ? FromWindows1252(indicators[pane - 1].text) : "";
    if (statusBar_->GetStatusText(pane) != text) statusBar_->SetStatusText(text, pane);
  }
}
