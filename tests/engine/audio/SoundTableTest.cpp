/*
 * Feeds JSON documents to ParseSoundTable and checks both parts of its result: the cues and music
 * it could read, and a list of problem lines for what it could not. A bad entry does not stop the
 * parse, so callers have to look at the problems as well as the table. One test reads a sound
 * document throughout; the other sets one faulty entry beside a good one for each kind of mistake.
 */
#include <gtest/gtest.h>

#include "engine/audio/SoundTable.h"

namespace {

using engine::audio::ParseSoundTable;
using nlohmann::json;

TEST(SoundTable, ReadsCuesPhrasesAndMusic) {
    const json doc = json::parse(R"({
        "referenceDistance": 10, "duckLevel": 0.25,
        "cues": {
            "hit": {"wave": "noise", "frequency": 900, "decay": 0.2, "gain": 0.5,
                    "maxVoices": 3, "minInterval": 0.05, "pitchJitter": 0.1},
            "win": {"wave": "square", "bpm": 120, "notes": "C5 E5:2", "decay": 0.3,
                    "ducksMusic": true}
        },
        "music": {
            "loop": {"bpm": 100, "beats": 8,
                     "tracks": [{"instrument": {"wave": "triangle"}, "notes": "A3:2 - C4"}]}
        }
    })");
    auto t = ParseSoundTable(doc, "Sounds.json");
    // The streamed text is evaluated only if the assertion fails, so problems[0] is not read from
    // an empty list.
    ASSERT_TRUE(t.problems.empty()) << t.problems[0];
    EXPECT_FLOAT_EQ(t.referenceDistance, 10.f);
    EXPECT_FLOAT_EQ(t.duckLevel, 0.25f);
    const auto* hit = t.FindCue("hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->synth.wave, engine::audio::Wave::Noise);
    EXPECT_EQ(hit->maxVoices, 3);
    // Without notes a cue lasts exactly as long as its synth envelope.
    EXPECT_FLOAT_EQ(hit->seconds(), hit->synth.duration());
    const auto* win = t.FindCue("win");
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->notes.size(), 2u);
    // C5 gives no length and takes one beat, so E5 starts at beat 1; its ":2" then makes three
    // beats in all.
    EXPECT_FLOAT_EQ(win->notes[1].beat, 1.f);
    EXPECT_TRUE(win->ducksMusic);
    EXPECT_NEAR(win->seconds(), 3 * 0.5f + 0.3f, 1e-5f);  // three beats at 120 bpm, then decay
    const auto* loop = t.FindMusic("loop");
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->song.tracks.size(), 1u);
    EXPECT_EQ(loop->song.tracks[0].notes.size(), 2u);  // the rest takes time, not a note
    // A3 fills beats 0 to 2 and the rest beat 2 to 3, so C4 starts at 3.
    EXPECT_FLOAT_EQ(loop->song.tracks[0].notes[1].beat, 3.f);
}

TEST(SoundTable, AMalformedEntryIsLeftOutWithAMessageNamingIt) {
    struct Case {
        const char* entry;
        const char* message;  // part of the problem line
    };
    const Case cases[] = {
        {R"({"wave": "piano"})", R"(cue "bad": "wave" must be one of)"},
        {R"({"frequency": "high"})", R"(cue "bad": "frequency" must be a number)"},
        {R"({"volume": 3})", R"(cue "bad": "volume" is 3, outside 0 to 1)"},
        {R"({"maxVoices": 0})", R"(cue "bad": "maxVoices" must be a whole number from 1 to 16)"},
        {R"({"ducksMusic": "yes"})", R"(cue "bad": "ducksMusic" must be true or false)"},
        {R"({"atack": 0.1})", R"(cue "bad": unknown field "atack")"},
        {R"({"attack": 0, "sustain": 0, "decay": 0})", R"(cue "bad": the sound has no length)"},
        {R"({"notes": "C4 Q9"})", R"(cue "bad": "Q9" is not a note)"},
        {R"({"notes": "C4:x"})", R"(cue "bad": note "C4:x" has a bad length)"},
        {R"(12)", R"(cue "bad": must be an object)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Nested pairs that begin with a string become JSON objects. The library keeps keys
        // sorted, so "bad" comes before "good" in the document.
        json doc = {{"cues", {{"good", {{"decay", 0.1}}}, {"bad", json::parse(c.entry)}}}};
        auto t = ParseSoundTable(doc, "Sounds.json");
        // Exactly one line per faulty entry: a mistake must not set off further messages.
        ASSERT_EQ(t.problems.size(), 1u);
        EXPECT_NE(t.problems[0].find(c.message), std::string::npos) << t.problems[0];
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(t.problems[0].rfind("Sounds.json: ", 0), 0u) << "names the file";
        EXPECT_NE(t.FindCue("good"), nullptr) << "the rest of the table stays";
        EXPECT_EQ(t.FindCue("bad"), nullptr);
    }
    auto t = ParseSoundTable(json::parse(R"({"music": {"m": {"tracks": [{"notes": "C4"}]}}})"),
                             "Sounds.json");
    // A track has no name, so its message gives the music entry and a number counted from 1.
    ASSERT_EQ(t.problems.size(), 1u);
    EXPECT_NE(t.problems[0].find("music \"m\" track 1: needs \"instrument\""), std::string::npos)
        << t.problems[0];
    // A document that is not an object is reported as a problem too, not thrown.
    EXPECT_EQ(ParseSoundTable(json::array(), "Sounds.json").problems.size(), 1u);
}

}  // namespace
