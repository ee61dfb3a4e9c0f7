#pragma once

#include "charts/axes.h"
#include "draw/draw_state.h"
#include "draw/layout.h"

struct CurvePoint {
  double x = 0.0;
  double y = 0.0;
};

inline constexpr int kMaxSplineKnots = 1601;

double MinX(const CurvePoint* points, int n);
double MaxX(const CurvePoint* points, int n);
double MinY(const CurvePoint* points, int n);
double MaxY(const CurvePoint* points, int n);
void CopyCurve(const CurvePoint* source, CurvePoint* destination, int n);

// Places the points into the chart drawn by DrawChartFrame with the same rectangle and
// mapping: circles when symbols is 1, else a polyline; a dotted marker at markerX when
// marker is 1. The caller's points are not changed.
void DrawCurve(DrawState& state, const ScreenLayout& layout, const CurvePoint* points, int n,
               double left, double top, double right, double bottom, const ChartMapping& mapping,
               int symbols, int marker, double markerX = 0.0);
void DrawPolyline(DrawState& state, const CurvePoint* pixelPoints, int n);
void DrawPointSymbols(DrawState& state, const CurvePoint* pixelPoints, int n);
void DrawMarkerLine(DrawState& state, const ScreenLayout& layout, double pyTop, double py0,
                    double mx);

// Natural cubic spline through knots with strictly increasing x.
void SplineSecondDerivatives(const CurvePoint* knots, int n, double* z);
int FindInterval(double x, int n, const CurvePoint* knots);
double SplineValue(double x, const CurvePoint* knots, const double* z, int n);
void ResampleSpline(CurvePoint* destination, const CurvePoint* knots, int n, int m);
