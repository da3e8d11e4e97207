/*
 * Reads the JSON sound table into cues and music, and works out the length and samples of a cue.
 * ParseSoundTable gives each entry its own Reader, which checks the fields and keeps the first
 * problem. An entry with a problem is left out and reported in problems, while the others still
 * load. A cue is either a single synthesised sound or, when it has notes, a short phrase played
 * with that sound as its instrument.
 */
#include "engine/audio/SoundTable.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/platform/Json.h"

namespace engine::audio {

namespace {

using nlohmann::json;

// Collects the first problem of one entry; later reads of the entry are skipped.
struct Reader {
    // Put in front of the message, so a problem names its source and entry.
    std::string where;
    std::string problem;

    // Reading goes on after a failure, but just the first message is kept. The failing field keeps
    // the value it had.
    void Fail(const std::string& what) {
        if (problem.empty()) problem = where + ": " + what;
    }
    void Number(const json& j, const char* key, float& out, float lo, float hi) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_number()) return Fail(std::string("\"") + key + "\" must be a number");
        const std::optional<float> f = JsonToFloat(*it);
        // A number that JsonToFloat cannot convert becomes infinity, which the range check then
        // rejects.
        const float v = f ? *f : std::numeric_limits<float>::infinity();
        // Written as a negation so that NaN, which fails both comparisons, is rejected too.
        if (!(v >= lo && v <= hi)) {
            std::ostringstream s;
            s << "\"" << key << "\" is " << v << ", outside " << lo << " to " << hi;
            return Fail(s.str());
        }
        out = v;
    }
    void Int(const json& j, const char* key, int& out, int lo, int hi) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // A number written with a fraction is refused even if it is whole: 4.0 fails where 4
        // passes.
        const std::optional<int> v = it->is_number_integer() ? JsonToInt(*it) : std::nullopt;
        if (!v || *v < lo || *v > hi)
            return Fail(std::string("\"") + key + "\" must be a whole number from " +
                        std::to_string(lo) + " to " + std::to_string(hi));
        out = *v;
    }
    void Bool(const json& j, const char* key, bool& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_boolean()) return Fail(std::string("\"") + key + "\" must be true or false");
        out = it->get<bool>();
    }
    void Known(const json& j, std::initializer_list<const char*> keys) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : keys)
                known = known || it.key() == k;
            if (!known) Fail("unknown field \"" + it.key() + "\"");
        }
    }
};

// Must list the same keys that ReadSynth reads; one missing here would be reported as unknown even
// though it is read.
const std::initializer_list<const char*> kSynthKeys = {
    "wave",      "duty",    "attack",       "sustain",     "decay",      "punch",
    "frequency", "slideTo", "vibratoDepth", "vibratoRate", "arpeggioAt", "arpeggioRatio",
    "noiseMix",  "lowpass", "lowpassTo",    "highpass",    "volume"};

void ReadSynth(Reader& r, const json& j, SynthParams& p) {
    if (auto it = j.find("wave"); it != j.end()) {
        // A value that is not text becomes "", which matches no wave and so ends in the failure
        // below.
        const std::string w = it->is_string() ? it->get<std::string>() : "";
        if (w == "square")
            p.wave = Wave::Square;
        else if (w == "saw")
            p.wave = Wave::Saw;
        else if (w == "triangle")
            p.wave = Wave::Triangle;
        else if (w == "sine")
            p.wave = Wave::Sine;
        else if (w == "noise")
            p.wave = Wave::Noise;
        else
            r.Fail("\"wave\" must be one of square, saw, triangle, sine, noise");
    }
    r.Number(j, "duty", p.duty, 0.f, 1.f);
    r.Number(j, "attack", p.attack, 0.f, 10.f);
    r.Number(j, "sustain", p.sustain, 0.f, 10.f);
    r.Number(j, "decay", p.decay, 0.f, 10.f);
    r.Number(j, "punch", p.punch, 0.f, 4.f);
    r.Number(j, "frequency", p.frequency, 1.f, 20000.f);
    r.Number(j, "slideTo", p.slideTo, 0.f, 20000.f);
    r.Number(j, "vibratoDepth", p.vibratoDepth, 0.f, 1.f);
    r.Number(j, "vibratoRate", p.vibratoRate, 0.f, 100.f);
    r.Number(j, "arpeggioAt", p.arpeggioAt, 0.f, 10.f);
    r.Number(j, "arpeggioRatio", p.arpeggioRatio, 0.1f, 10.f);
    r.Number(j, "noiseMix", p.noiseMix, 0.f, 1.f);
    r.Number(j, "lowpass", p.lowpass, 0.f, 20000.f);
    r.Number(j, "lowpassTo", p.lowpassTo, 0.f, 20000.f);
    r.Number(j, "highpass", p.highpass, 0.f, 20000.f);
    r.Number(j, "volume", p.volume, 0.f, 1.f);
    // Checked after all fields are read, since the length depends on the defaults as well as the
    // given values.
    if (p.duration() <= 0.f) r.Fail("the sound has no length (attack + sustain + decay is 0)");
}

// "C4 E4:2 - G4:0.5": a note or "-" (a rest), with an optional length in beats.
void ReadNotes(Reader& r, const std::string& text, std::vector<Note>& out) {
    std::istringstream in(text);
    std::string token;
    // The start of the next note, in beats. "C4 E4:2 - G4:0.5" puts C4 at 0, E4 at 1 and G4 at 4,
    // the rest having taken beat 3.
    float beat = 0.f;
    while (in >> token) {
        std::string name = token;
        float beats = 1.f;
        if (auto colon = token.find(':'); colon != std::string::npos) {
            name = token.substr(0, colon);
            try {
                size_t used = 0;
                beats = std::stof(token.substr(colon + 1), &used);
                // stof stops at the first character it cannot use, so "2x" is caught by comparing
                // lengths. The throw shares the handler that catches stof's own exceptions.
                if (used != token.size() - colon - 1 || !(beats > 0.f)) throw 0;
            } catch (...) {
                return r.Fail("note \"" + token + "\" has a bad length");
            }
        }
        if (name != "-") {
            const float f = NoteFrequency(name);
            // Notes added before a failure stay in out, but the caller drops the whole entry.
            if (f <= 0.f) return r.Fail("\"" + name + "\" is not a note (like C4, F#3, Bb2)");
            out.push_back({beat, beats, f});
        }
        beat += beats;
    }
}

}  // namespace

// Gives the playing time at normal pitch, which AudioSystem uses to decide when a voice ends.
// Notes are measured to the latest end, so a rest after the last note adds nothing. Ending at beat
// 4.5 with bpm 120 and decay 0.3 gives 2.25 + 0.3 = 2.55 s.
float CueDef::seconds() const {
    if (notes.empty()) return synth.duration();
    float beats = 0.f;
    for (const Note& n : notes)
        beats = std::max(beats, n.beat + n.beats);
    return beats * 60.f / bpm + synth.decay;
}

Sound CueDef::Render(uint32_t seed) const {
    // The namespace is spelled out because the member Render hides the free function. The seed is
    // used just for a cue without notes.
    if (notes.empty()) return audio::Render(synth, 44100, seed);
    Song phrase;
    phrase.bpm = bpm;
    // Turns the length back into beats so the phrase has room for the last note's decay: 2.55 s at
    // bpm 120 is 5.1 beats.
    phrase.beats = seconds() * bpm / 60.f;
    phrase.tracks.push_back({synth, 1.f, notes});
    return RenderSong(phrase, 44100, false);
}

// Returns null when there is no such cue. The pointer goes into the vector, so it lasts until cues
// is changed or moved from.
const CueDef* SoundTable::FindCue(const std::string& name) const {
    for (const CueDef& c : cues)
        if (c.name == name) return &c;
    return nullptr;
}

const MusicDef* SoundTable::FindMusic(const std::string& name) const {
    for (const MusicDef& m : music)
        if (m.name == name) return &m;
    return nullptr;
}

SoundTable ParseSoundTable(const json& doc, const std::string& source) {
    SoundTable t;
    if (!doc.is_object()) {
        t.problems.push_back(source + ": the table must be a JSON object");
        return t;
    }
    Reader top{source, ""};
    top.Known(doc, {"referenceDistance", "rolloff", "duckLevel", "cues", "music"});
    top.Number(doc, "referenceDistance", t.referenceDistance, 0.1f, 1000.f);
    top.Number(doc, "rolloff", t.rolloff, 0.f, 10.f);
    top.Number(doc, "duckLevel", t.duckLevel, 0.f, 1.f);
    // A bad top-level field is reported but does not stop the cues and music from being read.
    if (!top.problem.empty()) t.problems.push_back(top.problem);

    if (auto cues = doc.find("cues"); cues != doc.end()) {
        if (!cues->is_object()) t.problems.push_back(source + ": \"cues\" must be an object");
        // The object test is repeated in the condition because a wrong type was only reported
        // above. nlohmann::json iterates keys in sorted order, so cues are stored by name, not in
        // file order.
        for (auto it = cues->begin(); cues->is_object() && it != cues->end(); ++it) {
            Reader r{source + ": cue \"" + it.key() + "\"", ""};
            CueDef c;
            c.name = it.key();
            if (!it->is_object()) {
                r.Fail("must be an object of synthesiser settings");
            } else {
                // A cue mixes synthesiser settings and its own fields in one object, so both key
                // lists are joined before the check.
                std::vector<const char*> keys(kSynthKeys);
                for (const char* k : {"gain", "maxVoices", "minInterval", "pitchJitter",
                                      "ducksMusic", "notes", "bpm", "comment"})
                    keys.push_back(k);
                for (auto f = it->begin(); f != it->end(); ++f) {
                    bool known = false;
                    for (const char* k : keys)
                        known = known || f.key() == k;
                    if (!known) r.Fail("unknown field \"" + f.key() + "\"");
                }
                ReadSynth(r, *it, c.synth);
                r.Number(*it, "gain", c.gain, 0.f, 4.f);
                // The upper limit equals the size of the voices array in AudioSystem's CueState,
                // and the lower one guarantees Play a slot to choose. Raise both places together.
                r.Int(*it, "maxVoices", c.maxVoices, 1, 16);
                r.Number(*it, "minInterval", c.minInterval, 0.f, 60.f);
                r.Number(*it, "pitchJitter", c.pitchJitter, 0.f, 0.5f);
                r.Bool(*it, "ducksMusic", c.ducksMusic);
                r.Number(*it, "bpm", c.bpm, 20.f, 400.f);
                if (auto n = it->find("notes"); n != it->end()) {
                    if (!n->is_string())
                        r.Fail("\"notes\" must be text like \"C4 E4:2 - G4\"");
                    else
                        ReadNotes(r, n->get<std::string>(), c.notes);
                }
            }
            // The cue is taken whole or not at all, so a single bad field silences that cue alone.
            if (r.problem.empty())
                t.cues.push_back(std::move(c));
            else
                t.problems.push_back(r.problem);
        }
    }

    if (auto music = doc.find("music"); music != doc.end()) {
        if (!music->is_object()) t.problems.push_back(source + ": \"music\" must be an object");
        for (auto it = music->begin(); music->is_object() && it != music->end(); ++it) {
            Reader r{source + ": music \"" + it.key() + "\"", ""};
            MusicDef m;
            m.name = it.key();
            const json& j = *it;
            if (!j.is_object()) {
                r.Fail("must be an object with bpm, beats and tracks");
            } else {
                r.Known(j, {"bpm", "beats", "gain", "tracks", "comment"});
                r.Number(j, "bpm", m.song.bpm, 20.f, 400.f);
                r.Number(j, "beats", m.song.beats, 1.f, 1024.f);
                r.Number(j, "gain", m.gain, 0.f, 4.f);
                auto tracks = j.find("tracks");
                if (tracks == j.end() || !tracks->is_array() || tracks->empty())
                    r.Fail("\"tracks\" must be a list of tracks");
                // The problem test comes first, so tracks is not touched when the check above
                // failed. It also ends the loop at the first bad track.
                for (size_t k = 0; r.problem.empty() && k < tracks->size(); ++k) {
                    const json& tj = (*tracks)[k];
                    // Tracks are numbered from 1 in messages. After the loop the text still names
                    // the last track read.
                    r.where = source + ": music \"" + m.name + "\" track " + std::to_string(k + 1);
                    Track tr;
                    // The order of the tests matters: reading a missing key from a const json is
                    // undefined, so contains must come before each lookup.
                    if (!tj.is_object() || !tj.contains("instrument") ||
                        !tj["instrument"].is_object() || !tj.contains("notes") ||
                        !tj["notes"].is_string()) {
                        r.Fail("needs \"instrument\" (an object) and \"notes\" (text)");
                        break;
                    }
                    r.Known(tj, {"instrument", "notes", "gain"});
                    // An instrument takes synthesiser settings alone; the track's gain belongs
                    // beside it, not inside.
                    r.Known(tj["instrument"], kSynthKeys);
                    ReadSynth(r, tj["instrument"], tr.instrument);
                    r.Number(tj, "gain", tr.gain, 0.f, 4.f);
                    ReadNotes(r, tj["notes"].get<std::string>(), tr.notes);
                    m.song.tracks.push_back(std::move(tr));
                }
            }
            // One bad track drops the whole piece, so music is not played with parts absent.
            if (r.problem.empty())
                t.music.push_back(std::move(m));
            else
                t.problems.push_back(r.problem);
        }
    }
    return t;
}

}  // namespace engine::audio
