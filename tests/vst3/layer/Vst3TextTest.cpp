#include <gtest/gtest.h>

#include <string>

#include "Vst3Text.h"

namespace {

TEST(Vst3Text, EightBitFieldsKeepATerminatorAndZeroTheRest) {
  char field[6];
  std::fill(std::begin(field), std::end(field), 'x');
  iplug::CopyText(field, "abc");
  EXPECT_EQ(std::string(field, 6), std::string("abc\0\0\0", 6));
  iplug::CopyText(field, "abcdefgh");
  EXPECT_EQ(std::string(field, 6), std::string("abcde\0", 6));
}

TEST(Vst3Text, SixteenBitFieldsDecodeUtf8AndCutBeforeAWholeCharacter) {
  char16_t field[5];
  std::fill(std::begin(field), std::end(field), u'x');
  iplug::CopyText(field, "\xC3\xA9t\xC3\xA9");  // "été"
  EXPECT_EQ(std::u16string(field, 5), std::u16string(u"\u00E9t\u00E9\0\0", 5));
  iplug::CopyText(field, "abc\xF0\x9F\x8E\xB5");  // a surrogate pair that no longer fits
  EXPECT_EQ(std::u16string(field, 5), std::u16string(u"abc\0\0", 5));
  iplug::CopyText(field, "a\xFF" "b");  // an invalid byte
  EXPECT_EQ(std::u16string(field, 5), std::u16string(u"a\uFFFDb\0\0", 5));
}

TEST(Vst3Text, AsciiOfStopsAtTheTerminatorOrTheFieldEnd) {
  const char16_t text[] = u"-12.5 \u00E9\0tail";
  EXPECT_EQ(iplug::AsciiOf(text, 64), "-12.5 ?");
  EXPECT_EQ(iplug::AsciiOf(text, 3), "-12");
}

}  // namespace
