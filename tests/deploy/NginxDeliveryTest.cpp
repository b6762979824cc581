// The sample game delivered as a studio would: the packer's output folder served as it stands by
// Debian's nginx through the configuration in tools/deploy/, only the server time answered by a
// program (sparvo-server, behind nginx), and the game booted against it with the real runner.
#include <arpa/inet.h>
#include <engine/Json.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ContentServer.h"
#include "PackageCatalog.h"
#include "Packer.h"
#include "TempFolder.h"
#include "ToolRun.h"
#include "Utils/BKServerTimeUtil.h"
#include "Utils/BuildSettings.h"

namespace {

namespace fs = std::filesystem;

// The same moment as kStartEpoch, 00:00 UTC on that day, so the two must be changed together. The
// runner takes the text, the checks use the number.
constexpr const char* kStart = "2027-01-01T09:00:00+09:00";
constexpr double kStartEpoch = 1798761600;

// Seconds since the Unix epoch with their fraction, on the same scale as kStartEpoch and the
// server's answer.
double realTime() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A file that cannot be opened reads as an empty string, so a missing log leaves a failure message
// short instead of stopping the test.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the shell would find nginx, and Debian's place for it, which is not on every user's PATH.
std::string nginxProgram() {
    // getenv returns null for an unset variable, and a string stream cannot be built from null.
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    std::vector<std::string> folders;
    for (std::string folder; std::getline(path, folder, ':');)
        folders.push_back(folder);
    // Searched last, so an nginx on the PATH wins.
    folders.push_back("/usr/sbin");
    for (const auto& folder : folders) {
        const std::string candidate = folder + "/nginx";
        // An empty PATH entry would otherwise turn into the candidate /nginx in the root folder.
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    // The empty result is what SetUp reports as a missing nginx.
    return {};
}

// A port nobody listens on now; nginx cannot be asked for one of its own choosing.
int freePort() {
    // The address is zeroed and its port left at 0, so bind lets the system choose a free port and
    // getsockname tells which. The probe is then closed so that nginx can bind the same port. A
    // failure on the way gives -1.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0)
        ::close(probe);
    return port;
}

class NginxDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(nginxProgram().empty())
            << "nginx is not installed: this suite serves the game with Debian's nginx, which "
               "scripts/test installs from scripts/test-packages";
        // The tests read the time key, its IV and the campaign address from these settings.
        ASSERT_TRUE(BuildSettings::load(BuildSettings::developmentSettingsPath()));
        // With an empty folder name, site() and prefix() would become paths relative to the
        // working directory.
        ASSERT_FALSE(dir.empty());
        const ToolRun pack =
            ToolRun::of(std::string(SPARVO_PACK_PATH) + " --out " + site() + " " + SPARVO_CONTENT_DIR);
        ASSERT_EQ(pack.status, 0) << pack.output;
        // Time only: without --root it serves no file.
        ASSERT_TRUE(timeServer.start(SPARVO_SERVER_PATH, {"--port", "0"})) << "sparvo-server did not start";
        // Cuts the seven characters of the scheme and the final slash, leaving host and port for
        // --time. A base URL of 22 characters gives the 14 that start at offset 7.
        const std::string timeAddress = timeServer.baseUrl().substr(7, timeServer.baseUrl().size() - 8);
        // Another process may take the probed port before nginx binds it.
        for (int attempt = 0; attempt < 3 && !nginx.isRunning(); ++attempt) {
            // Probed anew for each attempt and stored in the member, since url() and the test's
            // client must use the port of the attempt that succeeded.
            port = freePort();
            nginx.start(std::string(SPARVO_DEPLOY_DIR) + "/nginx-local",
                        {"--root", site(), "--port", std::to_string(port), "--time", timeAddress, "--prefix",
                         prefix()});
        }
        ASSERT_TRUE(nginx.isRunning()) << "nginx did not start:\n" << readFile(prefix() + "error.log");
    }
    // Also after a failed assertion, so that no nginx outlives its test.
    void TearDown() override {
        // nginx stops first, while the server it proxies to is still up. A status other than 0
        // fails the test and shows the error log.
        if (nginx.isRunning()) {
            EXPECT_EQ(nginx.stop(), 0) << readFile(prefix() + "error.log");
        }
        if (timeServer.isRunning()) {
            EXPECT_EQ(timeServer.stop(), 0);
        }
    }

    std::string site() const { return dir + "site/"; }
    std::string prefix() const { return dir + "nginx/"; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    // The whole answer to a GET of `path`, sent as it stands.
    std::string rawGet(const std::string& path) const {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval timeout{10, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string answer;
        const std::string request =
            "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::send(socket, request.data(), request.size(), MSG_NOSIGNAL) ==
                static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            for (ssize_t count; (count = ::recv(socket, buffer, sizeof buffer, 0)) > 0;)
                answer.append(buffer, static_cast<size_t>(count));
        }
        ::close(socket);
        return answer;
    }
    // The requests nginx answered, one line each.
    size_t served(const std::string& requestAndStatus) const {
        std::istringstream log(readFile(prefix() + "access.log"));
        size_t count = 0;
        for (std::string line; std::getline(log, line);)
            count += line.find(requestAndStatus) != std::string::npos;
        return count;
    }

    // Declared before dir, which is initialised from it, and before the servers, so it is
    // destroyed after them.
    TempFolder folder{"sparvo-deploy"};
    const std::string dir = folder.path();
    int port = -1;
    ContentServer timeServer;
    ContentServer nginx;
};

TEST_F(NginxDeliveryTest, EveryPackedFileIsServedAsItIsWithItsCacheHeadersAndOnlyTheTimeIsProxied) {
    httplib::Client client("127.0.0.1", port);

    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(site())) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const std::string path = "/" + fs::relative(entry.path(), site()).string();
        const auto answer = client.Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 200) << path;
        EXPECT_EQ(answer->body, readFile(entry.path())) << path;
    }
    // The six packages and the campaign file, then the web pages as the content has them.
    int webFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SPARVO_CONTENT_DIR) / "web"))
        webFiles += entry.is_regular_file();
    EXPECT_EQ(files, 7 + webFiles);

    struct Case {
        const char* path;
        const char* contentType;
        const char* cacheControl;
        bool wallPage;
    };
    const std::vector<Case> cases = {
        {"/prd/master.json.encrypted.zip", "application/zip", "public, max-age=60", false},
        {"/prd/talk.json.encrypted.zip", "application/zip", "public, no-cache", false},
        {"/prd/story.json.encrypted.zip", "application/zip", "public, no-cache", false},
        {"/campaign/crosslane.json.encrypted.zip", "application/zip", "public, max-age=300", false},
        {"/wall/index.html", "text/html", "public, max-age=300", true},
        {"/wall/jquery.min.js", "application/javascript", "public, max-age=300", true},
        {"/api/st", "application/json", "no-store", false},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.path);
        const auto answer = client.Get(expected.path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->get_header_value("Content-Type"), expected.contentType);
        EXPECT_EQ(answer->get_header_value("Cache-Control"), expected.cacheControl);
        EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(answer->get_header_value("Server"), "nginx");
        const std::string policy = answer->get_header_value("Content-Security-Policy");
        if (expected.wallPage) {
            EXPECT_NE(policy.find("default-src 'none'"), std::string::npos) << policy;
            EXPECT_NE(policy.find("script-src 'self'"), std::string::npos) << policy;
        } else {
            EXPECT_EQ(policy, "");
        }
    }

    // A cache asks again about a package and hears it is unchanged.
    const auto talk = client.Get("/prd/talk.json.encrypted.zip");
    ASSERT_TRUE(talk);
    ASSERT_FALSE(talk->get_header_value("ETag").empty());
    const auto again =
        client.Get("/prd/talk.json.encrypted.zip", {{"If-None-Match", talk->get_header_value("ETag")}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());

    // What the folder does not hold is a 404 that nothing caches, never another file.
    for (const char* missing : {"/prd/chara.json.encrypted.zip", "/api/time", "/prd/"}) {
        const auto answer = client.Get(missing);
        ASSERT_TRUE(answer) << missing;
        EXPECT_GE(answer->status, 400) << missing;
        EXPECT_FALSE(answer->has_header("Cache-Control")) << missing;
    }

    // The server time through the proxy is the time now.
    const double before = realTime();
    const auto time = client.Get("/api/st");
    ASSERT_TRUE(time);
    const std::optional<double> serverTime = BKServerTimeUtil::readServerTime(
        time->body, BuildSettings::get().serverTimeKeyHex, BuildSettings::get().serverTimeIvHex);
    ASSERT_TRUE(serverTime) << time->body;
    EXPECT_GE(*serverTime, before - 1);
    EXPECT_LE(*serverTime, realTime() + 1);
}

// What sparvo-server refuses on the same folder: a link out of it, a dotfile (a checkout's .git, an
// rsync temporary), a literal ".." path; and no answer names the nginx version.
TEST_F(NginxDeliveryTest, LinksOutDotfilesAndTraversalsAreNotServedAndTheVersionIsNotNamed) {
    std::ofstream(dir + "passwd") << "root:x:0:0";
    fs::create_symlink(dir + "passwd", site() + "passwd");
    fs::create_directory_symlink(dir, site() + "up");
    fs::create_directories(site() + ".git");
    std::ofstream(site() + ".git/config") << "[remote]";
    std::ofstream(site() + "prd/.talk.json.encrypted.zip.Xa8Q2b") << "half a package";
    std::ofstream(site() + ".env") << "secret";

    // A link is refused (403 or 404); a dotfile is not there (404), so nothing reveals it is.
    struct Case {
        const char* path;
        bool dotfile;
    };
    for (const Case& request :
         {Case{"/passwd", false}, Case{"/up/passwd", false}, Case{"/api/st/../../passwd", false},
          Case{"/prd/../up/passwd", false}, Case{"/.git/config", true}, Case{"/.env", true},
          Case{"/prd/.talk.json.encrypted.zip.Xa8Q2b", true}, Case{"/%2egit/config", true},
          Case{"/wall/../.git/config", true}}) {
        SCOPED_TRACE(request.path);
        // A raw request, so that no client tidies the path first.
        const std::string answer = rawGet(request.path);
        const std::string status = answer.substr(0, answer.find("\r\n"));
        if (request.dotfile)
            EXPECT_EQ(status, "HTTP/1.1 404 Not Found");
        else
            EXPECT_TRUE(status == "HTTP/1.1 403 Forbidden" || status == "HTTP/1.1 404 Not Found") << status;
        for (const char* leaked : {"root:x", "[remote]", "half a package", "secret"})
            EXPECT_EQ(answer.find(leaked), std::string::npos) << answer;
        EXPECT_NE(answer.find("\r\nServer: nginx\r\n"), std::string::npos) << answer;
        EXPECT_EQ(answer.find("nginx/"), std::string::npos) << answer;
    }
}

TEST_F(NginxDeliveryTest, TheGameBootsFromNginxDownloadsImportsAndHandsOver) {
    // Read from the content folder itself, to supply the versions the booted game must report.
    const auto packages = Packer::readPackages(SPARVO_CONTENT_DIR);
    ASSERT_TRUE(packages);
    // The boot's order: the server time, the master package, the outdated others from "setting"
    // on, the server time again and the campaign file.
    std::vector<std::string> expected = {"api/st"};
    for (const char* package : {"master", "setting", "app", "word", "talk", "story"})
        expected.push_back("prd/" + PackageCatalog::find(package)->fileName());
    // The second time request comes after the packages, so a boot that skipped it or moved it
    // earlier would fail the comparison in order.
    expected.insert(expected.end(), {"api/st", Packer::urlPath(BuildSettings::get().campaignUrl)});
    for (auto& download : expected) {
        // The time answer has no file to take a size from, so its expected line ends after "200, "
        // and the comparison by prefix accepts whatever follows. For the other downloads the size
        // on disk must match.
        const std::string size =
            download == "api/st" ? "" : std::to_string(fs::file_size(site() + download)) + " bytes";
        download = "sparvo-play: download " + download + ": 200, " + size;
    }

    const std::string script = dir + "boot.play";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the runner opens it. Its last command, state, prints the JSON line parsed below.
    std::ofstream(script) << "until scene prologue within 60s\nstate\n";
    // Together with the time after the run, this brackets the moment at which the server answered.
    const double before = realTime();
    const ToolRun run = ToolRun::of(std::string(SPARVO_PLAY_PATH) + " --headless --server " + url() +
                                    " --data " + dir + "save --start " + kStart + " --script " + script);
    const double after = realTime();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("sparvo-play: content server " + url() + "\n"), std::string::npos)
        << run.output;
    // Six is the number of package names in the list above, the master package included.
    EXPECT_NE(run.output.find("packages imported: 6; scene reached: prologue; errors logged: 0;"),
              std::string::npos)
        << run.output;

    std::vector<std::string> downloads;
    picojson::value state;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("sparvo-play: download "))
            downloads.push_back(line);
        // The state is picked out of the mixed output by its opening brace; if several such lines
        // came, the last would count.
        if (line.starts_with("{")) {
            ASSERT_EQ(engine::parseJson(state, line), "");
        }
    }
    // Fatal, because the loop below indexes downloads by the positions of expected.
    ASSERT_EQ(downloads.size(), expected.size()) << run.output;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(downloads[i].starts_with(expected[i])) << downloads[i] << "\nexpected " << expected[i];

    ASSERT_TRUE(state.is<picojson::object>()) << run.output;
    EXPECT_EQ(state.get("scene").to_str(), "prologue");
    EXPECT_TRUE(state.get("ready").get<bool>());
    picojson::object versions;
    // Starts at 1 because the first package has no entry in the version maps that the state
    // reports. The packages read and the catalog are indexed in parallel, so both must keep the
    // same order.
    for (size_t type = 1; type < packages->size(); ++type)
        versions[PackageCatalog::packages()[type].subMasterName] =
            picojson::value(static_cast<double>((*packages)[type].version));
    // A picojson object is a sorted map, so equal contents serialize to equal text whatever the
    // order of insertion. Both the imported versions and those announced by the server must equal
    // the packed ones.
    EXPECT_EQ(state.get("masterVer").serialize(), picojson::value(versions).serialize());
    EXPECT_EQ(state.get("serverMasterVer").serialize(), picojson::value(versions).serialize());

    // The correction is the real time's distance from the run's virtual clock: the answer came
    // from sparvo-server through nginx.
    EXPECT_FALSE(state.get("serverTimeFailed").get<bool>());
    // The virtual clock starts at kStartEpoch and moves on during the boot, which lowers the
    // difference a little; hence the wider lower margin. If the real time were an hour before
    // kStart, the difference would be near -3600 and at least -3602.
    const double diff = state.get("serverTimeDiff").get<double>();
    EXPECT_GE(diff, before - kStartEpoch - 2);
    EXPECT_LE(diff, after - kStartEpoch + 1);
    // The log confirms it from the server's side: two time requests, at the start and after the
    // packages, and one download of the master package.
    EXPECT_EQ(served("\"GET /api/st HTTP/1.1\" 200"), 2u);
    EXPECT_EQ(served("\"GET /prd/master.json.encrypted.zip HTTP/1.1\" 200"), 1u);
}

}  // namespace
