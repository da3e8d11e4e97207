#include <gtest/gtest.h>

#include "content/CastleLayout.h"

namespace {

TEST(CastleLayout, ShippedKeepIsTheGeneratedOne) {
    auto loaded = content::LoadCastleLayout("castles/keep");
    ASSERT_TRUE(loaded) << loaded.error();
    // Regenerate with: the generator's ToJson output written to assets/castles/keep.json.
    EXPECT_EQ(content::ToJson(loaded.value()), content::ToJson(content::GenerateKeep()));
    EXPECT_EQ(loaded->blocks.size(), 8u);
    EXPECT_GT(loaded->brickCount(), 200u);
    EXPECT_LT(loaded->brickCount(), 300u);
}

struct BadLayout {
    const char* name;
    const char* patch;  // JSON pointer to replace
    nlohmann::json value;
    const char* message;
    // Test listings show the case by name.
    friend void PrintTo(const BadLayout& c, std::ostream* os) { *os << c.name; }
};

class CastleLayoutErrors : public ::testing::TestWithParam<BadLayout> {};

TEST_P(CastleLayoutErrors, NamesTheFieldThatIsWrong) {
    const BadLayout& c = GetParam();
    nlohmann::json doc = content::ToJson(content::GenerateKeep());
    doc[nlohmann::json::json_pointer(c.patch)] = c.value;
    auto r = content::FromJson(doc, "castles/test.json");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(std::string("castles/test.json: ") + c.message), std::string::npos)
        << r.error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CastleLayoutErrors,
    ::testing::Values(BadLayout{"noBlocks", "/blocks", nlohmann::json::array(),
                                "blocks: expected a list"},
                      BadLayout{"emptyBlock", "/blocks/3/bricks", nlohmann::json::array(),
                                "blocks[3].bricks: expected a non-empty list"},
                      BadLayout{"zeroSize",
                                "/blocks/0/bricks/2/s",
                                {1, 0, 1},
                                "blocks[0].bricks[2].s: expected three positive numbers"},
                      BadLayout{"badLook", "/blocks/1/bricks/0/look", "glass",
                                "blocks[1].bricks[0].look: unknown look"},
                      BadLayout{"flatRoof",
                                "/blocks/7/roof/s",
                                {3, 0, 2},
                                "blocks[7].roof.s: expected three positive numbers"},
                      BadLayout{"roofWithoutShade", "/blocks/7/roof/shade", 5,
                                "blocks[7].roof.shade: expected an object"},
                      BadLayout{"shortArcher",
                                "/blocks/2/archers/0",
                                {1, 2},
                                "blocks[2].archers[0]: expected three numbers"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
