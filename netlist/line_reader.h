#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "errors/errors.h"
#include "netlist/complex.h"

// The line layer beneath the network file reader: chunked line reading, the keyword search,
// the value readers and the unit letters. Nothing here raises an error; what a missing value
// means is up to the caller. Where a line reads differently from what it seems to say, the
// line layer adds a warning to the reader's warnings (if it has any); values never change.

// Chunk sizes, in characters, of one read (the rest of a longer line is read as the next line).
// compat: F22 59/89/88 chunks
inline constexpr std::size_t kKeywordChunk = 59;
inline constexpr std::size_t kNumberChunk = 89;
inline constexpr std::size_t kTextChunk = 88;
// Longest keyword text kept, and longest text value kept.
// compat: F22 keyword cut to 58
inline constexpr std::size_t kKeywordLength = 58;
inline constexpr std::size_t kTextLength = 59;

// One network data file being read. Owns its stream and closes it when destroyed.
class NetworkFileReader {
 public:
  // Takes ownership of an open stream (may not be null).
  explicit NetworkFileReader(std::FILE* stream);
  ~NetworkFileReader();
  NetworkFileReader(const NetworkFileReader&) = delete;
  NetworkFileReader& operator=(const NetworkFileReader&) = delete;

  // The end-of-file indicator: set by the read that reaches the end of the data, so it is
  // already set after a last line without a line break and not yet after one with a line
  // break. A read error counts as the end of the data, so no loop can spin on a bad stream.
  bool AtEndOfFile() const;

  // Reads like fgets with a buffer of maxChars + 1: at most maxChars characters, up to and
  // including the next LF. A CR directly before an LF is dropped, so CR LF files read like
  // LF files. Returns false when no character could be read. The chunk is returned as the
  // C string it would be: it ends at the first NUL byte read.
  bool ReadChunk(std::size_t maxChars, std::string& line);

  // Text of the last keyword line after its slash, at most kKeywordLength characters.
  std::string currentKeyword;

  // Where the reading stands. Lines are counted from 1 by their LF characters; a chunk that
  // does not reach the end of its line is followed by one that continues the same line.
  int LineNumber() const { return chunkLine_; }  // line of the last chunk read; 0 before any
  bool ChunkStartedLine() const { return chunkStartedLine_; }
  bool ChunkEndedLine() const { return chunkEndedLine_; }
  bool ChunkHadNul() const { return chunkHadNul_; }
  // True once for each line in which a chunk had a NUL byte: one warning a line.
  bool FirstNulOfLine() {
    if (!chunkHadNul_ || nulLine_ == chunkLine_) return false;
    nulLine_ = chunkLine_;
    return true;
  }

  // The last line a value search stopped at (value line or keyword line), without its line
  // end and not yet cut to any length, and the number of that line.
  const std::string& LastLine() const { return lastLine_; }
  int LastLineNumber() const { return lastLineNumber_; }
  void SetLastLine(const std::string& line) {
    lastLine_ = line;
    lastLineNumber_ = chunkLine_;
  }

  // Messages about this file: warnings go to the given list (none when it is null), and
  // At() gives a place in this file for an error's detail.
  void ReportTo(std::string fileName, ReadWarnings* warnings) {
    fileName_ = std::move(fileName);
    warnings_ = warnings;
  }
  const std::string& FileName() const { return fileName_; }
  // compat: F46 an error's detail says where and what, beside the code and its message
  Diagnostic At(int line, std::string text) const { return {fileName_, line, std::move(text)}; }
  void Warn(int line, std::string text) {
    if (warnings_ != nullptr) warnings_->Add(At(line, std::move(text)));
  }
  // A warning about a file that this one has read from (a model file), at its own place.
  void Warn(Diagnostic warning) {
    if (warnings_ != nullptr) warnings_->Add(std::move(warning));
  }

 private:
  std::FILE* stream_;
  int linesDone_ = 0;
  int chunkLine_ = 0;
  bool atLineStart_ = true;
  bool chunkStartedLine_ = true;
  bool chunkEndedLine_ = true;
  bool chunkHadNul_ = false;
  int nulLine_ = 0;
  std::string lastLine_;
  int lastLineNumber_ = 0;
  std::string fileName_;
  ReadWarnings* warnings_ = nullptr;
};

// The three ends of a value search.
enum class ValueOutcome {
  Stored,      // a value line was found and converted
  KeywordMet,  // a keyword line came first: handed back in currentKeyword, target = missing marker
  NoValue,     // the end of the file came first: target unchanged
};

// Replaces every CR and LF by the end of the line: the line ends at the first of them.
void StripLineEnd(std::string& line);

// Lines other than comments and empty lines that a keyword search passed over.
struct PassedOver {
  int count = 0;
  int firstLine = 0;
  std::string firstText;
};

// Searches the next keyword line. Returns true and replaces currentKeyword when one is found;
// returns false at the end of the file and leaves currentKeyword alone. Counts the value lines
// it passes over in passed, when given (the rest of a long line is not counted again).
bool FindNextKeyword(NetworkFileReader& reader, PassedOver* passed = nullptr);

// Value readers. Missing markers when a keyword line is met: -1.0, -1, "NULL"; a complex
// target is then left unchanged.
ValueOutcome ReadRealValue(NetworkFileReader& reader, double& target);
ValueOutcome ReadIntValue(NetworkFileReader& reader, std::int32_t& target);
ValueOutcome ReadTextValue(NetworkFileReader& reader, std::string& target);
ValueOutcome ReadComplexValue(NetworkFileReader& reader, Complex& target);

// Factor of a unit letter: p n u m k M G; any other character (also '\0') gives 1.
double SiMultiplier(char unit);

// One number in decimal floating-point form (leading white space, sign, digits with an
// optional point, optional exponent) read from text at position start. Hexadecimal forms,
// "inf" and "nan" are not numbers here. When no number can be read the value is 0 and end is
// start. The digits are converted with the C library's correctly rounded strtod.
struct NumberScan {
  double value = 0.0;
  std::size_t end = 0;  // position of the first character behind the number
};
NumberScan ScanNumber(std::string_view text, std::size_t start);

// Converts a number truncated toward zero to a 32-bit integer; values beyond the range of the
// type saturate, so an absurd count or node number can never wrap around.
std::int32_t TruncateToInt32(double value);

// Conversions of a value line, as the value readers apply them.
double ConvertRealLine(std::string_view line);
std::int32_t ConvertIntLine(std::string_view line);
// The target is left unchanged when the text is exactly "NULL".
void ConvertComplexText(std::string_view text, Complex& target);

// What a value line reads as when that is not what it seems to say: the text of a warning
// ("'1K' reads as 1: 'K' is no unit letter; did you mean k?"), or empty when it reads as
// written. The value itself is the conversion's, unchanged.
std::string RealLineWarning(std::string_view line);
// The warning for a number written too large for a double ("'1e400' is too large: it reads as
// infinity"), or empty when `value`, what `text` reads as, is not infinite.
std::string TooLargeWarning(std::string_view text, double value);
std::string IntLineWarning(std::string_view line);
std::string ComplexTextWarning(std::string_view text);

// The same for a number inside a list line, whose unit letter is the character directly
// behind it: the number was read from text at start (scan), and value is what it reads as.
// UnitLetterWarning looks only at that character: a letter that is no unit letter. Where the
// character is passed over and the next number read from behind it (the parameter lines),
// nothing else is lost. ListNumberWarning also reports text glued to the number that is not
// read (the value of a two-terminal line: "1,5u" reads as 1); text after a blank is a remark.
std::string UnitLetterWarning(std::string_view text, std::size_t start, const NumberScan& scan,
                              double value);
std::string ListNumberWarning(std::string_view text, std::size_t start, const NumberScan& scan,
                              double value);
