#pragma once

#include <string>

// One line of a talk or story script. Lines of a script are tied together by their route ids:
// the line after P is P + ".1"; the branches of a choice line P are P + ".A", ".B", ".C".
struct TalkDetailDTO {
    // Which talk scene the line was loaded for.
    enum kTalkScene { kTalkSceneChance = 0, kTalkSceneStory = 1 };

    int talkDetailId = -1;
    std::string routeId;
    std::string word;
    int gender = 0;
    std::string speaker;
    std::string bg_effect;
    std::string in_effect;
    std::string out_effect;
    std::string screen_effect;
    std::string textbox_anim;
    std::string skip_tap;
    float skip_tap_delay = 0;
    int phase = 0;
    std::string choice_a;
    std::string choice_b;
    std::string choice_c;
    std::string image_talkBG;
    std::string voice;
    kTalkScene talkScene = kTalkSceneChance;
};
