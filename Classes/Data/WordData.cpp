/*
 * Looks up numbered messages and the characters' lines in the word tables. The constructor fetches
 * the message, item, tap and care tables, while the stroke and chara tables stay null until a
 * setter supplies them. getCharaWordList chooses a table by kind and then selects the rows by
 * character and stage.
 */
#include "Data/WordData.h"

#include <engine/Log.h>

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/sqliteDAO.h"

WordData* WordData::getInstance() {
    return ProcessSingleton<WordData>::get();
}

WordData::WordData()
    : msgDAO(sqliteDAO::getInstance(sqliteDAO::kTableWordMessage)),
      itemDAO(sqliteDAO::getInstance(sqliteDAO::kTableWordItem)),
      wordTapDAO(sqliteDAO::getInstance(sqliteDAO::kTableWordCharaWordTap)),
      wordCareDAO(sqliteDAO::getInstance(sqliteDAO::kTableWordCharaWordCare)) {}

std::string WordData::getWord(int word) {
    return msgDAO->getOneDataById(word + 1, "message");
}

std::vector<WordData::CharaWord> WordData::getCharaWordList(kCharaWord kind, int charaId, int stageId) {
    sqliteDAO* table = nullptr;
    switch (kind) {
        case kCharaWordTap:
            table = wordTapDAO;
            break;
        case kCharaWordCare:
            table = wordCareDAO;
            break;
        case kCharaWordStroke:
            table = wordStrokeDAO;
            break;
        default:
            engine::logAssertion(__FILE__, "getCharaWordList", 75);
            return {};
    }
    std::vector<CharaWord> words;
    // A kind whose table is not set yields no lines instead of an error; this holds for stroke
    // until setWordStrokeDAO is called.
    if (!table)
        return words;
    // The values follow the order of the question marks, character first. For stage 3, the rows of
    // stages 0 and 3 match.
    const RecordList rows = table->getDataBySentence(R"("charaId" = ? AND ("stageId" = 0 OR "stageId" = ?))",
                                                     {std::to_string(charaId), std::to_string(stageId)}, 0);
    for (const auto& row : rows) {
        const auto word = row.find("word");
        const auto voice = row.find("voice");
        if (word == row.end() || voice == row.end())
            continue;
        words.emplace_back(word->second, voice->second);
    }
    return words;
}
