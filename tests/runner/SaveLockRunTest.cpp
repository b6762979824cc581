/*
 * A Runner pointed by --data at a save folder whose lock is already held must end with kExitUsage
 * and name that folder, even when the lock's file has been deleted from it in the meantime.
 */
#include <engine/HttpTableTransport.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "Runner.h"
#include "SaveFolderLock.h"

namespace {

class SaveLockRunTest : public EngineFixture {};

TEST_F(SaveLockRunTest, ASecondRunOfTheSameSaveIsRefused) {
    const std::string data = writableDir + "save/";
    std::filesystem::create_directories(data);
    SaveFolderLock firstRun;
    ASSERT_EQ(firstRun.acquire(data), SaveFolderLock::Outcome::Acquired);
    // What a hand could delete in the folder while the first run plays.
    std::filesystem::remove(data + "save.lock");
    std::ofstream(writableDir + "play.txt") << "wait 1s\n";
    std::ostringstream said;
    int status = 0;
    // The options are asserted to parse, so the refusal checked below comes from run() and not
    // from the command line.
    auto options = RunnerOptions::fromCommandLine({"--data", data, "--script", writableDir + "play.txt",
                                                   "--server", "http://127.0.0.1:9/", "--headless"},
                                                  said, said, status);
    ASSERT_TRUE(options) << said.str();
    std::ostringstream out, err;
    EXPECT_EQ(Runner(*options, out, err, std::make_unique<engine::HttpTableTransport>()).run(),
              Runner::kExitUsage);
    EXPECT_NE(err.str().find("another run plays the save in " + data), std::string::npos) << err.str();
    // No import may be reported: the lock has to be checked before the packages are touched.
    EXPECT_EQ(out.str().find("packages imported"), std::string::npos);
}

}  // namespace
