#include "game/framework/SaveData.h"

#include "game/framework/RecordFile.h"

namespace game::framework {

engine::nrbf::ClassRecord SaveData::ToRecord() const {
    engine::nrbf::ClassRecord r(kClassName, kLibraryName);
    r.Add("level", level).Add("coins", coins);
    r.Add("firstTutorialShowed", firstTutorialShowed);
    r.Add("secondTutorialShowed", secondTutorialShowed);
    return r;
}

engine::Result<SaveData> SaveData::FromRecord(const engine::nrbf::ClassRecord& r) {
    auto fail = [](std::string reason) {
        return engine::Result<SaveData>::Fail(std::move(reason));
    };
    if (r.className != kClassName)
        return fail("it holds a \"" + r.className + "\", not a " + kClassName);
    SaveData d;
    auto level = r.GetInt32("level");
    auto coins = r.GetInt32("coins");
    auto first = r.GetBool("firstTutorialShowed");
    auto second = r.GetBool("secondTutorialShowed");
    if (!level || !coins || !first || !second)
        return fail(
            "a member is missing or has another type (level and coins are Int32, the "
            "tutorial flags Boolean)");
    if (*level < 0) return fail("level is negative (" + std::to_string(*level) + ")");
    d.level = *level;
    d.coins = *coins;
    d.firstTutorialShowed = *first;
    d.secondTutorialShowed = *second;
    return d;
}

}  // namespace game::framework
