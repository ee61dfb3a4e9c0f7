#include "app/redraw.h"

#include "app/analysis_run.h"

// compat: W4 read in repaint
void RedrawView(const DrawState& draw, Canvas& canvas, ViewSession& session, AnalysisModel& model,
                ViewSettings& settings, ExploredModelCache& explored) {
  int width = 0;
  int height = 0;
  GetDrawAreaSize(draw, width, height);
  session.layout = MakeScreenLayout(width, height);

  // A window that is too small still consumes the pending file.
  if (session.pendingPath) RunAnalysis(canvas, session, model, settings);
  // The sweep follows the view's frequency axis: a changed axis is swept anew here, in the
  // repaint, as every computation is.
  DrawShown(canvas, session, ShowModel(model, settings, explored, session.runCount), settings);
}

void RedrawView(const DrawState& draw, Canvas& canvas, ViewSession& session, AnalysisModel& model,
                ViewSettings& settings) {
  ExploredModelCache explored;
  RedrawView(draw, canvas, session, model, settings, explored);
}
