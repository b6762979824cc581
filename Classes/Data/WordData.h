#pragma once

#include <string>
#include <utility>
#include <vector>

class sqliteDAO;
template <class T>
class ProcessSingleton;

// The text tables of the master data: the numbered messages and the characters' lines.
class WordData {
public:
    // Message numbers; the message of number k is the row with id k + 1.
    enum kWord : int {
        kWordTutorialItem = 0,
        kWordTutorialSwipe = 1,
        kWordTutorialMood = 2,
        kWordTutorialTalk = 3,
        kWordTutorialCorrect = 4,
        kWordShareText1 = 11,
        kWordShareText2 = 13,
        kWordShareText3 = 14,
        kWordReviewStoreUrl = 15,
        kWordReviewMessage = 16,
        kWordReviewButton1 = 18,
        kWordReviewButton2 = 19,
        kWordReviewButton3 = 20,
        kWordNoticeTalkRecovered = 21,
        kWordNoticeTvRecovered = 22,
        kWordLicenseUrl = 23,
        kWordTermsUrl = 24,
        kWordWallOffUrl = 26,
        kWordNoVideo = 28,
        kWordInfeedLine = 31,
        kWordQuizRightAgain = 34,
        kWordQuizRightFirst = 35,
        kWordEventChanceInvite = 36,
        kWordDownloadFailed = 37,
        kWordHistoryShareBase = 39,  // + the character id
    };
    enum kCharaWord : int { kCharaWordTap = 0, kCharaWordStroke = 1, kCharaWordCare = 2 };
    // A line and its voice file.
    using CharaWord = std::pair<std::string, std::string>;

    static WordData* getInstance();
    virtual ~WordData() = default;

    virtual sqliteDAO* getMsgDAO() const { return msgDAO; }
    virtual void setMsgDAO(sqliteDAO* table) { msgDAO = table; }
    virtual sqliteDAO* getItemDAO() const { return itemDAO; }
    virtual void setItemDAO(sqliteDAO* table) { itemDAO = table; }
    virtual sqliteDAO* getCharaDAO() const { return charaDAO; }
    virtual void setCharaDAO(sqliteDAO* table) { charaDAO = table; }
    virtual sqliteDAO* getWordTapDAO() const { return wordTapDAO; }
    virtual void setWordTapDAO(sqliteDAO* table) { wordTapDAO = table; }
    virtual sqliteDAO* getWordStrokeDAO() const { return wordStrokeDAO; }
    virtual void setWordStrokeDAO(sqliteDAO* table) { wordStrokeDAO = table; }
    virtual sqliteDAO* getWordCareDAO() const { return wordCareDAO; }
    virtual void setWordCareDAO(sqliteDAO* table) { wordCareDAO = table; }

    // Empty when the message is missing.
    std::string getWord(kWord word) { return getWord(static_cast<int>(word)); }
    std::string getWord(int word);
    // The character's lines for every stage (stage 0) and for this one, in table order.
    std::vector<CharaWord> getCharaWordList(kCharaWord kind, int charaId, int stageId);

private:
    friend class ProcessSingleton<WordData>;
    WordData();

    sqliteDAO* msgDAO;
    sqliteDAO* itemDAO;
    sqliteDAO* charaDAO = nullptr;
    sqliteDAO* wordTapDAO;
    sqliteDAO* wordStrokeDAO = nullptr;
    sqliteDAO* wordCareDAO;
};
