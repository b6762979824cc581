/*
 * Keeps the fixed list of packages and looks entries up in it by exact name.
 */
#include "PackageCatalog.h"

const std::vector<PackageInfo>& PackageCatalog::packages() {
    // The packer pairs this list with the packages it has read by position, so each type has to
    // equal its index. "master" has to stay first, as the packer looks for "subMaster" in the
    // first package.
    static const std::vector<PackageInfo> all = {
        {0, "master", "", {"base", "subMaster"}},
        {1, "app", "install_app", {"application"}},
        {2,
         "setting",
         "setting",
         {"bannerRandomImage", "chara", "eventInfo", "imobileId", "item", "itemGrade", "rankGrade", "setting",
          "stage", "talkTv", "talkTv_detail"}},
        {3, "word", "word", {"word_chara_word_care", "word_chara_word_tap", "word_item", "word_message"}},
        {4, "talk", "talk", {"talk", "talk_detail"}},
        {5, "story", "story", {"story", "story_talkDetail"}},
    };
    return all;
}

const PackageInfo* PackageCatalog::find(const std::string& name) {
    for (const auto& info : packages()) {
        if (info.name == name)
            return &info;
    }
    return nullptr;
}
