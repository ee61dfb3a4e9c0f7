#include "charts/oscilloscope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr RefRect kMode0Scope{383, 10, 746, 229};
constexpr RefRect kMode2Scope{11, 10, 746, 307};

TEST(SampleSine, EquallySpacedFromFirstToLastTime) {
  CurvePoint points[5];
  SampleSine(points, 0, 1, 2, 0, 0);
  const double times[] = {0, 0.25, 0.5, 0.75, 1};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(points[i].x, times[i]);
    EXPECT_EQ(points[i].y, 0.0);  // 2 sin(0)
  }

  CurvePoint shifted[3];
  SampleSine(shifted, 0.001, 0.003, 1, 0, 0);
  EXPECT_EQ(shifted[0].x, 0.001);
  EXPECT_DOUBLE_EQ(shifted[1].x, 0.002);
  EXPECT_DOUBLE_EQ(shifted[2].x, 0.003);
}

TEST(SampleSine, ValuesFollowAmplitudeFrequencyAndPhase) {
  // 3 sin(2 pi t + pi / 6) at t = 0, 1/4, 1/2, 3/4, 1.
  constexpr double kPi = 3.141592653589793;
  CurvePoint points[5];
  SampleSine(points, 0, 1, 3, 2 * kPi, kPi / 6);
  const double expected[] = {1.5, 3 * std::sqrt(3.0) / 2, -1.5, -3 * std::sqrt(3.0) / 2, 1.5};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(points[i].y, expected[i], 1e-12);
  }
}

TEST(SampleSine, OneSampleSitsAtTheStart) {
  CurvePoint point[1];
  SampleSine(point, 0.5, 2, 1, 0, 1.5707963267948966);
  EXPECT_EQ(point[0].x, 0.5);
  EXPECT_EQ(point[0].y, 1.0);
}

NetworkDescription Source(double amplitude, double frequency, double phaseDegrees) {
  NetworkDescription network;
  network.amplitude = amplitude;
  network.sourceFrequency = frequency;
  network.phaseAngle = phaseDegrees;
  return network;
}

SweepResults Response(double amplitude, double phaseRad) {
  SweepResults results;
  results.outputAmplitude = amplitude;
  results.outputPhaseRad = phaseRad;
  return results;
}

TEST(SampleOscilloscope, SamplesThePlotWidthOverTheGivenPeriods) {
  struct Case {
    const char* label;
    RefRect rect;
    int periods;
    double frequency;
    std::size_t samples;  // the plot's width: right - 40 - (left + 40)
    double duration;
  };
  const Case cases[] = {
      {"mode 0, one period at 1 kHz", kMode0Scope, 1, 1000, 283, 0.001},
      {"mode 2, three periods at 50 Hz", kMode2Scope, 3, 50, 655, 0.06},
      {"no plot width", {100, 10, 170, 229}, 1, 1000, 0, 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const OscilloscopeTraces traces =
        SampleOscilloscope(Source(1, c.frequency, 0), Response(0.5, -0.3), c.rect, c.periods);
    EXPECT_DOUBLE_EQ(traces.duration, c.duration);
    EXPECT_EQ(traces.input.size(), c.samples);
    EXPECT_EQ(traces.output.size(), c.samples);
    if (c.samples == 0) continue;
    EXPECT_EQ(traces.input.front().x, 0.0);
    EXPECT_EQ(traces.input.back().x, traces.duration);
    EXPECT_EQ(traces.output.back().x, traces.duration);
  }
}

TEST(SampleOscilloscope, VoltageRangeSpansBothTracesFiniteValuesOnly) {
  // A = 2 V over one period: the input reaches +-2 V within a sample's step, the 1 V output
  // stays inside. Zero amplitudes leave 0 ... 0; an undefined output leaves the input's range.
  struct Case {
    const char* label;
    double amplitude;
    SweepResults response;
    double lo, hi, tolerance;
  };
  const Case cases[] = {
      {"input wider than output", 2, Response(1, -1.0), -2, 2, 1e-3},
      {"output wider than input", 1, Response(3, -1.0), -3, 3, 1e-3},
      {"both zero", 0, Response(0, 0), 0, 0, 0},
      {"undefined output", 1, Response(kNaN, 0.2), -1, 1, 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const OscilloscopeTraces traces =
        SampleOscilloscope(Source(c.amplitude, 1000, 0), c.response, kMode0Scope, 1);
    EXPECT_NEAR(traces.voltage.lo, c.lo, c.tolerance);
    EXPECT_NEAR(traces.voltage.hi, c.hi, c.tolerance);
  }
}

TEST(OscilloscopeVoltagesAt, ReadTheScopesConstantsAndTheSourcePhase) {
  // phi = 90 degrees is 1.5705 rad: the input starts at sin(1.5705) = 0.99999996, and a phase
  // of H of -1.5705 rad puts the output at exactly 0 there.
  const OscilloscopeVoltages start =
      OscilloscopeVoltagesAt(Source(1, 1000, 90), Response(1, -(90 * 0.01745)), 0);
  EXPECT_NEAR(start.input, 0.99999996, 1e-8);
  EXPECT_LT(start.input, 1.0);
  EXPECT_EQ(start.output, 0.0);
  // A quarter of 1 ms at phi = 0 is omega t = 6.282 / 4 = 1.5705: 2 V near the peak, the output
  // of 0.5 V a quarter period behind, near 0.
  const OscilloscopeVoltages quarter =
      OscilloscopeVoltagesAt(Source(2, 1000, 0), Response(0.5, -1.5705), 0.00025);
  EXPECT_NEAR(quarter.input, 2 * 0.99999996, 1e-8);
  EXPECT_NEAR(quarter.output, 0.0, 1e-12);
}

TEST(OscilloscopeVoltagesAt, ReadTheDrawnTracesAtTheirSampleTimes) {
  const NetworkDescription network = Source(1.5, 400, 30);
  const SweepResults results = Response(0.7, -0.8);
  const OscilloscopeTraces traces = SampleOscilloscope(network, results, kMode2Scope, 3);
  for (std::size_t i = 0; i < traces.input.size(); i += 50) {
    SCOPED_TRACE(i);
    const OscilloscopeVoltages at = OscilloscopeVoltagesAt(network, results, traces.input[i].x);
    EXPECT_EQ(at.input, traces.input[i].y);
    EXPECT_NEAR(at.output, traces.output[i].y, 1e-12);
  }
}

// The oscilloscope's traces: everything after its frame, whose call count does not depend
// on the ranges, split into the black input and the red output polyline.
struct Scope {
  Recorder r;
  std::vector<DrawCall> input;
  std::vector<DrawCall> output;
};

void RecordScope(Scope& scope, const NetworkDescription& network, const SweepResults& results,
                 RefRect rect, int periods) {
  DrawOscilloscope(scope.r.canvas, scope.r.layout, network, results, rect, periods);
  Recorder frame;
  DrawChartFrame(frame.canvas, frame.layout, rect, {0, 1}, {0, 1},
                 {"Oscilloscope", "t", "s", "U", "V"});
  const std::vector<DrawCall> traces =
      PolylinesAsLines(scope.r.CallsAfter(frame.canvas.calls().size()));
  for (const DrawCall& call : traces) {
    ASSERT_EQ(call.kind, DrawCall::Kind::Line);
    ASSERT_EQ(call.penStyle, kPenSolid);
    if (call.color == kBlack) {
      scope.input.push_back(call);
    } else {
      ASSERT_EQ(call.color, kDarkRed);
      scope.output.push_back(call);
    }
  }
  // Black before red.
  if (!scope.input.empty() && !scope.output.empty()) {
    EXPECT_EQ(traces.front().color, kBlack);
    EXPECT_EQ(traces.back().color, kDarkRed);
  }
}

TEST(DrawOscilloscope, SamplesPerTraceFollowThePlotWidth) {
  struct Case {
    const char* label;
    RefRect rect;
    int periods;
    double frequency;
    std::size_t samples;
    int firstX;
  };
  const Case cases[] = {
      {"mode 0, one period at 1 kHz", kMode0Scope, 1, 1000, 283, 423},
      {"mode 2, three periods at 50 Hz", kMode2Scope, 3, 50, 655, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Scope scope;
    RecordScope(scope, Source(1, c.frequency, 0), Response(0.5, -0.3), c.rect, c.periods);
    EXPECT_EQ(scope.input.size(), c.samples - 1);
    EXPECT_EQ(scope.output.size(), c.samples - 1);
    ASSERT_FALSE(scope.input.empty());
    EXPECT_EQ(scope.input.front().x1, c.firstX);
    EXPECT_EQ(scope.output.front().x1, c.firstX);
  }
}

TEST(DrawOscilloscope, OnePeriodAtOneKilohertzIsOneMillisecond) {
  Scope scope;
  RecordScope(scope, Source(1, 1000, 0), Response(1, 0), kMode0Scope, 1);
  EXPECT_NE(scope.r.canvas.FindText("t in [ms]"), nullptr);
  const std::vector<std::string> labels = TextsOf(scope.r.TextsInFace("Times New Roman"));
  ASSERT_EQ(labels.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 5),
            (std::vector<std::string>{"0.100", "0.300", "0.500", "0.700", "0.900"}));
  // T = 1 ms spans the ten divisions of 27.3 units: from x = 423 to 696.
  ASSERT_FALSE(scope.input.empty());
  EXPECT_NEAR(scope.input.back().x2, 696, 1);
}

TEST(DrawOscilloscope, ThreePeriodsAtFiftyHertzStayInSeconds) {
  // T = 0.06 s: exponent -2, which keeps the blank prefix.
  Scope scope;
  RecordScope(scope, Source(1, 50, 0), Response(1, 0), kMode2Scope, 3);
  EXPECT_NE(scope.r.canvas.FindText("t in [ s]"), nullptr);
  EXPECT_NE(scope.r.canvas.FindText("U in [ V]"), nullptr);
}

TEST(DrawOscilloscope, OutputTraceCarriesTheSourcePhase) {
  // phi = 90 degrees and the phase of H cancels it: U2 starts at 0 while U1 starts at its peak.
  // The voltage axis runs from -1 to 1 (59.5 units per volt, 0 V at y = 129.5).
  const double phaseOfH = -(90 * 0.01745);
  Scope scope;
  RecordScope(scope, Source(1, 1000, 90), Response(1, phaseOfH), kMode0Scope, 1);
  ASSERT_FALSE(scope.input.empty());
  ASSERT_FALSE(scope.output.empty());
  // sin(1.5705) = 0.99999996: just below the top of the axis at y = 70.
  EXPECT_EQ(scope.input.front().y1, 70);
  // Without the source phase the red trace would start at -1, at the bottom (y = 188).
  EXPECT_EQ(scope.output.front().y1, 129);
}

TEST(DrawOscilloscope, HalfAmplitudeAQuarterPeriodLate) {
  // A = 2 V, |H| A = 1 V, phase of H = -pi/2: the axis runs from -2 to 2 at 29.75 units per
  // volt, so the black peak is at y = 70 and the red one at 189 - 3 * 29.75 = 99.75.
  Scope scope;
  RecordScope(scope, Source(2, 1000, 0), Response(1, -1.5707963267948966), kMode0Scope, 1);
  // The middle of the run of vertices on the topmost pixel row.
  auto peak = [](const std::vector<DrawCall>& trace) {
    int top = trace.front().y1;
    for (const DrawCall& segment : trace) top = std::min(top, segment.y1);
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(trace.size()); ++i) {
      if (trace[i].y1 != top) continue;
      if (first < 0) first = i;
      last = i;
    }
    return (first + last) / 2;
  };
  ASSERT_EQ(scope.input.size(), 282u);
  ASSERT_EQ(scope.output.size(), 282u);
  const int inputPeak = peak(scope.input);
  const int outputPeak = peak(scope.output);
  EXPECT_EQ(scope.input[inputPeak].y1, 70);
  EXPECT_NEAR(scope.output[outputPeak].y1, 99.75, 1.0);
  // A quarter of 282 sample intervals.
  EXPECT_NEAR(outputPeak - inputPeak, 70.5, 2.0);
}

TEST(DrawOscilloscope, ZeroAmplitudeSpansMinusPointNineToOnePointOne) {
  Scope scope;
  RecordScope(scope, Source(0, 1000, 0), Response(0, 0), kMode0Scope, 1);
  const std::vector<std::string> labels = TextsOf(scope.r.TextsInFace("Times New Roman"));
  ASSERT_EQ(labels.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(labels.begin() + 5, labels.end()),
            (std::vector<std::string>{"-0.700", "-0.300", "0.100", "0.500", "0.900"}));
  // Both traces on 0 V, 0.9 of 2 V above the axis: 189 - 0.45 * 119 = 135.45.
  for (const std::vector<DrawCall>* trace : {&scope.input, &scope.output}) {
    ASSERT_EQ(trace->size(), 282u);
    for (const DrawCall& segment : *trace) {
      EXPECT_EQ(segment.y1, 135);
      EXPECT_EQ(segment.y2, 135);
    }
  }
}

TEST(DrawOscilloscope, UndefinedOutputLeavesOnlyTheInputTrace) {
  // An undefined |H| at the source frequency: the red trace is left out, and so are its
  // values from the voltage range, which comes from the input trace alone (-1 ... 1).
  Scope scope;
  RecordScope(scope, Source(1, 1000, 90), Response(kNaN, 0.2), kMode0Scope, 1);
  EXPECT_EQ(scope.input.size(), 282u);
  EXPECT_TRUE(scope.output.empty());
  ASSERT_FALSE(scope.input.empty());
  EXPECT_EQ(scope.input.front().y1, 70);
}

TEST(DrawOscilloscope, UndefinedPhaseOfHLeavesOnlyTheInputTrace) {
  Scope scope;
  RecordScope(scope, Source(1, 1000, 0), Response(1, kNaN), kMode0Scope, 1);
  EXPECT_EQ(scope.input.size(), 282u);
  EXPECT_TRUE(scope.output.empty());
}

// The input on its own scale, recorded at the reference scale: the polylines by colour, the
// right axis' lines and labels (right of the grid's end at 696) and every text.
struct OwnScaleScope {
  Recorder r;
  std::vector<DrawCall> input;   // black trace segments
  std::vector<DrawCall> output;  // red trace segments
  std::vector<std::string> rightLabels;
  std::vector<Segment> rightLabelCorners;
};

OwnScaleScope RecordOwnScale(const NetworkDescription& network, const SweepResults& results) {
  OwnScaleScope scope;
  DrawOscilloscope(scope.r.canvas, scope.r.layout, network, results, kMode0Scope, 1,
                   InputScale::Own);
  for (const DrawCall& call : scope.r.canvas.calls()) {
    if (call.kind != DrawCall::Kind::Polyline) continue;
    for (const DrawCall& line : PolylinesAsLines({call})) {
      (call.color == kDarkRed ? scope.output : scope.input).push_back(line);
    }
  }
  for (const DrawCall& text : scope.r.TextsInFace("Times New Roman")) {
    if (text.x1 <= 696) continue;
    scope.rightLabels.push_back(text.text);
    scope.rightLabelCorners.push_back({text.x1, text.y1, 0, 0});
  }
  return scope;
}

std::pair<int, int> RowsOf(const std::vector<DrawCall>& trace) {
  int top = trace.front().y1;
  int bottom = trace.front().y1;
  for (const DrawCall& segment : trace) {
    top = std::min({top, segment.y1, segment.y2});
    bottom = std::max({bottom, segment.y1, segment.y2});
  }
  return {top, bottom};
}

// The amplifier's case: 0.1 V in, 37 V out. On the shared axis the input is a flat line
// around 0 V; on its own scale it fills the grid, 0.1 V at its top (y = 189 - 10 * 11.9 = 70)
// and -0.1 V on the time axis (189), while the output keeps the frame's axis to itself.
TEST(DrawOscilloscope, InputOnItsOwnScaleFillsTheGridBesideALargeOutput) {
  const NetworkDescription network = Source(0.1, 1000, 0);
  const SweepResults results = Response(37.28, -3.135);
  Scope shared;
  RecordScope(shared, network, results, kMode0Scope, 1);
  ASSERT_FALSE(shared.input.empty());
  const auto [sharedTop, sharedBottom] = RowsOf(shared.input);
  EXPECT_LE(sharedBottom - sharedTop, 1) << "the flat line of the shared axis";

  const OwnScaleScope own = RecordOwnScale(network, results);
  ASSERT_EQ(own.input.size(), 282u);
  ASSERT_EQ(own.output.size(), 282u);
  const auto [top, bottom] = RowsOf(own.input);
  EXPECT_EQ(top, 70);
  EXPECT_EQ(bottom, 188);
  // t = 0: sin 0 = 0 V, half way up the input's axis.
  EXPECT_EQ(own.input.front().y1, 129);
  // The output is drawn as on the shared axis: the frame spans it alone either way here.
  ASSERT_EQ(own.output.size(), shared.output.size());
  for (std::size_t i = 0; i < own.output.size(); ++i) {
    ASSERT_EQ(SegmentOf(own.output[i]), SegmentOf(shared.output[i])) << i;
  }

  // u_in's axis: ten steps of 0.02 V from -0.1 V, labelled at the odd grid lines beside the
  // axis, at the rows of the frame's own labels (189 - 5 - i * 11.9).
  EXPECT_EQ(own.rightLabels,
            (std::vector<std::string>{"-0.080", "-0.040", "0.000", "0.040", "0.080"}));
  const std::vector<Segment> corners = {
      {701, 172, 0, 0}, {701, 148, 0, 0}, {701, 124, 0, 0}, {701, 100, 0, 0}, {701, 76, 0, 0}};
  EXPECT_EQ(own.rightLabelCorners, corners);
  // The captions name which axis is which.
  EXPECT_NE(own.r.canvas.FindText("u_out in [ V]"), nullptr);
  const DrawCall* caption = own.r.canvas.FindText("u_in in [ V]");
  ASSERT_NE(caption, nullptr);
  // Centred over the axis (12 characters of 6 units): 696 - 36, at the frame's caption row.
  EXPECT_EQ(caption->x1, 660);
  EXPECT_EQ(caption->y1, 35);
  EXPECT_EQ(own.r.canvas.FindText("U in [ V]"), nullptr);
}

// The axis itself: a black line from the time axis up to the arrow's tip at T = 50 over the
// grid's last vertical line, its arrowhead, and a tick across it at each of the ten grid lines.
TEST(DrawOscilloscope, InputAxisStandsOnTheGridsRightEndWithATickAtEachGridLine) {
  const OwnScaleScope own = RecordOwnScale(Source(1, 1000, 0), Response(0.5, -0.3));
  std::vector<Segment> lines;
  for (const DrawCall& line : own.r.canvas.CallsOf(DrawCall::Kind::Line)) {
    if (line.color == kBlack && (line.x1 >= 692 && line.x1 <= 700))
      lines.push_back(SegmentOf(line));
  }
  const auto has = [&](Segment segment) {
    return std::find(lines.begin(), lines.end(), segment) != lines.end();
  };
  EXPECT_TRUE(has({696, 50, 696, 189}));
  EXPECT_TRUE(has({696, 50, 692, 60}));
  EXPECT_TRUE(has({696, 50, 700, 60}));
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    const int row = static_cast<int>(189 - i * 11.9);
    EXPECT_TRUE(has({693, row, 699, row}));
  }
}

// The other way round: a small output under a large input gets the frame's axis to itself
// (-0.01 ... 0.01 V), the input its own (-1 ... 1 V, a whole-number start: two decimals).
TEST(DrawOscilloscope, SmallOutputGetsTheFramesAxisToItself) {
  const OwnScaleScope own = RecordOwnScale(Source(1, 1000, 0), Response(0.01, 0));
  std::vector<std::string> left;
  for (const DrawCall& text : own.r.TextsInFace("Times New Roman")) {
    if (text.x1 < 423) left.push_back(text.text);
  }
  EXPECT_EQ(left, (std::vector<std::string>{"-0.008", "-0.004", "0.000", "0.004", "0.008"}));
  EXPECT_EQ(own.rightLabels, (std::vector<std::string>{"-0.80", "-0.40", "0.00", "0.40", "0.80"}));
  // Both traces fill the grid, in phase.
  EXPECT_EQ(RowsOf(own.input), (std::pair<int, int>{70, 188}));
  EXPECT_EQ(RowsOf(own.output), (std::pair<int, int>{70, 188}));
}

// A narrow and tall window has no room for y labels, on either axis; the captions stay, and
// the caption keeps inside the chart when the axis lies near its edge.
TEST(DrawOscilloscope, InputAxisLabelsFollowTheFramesRoomRule) {
  OwnScaleScope own;
  own.r.layout = MakeScreenLayout(500, 500);
  DrawOscilloscope(own.r.canvas, own.r.layout, Source(1, 1000, 0), Response(0.5, 0), kMode0Scope, 1,
                   InputScale::Own);
  EXPECT_EQ(own.r.TextsInFace("Times New Roman").size(), 5u) << "only the five time labels";
  const DrawCall* caption = own.r.canvas.FindText("u_in in [ V]");
  ASSERT_NE(caption, nullptr);
  // Centred over the axis at trunc(696 * 500 / 756) = 460 it would end at 496, beyond the
  // chart's inner edge at trunc(746 * 500 / 756) - 2 = 491: it ends there instead.
  const int width = static_cast<int>(caption->text.size()) * caption->fontHeight / 2;
  EXPECT_EQ(width, 72);
  EXPECT_EQ(caption->x1 + width, 491);
}

}  // namespace
