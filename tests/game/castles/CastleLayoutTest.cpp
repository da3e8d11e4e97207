/*
 * Checks the castle layout content from both ends: the stored keep must match what the generator
 * produces, and a faulty layout must be refused with an error naming the file and the field. The
 * refusal tests start from the generated keep turned into JSON, change one thing in it and pass
 * the result to FromJson, so a refusal can be put down to that change. The stored asset is read
 * only by the first test; the others use "castles/test.json" merely as the label expected at the
 * front of the error.
 */
#include <gtest/gtest.h>

#include "content/CastleLayout.h"

namespace {

TEST(CastleLayout, ShippedKeepIsTheGeneratedOne) {
    auto loaded = content::LoadCastleLayout("castles/keep");
    // Stops the test here on a failed load, because the lines below use the loaded value.
    ASSERT_TRUE(loaded) << loaded.error();
    // Regenerate with: the generator's ToJson output written to assets/castles/keep.json.
    EXPECT_EQ(content::ToJson(loaded.value()), content::ToJson(content::GenerateKeep()));
    EXPECT_EQ(loaded->blocks.size(), 8u);
    EXPECT_GT(loaded->brickCount(), 200u);
    EXPECT_LT(loaded->brickCount(), 300u);
}

// One faulty edit of a good layout and the start of the error it must cause.
struct BadLayout {
    const char* name;
    const char* patch;  // JSON pointer to replace
    nlohmann::json value;
    const char* message;
    // Test listings show the case by name.
    friend void PrintTo(const BadLayout& c, std::ostream* os) { *os << c.name; }
};

class CastleLayoutErrors : public ::testing::TestWithParam<BadLayout> {};

// Runs once per BadLayout, each time on a freshly generated document, so no edit carries over into
// another case.
TEST_P(CastleLayoutErrors, NamesTheFieldThatIsWrong) {
    const BadLayout& c = GetParam();
    nlohmann::json doc = content::ToJson(content::GenerateKeep());
    doc[nlohmann::json::json_pointer(c.patch)] = c.value;
    auto r = content::FromJson(doc, "castles/test.json");
    ASSERT_FALSE(r);
    // A substring search, so a case may give only the beginning of a long message, as brickFarAway
    // does.
    EXPECT_NE(r.error().find(std::string("castles/test.json: ") + c.message), std::string::npos)
        << r.error();
}

// The paths index into the generated keep, so they rely on its shape: block 7 has to carry a roof
// and block 2 an archer. The lambda turns each name into part of the test's name, so names must be
// unique and free of spaces.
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
                      BadLayout{"lookANumber", "/blocks/1/bricks/0/look", 5,
                                "blocks[1].bricks[0].look: expected wall, trim or floor"},
                      BadLayout{"lookAList", "/blocks/0/bricks/3/look", nlohmann::json::array(),
                                "blocks[0].bricks[3].look: expected wall, trim or floor"},
                      BadLayout{"lookNull", "/blocks/2/bricks/1/look", nullptr,
                                "blocks[2].bricks[1].look: expected wall, trim or floor"},
                      BadLayout{"brickFarAway",
                                "/blocks/0/bricks/0/p",
                                {0, 1e30, 0},
                                "blocks[0].bricks[0].p: expected three numbers (at most 50 m"},
                      BadLayout{"hugeBrick",
                                "/blocks/0/bricks/0/s",
                                {1, 51, 1},
                                "blocks[0].bricks[0].s: expected three positive numbers"},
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

// The limits a layout is held to, each met at its edge: at the limit it loads, one past it is
// refused with the file and the field named.
TEST(CastleLayout, SizeLimitsHoldAtTheirEdge) {
    const nlohmann::json keep = content::ToJson(content::GenerateKeep());
    const nlohmann::json brick = keep["blocks"][0]["bricks"][0];
    // Builds a layout of identical blocks, each a copy of the keep's first block refilled with
    // copies of one valid brick. Only the counts differ between cases, and the copies all share
    // one position.
    auto withBlocks = [&](size_t blocks, size_t bricksEach) {
        nlohmann::json doc = keep;
        nlohmann::json block = keep["blocks"][0];
        block["bricks"] = nlohmann::json::array();
        for (size_t i = 0; i < bricksEach; ++i)
            block["bricks"].push_back(brick);
        doc["blocks"] = nlohmann::json::array();
        for (size_t i = 0; i < blocks; ++i)
            doc["blocks"].push_back(block);
        return doc;
    };
    struct Case {
        const char* name;
        size_t blocks, bricksEach;
        const char* refusal;  // null: loads
    };
    // A quarter of the castle's limit: with 800 that is 200 bricks, so four blocks reach the total
    // exactly and the fifth, blocks[4], is the one refused.
    const size_t perBlockAtTotal = content::kMaxLayoutBricks / 4;
    const Case cases[] = {
        {"the most blocks", content::kMaxLayoutBlocks, 1, nullptr},
        {"a block too many", content::kMaxLayoutBlocks + 1, 1, "blocks: 33 blocks"},
        {"the most bricks in a block", 1, content::kMaxBlockBricks, nullptr},
        {"a brick too many in a block", 1, content::kMaxBlockBricks + 1,
         "blocks[0].bricks: 201 bricks"},
        {"the most bricks in a castle", 4, perBlockAtTotal, nullptr},
        {"bricks past the castle's limit", 5, perBlockAtTotal, "blocks[4].bricks: more than 800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = content::FromJson(withBlocks(c.blocks, c.bricksEach), "castles/test.json");
        if (!c.refusal) {
            EXPECT_TRUE(r) << r.error();
            continue;
        }
        // A layout wrongly accepted ends the whole test here, leaving later cases unrun, since
        // there would be no error to read.
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(std::string("castles/test.json: ") + c.refusal), std::string::npos)
            << r.error();
    }
}

}  // namespace
