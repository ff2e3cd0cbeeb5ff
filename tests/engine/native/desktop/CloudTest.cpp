/*
 * Tests the desktop SDK's cloud storage at three levels: how a cloud name becomes a flat file
 * name, how the upload, metadata, link and delete calls answer, and how the loopback HTTP server
 * treats good, malformed and stalled requests. The SDK tests make a call with a numeric callback
 * id, run the app past the cloud delay and then read what the proxy recorded under that id. Links
 * are followed with real HTTP requests, so an upload must come before its link and the link before
 * the download. The server tests leave the SDK out and connect to the server directly.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "SdkTestSupport.h"
#include "Tovalen/Engine/Native/Desktop/CloudFolder.h"
#include "Tovalen/Engine/Native/Desktop/CloudServer.h"

namespace Tovalen::Engine::Native::Desktop::Test {
namespace {
namespace fs = std::filesystem;
using Plugin::Json::JObject;

// A slash is stored as a tilde, so "a/b/c.json" becomes "a~b~c.json" and no subfolder is needed.
// That is why "a~b" itself has to be refused: it would share a file with "a/b".
TEST(CloudFolderTest, CloudNamesAreStoredFlatAndClimbingNamesAreRefused) {
    const std::pair<const char*, const char*> good[] = {
        {"AllModInfo", "AllModInfo"}, {"player3f9a2c1b/AllModInfo", "player3f9a2c1b~AllModInfo"},
        {"a/b/c.json", "a~b~c.json"}, {"AllModInfo_BackUp", "AllModInfo_BackUp"}};
    for (const auto& [name, stored] : good) EXPECT_EQ(CloudFolder::StoredName(name).value_or("-"), stored) << name;
    for (const char* bad : {"", "..", "../AllModInfo", "a/../b", "/AllModInfo", "a//b", "a/", "a\\b", "a~b", ".meta",
                            "a b", "a/./b", "caf\xc3\xa9", "save..1"})
        EXPECT_FALSE(CloudFolder::StoredName(bad)) << bad;
    EXPECT_FALSE(CloudFolder::StoredName(std::string(201, 'a')));
    // This check takes the stored form, so "a/b", which StoredName would turn into "a~b", is
    // refused here. "%2e%2e" is passed undecoded and fails as it stands.
    for (const char* bad : {"..", "a..b", ".meta", "a/b", "a\\b", "%2e%2e", ""})
        EXPECT_FALSE(CloudFolder::IsServableName(bad)) << bad;
}

class CloudSdkTest : public SdkFixture {
protected:
    void SetUp() override {
        SdkBehaviour b;
        b.cloudDelay = 0.2;
        Start(b);
        save = dir / "player1" / "AllModInfo";
        fs::create_directories(save.parent_path());
        // The second line is not valid JSON, so a store that parsed or reformatted the save could
        // not return the same bytes.
        std::ofstream(save, std::ios::binary) << "c2VjcmV0IHNhdmU=\n{\"not\": \"parsed\"}";
    }
    // Fetches a URL through the app's own HTTP client. The callback replaces the placeholder, and
    // until then the loop alternates a wait with one frame, at most 200 times; if nothing comes,
    // the placeholder itself is returned and fails the caller's comparison. A refused request
    // gives text such as "HTTP 404".
    std::string Get(const std::string& url) {
        std::string body = "(no answer)";
        HttpRequest request;
        request.url = url;
        request.noProxy = true;
        app->Http().Get(request, [&](const HttpResponse& r) { body = r.ok ? r.body : "HTTP " + std::to_string(r.status); });
        for (int i = 0; i < 200 && body == "(no answer)"; ++i) {
            app->Http().Wait(20);
            app->RunFrames(1);
        }
        return body;
    }
    fs::path save;
};

TEST_F(CloudSdkTest, UploadMetadataUrlDownloadDelete) {
    const std::string name = "player1/AllModInfo";
    // Asked before the upload, so its answer describes a cloud without the file: an empty string,
    // not an object with empty fields.
    sdk->CallVoid("getCloudFileMetadata", {name, int32_t{1}});
    sdk->CallVoid("uploadCloudFile", {name, save.string(), std::string(R"({"Level":12})"), int32_t{2}});
    Run(0.1);
    EXPECT_TRUE(proxy->got.empty()) << "answers wait for the cloud delay";
    Run(0.2);
    EXPECT_EQ(proxy->Answers(1), std::vector<std::string>{""}) << "no file yet: no object";
    EXPECT_TRUE(proxy->Answer(2)->At("Status")->AsBool());

    sdk->CallVoid("getCloudFileMetadata", {name, int32_t{3}});
    sdk->CallVoid("getCloudFileUrl", {name, int32_t{4}});
    Run(0.3);
    EXPECT_EQ(proxy->Answer(3)->At("Level")->AsInt(), 12);
    EXPECT_EQ(proxy->Answer(3)->At("Size")->AsLong(), static_cast<int64_t>(fs::file_size(save)));
    const std::string url = proxy->Answer(4)->At("Url")->AsString();
    const std::string prefix = "http://127.0.0.1:" + std::to_string(sdk->CloudPort()) + "/";
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    std::ifstream in(save, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Get(url), original) << "the file comes back byte for byte";

    sdk->CallVoid("deleteCloudFile", {name, int32_t{5}});
    Run(0.3);
    EXPECT_TRUE(proxy->Answer(5)->At("Status")->AsBool());
    // The link was handed out before the delete and must stop working with it.
    EXPECT_EQ(Get(url), "HTTP 404");
    sdk->CallVoid("getCloudFileMetadata", {name, int32_t{6}});
    sdk->CallVoid("getCloudFileUrl", {name, int32_t{7}});
    Run(0.3);
    EXPECT_EQ(proxy->Answers(6), std::vector<std::string>{""});
    // Unlike the metadata answer, the link answer is still an object when the file is gone; its
    // Url is empty.
    EXPECT_EQ(proxy->Answer(7)->At("Url")->AsString(), "");
}

TEST_F(CloudSdkTest, RefusedUploadsAnswerStatusFalse) {
    const fs::path outside = fs::temp_directory_path() / "tovalen-outside-data";
    std::ofstream(outside) << "not the game's";
    sdk->CallVoid("uploadCloudFile", {std::string("../escape"), save.string(), std::string("{}"), int32_t{1}});
    sdk->CallVoid("uploadCloudFile", {std::string("AllModInfo"), outside.string(), std::string("{}"), int32_t{2}});
    sdk->CallVoid("uploadCloudFile",
                  {std::string("AllModInfo"), (dir / "none").string(), std::string("{}"), int32_t{3}});
    sdk->CallVoid("uploadCloudFile", {std::string("AllModInfo"), save.string(), std::string("Level 3"), int32_t{4}});
    std::ofstream(dir / "huge").close();
    // 16 << 20 is 16,777,216, so the file has 16,777,217 bytes.
    fs::resize_file(dir / "huge", (16u << 20) + 1);  // sparse: one byte more than a download may hold
    sdk->CallVoid("uploadCloudFile", {std::string("Huge"), (dir / "huge").string(), std::string("{}"), int32_t{5}});
    Run(0.3);
    // Removed only after the run: were it gone earlier, the refusal could come from a missing file
    // and prove nothing about the folder check.
    fs::remove(outside);
    EXPECT_FALSE(proxy->Answer(1)->At("Status")->AsBool());
    EXPECT_FALSE(proxy->Answer(2)->At("Status")->AsBool());
    EXPECT_TRUE(log.Has("outside the data folder"));
    EXPECT_FALSE(proxy->Answer(3)->At("Status")->AsBool());
    EXPECT_TRUE(proxy->Answer(4)->At("Status")->AsBool()) << "bad metadata is dropped, the file still goes up";
    EXPECT_FALSE(proxy->Answer(5)->At("Status")->AsBool());
    EXPECT_TRUE(log.Has("larger than 16 MB"));
    // Seen from the cloud folder, "../escape" would have landed here.
    EXPECT_FALSE(fs::exists(dir / "escape"));
}

// The server answers only the run's token and plain names of the cloud folder.
TEST_F(CloudSdkTest, LoopbackServerServesOnlyTheCloudFolder) {
    sdk->CallVoid("uploadCloudFile", {std::string("AllModInfo"), save.string(), std::string("{}"), int32_t{1}});
    Run(0.3);
    sdk->CallVoid("getCloudFileUrl", {std::string("AllModInfo"), int32_t{2}});
    Run(0.3);
    const std::string url = proxy->Answer(2)->At("Url")->AsString();
    const std::string path = url.substr(url.find('/', 7));  // "/<token>/AllModInfo"
    const std::string token = path.substr(1, path.find('/', 1) - 1);
    // The file really exists, so a 404 for it shows the name being refused and not a missing file.
    std::ofstream(dir / "cloud" / "..hidden") << "x";

    httplib::Client client("127.0.0.1", sdk->CloudPort());
    auto status = [&](const std::string& p) {
        auto r = client.Get(p);
        // No answer at all becomes -1, so a dropped connection cannot pass for a 404.
        return r ? r->status : -1;
    };
    EXPECT_EQ(status(path), 200);
    // The escapes stand for a slash (%2F), a dot (%2E) and a backslash (%5C). They are there
    // because a name that looks plain before decoding can point out of the folder after it.
    const std::string refused[] = {"/" + std::string(32, '0') + "/AllModInfo",  // wrong token
                                   "/" + token + "/..%2Fprefs.json",
                                   "/" + token + "/%2E%2E",
                                   "/" + token + "/..hidden",
                                   "/" + token + "/.meta",
                                   "/" + token + "/",
                                   "/" + token + "/AllModInfo/x",
                                   "/" + token + "/..%5Cprefs.json"};
    for (const std::string& p : refused) EXPECT_EQ(status(p), 404) << p;
    EXPECT_EQ(client.Post(path, "x", "text/plain")->status, 404) << "read only";
    auto head = client.Head(path);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200) << "HEAD answers as GET would";
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(fs::file_size(dir / "cloud" / "AllModInfo")));
    EXPECT_TRUE(head->body.empty());
    EXPECT_EQ(client.Head("/" + token + "/..hidden")->status, 404);
}

// Other programs on the machine can open connections to the server too:
// idle and trickling ones must neither hold a download back nor stay open.
class CloudServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(scratch.Path() / "cloud");
        std::ofstream(scratch.Path() / "cloud" / "AllModInfo", std::ios::binary) << std::string(100000, 's');
    }
    // The limits are passed when the server is built, so each test picks its own and calls this
    // before Open or Path, which both use the server.
    void Serve(CloudServerDef def) {
        server = std::make_unique<CloudServer>(folder, def);
        ASSERT_TRUE(server->Start());
    }
    // A connected socket that has sent `sent`; closed by the test's end.
    int Open(const std::string& sent = "") {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(server->Port()));
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        if (!sent.empty()) {
            EXPECT_EQ(::send(fd, sent.data(), sent.size(), 0), static_cast<ssize_t>(sent.size()));
        }
        sockets.push_back(fd);
        return fd;
    }
    // Everything the server sends until it closes (blocks until then).
    static std::string ReadToClose(int fd) {
        // recv returns 0 when the other side closes and a negative value on an error; both end the
        // loop. An empty result therefore means that no byte was received.
        std::string all;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) all.append(buffer, static_cast<size_t>(n));
        return all;
    }
    std::string Path() const {
        const std::string url = server->UrlFor("AllModInfo");
        return url.substr(url.find('/', 7));
    }
    void TearDown() override {
        for (int fd : sockets) ::close(fd);
    }
    // Members are destroyed in reverse order, so the server goes before the folder it was built on
    // and before the directory holding the files.
    Testing::ScratchDir scratch;
    CloudFolder folder{scratch.Path()};
    std::unique_ptr<CloudServer> server;
    std::vector<int> sockets;
};

TEST_F(CloudServerTest, IdleAndTricklingConnectionsNeitherStarveDownloadsNorStayOpen) {
    CloudServerDef def;
    def.requestSeconds = 0.2;
    def.maxPerClient = 8;
    Serve(def);
    for (int i = 0; i < 40; ++i) Open(i % 2 ? "G" : "");  // more than the cap: the oldest waiting ones are closed
    httplib::Client client("127.0.0.1", server->Port());
    for (int i = 0; i < 3; ++i) {
        auto r = client.Get(Path());
        ASSERT_TRUE(r) << "download " << i << ": " << httplib::to_string(r.error());
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->body.size(), 100000u);
    }
    // Within the cap, a connection that never finishes its request is
    // closed after its time, with nothing served.
    const int idle = Open("GET /" + std::string(32, '0'));
    EXPECT_EQ(ReadToClose(idle), "");
}

TEST_F(CloudServerTest, ANewConnectionBeyondTheCapClosesTheOldestWaitingOne) {
    CloudServerDef def;
    // Far longer than the test should take, so a connection closed here was closed for the cap and
    // not for its age.
    def.requestSeconds = 60;
    def.maxPerClient = 4;
    Serve(def);
    // This one and the three below fill the cap of 4; the complete request is the fifth
    // connection.
    const int first = Open();
    for (int i = 0; i < 3; ++i) Open("GET ");
    const int fresh = Open("GET " + Path() + " HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(ReadToClose(first), "") << "the oldest waiting connection makes room";
    const std::string answer = ReadToClose(fresh);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer.substr(0, 100);
    EXPECT_EQ(answer.size() - answer.find("\r\n\r\n") - 4, 100000u);
}

}  // namespace
}  // namespace Tovalen::Engine::Native::Desktop::Test
