#pragma once

#include <string_view>

#include "app/analysis_model.h"
#include "app/shown_model.h"
#include "app/view_session.h"
#include "app/view_settings.h"

struct ShellSeams;
class wxWindow;

// What the view's helpers (the chart gestures, the live reload, the exports and the copy) use
// of the view: its state, the status bar's message pane, the canvas and the program's seams.
// NetworkView implements it over its document and the main window; the helpers never see
// either, so a test can hand them a view of its own.
class ViewAccess {
 public:
  virtual ~ViewAccess() = default;

  // The document's model of the last completed run or live reload.
  virtual AnalysisModel& Model() = 0;
  virtual ViewSession& Session() = 0;
  virtual ViewSettings& Settings() = 0;
  // What the screens show, with the description the exports write (ShowModel).
  virtual ShownModel ShownForOutput() = 0;
  // A live reload's result takes the place of the document's model and of the view's settings
  // without a run; the explored model is made anew at the next draw.
  virtual void ReplaceModel(AnalysisModel model, const ViewSettings& settings) = 0;

  // The message pane shows the text (Windows-1252, as the resources hold it).
  virtual void ShowStatus(std::string_view windows1252) = 0;
  // The canvas is painted anew, without erasing it first.
  virtual void Repaint() = 0;
  // The dialogs and the clipboard, as the program reaches them.
  virtual ShellSeams& Seams() = 0;
  // The owner of the view's dialogs: the main window, nullptr without one.
  virtual wxWindow* DialogOwner() = 0;
};
