/*
 * Produces the CastleLayout that BuildCastle turns into objects, either computed by GenerateKeep
 * or read from a JSON asset, and can write one back as JSON. LoadCastleLayoutFor is the entry
 * BuildCastles uses: it goes through LoadCastleLayout to FromJson and falls back to GenerateKeep
 * on an error or when the file has too few blocks. FromJson fills a local layout and stops at the
 * first bad field, so a caller gets either a complete layout or one message, not a half-read
 * castle. ToJson and FromJson share their keys and look names, so a change to one needs the same
 * change in the other.
 */
#include "content/CastleLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Json.h"

namespace content {

using engine::Vector3;

// Counts every entry in the blocks' brick lists, so floors, merlons, roof posts and the flag pole
// are included and the roof itself is not.
size_t CastleLayout::brickCount() const {
    size_t n = 0;
    for (const BlockSpec& b : blocks)
        n += b.bricks.size();
    return n;
}

namespace {

// Eight is as high as these measures go. Block b is 5.6 - 0.6 * b deep, so the top one (b = 7) is
// 1.4 deep and its floor 0.38. A ninth would be 0.8 deep, less than its two walls together, and
// its floor's depth would come out at -0.22.
constexpr int kBlocks = 8;
constexpr float kCourse = 0.5f;     // brick height
constexpr float kThick = 0.5f;      // wall thickness
constexpr float kPlinth = 0.3f;     // height of the base under block 0
constexpr float kFront0 = 2.f;      // front face of block 0
constexpr float kBack = -3.6f;      // back face of every block (flush)
// The terrace must hold an archer, who stands 0.275 behind the front edge, and the merlons, which
// take up the first 0.22.
constexpr float kSetback = 0.6f;    // each storey's terrace depth
constexpr float kWidth0 = 6.6f;     // width of block 0
constexpr float kNarrowing = 0.5f;  // each storey is this much narrower

// Lays one straight run of bricks from a to b (along x or z) at height y. Odd courses start
// with a half brick so that the joints are offset.
void Run(std::vector<BrickSpec>& out, float from, float to, float fixed, bool alongX, float y,
         int course, float brickLength, BrickLook look) {
    float length = to - from;
    // Also catches a reversed run, which would otherwise end up as one piece of negative length.
    if (length <= 0.01f) return;
    std::vector<float> pieces;
    float left = length;
    // A run no longer than one brick skips the half brick and stays in one piece. For longer runs
    // more than half a brick is left after it, so the last piece cannot become a sliver.
    if (course % 2 == 1 && length > brickLength) {
        pieces.push_back(brickLength * 0.5f);
        left -= brickLength * 0.5f;
    }
    // Stopping at one and a half bricks leaves a rest between a half and one and a half. For
    // example 6.6 m with 1.4 m bricks on an odd course gives 0.7, then three of 1.4, then a rest
    // of 1.7 that is split into two of 0.85.
    while (left > brickLength * 1.5f) {
        pieces.push_back(brickLength);
        left -= brickLength;
    }
    if (left > brickLength) {  // two pieces rather than one long or one tiny
        pieces.push_back(left * 0.5f);
        pieces.push_back(left * 0.5f);
    } else {
        pieces.push_back(left);
    }
    float at = from;
    for (float p : pieces) {
        BrickSpec b;
        float mid = at + p * 0.5f;
        b.position = alongX ? Vector3(mid, y, fixed) : Vector3(fixed, y, mid);
        // The pieces fill the run exactly, and each brick is cut 2 cm short along it and 1 cm in
        // height, which leaves the joints as gaps between neighbours.
        b.size = alongX ? Vector3(p - 0.02f, kCourse - 0.01f, kThick)
                        : Vector3(kThick, kCourse - 0.01f, p - 0.02f);
        b.look = look;
        // The order of this list matters beyond this file: BuildCastle derives a brick's tint from
        // its index in the block, so reordering the runs changes the castle's colouring.
        out.push_back(b);
        at += p;
    }
}

}  // namespace

// Works from the bottom storey up, each one derived only from its index b, and adds the walls,
// floor, archer slots and merlons. The top storey also gets the roof, its posts and the pole.
// Blocks must be appended bottom first, because a castle level shows one block more.
CastleLayout GenerateKeep() {
    CastleLayout c;
    c.name = "keep";
    for (int b = 0; b < kBlocks; ++b) {
        BlockSpec block;
        const float w = kWidth0 - kNarrowing * static_cast<float>(b);
        const float front = kFront0 - kSetback * static_cast<float>(b);
        const float bottom = kPlinth + static_cast<float>(b) * 2.f * kCourse;
        const float top = bottom + 2.f * kCourse;
        const float x0 = -w * 0.5f, x1 = w * 0.5f;
        for (int course = 0; course < 2; ++course) {
            // The y of a brick is its centre: 0.55 and 1.05 for the two courses of block 0, whose
            // foot is at 0.3.
            const float y = bottom + kCourse * (static_cast<float>(course) + 0.5f);
            // Corners interlock: even courses run the front and back walls full width, odd
            // courses run the side walls full depth. Corners are trim coloured.
            const bool frontFull = (course + b) % 2 == 0;
            // The walls that do not run full are shortened by one wall thickness at both ends, so
            // bricks never share a corner. In block 0, course 0 has its front wall from -3.3 to
            // 3.3, and course 1 has it from -2.8 to 2.8 with the side walls reaching the corners.
            const float inX = frontFull ? 0.f : kThick;
            const float inZ = frontFull ? kThick : 0.f;
            Run(block.bricks, x0 + inX, x1 - inX, front - kThick * 0.5f, true, y, course, 1.1f,
                BrickLook::Wall);
            // Passing course + 1 gives the back wall the half brick on the courses where the front
            // wall has none. The two side walls differ in the same way.
            Run(block.bricks, x0 + inX, x1 - inX, kBack + kThick * 0.5f, true, y, course + 1, 1.4f,
                BrickLook::Wall);
            Run(block.bricks, kBack + inZ, front - inZ, x0 + kThick * 0.5f, false, y, course, 1.4f,
                BrickLook::Wall);
            Run(block.bricks, kBack + inZ, front - inZ, x1 - kThick * 0.5f, false, y, course + 1,
                1.4f, BrickLook::Wall);
        }
        // The floor closes the storey; it joins it to the one above.
        BrickSpec floor;
        // The slab is 0.2 thick, so its upper face lies level with the top of the walls, where the
        // archers' feet are. It fits between the walls with 1 cm to spare on each side.
        floor.position = Vector3(0.f, top - 0.1f, (front + kBack) * 0.5f);
        floor.size = Vector3(w - 2.f * kThick - 0.02f, 0.2f, front - kBack - 2.f * kThick - 0.02f);
        floor.look = BrickLook::Floor;
        floor.connector = true;
        block.bricks.push_back(floor);

        // Archer slots along the terrace, merlons between them and at both ends.
        const int slots = w >= 5.5f ? 4 : (w >= 4.f ? 3 : 2);
        // The slots are centred on x = 0 and move closer where the storey is narrow. Block 0 has
        // four at 1.3 m (-1.95, -0.65, 0.65, 1.95), while block 7, 3.1 m wide, has two at 1.05 m.
        const float spacing = std::min(1.3f, (w - 1.f) / static_cast<float>(slots));
        const float zArcher = front - kThick * 0.55f;
        std::vector<float> merlonX;
        for (int i = 0; i < slots; ++i) {
            float x = (static_cast<float>(i) - static_cast<float>(slots - 1) * 0.5f) * spacing;
            block.archers.push_back(Vector3(x, top, zArcher));
            // Starting at the second slot puts a merlon only between neighbours, so with the two
            // at the ends there is one more merlon than slots.
            if (i > 0) merlonX.push_back(x - spacing * 0.5f);
        }
        merlonX.push_back(x0 + 0.2f);
        merlonX.push_back(x1 - 0.2f);
        for (float x : merlonX) {
            BrickSpec m;
            m.size = Vector3(0.34f, 0.38f, 0.22f);
            m.position = Vector3(x, top + m.size.y * 0.5f, front - m.size.z * 0.5f);
            m.look = BrickLook::Trim;
            block.bricks.push_back(m);
        }
        if (b == kBlocks - 1) {
            // The tower's crown: a hipped roof over the top archers, resting on two posts at
            // the back corners, with the flag pole rising through its ridge.
            RoofSpec roof;
            // The two stacked posts below reach 1.9425 above the storey's top, so they end just
            // under these eaves. Changing this height means changing the posts too.
            const float eaves = top + 1.95f;
            const float roofFront = front + 0.3f, roofBack = kBack - 0.25f;
            roof.size = Vector3(w + 0.5f, 1.5f, roofFront - roofBack);
            roof.position = Vector3(0.f, eaves, (roofFront + roofBack) * 0.5f);
            // Above the merlons, between the posts, around the archers' bodies.
            roof.shadeSize = Vector3(w - 1.1f, 1.4f, 1.f);
            // The box spans 0.45 to 1.85 above the floor, which clears the 0.38 merlons and stays
            // under the eaves at 1.95.
            roof.shadeCenter = Vector3(0.f, top + 1.15f, front - 0.6f);
            for (float x : {x0 + 0.25f, x1 - 0.25f}) {
                for (int level = 0; level < 2; ++level) {
                    BrickSpec post;
                    post.size = Vector3(0.5f, 0.96f, 0.5f);
                    post.position = Vector3(x, top + 0.975f * (static_cast<float>(level) + 0.5f),
                                            kBack + 0.25f);
                    post.look = BrickLook::Trim;
                    block.bricks.push_back(post);
                }
            }
            BrickSpec pole;
            // BuildCastle finds the flag pole by its shape: in the last block, a brick taller than
            // 1.5 and thinner than 0.2 in x gets the flag. The pole must stay within those bounds,
            // and other bricks of the top storey outside them. It stands on the floor and rises
            // 0.65 above the ridge, which is 3.45 up.
            pole.size = Vector3(0.08f, 4.1f, 0.08f);
            pole.position = Vector3(0.f, top + 2.05f, roof.position.z);
            pole.look = BrickLook::Trim;
            pole.connector = true;
            block.bricks.push_back(pole);
            block.roof = roof;
        }
        c.blocks.push_back(std::move(block));
    }
    c.baseSize = Vector3(kWidth0 + 1.f, kPlinth, kFront0 - kBack + 1.f);
    c.baseCenter = Vector3(0.f, kPlinth * 0.5f, (kFront0 + kBack) * 0.5f);
    // The plinth's front edge is at z = 2.5, half a metre beyond the wall, so this point lies just
    // in front of it.
    c.attackersTarget = Vector3(0.f, 1.f, kFront0 + 0.6f);
    c.canvas = Vector3(0.f, kPlinth + kBlocks * 2.f * kCourse + 3.2f, kBack + 1.f);
    return c;
}

namespace {

const std::string kExtentText = "(at most " + std::to_string(static_cast<int>(kMaxLayoutExtent)) +
                                " m from the castle's origin)";

nlohmann::json Vec(const Vector3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

const char* LookName(BrickLook l) {
    switch (l) {
        case BrickLook::Wall:
            return "wall";
        case BrickLook::Trim:
            return "trim";
        case BrickLook::Floor:
            return "floor";
    }
    // Reached only by a value outside the enum. FromJson accepts exactly the three names above, so
    // a new look has to be added in both places.
    return "wall";
}

// Reads three finite numbers within the castle's reach (kMaxLayoutExtent from its origin);
// `positive` also requires each to be above zero.
bool ReadVec(const nlohmann::json& j, Vector3& out, bool positive) {
    // On failure `out` may already hold the first numbers, so callers must drop it, as FromJson
    // does by returning at once. The reach applies to sizes as well as positions, and a value of
    // exactly 50 passes.
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        auto v = engine::JsonToFloat(j[static_cast<size_t>(i)]);
        if (!v || (positive && *v <= 0.f) || std::fabs(*v) > kMaxLayoutExtent) return false;
        out[i] = *v;
    }
    return true;
}

}  // namespace

// Optional parts are written only when they are set: a brick without "connector" reads back as
// false, and a block without "roof" as having none.
nlohmann::json ToJson(const CastleLayout& layout) {
    nlohmann::json doc;
    doc["name"] = layout.name;
    doc["base"] = {{"center", Vec(layout.baseCenter)}, {"size", Vec(layout.baseSize)}};
    doc["attackersTarget"] = Vec(layout.attackersTarget);
    doc["canvas"] = Vec(layout.canvas);
    doc["blocks"] = nlohmann::json::array();
    for (const BlockSpec& b : layout.blocks) {
        nlohmann::json jb;
        jb["bricks"] = nlohmann::json::array();
        for (const BrickSpec& s : b.bricks) {
            nlohmann::json js = {
                {"p", Vec(s.position)}, {"s", Vec(s.size)}, {"look", LookName(s.look)}};
            if (s.connector) js["connector"] = true;
            jb["bricks"].push_back(js);
        }
        // Created even when there are no slots, because FromJson rejects a block without this key.
        jb["archers"] = nlohmann::json::array();
        for (const Vector3& a : b.archers)
            jb["archers"].push_back(Vec(a));
        if (b.roof)
            jb["roof"] = {
                {"p", Vec(b.roof->position)},
                {"s", Vec(b.roof->size)},
                {"shade", {{"p", Vec(b.roof->shadeCenter)}, {"s", Vec(b.roof->shadeSize)}}}};
        doc["blocks"].push_back(jb);
    }
    return doc;
}

engine::Result<CastleLayout> FromJson(const nlohmann::json& doc, const std::string& file) {
    using R = engine::Result<CastleLayout>;
    auto fail = [&](const std::string& field, const std::string& what) {
        return R::Fail(file + ": " + field + ": " + what);
    };
    // The type checks come before the reads: value() throws on anything but an object, and a
    // missing key yields null, which ReadVec turns down as not being an array. A missing or
    // non-text name is no error and leaves the name empty.
    if (!doc.is_object()) return fail("(root)", "expected an object");
    CastleLayout c;
    if (doc.contains("name") && doc["name"].is_string()) c.name = doc["name"].get<std::string>();
    const auto base = doc.find("base");
    if (base == doc.end() || !base->is_object()) return fail("base", "missing");
    if (!ReadVec(base->value("center", nlohmann::json()), c.baseCenter, false))
        return fail("base.center", "expected three numbers");
    if (!ReadVec(base->value("size", nlohmann::json()), c.baseSize, true))
        return fail("base.size", "expected three positive numbers");
    if (!ReadVec(doc.value("attackersTarget", nlohmann::json()), c.attackersTarget, false))
        return fail("attackersTarget", "expected three numbers");
    if (!ReadVec(doc.value("canvas", nlohmann::json()), c.canvas, false))
        return fail("canvas", "expected three numbers");
    const auto blocks = doc.find("blocks");
    if (blocks == doc.end() || !blocks->is_array() || blocks->empty())
        return fail("blocks", "expected a list of blocks");
    if (blocks->size() > kMaxLayoutBlocks)
        return fail("blocks", std::to_string(blocks->size()) + " blocks; a castle has at most " +
                                  std::to_string(kMaxLayoutBlocks));
    // The total needs its own limit, since 32 blocks of 200 bricks would pass the other two with
    // 6400. Four full blocks reach exactly 800 and are accepted, and one more brick in a fifth is
    // refused before that block's bricks are read.
    size_t brickTotal = 0;
    for (size_t i = 0; i < blocks->size(); ++i) {
        const nlohmann::json& jb = (*blocks)[i];
        const std::string at = "blocks[" + std::to_string(i) + "]";
        if (!jb.is_object()) return fail(at, "expected an object");
        BlockSpec block;
        const auto bricks = jb.find("bricks");
        // Every shown block needs bricks: a castle's brick value divides by their number.
        if (bricks == jb.end() || !bricks->is_array() || bricks->empty())
            return fail(at + ".bricks", "expected a non-empty list");
        if (bricks->size() > kMaxBlockBricks)
            return fail(at + ".bricks", std::to_string(bricks->size()) +
                                            " bricks; a block has at most " +
                                            std::to_string(kMaxBlockBricks));
        brickTotal += bricks->size();
        if (brickTotal > kMaxLayoutBricks)
            return fail(at + ".bricks", "more than " + std::to_string(kMaxLayoutBricks) +
                                            " bricks in the castle so far; a castle has at most " +
                                            std::to_string(kMaxLayoutBricks));
        for (size_t k = 0; k < bricks->size(); ++k) {
            const nlohmann::json& js = (*bricks)[k];
            const std::string bat = at + ".bricks[" + std::to_string(k) + "]";
            BrickSpec s;
            if (!js.is_object()) return fail(bat, "expected an object");
            if (!ReadVec(js.value("p", nlohmann::json()), s.position, false))
                return fail(bat + ".p", "expected three numbers " + kExtentText);
            if (!ReadVec(js.value("s", nlohmann::json()), s.size, true))
                return fail(bat + ".s", "expected three positive numbers " + kExtentText);
            std::string look = "wall";
            if (const auto l = js.find("look"); l != js.end()) {
                if (!l->is_string()) return fail(bat + ".look", "expected wall, trim or floor");
                look = l->get<std::string>();
            }
            if (look == "wall")
                s.look = BrickLook::Wall;
            else if (look == "trim")
                s.look = BrickLook::Trim;
            else if (look == "floor")
                s.look = BrickLook::Floor;
            else
                return fail(bat + ".look", "unknown look \"" + look + "\" (wall, trim, floor)");
            if (js.contains("connector")) {
                if (!js["connector"].is_boolean())
                    return fail(bat + ".connector", "expected true or false");
                s.connector = js["connector"].get<bool>();
            }
            block.bricks.push_back(s);
        }
        const auto archers = jb.find("archers");
        if (archers == jb.end() || !archers->is_array())
            return fail(at + ".archers", "expected a list of positions");
        // An empty list is accepted, so a block may have no archers. BuildCastle takes the block's
        // capacity from the number of slots.
        if (archers->size() > 8) return fail(at + ".archers", "at most 8 archer slots");
        for (size_t k = 0; k < archers->size(); ++k) {
            Vector3 a;
            if (!ReadVec((*archers)[k], a, false))
                return fail(at + ".archers[" + std::to_string(k) + "]", "expected three numbers");
            block.archers.push_back(a);
        }
        // Only a missing key means no roof; an explicit null is an error. Once a roof is given,
        // its shade box is required as well.
        if (const auto roof = jb.find("roof"); roof != jb.end()) {
            const std::string rat = at + ".roof";
            if (!roof->is_object()) return fail(rat, "expected an object");
            RoofSpec r;
            if (!ReadVec(roof->value("p", nlohmann::json()), r.position, false))
                return fail(rat + ".p", "expected three numbers");
            if (!ReadVec(roof->value("s", nlohmann::json()), r.size, true))
                return fail(rat + ".s", "expected three positive numbers");
            const nlohmann::json shade = roof->value("shade", nlohmann::json());
            if (!shade.is_object()) return fail(rat + ".shade", "expected an object");
            if (!ReadVec(shade.value("p", nlohmann::json()), r.shadeCenter, false))
                return fail(rat + ".shade.p", "expected three numbers");
            if (!ReadVec(shade.value("s", nlohmann::json()), r.shadeSize, true))
                return fail(rat + ".shade.s", "expected three positive numbers");
            block.roof = r;
        }
        c.blocks.push_back(std::move(block));
    }
    return c;
}

// The asset path has no extension, so ".json" is added for the messages FromJson writes, while a
// loading error is passed on as it came.
engine::Result<CastleLayout> LoadCastleLayout(const std::string& assetPath) {
    auto doc = engine::Assets::LoadJson(assetPath);
    if (!doc) return engine::Result<CastleLayout>::Fail(doc.error());
    return FromJson(doc.value(), assetPath + ".json");
}

}  // namespace content

namespace content {

CastleLayout LoadCastleLayoutFor(const std::string& assetPath, int castleLevels) {
    auto layout = LoadCastleLayout(assetPath);
    std::string problem = layout ? "" : layout.error();
    // Raising the level count to at least 1 keeps a negative one from turning into a huge size_t
    // and rejecting every file. With 8 levels, a file of 6 blocks is refused and the keep is
    // built.
    if (layout && layout->blocks.size() < static_cast<size_t>(std::max(castleLevels, 1)))
        problem = assetPath + ".json: blocks: " + std::to_string(layout->blocks.size()) +
                  " for castles of up to " + std::to_string(castleLevels) +
                  " levels (one block a level)";
    if (problem.empty()) return std::move(layout).value();
    engine::Log::Error("Castles: " + problem + "; building the built-in keep instead");
    return GenerateKeep();
}

}  // namespace content
