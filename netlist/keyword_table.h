#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The keywords of a network data file, in the order the reader tries them.

inline constexpr std::size_t kKeywordCount = 19;

// Table order matters: a keyword handed back by the handler at one position is handled in
// the same pass only by a later position.
// compat: F2 table order, handed-back keyword
inline constexpr std::array<std::string_view, kKeywordCount> kKeywordTable = {
    "Schaltungsbezeichnung", "Amplitude",           "Frequenz",
    "Phasenwinkel",          "Innenwiderstand",     "Lastwiderstand",
    "Anfangsfrequenz",       "Endfrequenz",         "Anzahl_Stuetzwerte",
    "Interpolation",         "unabhaengige_Knoten", "Widerstaende",
    "Kapazitaeten",          "Induktivitaeten",     "Transistoren",
    "Operationsverstaerker", "Darstellungsmodus",   "Frequenzachse",
    "Betragsachse",
};
// The positions of the table; the five lists stand from kFirstList to kLastList.
enum KeywordPosition : std::size_t {
  kName = 0,
  kAmplitude = 1,
  kFrequency = 2,
  kPhase = 3,
  kSourceImpedance = 4,
  kLoadImpedance = 5,
  kStartFrequency = 6,
  kEndFrequency = 7,
  kPointCount = 8,
  kInterpolation = 9,
  kNodeCount = 10,
  kFirstList = 11,
  kLastList = 15,
  kDisplayMode = 16,
  kFrequencyAxis = 17,
  kMagnitudeAxis = 18,
};

// The keyword at position as a file writes it: "/Amplitude".
std::string Keyword(std::size_t position);

// The position of a keyword line's text in the table, if it is one of the table's.
std::optional<std::size_t> TablePosition(std::string_view keyword);

// A keyword line's text as a message shows it: quoted when it is none of the table's.
std::string ShownKeyword(const std::string& keyword);
