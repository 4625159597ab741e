// Every picture of the reference replayer kept under tests/data/oracle/ (one
// folder per area, each NAME.trace with the NAME.png it painted on a white
// surface): our raster must paint the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/image_file.h"
#include "app/trace_replay.h"
#include "tests/support/test_support.h"

namespace {

// Replays stored traces on a white surface and compares each result, pixel by pixel, with the PNG
// of the same name. OracleTraces searches the data folder and returns names relative to it without
// their extension; these become the parameters of OraclePicture, which builds both file paths from
// its own. A trace added to the folder thus becomes a test with no change here. A separate test
// checks that each known area has at least one trace, since an empty area would otherwise go
// unnoticed.
std::vector<std::string> OracleTraces() {
    std::vector<std::string> names;
    const std::filesystem::path root = std::filesystem::path(VELKARIS_TEST_DATA) / "oracle";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().extension() == ".trace")
            names.push_back(std::filesystem::relative(entry.path(), root).replace_extension().generic_string());
    // Directory iteration promises no order, so sorting keeps the tests in the same order on every
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

class OraclePicture : public testing::TestWithParam<std::string> {};

TEST_P(OraclePicture, EveryPixelMatches) {
    const std::string base = std::string(VELKARIS_TEST_DATA) + "/oracle/" + GetParam();
    const std::string trace = testing_support::ReadFile(base + ".trace");
    std::string error;
    auto expected = platform::gdi::ReadImage(base + ".png", error);
    ASSERT_TRUE(expected) << error;

    platform::gdi::Surface ours(expected->width(), expected->height(), 0xFFFFFF);
    auto result = ReplayTrace(trace, ours);
    ASSERT_TRUE(result.ok) << result.error;

    // Every differing pixel is counted, but only the first five are described: differ++ yields 0
    // to 4 for those.
    int differ = 0;
    std::ostringstream first;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            if (ours.at(x, y) != expected->at(x, y) && differ++ < 5)
                first << " (" << x << "," << y << ") ours " << std::hex << ours.at(x, y) << " theirs "
                      << expected->at(x, y) << std::dec;
    EXPECT_EQ(differ, 0) << "pixels differ, first:" << first.str();
}

TEST(OraclePictures, EveryAreaHasPictures) {
    auto names = OracleTraces();
    for (const char* area : {"lines/", "shapes/", "blit/", "mapping/", "spin_arrows/"})
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) {
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for a prefix.
            return n.rfind(area, 0) == 0;
        })) << area;
}

INSTANTIATE_TEST_SUITE_P(Reference, OraclePicture, testing::ValuesIn(OracleTraces()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and needs them unique, so two traces must not differ merely
                             // by '/' against '_'.
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

}  // namespace
