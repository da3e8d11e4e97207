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
    if (!level || !coins)
        return fail("a member is missing or has another type (level and coins are Int32)");
    if (*level < 0) return fail("level is negative (" + std::to_string(*level) + ")");
    d.level = *level;
    d.coins = *coins;
    // The tutorial flags came later: a save written without them keeps its progress and
    // counts them as not yet shown. One that holds them with another type is damaged.
    for (auto [name, flag] : {std::pair{"firstTutorialShowed", &d.firstTutorialShowed},
                              std::pair{"secondTutorialShowed", &d.secondTutorialShowed}}) {
        if (!r.Find(name)) continue;
        auto value = r.GetBool(name);
        if (!value) return fail(std::string(name) + " is not a Boolean");
        *flag = *value;
    }
    return d;
}

}  // namespace game::framework
