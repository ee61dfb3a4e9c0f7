/*
 * Turns the poles, zeros and gain of H into a table for a person or into a JSON object.
 * ShownPolesAndZeros runs the root search on the shown model, and the formatters work on its
 * result, deriving only each root's frequency, Q and factor coefficients. Both forms read the same
 * root lists: the text rounds to six significant digits through Number, while the JSON keeps the
 * doubles and writes null for one that is not finite.
 */
#include "app/output/poles_zeros_formats.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "errors/errors.h"

// Network, matrices and results all come from the one model, so they belong together;
// shown.description, which ShownBodeValues works on, is left aside here.
PolesAndZeros ShownPolesAndZeros(const ShownModel& shown) {
  const AnalysisModel& model = shown.model;
  return FindPolesAndZeros(model.network(), model.matrices(), model.results());
}

namespace {

nlohmann::json JsonNumber(double value) {
  if (!std::isfinite(value)) return nullptr;
  return value;
}

// ordered_json keeps members in the order they are first assigned, so the order of these
// assignments is the order in the output.
nlohmann::ordered_json RootsJson(const std::vector<PoleZeroRoot>& roots) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const PoleZeroRoot& root : roots) {
    nlohmann::ordered_json entry;
    entry["real"] = JsonNumber(root.s.re);
    entry["imag"] = JsonNumber(root.s.im);
    entry["frequency_hz"] = JsonNumber(RootFrequency(root));
    const std::optional<double> q = RootQuality(root);
    // A missing Q and a Q that is not finite both end as null; "imag" tells the two kinds of root
    // apart.
    entry["q"] = q ? JsonNumber(*q) : nlohmann::json(nullptr);
    entry["multiplicity"] = root.multiplicity;
    list.push_back(entry);
  }
  return list;
}

std::string Number(double value) {
  char text[40];
  // Six significant digits take at most 13 characters, as in -1.23457e-308, so the buffer and the
  // 14 wide columns hold any double.
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string Table(const char* title, const std::vector<PoleZeroRoot>& roots) {
  std::string text = std::string(title) + " (" + std::to_string(roots.size()) + "):\n";
  if (roots.empty()) return text + "  none\n";
  char line[160];
  // The heading and the rows below share the same column widths; change both together or the
  // columns no longer line up.
  std::snprintf(line, sizeof line, "  %14s  %10s  %4s  %14s  %14s\n", "f / Hz", "Q", "mult",
                "real / (rad/s)", "imag / (rad/s)");
  text += line;
  for (const PoleZeroRoot& root : roots) {
    const std::optional<double> q = RootQuality(root);
    // A root on the imaginary axis has no finite Q and is no real root.
    const std::string quality = q ? Number(*q) : root.s.im != 0.0 ? "infinite" : "real";
    std::snprintf(line, sizeof line, "  %14s  %10s  %4d  %14s  %14s\n",
                  Number(RootFrequency(root)).c_str(), quality.c_str(), root.multiplicity,
                  Number(root.s.re).c_str(), Number(root.s.im).c_str());
    text += line;
  }
  return text;
}

std::string Power(int m) {
  return m > 1 ? "^" + std::to_string(m) : std::string();
}

// The factors of one side: s^m for the roots at 0, (s + a) for a real root, (s^2 + b s + c)
// for the upper root of a complex pair.
std::string Factors(const std::vector<PoleZeroRoot>& roots) {
  std::string text;
  for (const PoleZeroRoot& root : roots) {
    std::string factor;
    // The comparison with 0 is exact: a root a rounding error away from 0 gets a factor with a
    // constant instead of s.
    if (root.s.re == 0.0 && root.s.im == 0.0) {
      factor = "s" + Power(root.multiplicity);
    } else if (root.s.im == 0.0) {
      // The factor is s minus the root: a root at -5 gives a = 5 and "(s + 5)", a root at 5 gives
      // "(s - 5)".
      const double a = -root.s.re;
      factor = "(s " + std::string(a < 0 ? "- " : "+ ") + Number(std::fabs(a)) + ")" +
               Power(root.multiplicity);
    } else if (root.s.im > 0.0) {
      // Multiplying out a pair gives s^2 - 2 re s + (re^2 + im^2): for -3 + 4i, b = 6 and c = 25,
      // hence "(s^2 + 6 s + 25)". On the imaginary axis b is 0 and its term is left out.
      const double b = -2.0 * root.s.re;
      const double c = root.s.re * root.s.re + root.s.im * root.s.im;
      factor = "(s^2";
      if (b != 0.0) factor += std::string(b < 0 ? " - " : " + ") + Number(std::fabs(b)) + " s";
      factor += " + " + Number(c) + ")" + Power(root.multiplicity);
    } else {
      // The lower root of a pair is already in its partner's factor; one of its own would count
      // the pair twice.
      continue;
    }
    if (!text.empty()) text += " ";
    text += factor;
  }
  return text.empty() ? "1" : text;
}

}  // namespace

std::string FactoredForm(const PolesAndZeros& roots) {
  return "H(s) = " + Number(roots.gain) + " * " + Factors(roots.zeros) + " / " +
         Factors(roots.poles);
}

// compat: L71 poles-zeros' JSON: the members and their order
std::string FormatPolesZerosJson(const PolesAndZeros& roots, const std::string& file) {
  nlohmann::ordered_json document;
  document["file"] = file;
  document["gain"] = JsonNumber(roots.gain);
  document["poles"] = RootsJson(roots.poles);
  document["zeros"] = RootsJson(roots.zeros);
  document["zeros_at_infinity"] = roots.zerosAtInfinity;
  return document.dump(2) + "\n";
}

std::string FormatPolesZerosText(const PolesAndZeros& roots, const std::string& file,
                                 const std::string& circuitName) {
  std::string text = "Poles and zeros of H(s) = U2/U1, s in rad/s\n";
  text += "file: " + EscapeControls(file) + "\n";
  text += "circuit: " + EscapeControls(circuitName) + "\n";
  text +=
      "gain K = " + Number(roots.gain) + " (from H at " + Number(roots.gainFrequency) + " Hz)\n\n";
  text += Table("Poles", roots.poles) + "\n";
  text += Table("Zeros", roots.zeros) + "\n";
  text += "Zeros at infinity: " + std::to_string(roots.zerosAtInfinity) + "\n\n";
  text += FactoredForm(roots) + "\n";
  return text;
}

// The JSON object has no member for the circuit's name, so circuitName matters to the text form
// only.
std::string FormatPolesZeros(PolesZerosFormat format, const PolesAndZeros& roots,
                             const std::string& file, const std::string& circuitName) {
  return format == PolesZerosFormat::Json ? FormatPolesZerosJson(roots, file)
                                          : FormatPolesZerosText(roots, file, circuitName);
}
