/*
 * Tests the launching of the content server with small shell scripts in place of the server
 * program. start must find \"listening on URL\" on the program's first line and take the address
 * from it, and later lines go to the log. A program that announces nothing is refused and not left
 * running.
 */
#include <sys/stat.h>

#include <fstream>

#include "ContentServer.h"
#include "EngineFixture.h"

namespace {

class ContentServerTest : public EngineFixture {
protected:
    // A stand-in server program: a shell script with the given body.
    std::string program(const std::string& body) {
        const std::string path = writableDir + "fake-server";
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0755);
        return path;
    }
};

TEST_F(ContentServerTest, ReadsTheAnnouncedAddressPassesTheArgumentsAndStopsTheServer) {
    // The arguments are saved before the announcement, so their file is complete once start
    // returns. exec puts sleep in the shell's place, so stopping the process leaves no sleeping
    // child behind.
    const std::string fake = program(
        "echo \"$@\" > \"$(dirname \"$0\")/arguments\"\n"
        "printf 'listening on http://127.0.0.1:40123/\\nGET /prd/m.zip 200\\n'\n"
        "exec sleep 60\n");
    ContentServer server;
    ASSERT_TRUE(server.start(fake, {"--port", "0"}));
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:40123/");
    std::ifstream arguments(writableDir + "arguments");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(arguments), {}), "--port 0\n");
    server.stop();
    EXPECT_FALSE(server.isRunning());
    EXPECT_TRUE(logged("server: GET /prd/m.zip 200"));
}

TEST_F(ContentServerTest, AServerThatDoesNotAnnounceItsAddressIsStoppedAndRefused) {
    // The first program would live on for 60 seconds and has to be stopped; the second has ended
    // by itself.
    const std::pair<std::string, const char*> cases[] = {
        {"echo 'starting up'\nexec sleep 60\n",
         "expected \"listening on URL\" as its first line, got \"starting up\""},
        {"exit 3\n", "exited before announcing its address"},
    };
    for (const auto& [body, message] : cases) {
        ContentServer server;
        EXPECT_FALSE(server.start(program(body), {}));
        EXPECT_FALSE(server.isRunning());
        EXPECT_TRUE(logged(message)) << message;
    }
    ContentServer missing;
    EXPECT_FALSE(missing.start(writableDir + "no-such-program", {}));
    EXPECT_TRUE(logged("content server: cannot run " + writableDir + "no-such-program"));
}

}  // namespace
