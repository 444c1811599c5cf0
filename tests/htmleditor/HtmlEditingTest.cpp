// The editor's pure helpers: CSS lengths and FONT sizes in pixels, the "HTML Format" block, and the
// memory stream's reads of no, negative and too many bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <random>
#include <string>

#include "htmleditor/CDomDocument.h"
#include "htmleditor/CHtmlMemoryStream.h"

namespace {

TEST(HtmlEditing, CssLengthToPixelsByUnit) {
  struct Case {
    const char* text;
    int pixels;
  };
  const Case cases[] = {
      {"12pt", 16}, {"10mm", 38}, {"1cm", 38},  {"2pc", 32}, {"1in", 96}, {"14px", 14}, {"14", 14},
      {"px", 0},    {"", 0},      {"abc12", 0}, {"7pt", 9},  {" 3in", 288}, {"-3pt", -4}, {"1.5in", 96},
      // A unit counts only after the first character, and pt is tried before the others.
      {"9 in pt", 12}, {"2mmcm", 7},
      // A number too large for the arithmetic stays within range.
      {"99999999999999999999in", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(htmleditor::CssLengthToPixels(c.text), c.pixels) << c.text;
}

TEST(HtmlEditing, CssLengthToPixelsTakesAnyText) {
  std::mt19937 random(157);
  const std::string alphabet = "0123456789ptmcin- .\t\x00\xff";
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 24, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    const int pixels = htmleditor::CssLengthToPixels(text);
    // Without a leading digit (after blanks and a sign) there is no number.
    const std::size_t first = text.find_first_not_of(" \t");
    const bool number = first != std::string::npos &&
                        (std::isdigit(static_cast<unsigned char>(text[first])) ||
                         ((text[first] == '-' || text[first] == '+') && first + 1 < text.size() &&
                          std::isdigit(static_cast<unsigned char>(text[first + 1]))));
    if (!number) EXPECT_EQ(pixels, 0) << text;
  }
}

TEST(HtmlEditing, FontSizeAttributesInPixels) {
  const int expected[] = {0, 10, 14, 16, 18, 24, 32, 48, 0};
  for (int size = 0; size <= 8; ++size) EXPECT_EQ(htmleditor::FontSizeToPixels(size), expected[size]) << size;
  EXPECT_EQ(htmleditor::FontSizeToPixels(-1), 0);
}

// The number after "key:" in the block.
unsigned NumberAfter(const std::string& block, const std::string& key) {
  const std::size_t at = block.find(key + ":");
  if (at == std::string::npos) return 0xFFFFFFFFu;
  return static_cast<unsigned>(std::stoul(block.substr(at + key.size() + 1, 8)));
}

TEST(HtmlEditing, HtmlFormatBlockLayout) {
  const std::string block = htmleditor::BuildHtmlFormatBlock("<b>12</b>x");
  ASSERT_EQ(block.size(), 182u);
  EXPECT_EQ(block,
            "Version:0.9\r\nStartHTML:00000097\r\nEndHTML:00000182\r\nStartFragment:00000111\r\nEndFragment:00000146\r\n"
            "<html><body>\r\n<!--StartFragment -->\r\n<b>12</b>x\r\n<!--EndFragment-->\r\n</body>\r\n</html>");
  struct Case {
    const char* name;
    std::string fragment;
    unsigned endFragment;
    std::size_t size;
  };
  const Case cases[] = {
      {"empty", "", 136, 172},
      {"an end marker inside points EndFragment at it", "ab<!--EndFrag-->cd", 136, 190},
      {"the fragment ends at its first zero", std::string("abc\0<!--EndFrag", 15), 139, 175},
      {"a start marker and html inside change nothing", "<html><!--StartFragment -->", 163, 199},
      {"references stay as they are", "&#x4E2D;&#x6587;", 152, 188},
  };
  for (const Case& c : cases) {
    const std::string b = htmleditor::BuildHtmlFormatBlock(c.fragment);
    EXPECT_EQ(b.size(), c.size) << c.name;
    EXPECT_EQ(NumberAfter(b, "StartHTML"), 97u) << c.name;
    EXPECT_EQ(NumberAfter(b, "EndHTML"), c.size) << c.name;
    EXPECT_EQ(NumberAfter(b, "StartFragment"), 111u) << c.name;
    EXPECT_EQ(NumberAfter(b, "EndFragment"), c.endFragment) << c.name;
    EXPECT_EQ(b.find('\0'), std::string::npos) << c.name;
    // The header keeps its line ends whatever the numbers.
    EXPECT_EQ(b.substr(31, 2), "\r\n") << c.name;
    EXPECT_EQ(b.substr(95, 2), "\r\n") << c.name;
  }
}

TEST(HtmlEditing, HtmlFormatBlockFromFragmentsWithZerosAndMarkers) {
  std::mt19937 random(27109);
  const std::string pieces[] = {"<!--EndFrag", "<!--StartFrag", "<html>", "StartHTML:", "EndHTML:", std::string(1, '\0'),
                                "\r\n", "x", "&#x4E2D;"};
  for (int round = 0; round < 2000; ++round) {
    std::string fragment;
    for (int i = random() % 8; i > 0; --i) fragment += pieces[random() % std::size(pieces)];
    const std::string b = htmleditor::BuildHtmlFormatBlock(fragment);
    const std::string kept = fragment.substr(0, fragment.find('\0'));
    ASSERT_EQ(b.size(), kept.size() + 172) << round;
    EXPECT_EQ(NumberAfter(b, "EndHTML"), b.size());
    EXPECT_EQ(b.substr(134, kept.size()), kept);
    EXPECT_EQ(NumberAfter(b, "EndFragment"), b.find("<!--EndFrag"));
    EXPECT_EQ(b.substr(NumberAfter(b, "StartHTML"), 6), "<html>");
  }
}

TEST(HtmlMemoryStream, ReadsOfNoNegativeAndTooManyBytes) {
  htmleditor::CHtmlMemoryStream stream;
  stream.SetText("abc");
  char buffer[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  unsigned long read = 99;
  EXPECT_EQ(stream.Read(buffer, 2, &read), htmleditor::CHtmlMemoryStream::kOk);
  // A negative count reads nothing and rewinds.
  EXPECT_EQ(stream.Read(buffer, -5, &read), htmleditor::CHtmlMemoryStream::kFalse);
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(stream.Read(buffer, 100, &read), htmleditor::CHtmlMemoryStream::kOk);
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(buffer[3], '#');
  EXPECT_EQ(stream.Read(buffer, 1, &read), htmleditor::CHtmlMemoryStream::kFalse);
  // An empty text has nothing to read at all.
  htmleditor::CHtmlMemoryStream empty;
  empty.SetText("");
  EXPECT_EQ(empty.Read(buffer, 4, &read), htmleditor::CHtmlMemoryStream::kFalse);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(read, 0u);
}

}  // namespace
