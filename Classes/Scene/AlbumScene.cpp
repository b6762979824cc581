// Sections: creation and start-up; buttons and tabs; the lists; choosing an entry; leaving.
#include "Scene/AlbumScene.h"

#include <engine/CSLoader.h>
#include <engine/Director.h>
#include <engine/Log.h>
#include <engine/TextureCache.h>

#include <algorithm>

#include "Data/GameData.h"
#include "Data/TalkData.h"
#include "Element/AlbumItemChance.h"
#include "Element/AlbumItemHistory.h"
#include "Element/AlbumItemStory.h"
#include "Element/BaseNode.h"
#include "Element/PopupAlbumChance.h"
#include "Element/PopupAlbumHistory.h"
#include "Element/PopupAlbumStory.h"
#include "Element/PopupSettings.h"
#include "Element/Talk/TalkCurtain.h"
#include "Scene/SceneFactory.h"
#include "Utils/SoundManager.h"
#include "Utils/Util.h"

namespace {

enum kButton : int {
    kButtonBack = 0,
    kButtonTabHistory = 1,
    kButtonTabChance = 2,
    kButtonTabStory = 3,
    kButtonSettings = 6,
};

constexpr int kTagBackground = 1;
constexpr int kTagCurtain = 9;
constexpr int kZPopup = 6;
constexpr int kZCurtain = 8;
constexpr int kCellTags[] = {4, 5, 6};
constexpr float kFadeSeconds = 0.25f;

}  // namespace

// ---- creation and start-up ---------------------------------------------------------------------

engine::Scene* AlbumScene::createScene() {
    return SceneFactory::wrap(create());
}

// The lists and the starting tab must be in place before initUI, which fills the list view at
// once. openAlbumOnReturn is just read here; onEnter needs it again for the curtain and clears it.
bool AlbumScene::init() {
    if (!SceneKell::init())
        return false;
    GameData* game = GameData::getInstance();
    historyList = game->getAlbumHistoryData();
    storyList = game->getAlbumStoryData();
    chanceList = TalkData::getInstance()->getTalkInfoList();
    if (game->openAlbumOnReturn)
        setSelectTab(kSelectTabStory);
    initUI();
    return true;
}

// The order matters: initBG provides the node in which initButton and initListView look up their
// parts, and initButton finds the tab nodes that updateButton animates. A popup that could not be
// made is skipped, and its handlers test for null.
void AlbumScene::initUI() {
    initBG();
    initButton();
    historyPopup = PopupAlbumHistory::create();
    chancePopup = PopupAlbumChance::create();
    storyPopup = PopupAlbumStory::create();
    settingsPopup = PopupSettings::create();
    for (engine::Node* popup :
         std::initializer_list<engine::Node*>{historyPopup, chancePopup, storyPopup, settingsPopup}) {
        if (!popup)
            continue;
        popup->setVisible(false);
        getBaseNode()->addChild(popup, kZPopup);
    }
    initListView(selectTab);
    updateButton(selectTab);
}

void AlbumScene::initBG() {
    engine::Node* bg = engine::CSLoader::createNode(kCsbFile);
    // Without the background the scene still opens, but initButton returns before binding these
    // buttons and initListView logs an error and gives up.
    if (!bg)
        return;
    bg->setAnchorPoint(engine::Vec2(0, 1));
    bg->setPosition(getBaseNode()->getPosTopLeft());
    bg->setTag(kTagBackground);
    setBG(bg);
    getBaseNode()->addChild(bg, 1);
}

void AlbumScene::onEnter() {
    SceneKell::onEnter();
    GameData* game = GameData::getInstance();
    if (!game->openAlbumOnReturn)
        return;
    // Cleared before the curtain starts, so that a later onEnter does not play it again.
    game->openAlbumOnReturn = false;
    whiteOutCurtain([this] { getBaseNode()->removeChildByTag(kTagCurtain); });
}

// ---- buttons and tabs ----------------------------------------------------------------------

void AlbumScene::initButton() {
    initBtn();
    if (!background)
        return;
    buttonHistory = background->getChildByName("btn_01_node");
    buttonChance = background->getChildByName("btn_02_node");
    buttonStory = background->getChildByName("btn_03_node");
    bindEnded(kButtonBack, background, "//btn_back", [this] { pushBack(); });
    // The three tabs share the button name btn_01, so each is looked up under its own tab node.
    bindEnded(kButtonTabHistory, buttonHistory, "//btn_01", [this] { onPressedButtonTabHistory(); });
    bindEnded(kButtonTabChance, buttonChance, "//btn_01", [this] { onPressedButtonTabChance(); });
    bindEnded(kButtonTabStory, buttonStory, "//btn_01", [this] { onPressedButtonTabStory(); });
    bindEnded(kButtonSettings, background, "//btn_edit", [this] { onPressedButtonSettings(); });
    // All tabs start on "off"; the updateButton call at the end of initUI then switches the
    // selected one on.
    for (int tab : {kSelectTabChance, kSelectTabHistory, kSelectTabStory})
        playTabAnimation(tab, "off");
}

void AlbumScene::playTabAnimation(int tab, const char* animation) {
    switch (tab) {
        case kSelectTabChance:
            BKUtils::Util::doAction("btn_charenge.csb", animation, buttonChance, nullptr, false);
            break;
        case kSelectTabHistory:
            BKUtils::Util::doAction("btn_history.csb", animation, buttonHistory, nullptr, false);
            break;
        case kSelectTabStory:
            BKUtils::Util::doAction("btn_story.csb", animation, buttonStory, nullptr, false);
            break;
        default:
            break;
    }
}

// Going from history to story plays "off" on tab 1 and "on" on tab 2. The first call finds kNoTab
// in highlightedTab, which matches no case in playTabAnimation, so nothing is switched off then.
void AlbumScene::updateButton(int tab) {
    if (tab == highlightedTab)
        return;
    playTabAnimation(highlightedTab, "off");
    playTabAnimation(tab, "on");
    highlightedTab = tab;
}

// Pressing the tab already shown leaves the buttons alone but still rebuilds its list.
void AlbumScene::onPressedButtonTabHistory() {
    updateButton(kSelectTabHistory);
    initListView(kSelectTabHistory);
}

void AlbumScene::onPressedButtonTabChance() {
    updateButton(kSelectTabChance);
    initListView(kSelectTabChance);
}

void AlbumScene::onPressedButtonTabStory() {
    updateButton(kSelectTabStory);
    initListView(kSelectTabStory);
}

void AlbumScene::onPressedButtonSettings() {
    if (settingsPopup)
        settingsPopup->show();
}

// ---- the lists ---------------------------------------------------------------------------------

void AlbumScene::initListView(int tab) {
    // The list view is looked up and given its listener on the first call that finds it; later tab
    // changes reuse it, so the listener is not added twice. If it is missing, the flag stays false
    // and the next tab press looks again.
    if (!listListening) {
        setListView(background ? background->getChildByName<engine::ListView*>("ListView") : nullptr);
        if (!listView) {
            engine::logError("AlbumScene: %s has no ListView", kCsbFile);
            return;
        }
        listView->setLocalZOrder(2);
        listView->addEventListener(
            [this](engine::Ref* sender, engine::ListView::EventType type) { onTouchesList(sender, type); });
        listListening = true;
    }
    setSelectTab(static_cast<kSelectTab>(tab));
    listView->removeAllItems();
    // Each tab loads its own pictures: only one tab's stay in memory.
    engine::TextureCache::getInstance()->removeAllTextures();
    listView->setTouchEnabled(true);
    listView->setItemsMargin(10);

    // The spacer is list item 0, so the entries start at index 1. It holds no tagged cell, so a
    // touch on it finds no entry.
    pushSpacer(10);
    switch (tab) {
        case kSelectTabChance:
            // The first talk of the album is not shown.
            pushGridRows<AlbumItemChance>(chanceList, 1);
            break;
        case kSelectTabHistory:
            pushGridRows<AlbumItemHistory>(historyList, 0);
            break;
        case kSelectTabStory:
            AddOpeningData(listView, storyList, 0);
            // The last story is already on top, so the loop stops before it: five stories appear
            // in the order 4, 0, 1, 2, 3. Writing i + 1 < size() also keeps an empty list from
            // wrapping around, as size() - 1 would.
            for (size_t i = 0; i + 1 < storyList.size(); ++i)
                pushStoryRow(storyList[i]);
            break;
        default:
            engine::logAssertion(__FILE__, "initListView", 361);
            break;
    }
    pushSpacer(100);
}

void AlbumScene::pushSpacer(float height) {
    engine::Layout* spacer = engine::Layout::create();
    spacer->setContentSize(engine::Size(listView->getContentSize().width, height));
    listView->pushBackCustomItem(spacer);
}

// Lays out the list from first onwards, three to a row, the last row holding what is left: eight
// entries with first = 1 give the rows 1-3, 4-6 and 7. A list no longer than first adds no row.
template <class Cell, class Dto>
void AlbumScene::pushGridRows(const std::vector<Dto>& list, size_t first) {
    for (size_t start = first; start < list.size(); start += 3) {
        engine::Layout* row = engine::Layout::create();
        const float rowWidth = listView->getContentSize().width;
        float step = 0;
        for (size_t column = 0; column < 3 && start + column < list.size(); ++column) {
            Cell* cell = Cell::create();
            // The first cell sets the row's height and the spacing for all three, so the cells of
            // a row must share one size. With a 640 wide row and 180 wide cells, gap is (640 -
            // 540) / 4 = 25 and step is 205, which puts the centres at 115, 320 and 525.
            if (column == 0) {
                row->setContentSize(engine::Size(rowWidth, cell->getContentSize().height));
                const float gap = (rowWidth - 3 * cell->getContentSize().width) / 4;
                step = cell->getContentSize().width + gap;
            }
            cell->setAnchorPoint(engine::Vec2(0.5f, 0));
            cell->setPosition(rowWidth / 2 + (static_cast<float>(column) - 1) * step, 0);
            cell->setTag(kCellTags[column]);
            cell->setDto(list[start + column]);
            row->addChild(cell);
        }
        row->setTouchEnabled(true);
        listView->pushBackCustomItem(row);
    }
}

// One cell to a row, tagged like a first column so that onTouchesList finds it with the same
// search as in the grids.
void AlbumScene::pushStoryRow(const AlbumStoryDTO& story) {
    engine::Layout* row = engine::Layout::create();
    AlbumItemStory* cell = AlbumItemStory::create();
    row->setContentSize(engine::Size(listView->getContentSize().width, cell->getContentSize().height));
    cell->setAnchorPoint(engine::Vec2(0, 0));
    cell->setPosition(7, 0);
    cell->setTag(kCellTags[0]);
    cell->setDto(story);
    row->addChild(cell);
    row->setTouchEnabled(true);
    listView->pushBackCustomItem(row);
}

// Adds the last story to the member listView; the list and column arguments are not used.
void AlbumScene::AddOpeningData(engine::ListView*, const std::vector<AlbumStoryDTO>& stories, int) {
    if (!stories.empty())
        pushStoryRow(stories.back());
}

// ---- choosing an entry ---------------------------------------------------------------------

void AlbumScene::onTouchesList(engine::Ref*, engine::ListView::EventType type) {
    if (type != engine::ListView::EventType::ON_SELECTED_ITEM_END)
        return;
    const long rowIndex = listView->getCurSelectedIndex();
    engine::logDebug("****touchBtnIndex[%ld]", rowIndex);
    // Cell positions are in a layout 640 wide, so the touch is scaled back to it: in a 960 wide
    // window the scale is 1.5 and x = 480 becomes 320. The y is 0 because the row is already known
    // and its cells stand on its bottom edge, so x alone picks the column.
    const float layoutScale = engine::Director::getInstance()->getWinSize().width / 640.0f;
    const engine::Vec2 point(listView->getTouchBeganPosition().x / layoutScale, 0);
    // max keeps a negative index from turning into a huge size_t; the next check then rejects it.
    engine::Widget* row = listView->getItem(static_cast<size_t>(std::max(rowIndex, 0L)));
    if (!row || rowIndex < 0)
        return;
    AlbumElementBase* entry = nullptr;
    for (int tag : kCellTags) {
        engine::Node* cell = row->getChildByTag(tag);
        if (cell && cell->getBoundingBox().containsPoint(point)) {
            entry = dynamic_cast<AlbumElementBase*>(cell);
            break;
        }
    }
    // A locked cell answers nothing, not even with a sound.
    if (!entry || !entry->isUnlocked())
        return;
    if (entry->getIdx() >= 0) {
        SoundManager::getInstance()->playSE(ButtonKellAdapter<int>::kPushSE);
        setPageView(entry->getIdx());
    }
}

// Searches by the dto's own index, not by place in the list view, where the spacer, the skipped
// first talk and the opening moved to the top shift the rows. The first match wins, and an index
// that is not in the list opens nothing.
void AlbumScene::setPageView(int index) {
    engine::logDebug("AlbumScene::setPageView: %d, %d", index, highlightedTab);
    auto withIndex = [index](const auto& dto) { return dto.index == index; };
    switch (highlightedTab) {
        case kSelectTabHistory:
            if (auto found = std::find_if(historyList.begin(), historyList.end(), withIndex);
                found != historyList.end())
                onPressedItemHistory(*found);
            break;
        case kSelectTabChance:
            if (auto found = std::find_if(chanceList.begin(), chanceList.end(), withIndex);
                found != chanceList.end())
                onPressedItemChance(*found);
            break;
        case kSelectTabStory:
            if (auto found = std::find_if(storyList.begin(), storyList.end(), withIndex);
                found != storyList.end())
                onPressedItemStory(*found);
            break;
        default:
            break;
    }
}

void AlbumScene::onPressedItemHistory(const AlbumHistoryDTO& dto) {
    if (historyPopup)
        historyPopup->show(dto, nullptr);
}

void AlbumScene::onPressedItemChance(const AlbumChanceDTO& dto) {
    if (chancePopup)
        chancePopup->show(dto, nullptr);
}

void AlbumScene::onPressedItemStory(const AlbumStoryDTO& dto) {
    if (!storyPopup)
        return;
    // The dto is copied into the callback, which may run after this call has returned. The
    // GameData fields are set before moveScene so that they are ready when onMoveScene creates the
    // next scene.
    storyPopup->show(dto, [this, dto] {
        GameData* game = GameData::getInstance();
        game->storyFromAlbum = true;
        game->storyToReplay = dto;
        moveScene(dto.isOpening ? kScenePrologue : kSceneStory);
    });
}

// ---- leaving -------------------------------------------------------------------------------------

void AlbumScene::pushBack() {
    GameData::getInstance()->returnWithCurtain = true;
    whiteInCurtain([this] { moveScene(kSceneMain); });
}

TalkCurtain* AlbumScene::addCurtain(int tag) {
    TalkCurtain* curtain = TalkCurtain::create(TalkCurtain::kCurtainWhite);
    if (!curtain)
        return nullptr;
    setTalkCurtain(curtain);
    curtain->setAnchorPoint(engine::Vec2(0, 1));
    curtain->setPosition(getBaseNode()->getPosTopLeft());
    getBaseNode()->addChild(curtain, kZCurtain, tag);
    return curtain;
}

void AlbumScene::whiteInCurtain(std::function<void()> callback) {
    // This curtain is not looked up again, as it covers the screen until the scene is replaced. If
    // none can be made, the callback runs at once, so that leaving still works.
    if (TalkCurtain* curtain = addCurtain(-1)) {
        curtain->whiteIn(std::move(callback));
    } else if (callback) {
        callback();
    }
}

void AlbumScene::whiteOutCurtain(std::function<void()> callback) {
    if (TalkCurtain* curtain = addCurtain(kTagCurtain)) {
        curtain->whiteOut(std::move(callback));
    } else if (callback) {
        callback();
    }
}

// The album leads to these three scenes; another destination logs an assertion and cancels the
// move, leaving the album running. The check also ensures that the cast to kSceneType below gets a
// known value.
void AlbumScene::onMoveScene(long destination) {
    switch (destination) {
        case kSceneMain:
        case kSceneStory:
        case kScenePrologue:
            break;
        default:
            engine::logAssertion(__FILE__, "onMoveScene", 152);
            cancelMoveScene();
            return;
    }
    SceneFactory::replaceRunningScene(SceneFactory::create(static_cast<kSceneType>(destination)),
                                      kFadeSeconds);
}
