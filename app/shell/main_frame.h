#pragma once

#include <wx/docview.h>
#include <wx/statusbr.h>

struct ShellContext;
struct ViewSettings;
class ViewCanvas;

// The main window: menu 128, accelerator table 128, the status bar with its message pane and
// the three lock indicators, and the view's window as the client area. It serves Open,
// Refresh and the display-mode switch itself, ahead of the document manager.
class CMainFrame : public wxDocParentFrame {
 public:
  CMainFrame(wxDocManager* manager, ShellContext& context);

  // False when the creation hook failed; the program then ends.
  bool IsCreated() const { return created_; }

  ShellContext& Context() const { return context_; }
  ViewCanvas* Canvas() const { return canvas_; }
  wxStatusBar* StatusBar() const { return statusBar_; }

 protected:
  // The frame's own commands come first, as the main window is asked before the framework.
  bool TryBefore(wxEvent& event) override;

 private:
  // The creation hook: the status bar along the bottom with its four panes.
  bool OnCreate();
  void OnFileOpen();
  void OnRefresh();
  void OnSwitchDisplayMode();
  // The check items of the view menu: the scale command changes the view's settings.
  void OnToggleScale(void (*toggle)(ViewSettings&));
  // The whole view is drawn anew by the next repaint.
  void InvalidateView();
  void OnIdle(wxIdleEvent& event);
  void UpdateLockIndicators();

  ShellContext& context_;
  ViewCanvas* canvas_ = nullptr;
  wxStatusBar* statusBar_ = nullptr;
  bool created_ = false;
};

// The menu bar built from menu 128; items whose text names a key show it as their accelerator.
wxMenuBar* CreateMainMenuBar();
// Accelerator table 128 with the toolkit's identifiers.
wxAcceleratorTable CreateMainAccelerators();
