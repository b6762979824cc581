#pragma once

#include <engine/ListView.h>

#include <functional>
#include <vector>

#include "Data/AlbumChanceDTO.h"
#include "Data/AlbumHistoryDTO.h"
#include "Data/AlbumStoryDTO.h"
#include "Element/ButtonKellAdapter.h"
#include "SceneKell.h"

class PopupAlbumChance;
class PopupAlbumHistory;
class PopupAlbumStory;
class PopupSettings;
class TalkCurtain;

// The collection screen: the quiz talks played or playable now, the characters and the stories,
// behind three tabs; each unlocked entry opens its detail, and a story's detail replays it, after
// which the album opens again on its story tab. The back button returns to the room behind the
// white curtain; the settings button opens the settings. The lists are read once per visit.
class AlbumScene : public SceneKell, public ButtonKellAdapter<int> {
public:
    enum kSelectTab : int { kSelectTabChance = 0, kSelectTabHistory = 1, kSelectTabStory = 2 };
    static constexpr int kNoTab = 3;
    static constexpr const char* kCsbFile = "album_scene.csb";

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(AlbumScene)
    AlbumScene() { setSceneType(kSceneAlbum); }
    bool init() override;
    void onEnter() override;
    void onMoveScene(long destination) override;

    void initUI();
    void initBG();
    void initButton();
    void initListView(int tab);
    void AddOpeningData(engine::ListView* list, const std::vector<AlbumStoryDTO>& stories, int column);
    void updateButton(int tab);

    void onPressedButtonTabHistory();
    void onPressedButtonTabChance();
    void onPressedButtonTabStory();
    void onPressedButtonSettings();
    void onTouchesList(engine::Ref* sender, engine::ListView::EventType type);
    void setPageView(int index);
    void onPressedItemHistory(const AlbumHistoryDTO& dto);
    void onPressedItemChance(const AlbumChanceDTO& dto);
    void onPressedItemStory(const AlbumStoryDTO& dto);
    void pushBack();
    void whiteInCurtain(std::function<void()> callback);
    void whiteOutCurtain(std::function<void()> callback);

    kSelectTab getSelectTab() const { return selectTab; }
    void setSelectTab(kSelectTab tab) { selectTab = tab; }
    int getHighlightedTab() const { return highlightedTab; }
    engine::Node* getBG() const { return background; }
    void setBG(engine::Node* node) { background = node; }
    engine::ListView* getListView() const { return listView; }
    void setListView(engine::ListView* list) { listView = list; }
    TalkCurtain* getTalkCurtain() const { return talkCurtain; }
    void setTalkCurtain(TalkCurtain* curtain) { talkCurtain = curtain; }
    PopupAlbumHistory* getPopupHistory() const { return historyPopup; }
    PopupAlbumChance* getPopupChance() const { return chancePopup; }
    PopupAlbumStory* getPopupStory() const { return storyPopup; }
    PopupSettings* getPopupSettings() const { return settingsPopup; }

private:
    // Three cells a row on the chance and history tabs.
    template <class Cell, class Dto>
    void pushGridRows(const std::vector<Dto>& list, size_t first);
    void pushStoryRow(const AlbumStoryDTO& story);
    void pushSpacer(float height);
    // A new white curtain over the whole screen, a child of the base node.
    TalkCurtain* addCurtain(int tag);
    void playTabAnimation(int tab, const char* animation);

    kSelectTab selectTab = kSelectTabChance;
    int highlightedTab = kNoTab;
    engine::Node* background = nullptr;
    engine::Node* buttonHistory = nullptr;
    engine::Node* buttonChance = nullptr;
    engine::Node* buttonStory = nullptr;
    engine::ListView* listView = nullptr;
    bool listListening = false;
    TalkCurtain* talkCurtain = nullptr;  // the last one made, a child of the base node
    std::vector<AlbumHistoryDTO> historyList;
    std::vector<AlbumStoryDTO> storyList;  // the opening entry last
    std::vector<AlbumChanceDTO> chanceList;
    PopupAlbumHistory* historyPopup = nullptr;
    PopupAlbumChance* chancePopup = nullptr;
    PopupAlbumStory* storyPopup = nullptr;
    PopupSettings* settingsPopup = nullptr;
};
