/*
 * Checks the contents text at two levels: first as single runs with their colour, slant and
 * paragraph number, then as whole paragraphs made by joining the runs in order. The second test
 * ignores where one run ends and the next begins, so moving such a border shows up only in the
 * first.
 */
#include "present/contents_document.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "printers.h"

namespace sonicle2 {
namespace {

TEST(ContentsDocument, RunsParagraphsAndAttributes) {
    const std::vector<ContentsRun> runs = contentsRuns();
    // Stops the test on a wrong count, since the loop below indexes 32 runs unchecked.
    ASSERT_EQ(runs.size(), 32u);
    EXPECT_EQ(runs.back().paragraph, 4);
    EXPECT_EQ(runs.front().text, "The Doppler effect ");
    EXPECT_EQ(runs.back().text, "received");

    // Runs (1-based) that are italic, blue and red; all others black and regular.
    const std::set<int> italic = {1, 16, 21};
    const std::set<int> blue = {1, 4, 16, 21, 32};
    const std::set<int> red = {6, 29};
    for (int i = 1; i <= 32; ++i) {
        const ContentsRun& run = runs[i - 1];
        EXPECT_EQ(run.italic, italic.count(i) == 1) << i;
        const Rgb want = blue.count(i) ? kBlue : red.count(i) ? kRed : kBlack;
        EXPECT_EQ(run.color, want) << i;
    }
    // New paragraphs at runs 14, 20 and 25, black and regular without a style write of their own.
    const std::map<int, int> starts = {{1, 1}, {14, 2}, {20, 3}, {25, 4}};
    for (const auto& [run, paragraph] : starts) {
        EXPECT_EQ(runs[run - 1].paragraph, paragraph);
        if (run == 1)
            continue;
        // Run 14, for example, is runs[13], so runs[12] must still be in paragraph 1; run 1 has no
        // predecessor and is skipped above.
        EXPECT_EQ(runs[run - 2].paragraph, paragraph - 1);
        EXPECT_FALSE(contentsWrites()[run - 1].hasStyle);
    }
}

TEST(ContentsDocument, TextOfEachParagraphCharacterForCharacter) {
    std::map<int, std::string> text;
    for (const ContentsRun& run : contentsRuns())
        text[run.paragraph] += run.text;
    EXPECT_EQ(text[1].substr(text[1].size() - 6), "sound.");
    EXPECT_NE(text[1].find("emits  (the source"), std::string::npos);  // two spaces
    EXPECT_NE(text[1].find("waves emmitted by source"), std::string::npos);
    EXPECT_EQ(text[2].back(), ' ');
    EXPECT_EQ(text[3].substr(text[3].size() - 2), ". ");
    EXPECT_EQ(text[4],
              "You can compare emitted and received frequencies in the panel \"pulses\".Whenever "
              "source emits a pulse, a marker is set in the panel - pulses emitted. Similarly, "
              "when puls reaches the receiver a marker is set in the panel - pulses received");
    // Only 0x20 to 0x7e passes: a line break or a byte of a UTF-8 sequence fails, so paragraph
    // breaks show only in the runs' numbers.
    for (const auto& [paragraph, t] : text)
        for (const char c : t)
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << paragraph;
}

}  // namespace
}  // namespace sonicle2
