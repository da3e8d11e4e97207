/*
 * Turns a text script into a time-ordered list of input events and releases them to the Input
 * queue as the caller's clock passes them. Load reads a file and hands its text to Parse, which
 * builds the list through Add and gives up at the first bad line. Feed then walks the list with
 * next_, the index of the first event not yet queued.
 */
#include "engine/platform/ScriptedInput.h"

#include <algorithm>
#include <sstream>

#include "engine/platform/Files.h"

namespace engine {

Result<ScriptedInput> ScriptedInput::Parse(const std::string& text) {
    using R = Result<ScriptedInput>;
    ScriptedInput script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Cutting at '#' before reading lets a comment follow an event on its line, and turns a
        // pure comment line into a blank one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        double t;
        std::string verb;
        if (!(ls >> t)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            return R::Fail("input script line " + std::to_string(number) + ": expected a time");
        }
        if (!(ls >> verb))
            return R::Fail("input script line " + std::to_string(number) + ": expected an event");
        InputEvent e;
        if (verb == "down" || verb == "move" || verb == "up") {
            float x, y;
            if (!(ls >> x >> y))
                return R::Fail("input script line " + std::to_string(number) + ": \"" + verb +
                               "\" needs x and y");
            e.kind = verb == "down"   ? InputEvent::Kind::PointerDown
                     : verb == "move" ? InputEvent::Kind::PointerMove
                                      : InputEvent::Kind::PointerUp;
            e.position = {x, y};
        } else if (verb == "key" || verb == "keyup") {
            std::string name;
            ls >> name;
            e.key = KeyFromName(name);
            if (e.key == KeyCode::None)
                return R::Fail("input script line " + std::to_string(number) + ": unknown key \"" +
                               name + "\"");
            e.kind = verb == "key" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        } else {
            return R::Fail("input script line " + std::to_string(number) + ": unknown event \"" +
                           verb + "\" (down, move, up, key, keyup)");
        }
        if (t < 0)
            return R::Fail("input script line " + std::to_string(number) + ": negative time");
        script.Add(t, e);
    }
    return script;
}

Result<ScriptedInput> ScriptedInput::Load(const std::string& file) {
    auto text = ReadFileText(file);
    if (!text) return Result<ScriptedInput>::Fail("cannot read input script \"" + file + "\"");
    return Parse(*text);
}

// The search starts at next_, so an event is never placed among those already queued. With times
// 0.5, 0.6, 0.9 and next_ at 1, adding 0.6 puts it just before 0.9, and adding 0.2 puts it at
// index 1, where Feed still finds it.
void ScriptedInput::Add(double time, const InputEvent& e) {
    // Keep time order; events at the same time stay in the order given.
    auto it = std::upper_bound(events_.begin() + static_cast<long>(next_), events_.end(), time,
                               [](double t, const Timed& x) { return t < x.time; });
    events_.insert(it, {time, e});
}

// Stopping at the first event still ahead is enough because Add keeps the list sorted.
void ScriptedInput::Feed(double now) {
    // The slack covers a recorded time printed to six decimals; frames are 1/60 s apart.
    while (next_ < events_.size() && events_[next_].time <= now + 1e-5)
        Input::Queue(events_[next_++].event);
}

}  // namespace engine
