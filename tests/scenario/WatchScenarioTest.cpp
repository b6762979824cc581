/*
 * Drives one running game through a pair of pipes and edits its content meanwhile, to check what
 * reaches the screen. SetUp copies the content, spawns the game and opens the test's pipe ends as
 * `commands` and `output`. stateAfter() sends script lines and a state command, then blocks until
 * a state line comes back, which keeps the test and the game in step. What it reads also gathers
 * in `printed`, where the tests look for the game's messages. TearDown ends the input, waits for
 * the process and closes the output last.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ScenarioFixture.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the game the
// test's environment.
extern char** environ;

namespace {

// sparvo-play --watch on a copy of the sample's content, its script written a line at a time as
// the test goes, so that an edit lands between two commands, as a designer's save does.
class WatchScenarioTest : public ScenarioFixture {
protected:
    void SetUp() override {
        // The tests overwrite files here, so they work on a copy. contentRows() still reads the
        // untouched sample.
        std::filesystem::create_directories(content);
        for (const char* part : {"master", "campaign", "web", "assets"})
            std::filesystem::copy(std::string(SPARVO_CONTENT_DIR) + "/" + part, content + part,
                                  std::filesystem::copy_options::recursive);
        // In each pair, index 0 is the end to read from and index 1 the end to write to.
        int toGame[2];
        int fromGame[2];
        ASSERT_EQ(::pipe(toGame), 0);
        ASSERT_EQ(::pipe(fromGame), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toGame[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromGame[1], STDOUT_FILENO);
        // Errors share the pipe with standard output, so stateAfter() also collects the [E] lines.
        posix_spawn_file_actions_adddup2(&actions, fromGame[1], STDERR_FILENO);
        // The game must not hold the test's ends: with its own copy of toGame[1] open, its input
        // would never come to an end.
        posix_spawn_file_actions_addclose(&actions, toGame[1]);
        posix_spawn_file_actions_addclose(&actions, fromGame[0]);
        std::string arguments[] = {
            SPARVO_PLAY_PATH, "--headless", "--watch",     "--script", "-",   "--content",
            content,          "--data",     data + "save", "--start",  kStart};
        // These pointers lead into `arguments`, which has to outlive the spawn call. The list must
        // end with a null pointer.
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&game, SPARVO_PLAY_PATH, &actions, nullptr, argv.data(), environ), 0);
        // The child's ends are closed in the test too. With fromGame[1] still open here, fgets
        // would wait forever after the game ended instead of reporting the end.
        posix_spawn_file_actions_destroy(&actions);
        ::close(toGame[0]);
        ::close(fromGame[1]);
        commands = ::fdopen(toGame[1], "w");
        output = ::fdopen(fromGame[0], "r");
    }
    // Runs even when SetUp stopped halfway, so each step checks that there is something to
    // release. The output stays open until the game has ended, since writing to a closed pipe
    // would raise SIGPIPE in it.
    void TearDown() override {
        if (commands)
            std::fclose(commands);
        if (game > 0)
            ::waitpid(game, nullptr, 0);
        if (output)
            std::fclose(output);
    }
    // Sends the lines and reads what the game prints until the state line that the last one asks for.
    picojson::value stateAfter(const std::string& lines) {
        // `lines` must be empty or end with a newline, as the state command is appended directly.
        std::fputs((lines + "state\n").c_str(), commands);
        // A stream on a pipe is buffered: without the flush the game would wait for commands and
        // the test for its answer.
        std::fflush(commands);
        // A state line has to fit in one read; a longer one would arrive in pieces that do not
        // parse.
        char buffer[65536];
        while (std::fgets(buffer, sizeof buffer, output)) {
            const std::string line = buffer;
            printed += line;
            picojson::value state;
            if (line.starts_with("{") && engine::parseJson(state, line).empty())
                return state;
        }
        // The fatal assertions work only in void functions, so this records the failure and
        // returns a null value.
        ADD_FAILURE() << "the game ended before its state:\n" << printed;
        return {};
    }
    // A new player's way to the first story's first line: the boot, the opening and a tap; with a
    // screenshot of it when one is named.
    picojson::value firstStoryLine(const std::string& screenshot = "") {
        return stateAfter(
            "until scene prologue within 60s\nwait 17s\ntouch 320 566\n"
            "until scene story within 5s\nwait 3s\n" +
            (screenshot.empty() ? "" : "screenshot " + data + screenshot + "\n"));
    }
    // A file that cannot be opened gives an empty string, so callers check for that where it
    // matters.
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The file is closed before returning, so the full text is written out before the next command
    // is sent.
    void writeStorySource(const std::string& text) const {
        std::FILE* file = std::fopen((content + "master/story.json").c_str(), "w");
        ASSERT_TRUE(file);
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
    std::string readStorySource() const { return bytesOf(content + "master/story.json"); }

    std::string content = data + "content/";
    // These defaults tell TearDown what SetUp did not get to.
    pid_t game = -1;
    std::FILE* commands = nullptr;
    std::FILE* output = nullptr;
    std::string printed;
};

TEST_F(WatchScenarioTest, AnEditedTalkLineIsOnScreenAfterTheBootAndABrokenEditLeavesTheGameAsItWas) {
    const picojson::value before = firstStoryLine();
    ASSERT_EQ(before.get("scene").to_str(), "story") << printed;
    const std::string route = before.get("talk").get("routeId").to_str();
    std::string words;
    for (const auto& line : contentRows("story", "story_talkDetail")) {
        if (line.at("routeId").to_str() == route)
            words = line.at("word").to_str();
    }
    ASSERT_EQ(before.get("talk").get("text").to_str(), words);

    // The line as the file spells it, in its row after its route.
    std::string source = readStorySource();
    // Serializing adds the quotes and escapes. For route 5 and the word Hi the search is for "5",
    // "Hi", which cannot match inside the row of route 15.
    const std::string row = "\"" + route + "\", " + picojson::value(words).serialize();
    const size_t at = source.find(row);
    ASSERT_NE(at, std::string::npos);
    const std::string edited = "書き直した最初の一行。";
    source.replace(at, row.size(), "\"" + route + "\", " + picojson::value(edited).serialize());
    writeStorySource(source);

    const picojson::value after = stateAfter("wait 1s\n");
    EXPECT_NE(printed.find("story.json changed; re-packed story; back through the boot"), std::string::npos)
        << printed;
    EXPECT_EQ(number(after, {"masterVer", "story"}), number(before, {"masterVer", "story"}) + 1)
        << "the story package was downloaded as an update";
    EXPECT_EQ(number(after, {"masterVer", "talk"}), number(before, {"masterVer", "talk"}))
        << "the packages left as they were were not";
    // The game went back through the boot, so the same steps lead to the same line again, now with
    // the edited text.
    const picojson::value replayed = firstStoryLine();
    EXPECT_EQ(replayed.get("talk").get("text").to_str(), edited) << printed;
    EXPECT_EQ(number(replayed, {"player", "id"}), number(before, {"player", "id"})) << "the save was kept";

    // An object cut off after its first key, which no JSON parser accepts.
    writeStorySource("{\"tables\": ");
    const picojson::value broken = stateAfter("wait 1s\n");
    EXPECT_NE(printed.find("[E] " + content + "master/story.json: "), std::string::npos)
        << "the packer's own message\n"
        << printed;
    EXPECT_NE(
        printed.find("the edited content does not pack (the line above says why); the game stays on the "
                     "last good content"),
        std::string::npos)
        << printed;
    EXPECT_EQ(broken.get("scene").to_str(), "story");
    EXPECT_EQ(broken.get("talk").get("text").to_str(), edited);
    // The broken edit must not raise the version, so it equals the one after the good edit.
    EXPECT_EQ(number(broken, {"masterVer", "story"}), number(after, {"masterVer", "story"}));
    std::fputs("quit\n", commands);
    std::fflush(commands);
}

TEST_F(WatchScenarioTest, AnEditedPictureIsOnScreenAfterTheBoot) {
    const picojson::value before = firstStoryLine("before.png");
    ASSERT_EQ(before.get("scene").to_str(), "story") << printed;
    std::string picture;
    for (const auto& line : contentRows("story", "story_talkDetail")) {
        if (line.at("routeId").to_str() == before.get("talk").get("routeId").to_str())
            picture = line.at("image_talkBG").to_str();
    }
    ASSERT_FALSE(picture.empty());
    // Another of the story pictures drawn in its place, as an artist's save of the file.
    const std::filesystem::path folder = content + "assets/material/story";
    std::filesystem::path other;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Comparing bytes rules out the picture itself and any identical copy, which would leave
        // the screen unchanged. Any other .jpg will do, so the directory order does not matter.
        if (entry.path().extension() == ".jpg" && bytesOf(entry.path()) != bytesOf(folder / picture))
            other = entry.path();
    }
    ASSERT_FALSE(other.empty());
    // The target exists already, and without this option copy_file reports an error.
    std::filesystem::copy_file(other, folder / picture, std::filesystem::copy_options::overwrite_existing);

    stateAfter("wait 1s\n");
    EXPECT_NE(printed.find(picture + " changed; re-packed nothing new; back through the boot"),
              std::string::npos)
        << printed;
    // Called for its screenshot, taken at the same point of the story as before.png.
    firstStoryLine("after.png");
    const std::string shown = bytesOf(data + "after.png");
    // A missing screenshot would read as empty and pass the comparison below, so it is ruled out
    // first.
    ASSERT_FALSE(shown.empty()) << printed;
    EXPECT_NE(shown, bytesOf(data + "before.png")) << "the same screen, with the new picture";
    std::fputs("quit\n", commands);
    std::fflush(commands);
}

}  // namespace
