/*
 * Collects the script lines of a route from the table the derived class names.
 * getTalkDetailDataList selects the route's own row and its sub-rows in one query, converts them
 * through covertToEntity and appends the results to the caller's list. The list is not cleared
 * first, so several calls can gather their lines in it.
 */
#include "DataModel/DAO/TalkDetailBaseDAO.h"

#include "DataModel/DAO/RecordReader.h"

namespace {
const __FieldName kColumns(
    "talkDetailId, routeId, word, gender, speaker, bg_effect, in_effect, out_effect, screen_effect, "
    "textbox_anim, "
    "skip_tap, skip_tap_delay, phase, choice_a, choice_b, choice_c, image_talkBG, voice, voiceId, "
    "voiceName,");
}

bool TalkDetailBaseDAO::covertToEntity(const Record& record, TalkDetailDTO& line) const {
    const RecordReader reader(record, kColumns, tableName.c_str());
    if (!reader.isComplete())
        return false;
    line.talkDetailId = reader.intAt("talkDetailId");
    line.routeId = reader.textAt("routeId");
    line.word = reader.textAt("word");
    line.gender = reader.intAt("gender");
    line.speaker = reader.textAt("speaker");
    line.bg_effect = reader.textAt("bg_effect");
    line.in_effect = reader.textAt("in_effect");
    line.out_effect = reader.textAt("out_effect");
    line.screen_effect = reader.textAt("screen_effect");
    line.textbox_anim = reader.textAt("textbox_anim");
    line.skip_tap = reader.textAt("skip_tap");
    line.skip_tap_delay = static_cast<float>(reader.doubleAt("skip_tap_delay"));
    line.phase = reader.intAt("phase");
    line.choice_a = reader.textAt("choice_a");
    line.choice_b = reader.textAt("choice_b");
    line.choice_c = reader.textAt("choice_c");
    line.image_talkBG = reader.textAt("image_talkBG");
    line.voice = reader.textAt("voice");
    return true;
}

void TalkDetailBaseDAO::getTalkDetailDataList(const std::string& routeId, TalkDetailDTO::kTalkScene scene,
                                              std::vector<TalkDetailDTO>& lines) {
    // The ids that begin with "R." are those from "R." up to, not including, "R/" ('/' follows '.'),
    // a range the route id's index answers without reading the other lines.
    const RecordList rows = getDataBySentence("\"routeId\" = ? OR (\"routeId\" >= ? AND \"routeId\" < ?)",
                                              {routeId, routeId + ".", routeId + "/"}, 0);
    // For route "12" the query gives "12" and "12.3" but not "123", since '3' sorts after '/'.
    for (const auto& row : rows) {
        TalkDetailDTO line;
        // A row that fails the check is left out and the rest still load.
        if (!covertToEntity(row, line))
            continue;
        // The scene is not among the columns read, so it comes from the caller.
        line.talkScene = scene;
        lines.push_back(std::move(line));
    }
}
