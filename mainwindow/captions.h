#pragma once
// The two caption sets the ENG and RUS boxes write. Each set is written in two runs
// with the other box cleared in between, in exactly the order given here.

#include <cstdint>
#include <span>

enum class CaptionTarget {
  Label1,
  Label2,
  Label3,
  Label5,
  Label6,
  Label7,
  Label8,
  Label10,
  Label11,
  WindowCaption
};

struct CaptionWrite {
  CaptionTarget target;
  const char *text; // UTF-8
};

enum class CaptionLanguage : std::uint8_t { Russian, English };

struct CaptionSet {
  CaptionLanguage language;
  std::span<const CaptionWrite> beforeOtherBoxCleared;
  std::span<const CaptionWrite> afterOtherBoxCleared;
};

extern const CaptionSet ApplyEnglishCaptions;
extern const CaptionSet ApplyRussianCaptions;
