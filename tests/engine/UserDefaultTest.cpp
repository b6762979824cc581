/*
 * Checks the key-value store across process restarts and against damaged storage. A test either
 * writes through the singleton or plants something at the store's path before its first
 * getInstance() call, because loading happens from what lies there. Values are read back through
 * typed getters whose second argument is the answer when no usable value is found.
 */
#include <engine/FileUtils.h>
#include <engine/UserDefault.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"

namespace {

class UserDefaultTest : public EngineFixture {
protected:
    std::string storePath() const { return writableDir + engine::UserDefault::fileName(); }
};

TEST_F(UserDefaultTest, ValuesSurviveANewProcessAndAbsentKeysGiveTheDefault) {
    auto* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("masterVer:1", 7);
    store->setDoubleForKey("last_displayed_at", 1798761600.25);
    store->setStringForKey("userDefaultAppVer:", "1.2.0");
    restartProcess();
    // The instance is fetched again so that the reads below come from the file and not from the
    // memory of the ended process.
    store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("masterVer:1", 0), 7);
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("last_displayed_at", -9999), 1798761600.25);
    EXPECT_EQ(store->getStringForKey("userDefaultAppVer:", ""), "1.2.0");
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("skip_count", -9999), -9999);
    EXPECT_EQ(store->getIntegerForKey("", 42), 42);
    // A write under the empty key is dropped: the next read still gives the default 42, not 1.
    store->setIntegerForKey("", 1);
    EXPECT_EQ(store->getIntegerForKey("", 42), 42);
}

TEST_F(UserDefaultTest, ACorruptFileLoadsEmptyWithALogLineAndIsReplacedOnTheNextWrite) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store loads. The value "2" stands before the break, yet nothing of a broken file is kept and
    // the read gives 0.
    std::ofstream(storePath()) << "{\"launchStatus\": \"2\", trunc";
    auto* store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("launchStatus", 0), 0);
    EXPECT_TRUE(logged("is corrupt"));
    store->setIntegerForKey("launchStatus", 1);
    restartProcess();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("launchStatus", 0), 1);
}

TEST_F(UserDefaultTest, ANumberBeyondDoubleRangeIsACorruptFileNotACrash) {
    // Well-formed JSON, but 1e999 exceeds the largest double, about 1.8e308.
    std::ofstream(storePath()) << R"({"launchStatus": 1e999})";
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("launchStatus", 0), 0);
    EXPECT_TRUE(logged("is corrupt"));
}

// A folder at the store's path fails every read, as an I/O error does.
TEST_F(UserDefaultTest, AStoreThatCannotBeReadLoadsEmptyAndIsLeftAlone) {
    std::filesystem::create_directory(storePath());
    auto* store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("launchStatus", 3), 3);
    EXPECT_EQ(countLogged("UserDefault: "), 1);
    EXPECT_TRUE(logged("is corrupt or unreadable"));
    store->setIntegerForKey("launchStatus", 1);
    // The new value is still served from memory although the folder keeps it from being written.
    EXPECT_EQ(store->getIntegerForKey("launchStatus", 0), 1);
    EXPECT_TRUE(std::filesystem::is_directory(storePath()));
}

TEST_F(UserDefaultTest, AWrongTypeOfValueGivesTheDefault) {
    auto* store = engine::UserDefault::getInstance();
    store->setStringForKey("k", "not a number");
    EXPECT_EQ(store->getIntegerForKey("k", 5), 5);
}

}  // namespace
