// The README's pictures of the dialogs are what the program draws: the
// remake script, run with the built program into a folder of the test's
// own, gives each committed docs/pictures/NAME.png pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/image_file.h"
#include "tests/support/test_support.h"

namespace {

const std::filesystem::path kPictures = std::filesystem::path(VELKARIS_SOURCE_DIR) / "docs" / "pictures";

// The pictures there are: one for each input script.
std::vector<std::string> PictureNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kPictures))
        if (entry.path().extension() == ".input") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ReadmePictureTest : public testing::TestWithParam<std::string> {
protected:
    // The script runs once for all the pictures.
    static void SetUpTestSuite() {
        remade_ = std::make_unique<testing_support::TempDir>();
        remake_ = testing_support::RunShell("VELKARIS='" + std::string(VELKARIS_BINARY) + "' '" +
                                            std::string(VELKARIS_SOURCE_DIR) + "/scripts/remake-readme-pictures' '" +
                                            remade_->path().string() + "'");
    }
    static void TearDownTestSuite() { remade_.reset(); }

    static std::unique_ptr<testing_support::TempDir> remade_;
    static testing_support::ProcessResult remake_;
};

std::unique_ptr<testing_support::TempDir> ReadmePictureTest::remade_;
testing_support::ProcessResult ReadmePictureTest::remake_;

TEST_P(ReadmePictureTest, IsWhatTheRemakeScriptMakes) {
    ASSERT_EQ(remake_.exitCode, 0) << remake_.output;
    const std::string name = GetParam() + ".png";
    std::string error;
    const auto committed = platform::gdi::ReadImage((kPictures / name).string(), error);
    ASSERT_TRUE(committed) << error;
    const auto remade = platform::gdi::ReadImage((remade_->path() / name).string(), error);
    ASSERT_TRUE(remade) << error << "\n" << remake_.output;
    ASSERT_EQ(remade->width(), committed->width());
    ASSERT_EQ(remade->height(), committed->height());
    long differing = 0;
    for (size_t i = 0; i < committed->pixels().size(); ++i) differing += remade->pixels()[i] != committed->pixels()[i];
    EXPECT_EQ(differing, 0) << "pixels of " << name << " differ from the committed picture; remake it with "
                            << "./scripts/remake-readme-pictures if the change is meant";
}

INSTANTIATE_TEST_SUITE_P(Docs, ReadmePictureTest, testing::ValuesIn(PictureNames()),
                         [](const auto& info) { return testing_support::TestName(info.param); });

}  // namespace
