/*
 * Checks the text form of a recorded match and the folder that keeps the latest ones. Sample()
 * builds a filled record, which the tests turn into text with Format() and read back with Parse().
 * Most of the damaged texts come from the same sample through Edited(), which makes the closing
 * check line fit again so that Parse() gets as far as the change itself. The last test writes
 * files through KeptMatches::Keep() and looks at which of them stay.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Files.h"
#include "game/framework/MatchRecord.h"
#include "support/TestWorld.h"

namespace {

using game::framework::GameVersion;
using game::framework::KeptMatches;
using game::framework::MatchRecord;

// The tests search the formatted text for pieces such as "level 5", "frames 300", "e 120" and
// "challenge fierce", so a value changed here has to be changed in those strings too.
MatchRecord Sample() {
    MatchRecord m;
    m.version = GameVersion();
    m.random = {7, 0x1234567890abcdefull, 0xfedcba0987654321ull};
    m.clock = {12.3456789f, 12.34f, 15.5f, 1.f, 777};
    m.screen = {540, 960, 0.f, 34.f, 0.f, 88.f};
    m.save.level = 4;
    m.save.firstTutorialShowed = true;
    m.data = game::Data(2, 1, 3, 40, 50, 60, 123);
    m.prefs = R"({"LeftHanded":1,"Quality":"low"})";
    m.level = 5;
    m.challenge = "fierce";
    m.win = true;
    m.frames = 300;
    m.hash = 0xdeadbeefcafef00dull;
    MatchRecord::Frame f;
    f.frame = 10;
    f.events.push_back({engine::InputEvent::Kind::PointerDown, {270.125f, 480.3333f}});
    // A third has no finite binary or decimal form, so it comes back equal only if the text
    // carries enough digits for the exact float.
    f.events.push_back({engine::InputEvent::Kind::FingerMove, {1.f / 3.f, 2.f}, 0, 3});
    m.input.push_back(f);
    MatchRecord::Frame g;
    // Frame numbers must rise and stay within the frames of the match: 10, then 120, out of 300.
    // The damage table breaks this with 5, which falls behind 10, and with 999, which lies past
    // the end.
    g.frame = 120;
    // Only this frame has a screen size, so both a present and an absent one go through the text.
    g.screen = MatchRecord::ScreenSize{1280, 720, 0, 0, 0, 0};
    engine::InputEvent key;
    key.kind = engine::InputEvent::Kind::KeyDown;
    key.key = engine::KeyCode::Escape;
    g.events.push_back(key);
    m.input.push_back(g);
    return m;
}

// The text with `from` replaced by `to` and the check line made to fit again, so that only
// the change itself can be the fault found.
std::string Edited(const std::string& text, const std::string& from, const std::string& to) {
    // Searching from the end finds the closing line even if the same word stands earlier in the
    // text.
    std::string body = text.substr(0, text.rfind("check "));
    // Only the first match is replaced. The piece must be in the text: otherwise find gives npos
    // and replace throws std::out_of_range.
    body.replace(body.find(from), from.size(), to);
    // This is 64-bit FNV-1a: xor in the byte, then multiply, with unsigned wrap-around. It has to
    // stay the sum that Parse() checks, or the edited texts would be refused for their checksum
    // instead of their edit.
    uint64_t h = 0xcbf29ce484222325ull;
    // Taken as unsigned char because a negative char would be sign-extended and change the upper
    // bits of h as well.
    for (unsigned char c : body) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // The line needs 6 characters for "check ", 16 hex digits, a newline and the closing zero: 24
    // of the 32 bytes.
    char check[32];
    std::snprintf(check, sizeof check, "check %016llx\n", static_cast<unsigned long long>(h));
    return body + check;
}

TEST(MatchRecord, ComesBackFromItsTextExactly) {
    const MatchRecord m = Sample();
    auto back = MatchRecord::Parse(m.Format());
    ASSERT_TRUE(back) << back.error();
    // Equal texts cover what Format() writes; the single checks below catch a field that is lost
    // or changed alike on the way out and back.
    EXPECT_EQ(back->Format(), m.Format());
    EXPECT_EQ(back->random, m.random);
    EXPECT_EQ(back->clock.time, m.clock.time);
    EXPECT_EQ(back->data, m.data);
    EXPECT_EQ(back->prefs, m.prefs);
    ASSERT_EQ(back->input.size(), 2u);
    EXPECT_EQ(back->input[0].events[1].position.x, 1.f / 3.f) << "floats to the bit";
    EXPECT_EQ(back->input[0].events[1].fingerId, 3);
    ASSERT_TRUE(back->input[1].screen.has_value());
    EXPECT_EQ(back->input[1].screen->width, 1280);
    EXPECT_EQ(back->input[1].events[0].key, engine::KeyCode::Escape);
    EXPECT_EQ(back->challenge, "fierce");
    EXPECT_EQ(back->Check(), "") << "this build plays its own records";

    // Kept before the challenge was: no line, read as none recorded.
    auto older = MatchRecord::Parse(Edited(m.Format(), "challenge fierce\n", ""));
    ASSERT_TRUE(older) << older.error();
    EXPECT_EQ(older->challenge, "");
}

TEST(MatchRecord, ADamagedOrForeignTextIsRefusedNamingTheFault) {
    const std::string good = Sample().Format();
    std::string flipped = good;
    // The 6 steps over "level " to the digit. The check line is left as it was, so the sum no
    // longer fits.
    flipped[flipped.find("level 5") + 6] = '6';
    struct Case {
        // says is a part of the expected error, enough to show that the text was refused for its
        // own fault and not for another.
        std::string text, says;
    } cases[] = {
        {"", "not a match replay"},
        {"# recorded input\n0.5 down 1 2\n", "not a match replay"},
        {good.substr(0, good.size() / 2), "no check line"},
        {flipped, "do not match their checksum"},
        {Edited(good, "result win", "result draw"), "result that is not win or loss"},
        {Edited(good, "frames 300", "frames 300\nframes 301"), "\"frames\" a second time"},
        {Edited(good, "e 120", "e 5"), "out of order"},
        {Edited(good, "e 120", "e 999"), "out of order or range"},
        {Edited(good, "e 10 pd", "e 10 zz"), "unknown event \"zz\""},
        {Edited(good, "hash ", "colour blue\nhash "), "unknown field \"colour\""},
        {Edited(good, "screen 540 960", "screen 540"), "\"screen\" that is not of its form"},
        {Edited(good, "prefs {", "prefs ["), "preferences that are not an object"},
        {Edited(good, "level 5\n", ""), "no \"level\" line"},
        {Edited(good, "challenge fierce", "challenge Fierce!"), "challenge that is not a word"},
        {Edited(good, "challenge fierce", "challenge"), "\"challenge\" that is not of its form"},
    };
    for (const Case& c : cases) {
        auto parsed = MatchRecord::Parse(c.text);
        ASSERT_FALSE(parsed) << "accepted: " << c.text.substr(0, 80);
        EXPECT_NE(parsed.error().find(c.says), std::string::npos)
            << parsed.error() << "\nexpected it to say: " << c.says;
    }
}

TEST(MatchRecord, AnotherBuildsRecordParsesButIsRefusedSayingSo) {
    MatchRecord m = Sample();
    m.version = "0123abcd-other";
    // Parse() takes a record of any version and Check() compares it with GameVersion(), so a
    // foreign record can still be read and its version named.
    auto back = MatchRecord::Parse(m.Format());
    ASSERT_TRUE(back) << back.error();
    const std::string why = back->Check();
    EXPECT_NE(why.find("another version"), std::string::npos) << why;
    EXPECT_NE(why.find("0123abcd-other"), std::string::npos) << why;
    EXPECT_NE(why.find(GameVersion()), std::string::npos) << why;
}

class Kept : public TestWorld {};

TEST_F(Kept, TheLastFiveMatchesAreKeptUnderTheGamesOwnNamesAndNothingElseIsTouched) {
    namespace fs = std::filesystem;
    fs::create_directories(KeptMatches::folder());
    const std::string foreign = KeptMatches::folder() + "/notes.txt";
    std::ofstream(foreign) << "mine";
    // This has the beginning and ending of a kept match but no number, so a clean-up that went by
    // those two alone would delete it.
    const std::string odd = KeptMatches::folder() + "/match-x.replay";
    std::ofstream(odd) << "mine too";
    MatchRecord m = Sample();
    std::vector<std::string> written;
    for (int i = 0; i < 7; ++i) {
        m.level = i + 1;
        written.push_back(KeptMatches::Keep(m));
        ASSERT_FALSE(written.back().empty());
    }
    const auto kept = KeptMatches::List();
    ASSERT_EQ(kept.size(), 5u);
    // Seven were written and five stay, so matches 1 and 2 are gone and written[2], the third, is
    // now the oldest. List() gives the oldest first.
    EXPECT_EQ(kept.front(), written[2]) << "the oldest two went";
    EXPECT_EQ(kept.back(), written[6]);
    // The numbers run on after old files are deleted: the name says 7 although only five files are
    // left.
    EXPECT_EQ(fs::path(kept.back()).filename(), "match-7.replay");
    auto newest = MatchRecord::Load(kept.back());
    ASSERT_TRUE(newest) << newest.error();
    EXPECT_EQ(newest->level, 7);
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(odd));
}

}  // namespace
