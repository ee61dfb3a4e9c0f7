/*
 * Turns the text of an element step into a name with its values, and a list of values back into
 * text. ReadElementStep cuts off the name and hands the rest to ReadStepValues, which takes a
 * range form or a comma list and reads its numbers through ReadStepNumber. A refusal travels up as
 * a non-empty error beside an empty result, so the error is what tells success from failure.
 */
#include "app/element_step.h"

#include <cmath>

#include "errors/errors.h"
#include "netlist/line_reader.h"

namespace {

// A multiplier of 1 marks a character that is no unit, so this test and the scaling rest on the
// same function.
bool IsUnitLetter(char c) {
  return SiMultiplier(c) != 1.0;
}

std::string Quoted(std::string_view text) {
  return QuoteText(text);
}

}  // namespace

// compat: L76 step values read as the file reads an element's value
std::optional<double> ReadStepNumber(std::string_view text) {
  const NumberScan scan = ScanNumber(text, 0);
  if (scan.end == 0) return std::nullopt;
  std::size_t end = scan.end;
  double value = scan.value;
  if (end < text.size() && IsUnitLetter(text[end])) {
    value *= SiMultiplier(text[end]);
    ++end;
  }
  // One unit letter at most: "2.2k" is used up and gives 2200, "2.2kk" leaves a "k" over and is
  // refused.
  if (end != text.size()) return std::nullopt;
  return value;
}

StepValuesRead ReadStepValues(std::string_view text) {
  StepValuesRead read;
  // Drops the values read so far, so that a list failing at its third part does not return the
  // first two.
  const auto refuse = [&](std::string why) {
    read.values.clear();
    read.error = std::move(why);
    return read;
  };
  const bool lin = text.starts_with("lin:");
  const bool log = text.starts_with("log:");
  if (lin || log) {
    const std::string_view form = lin ? "lin:FROM:TO:COUNT" : "log:FROM:TO:COUNT";
    std::string_view rest = text.substr(4);
    std::vector<std::string_view> parts;
    for (std::size_t colon; (colon = rest.find(':')) != std::string_view::npos;) {
      parts.push_back(rest.substr(0, colon));
      rest.remove_prefix(colon + 1);
    }
    parts.push_back(rest);
    if (parts.size() != 3) {
      return refuse(Quoted(text) + " is not " + std::string(form));
    }
    const std::optional<double> from = ReadStepNumber(parts[0]);
    const std::optional<double> to = ReadStepNumber(parts[1]);
    if (!from) return refuse(Quoted(parts[0]) + " is not a number");
    if (!to) return refuse(Quoted(parts[1]) + " is not a number");
    const std::string_view countText = parts[2];
    std::size_t count = 0;
    // Six digits at most keep the count below 1,000,000, so the sum below cannot overflow.
    bool digits = !countText.empty() && countText.size() <= 6;
    for (char c : countText) {
      if (c < '0' || c > '9') digits = false;
    }
    if (digits) {
      for (char c : countText) count = count * 10 + static_cast<std::size_t>(c - '0');
    }
    // From 2 up, `last` is at least 1 and the division by it is defined.
    if (!digits || count < 2) {
      return refuse(std::string(form) + " needs a COUNT of 2 or more, not " + Quoted(countText));
    }
    if (count > kMaxStepValues) {
      return refuse(Quoted(text) + " gives " + std::to_string(count) + " values, more than " +
                    std::to_string(kMaxStepValues));
    }
    if (log && !(*from > 0.0 && *to > 0.0)) {
      return refuse(Quoted(text) + ": log steps need FROM and TO above 0");
    }
    const double last = static_cast<double>(count - 1);
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / last;
      // "lin:1:3:5" gives 1, 1.5, 2, 2.5, 3; "log:1:100:3" gives 1, 10, 100, evenly spaced in the
      // logarithm.
      double value = lin ? *from + (*to - *from) * t
                         : std::exp(std::log(*from) + (std::log(*to) - std::log(*from)) * t);
      // Rounding could miss the ends, so both are set outright.
      if (i == 0) value = *from;
      if (i + 1 == count) value = *to;
      read.values.push_back(value);
    }
    return read;
  }
  std::string_view rest = text;
  for (;;) {
    const std::size_t comma = rest.find(',');
    // Without a further comma this takes all that is left, so the last part is read before the
    // loop ends.
    const std::string_view part = rest.substr(0, comma);
    const std::optional<double> value = ReadStepNumber(part);
    if (!value) return refuse(Quoted(part) + " is not a number");
    read.values.push_back(*value);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (read.values.size() > kMaxStepValues) {
    return refuse(std::to_string(read.values.size()) + " values are more than " +
                  std::to_string(kMaxStepValues));
  }
  return read;
}

// compat: L76 --step NAME=VALUES
ElementStepRead ReadElementStep(std::string_view text) {
  const std::size_t equals = text.rfind('=');
  if (equals == std::string_view::npos || equals == 0) {
    return {std::nullopt,
            QuoteText(text) + " is not NAME=VALUES, such as R3=1k,2.2k,4.7k or R3=log:1k:10k:5"};
  }
  StepValuesRead values = ReadStepValues(text.substr(equals + 1));
  if (!values.error.empty()) return {std::nullopt, std::move(values.error)};
  return {ElementStep{std::string(text.substr(0, equals)), std::move(values.values)}, {}};
}

std::string StepValuesText(const std::vector<double>& values) {
  std::string text;
  for (double value : values) {
    // The comma goes before each value but the first; an empty list gives an empty text.
    if (!text.empty()) text += ",";
    text += FormatValue(value);
  }
  return text;
}
