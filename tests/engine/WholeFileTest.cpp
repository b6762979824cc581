/*
 * Checks that whole-file reading takes only regular files up to a size bound. The first test calls
 * WholeFile::read() with a small bound and compares both the bytes and the reason for a refusal.
 * The second goes through FileUtils and also checks what is logged.
 */
#include <engine/FileUtils.h>
#include <engine/WholeFile.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"

namespace {

using engine::WholeFile;

class WholeFileTest : public EngineFixture {};

TEST_F(WholeFileTest, OnlyARegularFileWithinItsBoundIsRead) {
    const std::string dir = writableDir;
    std::ofstream(dir + "small.txt") << "four";
    // Exactly 16 bytes is still within the bound of 16, and 17 is the first size refused.
    std::ofstream(dir + "edge.txt") << std::string(16, 'e');
    std::ofstream(dir + "over.txt") << std::string(17, 'o');
    std::filesystem::create_directories(dir + "folder");
    // Opening a pipe for reading normally blocks until a writer comes, so a reader that does not
    // guard against it would hang the test here.
    ASSERT_EQ(::mkfifo((dir + "pipe").c_str(), 0600), 0);

    struct Case {
        std::string path;
        std::optional<std::string> bytes;
        const char* why;
    };
    const Case cases[] = {
        {dir + "small.txt", "four", ""},
        {dir + "edge.txt", std::string(16, 'e'), ""},
        {dir + "over.txt", std::nullopt, "larger than 16 bytes"},
        {dir + "folder", std::nullopt, "not a regular file"},
        {dir + "pipe", std::nullopt, "not a regular file"},
        {"/dev/zero", std::nullopt, "not a regular file"},
        {dir + "none.txt", std::nullopt, "no such file"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(WholeFile::read(c.path, 16, why), c.bytes) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
    }
}

// The engine's own readers give nothing and one log line, never an exception or all the memory.
TEST_F(WholeFileTest, TheEngineReadsNoFolderDeviceOrHugeFileByName) {
    std::filesystem::create_directories(writableDir + "folder");
    std::ofstream(writableDir + "huge.bin").close();
    // Sets the size, one byte over the bound, without writing that many bytes.
    std::filesystem::resize_file(writableDir + "huge.bin", WholeFile::kMaxBytes + 1);
    for (const std::string& path :
         {writableDir + "folder", std::string("/dev/zero"), writableDir + "huge.bin"}) {
        clearLog();
        EXPECT_TRUE(engine::FileUtils::readFileSystem(path).isNull()) << path;
        EXPECT_EQ(countLogged("FileUtils: cannot read " + path), 1) << path;
    }
    clearLog();
    // A missing file gives null data as well, but without the log line.
    EXPECT_TRUE(engine::FileUtils::readFileSystem(writableDir + "none.bin").isNull());
    EXPECT_EQ(countLogged("cannot read"), 0);
}

}  // namespace
