#pragma once

#include <wx/docview.h>
#include <wx/statusbr.h>

#include <cstddef>

class wxConfigBase;
struct ShellContext;
struct ViewSettings;
class ViewCanvas;

// The main window: menu 128, accelerator table 128, the status bar with its message pane, the
// three lock indicators and the count of the reader's warnings, and the view's window as the
// client area. It serves Open, Refresh, the display-mode switch and the list of warnings
// itself, ahead of the document manager.
class MainFrame : public wxDocParentFrame {
 public:
  // `normalSize`: the window's size when it is not maximised; the toolkit restores a
  // maximised window to the size it was created with.
  MainFrame(wxDocManager* manager, ShellContext& context, const wxSize& normalSize);

  // False when the window's contents could not be made; the program then ends.
  bool IsCreated() const { return created_; }

  ShellContext& Context() const { return context_; }
  ViewCanvas* Canvas() const { return canvas_; }
  wxStatusBar* StatusBar() const { return statusBar_; }

  // The status-bar pane after the lock indicators: how many warnings the reader gave about the
  // analysed file; empty and only as wide as its borders when there are none.
  static constexpr int kWarningsPane = 4;
  void ShowWarningCount(std::size_t count);
  // The Datei menu lists the document manager's recent files above Beenden, newest first,
  // followed by a separator; called whenever the list changes.
  void UpdateRecentFileMenu();

  // The size the window had when last neither maximised nor minimised (its normal size as
  // created until then).
  const wxSize& NormalSize() const { return normalSize_; }

  // The message pane shows a highlighted item's prompt, and the idle text while no item with
  // a prompt is highlighted.
  void DoGiveHelp(const wxString& text, bool show) override;

 protected:
  // The frame's own commands come first, as the main window is asked before the framework.
  bool TryBefore(wxEvent& event) override;

 private:
  // The icons, the menu bar and the accelerators, the status bar along the bottom with its
  // panes, and the view's window as the client area. False without a status bar.
  bool CreateContents();
  void OnFileOpen();
  void OnRefresh();
  void OnSwitchDisplayMode();
  // The dialog with the reader's warnings about the analysed file.
  void OnShowWarnings();
  void OnElementStep();
  // Entry `index` of the recent-file list, opened as Open opens a file.
  void OnRecentFile(int index);
  // The page is laid out landscape when the view is wider than tall, before printing and
  // before the preview.
  void PreparePageOrientation();
  // The check items of the view menu: the scale command changes the view's settings.
  void OnToggleScale(void (*toggle)(ViewSettings&));
  // The whole view is drawn anew by the next repaint.
  void InvalidateView();
  void OnTolerances();
  void OnIdle(wxIdleEvent& event);
  void UpdateLockIndicators();
  // The message pane takes what the others leave; `warnings` is the warnings pane's text.
  void UpdatePaneWidths(const wxString& warnings);

  ShellContext& context_;
  ViewCanvas* canvas_ = nullptr;
  wxStatusBar* statusBar_ = nullptr;
  wxMenuItem* recentSeparator_ = nullptr;  // owned by the Datei menu
  wxSize normalSize_;
  bool created_ = false;
};

// Where the window's normal size is kept in the profile, and the size to take from there: the
// remembered one, or three quarters of the work area, never larger than the work area nor
// smaller than a window whose screens show (640 x 480).
inline constexpr const char* kWindowWidthSetting = "/Fenster/Breite";
inline constexpr const char* kWindowHeightSetting = "/Fenster/Hoehe";
wxSize ReadWindowSizeSetting(const wxConfigBase* profile, const wxRect& workArea);
void WriteWindowSizeSetting(wxConfigBase* profile, const wxSize& size);

// The menu bar built from menu 128; items whose text names a key show it as their accelerator.
wxMenuBar* CreateMainMenuBar();
// Accelerator table 128 with the toolkit's identifiers.
wxAcceleratorTable CreateMainAccelerators();
