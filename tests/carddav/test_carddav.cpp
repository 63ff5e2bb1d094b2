// Uploads to a real Radicale and a real Xandikos: discovery, the cards as the
// server keeps them, refusals, cancel and a server that goes away at a
// distance, a second upload of an edited file, and TLS.
#include "CliTest.h"
#include "OtherComputer.h"
#include "Radicale.h"

#include "carddav/AddressBookDestination.h"
#include "carddav/Discovery.h"
#include "carddav/Multistatus.h"
#include "carddav/ServerText.h"
#include "carddav/ServerUrl.h"
#include "carddav/UploadStatus.h"

#include "engine/ExportSession.h"

#include <semaphore>
#include <set>
#include <thread>

using namespace testsupport;

namespace {

// A CSV of `n` contacts with distinct names.
std::string manyContacts(int n) {
    std::string text = "First Name,Last Name,E-mail Address\r\n";
    for (int i = 0; i < n; ++i) {
        text += "Ann" + std::to_string(i) + ",Lee,ann" + std::to_string(i) + "@x.org\r\n";
    }
    return text;
}

// The server at a distance: a proxy that holds every chunk 25 ms each way and
// notes the most requests waiting for an answer at once.
class Distance {
public:
    Distance(std::uint16_t serverPort, const fs::path& dir) : stats_(dir / "in-flight.txt") {
        fs::create_directories(dir);
        proxy_.start({"python3", OLVENMARK_DELAY_PROXY, std::to_string(proxy_.port()),
                      std::to_string(serverPort), "25", stats_.string()},
                     (dir / "proxy.log").string());
        server_ = "127.0.0.1:" + std::to_string(serverPort) + "/";
    }
    // The server's URL, through the proxy.
    std::string through(std::string url) const {
        return url.replace(url.find(server_), server_.size(),
                           "127.0.0.1:" + std::to_string(proxy_.port()) + "/");
    }
    int mostInFlight() const { return std::atoi(readFile(stats_).c_str()); }

private:
    fs::path stats_;
    std::string server_;
    LocalServer proxy_;
};

class Upload : public Cli {
protected:
    void SetUp() override {
        setenv("OLVENMARK_CARDDAV_PASSWORD", kPassword, 1);
        unsetenv("XDG_DATA_HOME"); // what an upload remembers goes into the test's HOME
    }

    // Starts the hostile server at `server`, redirecting cards to `elsewhere`; its root URL.
    std::string hostile(LocalServer& server, const std::string& elsewhere = "http://127.0.0.1:9") {
        const std::string port = std::to_string(server.port());
        server.start({"python3", OLVENMARK_HOSTILE_SERVER, port, "127.0.0.1", elsewhere},
                     (dir.path() / "server.log").string());
        return "http://127.0.0.1:" + port;
    }

    Outcome upload(const std::string& url, const std::string& csv,
                   std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--map-auto", "--carddav", url, "--user", "ann", csv};
        args.insert(args.begin(), more.begin(), more.end());
        return run(args);
    }
};

// The uploads every server must take the same way run against both.
template <class Server> class UploadTo : public Upload {};
using Servers = ::testing::Types<Radicale, Xandikos>;
TYPED_TEST_SUITE(UploadTo, Servers);

} // namespace

TEST(ServerUrl, OnlyHttpsOrLoopbackHttpWithoutCredentials) {
    for (const char* url : {"https://dav.example.org/", "http://127.0.0.1:5232/ann/",
                            "http://localhost/", "http://[::1]:80/", "HTTPS://Example.org"}) {
        EXPECT_TRUE(carddav::checkServerUrl(url).checked) << url;
    }
    for (const char* url : {"http://dav.example.org/", "http://127.0.0.1.example.org/",
                            "ftp://127.0.0.1/", "dav.example"}) {
        const auto check = carddav::checkServerUrl(url);
        EXPECT_FALSE(check.checked) << url;
        EXPECT_NE(check.refusal.find(url), std::string::npos);
    }
    // The refusal of a URL with a password repeats all of it but the credentials,
    // whether or not the rest is a URL.
    for (const auto& [url, shown] :
         {std::pair{"https://ann:s3cret@dav.example.org/", "'https://…@dav.example.org/' holds"},
          {"ftp://ann:s3cret@h/x@y", "'ftp://…@h/x@y' holds"},
          {"ann:s3cret@dav example", "'…@dav example' is not"}}) {
        const auto check = carddav::checkServerUrl(url);
        EXPECT_FALSE(check.checked) << url;
        EXPECT_EQ(check.refusal.find(shown), 0u) << check.refusal;
    }
    EXPECT_TRUE(carddav::sameServer("http://127.0.0.1/a", "http://127.0.0.1:80/b"));
    EXPECT_TRUE(carddav::sameServer("HTTPS://Dav.Example.org/", "https://dav.example.org:443/x"));
    for (const char* other : {"http://127.0.0.1:81/", "https://127.0.0.1/", "http://localhost/"}) {
        EXPECT_FALSE(carddav::sameServer("http://127.0.0.1/", other)) << other;
    }
    EXPECT_EQ(carddav::lastSegment("https://h/ann/My%20Book/"), "My Book");
    EXPECT_EQ(carddav::asCollection("https://h/ann/book?x"), "https://h/ann/book/?x");
}

// Whatever a server says is shown printable and cut, without the credentials in any form.
TEST(ServerText, PrintableCutAndWithoutCredentials) {
    const carddav::ServerText shown("ann", "s3cret&Pa5");
    const std::string x199(199, 'x');
    for (const auto& [said, seen] : std::vector<std::pair<std::string, std::string>>{
             {"No\x1b]0;owned\x07\r\x7f", R"(No\x1b]0;owned\x07\x0d\x7f)"},
             {"José \xc2\x9b"
              "2J \xff\xc3 \xed\xa0\x80 \xe0\x80\x80",
              R"(José \xc2\x9b2J \xff\xc3 \xed\xa0\x80 \xe0\x80\x80)"},
             {"Basic YW5uOnMzY3JldCZQYTU= s3cret&Pa5 s3cret%26Pa5 YW5uOnMzY3JldCZQYTU",
              "Basic [hidden] [hidden] [hidden] [hidden]"},
             {x199 + "é", x199 + "…"},
             {x199 + "\x01", x199 + "…"},
             {std::string(200, 'y'), std::string(200, 'y')}}) {
        EXPECT_EQ(shown(said), seen);
    }
}

// A misbehaving server gets a clear failure, soon: no crash, no hang. Redirects
// are followed on the same server only; nothing goes to another.
TEST(HostileServer, EndlessRedirectsHugeAnswersSilenceAndElsewhereAreClearFailures) {
    TempDir dir;
    LocalServer server;
    const std::string port = std::to_string(server.port());
    server.start({"python3", OLVENMARK_HOSTILE_SERVER, port}, (dir.path() / "server.log").string());
    carddav::ServerAccess access{"ann", kPassword, {}, true};
    access.stallTimeout = std::chrono::seconds(1);
    carddav::HttpClient client(access);
    const std::string root = "http://127.0.0.1:" + port;
    for (const auto& [path, failure] : std::vector<std::pair<std::string, std::string>>{
             {"/loop/", "redirects too often"},
             {"/huge/", "longer than 8 MiB"},
             {"/silent/", "Operation too slow"},
             {"/bomb/", "not a WebDAV multistatus"},
             {"/away/",
              "the server sends you to http://localhost:" + port + "/away/; give that URL"}}) {
        const auto found = carddav::findAddressBooks(client, root + path);
        EXPECT_TRUE(found.books.empty());
        EXPECT_NE(found.failure.find(failure), std::string::npos) << found.failure;
    }
    const std::string log = readFile(dir.path() / "server.log");
    EXPECT_EQ(log.find("PROPFIND /away/"), log.rfind("PROPFIND /away/")) << log;
    const auto plain = client.request("PROPFIND", "http://dav.example.org/echo/");
    EXPECT_EQ(plain.status, 0);
    EXPECT_NE(plain.error.find("plain http"), std::string::npos) << plain.error;
    // A CA certificate file that cannot be used is said of the file, not of the server.
    writeFile(dir.path() / "bad.pem",
              "-----BEGIN CERTIFICATE-----\nnot one\n-----END CERTIFICATE-----\n");
    for (const auto& [file, why] : {std::pair{dir.path() / "none.pem", "cannot be read: No such"},
                                    {dir.path(), "is a folder"},
                                    {dir.path() / "server.log", "holds no certificate"},
                                    {dir.path() / "bad.pem", "cannot be used"}}) {
        access.caFile = file.string();
        carddav::HttpClient withCa(access);
        const auto found = carddav::findAddressBooks(withCa, "https://127.0.0.1:" + port + "/");
        EXPECT_EQ(found.failure.find("the CA certificate file " + file.string() + " " + why), 0u)
            << found.failure;
    }
}

// Server answers are untrusted: only properties found (200) count; a document
// type (whose entities could grow a small answer into gigabytes), or more depth or
// elements than any server sends, is refused whole.
TEST(Multistatus, OnlyFoundPropertiesAndNoDocumentTypeOrOutsizedShape) {
    const std::string found =
        R"(<m:multistatus xmlns:m="DAV:" xmlns:c="urn:ietf:params:xml:ns:carddav">
      <m:response><m:href>/ann/book/</m:href>
        <m:propstat><m:prop><m:resourcetype><m:collection/><c:addressbook/></m:resourcetype>
          <m:displayname> Book </m:displayname><c:supported-address-data>
            <c:address-data-type content-type="text/vcard" version="3.0"/>
            <c:address-data-type content-type="text/vcard" version="4.0"/></c:supported-address-data>
          </m:prop><m:status>HTTP/1.1 200 OK</m:status></m:propstat>
        <m:propstat><m:prop><m:current-user-principal><m:href>/x/</m:href></m:current-user-principal>
          </m:prop><m:status>HTTP/1.1 404 Not Found</m:status></m:propstat></m:response>
      <m:response><m:propstat/></m:response>
      <m:response><m:href>/ann/book/gone.vcf</m:href><m:status>HTTP/1.1 404 Not Found</m:status>
      </m:response></m:multistatus>)";
    const auto resources = carddav::parseMultistatus(found);
    ASSERT_TRUE(resources);
    ASSERT_EQ(resources->size(), 2u);
    EXPECT_TRUE(resources->front().collection);
    EXPECT_TRUE(resources->front().addressBook);
    EXPECT_EQ(resources->front().displayName, "Book");
    EXPECT_TRUE(resources->front().takesVersion4);
    EXPECT_FALSE(resources->back().takesVersion4);
    EXPECT_EQ(resources->front().principal, "");
    EXPECT_FALSE(resources->front().missing);
    EXPECT_TRUE(resources->back().missing);
    const auto shaped = [](int depth, std::size_t elements) {
        std::string xml = "<multistatus xmlns='DAV:'>";
        for (std::size_t i = depth; i < elements; ++i) {
            xml += "<b/>";
        }
        for (int i = 1; i < depth; ++i) {
            xml += "<a>";
        }
        for (int i = 1; i < depth; ++i) {
            xml += "</a>";
        }
        return xml + "</multistatus>";
    };
    EXPECT_TRUE(carddav::parseMultistatus(shaped(carddav::kMaxXmlDepth, carddav::kMaxXmlElements)));
    const std::string ok = shaped(1, 1);
    for (const std::string& bad : std::vector<std::string>{
             std::string(), "<html/>", "<multistatus xmlns='DAV:'>", "not xml",
             "<!DOCTYPE multistatus>" + ok, "<!DOCTYPE multistatus [<!ENTITY a 'b'>]>" + ok,
             "<!DOCTYPE multistatus SYSTEM 'http://127.0.0.1:1/d.dtd'>" + ok,
             "<multistatus xmlns='DAV:'>&a;</multistatus>", shaped(carddav::kMaxXmlDepth + 1, 1),
             shaped(1, carddav::kMaxXmlElements + 1)}) {
        EXPECT_FALSE(carddav::parseMultistatus(bad)) << bad.substr(0, 80);
    }
}

TEST(Discovery, FromTheServerRootOrTheBookAndChosenByName) {
    Radicale server;
    const std::string family = server.makeBook("family", "Family &amp; Friends");
    server.makeBook("work", "Work");
    carddav::HttpClient client({"ann", kPassword, {}, true});
    const auto found = carddav::findAddressBooks(client, server.root());
    ASSERT_EQ(found.books.size(), 2u) << found.failure;
    EXPECT_EQ(carddav::chooseAddressBook(found.books, "Family & Friends", client.shown()).book->url,
              family);
    EXPECT_EQ(carddav::chooseAddressBook(found.books, "family", client.shown()).book->url, family);
    for (const char* name : {"", "Home"}) {
        const auto choice = carddav::chooseAddressBook(found.books, name, client.shown());
        EXPECT_FALSE(choice.book);
        EXPECT_NE(choice.failure.find(family), std::string::npos) << choice.failure;
    }
    const auto direct = carddav::findAddressBooks(client, family);
    ASSERT_EQ(direct.books.size(), 1u);
    EXPECT_EQ(direct.books[0].name, "Family & Friends");

    carddav::HttpClient intruder({"ann", "wrong", {}, true});
    const auto refused = carddav::findAddressBooks(intruder, server.root());
    EXPECT_TRUE(refused.books.empty());
    EXPECT_NE(refused.failure.find("401"), std::string::npos) << refused.failure;
}

// The cards on the server hold exactly the lines of the strict cards a folder
// export writes; a second upload leaves everything as it was.
TYPED_TEST(UploadTo, SampleExportsArriveAsTheirStrictCardsOnce) {
    TypeParam server;
    server.makeBook("contacts", "Contacts");
    std::map<std::string, std::vector<std::string>> expected;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(OLVENMARK_EXPORTS_DIR)) {
        if (entry.path().extension() != ".csv") {
            continue;
        }
        files.push_back(entry.path().string());
        const fs::path out = this->dir.path() / entry.path().stem();
        fs::create_directories(out);
        ASSERT_EQ(this->run({"--map-auto", "--strict", files.back(), out.string()}).exit, 0);
        for (const auto& card : fs::directory_iterator(onlySubfolder(out))) {
            Radicale::addCard(expected, readFile(card.path()));
        }
        const Outcome o = this->upload(server.root(), files.back());
        EXPECT_EQ(o.exit, 0) << o.err;
    }
    EXPECT_EQ(server.stored("contacts"), expected);
    // Neither server says it stores vCard 4.0: choosing it uploads the same
    // strict cards, all of them already there.
    for (const auto& file : files) {
        const Outcome again = this->upload(server.root(), file, {"--format", "4.0"});
        EXPECT_EQ(again.exit, 0) << again.err;
        EXPECT_NE(again.out.find("Uploaded:                    0\n"), std::string::npos);
        EXPECT_NE(again.out.find("Not uploaded:                0\n"), std::string::npos);
        EXPECT_EQ(again.out.find("Already in the address book: 0\n"), std::string::npos);
    }
    EXPECT_EQ(server.stored("contacts").size(), expected.size());
    // The address book was asked which cards it holds, and it could say.
    const std::string log = readFile(this->home.logFile());
    EXPECT_EQ(log.find("could not be asked"), std::string::npos);
    EXPECT_NE(log.find("does not say it stores vCard 4.0"), std::string::npos);
}

TEST_F(Upload, UnusableServerIsOneLineAndExitTwo) {
    Radicale server;
    server.makeBook("a", "A");
    server.makeBook("b", "B");
    const std::string csv = (dir.path() / "c.csv").string();
    writeFile(csv, manyContacts(3));
    setenv("OLVENMARK_CARDDAV_PASSWORD", "not-the-password", 1);
    const Outcome wrong = upload(server.root(), csv, {"--address-book", "a"});
    EXPECT_EQ(wrong.exit, 2);
    EXPECT_NE(wrong.err.find("refused the user name or password (401"), std::string::npos);
    setenv("OLVENMARK_CARDDAV_PASSWORD", kPassword, 1);
    const Outcome twoBooks = upload(server.root(), csv);
    EXPECT_EQ(twoBooks.exit, 2);
    EXPECT_NE(twoBooks.err.find("choose an address book with --address-book"), std::string::npos);
    EXPECT_EQ(upload("http://dav.example.org/", csv).exit, 2);
    server.stop();
    const Outcome gone = upload(server.root(), csv, {"--address-book", "a"});
    EXPECT_EQ(gone.exit, 2);
    EXPECT_NE(gone.err.find("cannot be reached"), std::string::npos) << gone.err;
    EXPECT_TRUE(server.stored("a").empty());
    for (const auto& text : {wrong.out, wrong.err, readFile(home.logFile())}) {
        EXPECT_EQ(text.find("not-the-password"), std::string::npos);
    }
}

TEST_F(Upload, RefusedCardIsCountedWithTheServersStatus) {
    Radicale server("max_content_length = 1500\n");
    server.makeBook("contacts", "Contacts");
    const std::string csv = (dir.path() / "c.csv").string();
    writeFile(csv, manyContacts(2) + "Big,Note," + std::string(2000, 'x') + "@x.org\r\n");
    const Outcome o = upload(server.root(), csv);
    EXPECT_EQ(o.exit, 1);
    EXPECT_NE(o.out.find("Uploaded:                    2\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("Not uploaded:                1\n"), std::string::npos);
    EXPECT_NE(readFile(home.logFile()).find("refused the vCard of row [4]"), std::string::npos);
    EXPECT_NE(readFile(home.logFile()).find(": 413"), std::string::npos);
}

// Cancel, or a server that dies, in the middle of an upload at a distance:
// the cards on their way finish and count, and the report counts what the
// server holds. Four requests are in flight, never more.
TYPED_TEST(UploadTo, CancelOrAServerGoneAtADistanceReportsWhatTheServerHolds) {
    for (const bool cancel : {true, false}) {
        TypeParam server;
        const Distance distance(server.port(), this->dir.path() / (cancel ? "cancel" : "gone"));
        const std::string url = distance.through(server.makeBook("contacts", "Contacts"));
        ExportSession session;
        writeFile(this->dir.path() / "c.csv", manyContacts(200));
        ASSERT_EQ(session.load((this->dir.path() / "c.csv").string()),
                  ExportSession::LoadStatus::Loaded);
        session.pairByNames();
        ASSERT_TRUE(session.check());
        // The run waits after its 50th answer while this thread cancels or ends the server.
        std::binary_semaphore paused{0};
        std::binary_semaphore resume{0};
        session.setProgressObserver([&](std::int64_t done) {
            if (done == 50) {
                paused.release();
                resume.acquire();
            }
        });
        session.start(std::make_shared<carddav::AddressBookDestination>(
            carddav::ServerAccess{"ann", kPassword, {}, true}, url));
        paused.acquire();
        if (cancel) {
            session.cancel();
        } else {
            // The requests that reached the server are answered before it goes.
            std::this_thread::sleep_for(std::chrono::seconds(2));
            server.stop();
        }
        resume.release();
        session.wait();
        const auto report = session.report();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->cancelled, cancel);
        EXPECT_GE(report->written, 50);
        EXPECT_LT(report->written, 200);
        EXPECT_EQ(report->failed(), 200 - report->written);
        EXPECT_EQ(static_cast<std::int64_t>(server.stored("contacts").size()), report->written);
        EXPECT_EQ(report->stopReason.find(cancel ? "" : "the server went away: "), 0u)
            << report->stopReason;
        EXPECT_EQ(distance.mostInFlight(), 4);
    }
}

// What an upload remembers is replaced whole, never written over (a reader
// holding the old file still reads it whole), and is read back only for its
// own CSV file and address book.
TEST(UploadStatus, ReplacedWholeAndReadOnlyForItsFileAndBook) {
    TempHome home;
    unsetenv("XDG_DATA_HOME");
    const carddav::UploadStatus status("c.csv", "http://h/ann/a/");
    const fs::path folder = home.path() / ".local" / "share" / "Olvenmark" / "uploads";
    EXPECT_EQ(fs::path(status.path()).parent_path(), folder);
    EXPECT_TRUE(status.read().empty());
    const carddav::RememberedCards cards{{"u\t1\\n", {"http://h/ann/a/u.vcf", "\"e\n1\"", "d"}},
                                         {"v", {"http://h/ann/a/v.vcf", "", "d2"}}};
    std::string error;
    ASSERT_TRUE(status.write(cards, error)) << error;
    EXPECT_EQ(status.read(), cards);
    const std::string first = readFile(status.path());
    fs::create_hard_link(status.path(), home.path() / "held");
    ASSERT_TRUE(status.write({}, error)) << error;
    EXPECT_EQ(readFile(home.path() / "held"), first);
    EXPECT_TRUE(status.read().empty());
    EXPECT_EQ(listFolder(folder).size(), 1u); // nothing half written left behind
    // The same file under another book's name (copied, or a clash) names nothing there.
    const carddav::UploadStatus other("c.csv", "http://h/ann/b/");
    fs::copy_file(home.path() / "held", other.path());
    EXPECT_TRUE(other.read().empty());
    EXPECT_EQ(carddav::UploadStatus("./c.csv", "http://h/ann/a/").path(), status.path());
    EXPECT_NE(carddav::UploadStatus("d.csv", "http://h/ann/a/").path(), status.path());
    // A data folder that cannot be made: the write says why.
    setenv("XDG_DATA_HOME", (home.path() / "held").c_str(), 1);
    const carddav::UploadStatus blocked("c.csv", "http://h/ann/a/");
    EXPECT_FALSE(blocked.write(cards, error));
    EXPECT_NE(error.find("cannot write in " + (home.path() / "held").string()), std::string::npos)
        << error;
    unsetenv("XDG_DATA_HOME");
}

// A second upload of a file with two rows edited. With --replace-previous the
// edited rows' new cards come and their old ones go; with --id-column the
// edited rows' cards are replaced under the same UIDs. Either way a card
// changed on the server between the uploads is kept and counted, and what an
// upload into another address book remembered is not used.
TYPED_TEST(UploadTo, SecondUploadOfAnEditedFileReplacesAndKeepsWhatTheServerChanged) {
    TypeParam server;
    std::map<std::string, std::string> books;
    for (const char* book : {"a", "b", "c"}) {
        books[book] = server.makeBook(book, book);
    }
    const auto people = [](const std::string& ann, const std::string& bob) {
        return "Id,First Name,Last Name,E-mail Address\r\n1,Ann,Lee," + ann + "\r\n2,Bob,Ray," +
               bob + "\r\n3,Cy,Orr,cy@x.org\r\n4,Di,Fox,di@x.org\r\n";
    };
    const std::string csv = this->csv("c.csv", people("ann@x.org", "bob@x.org"));
    // The UID of the card in `book` that holds `text`.
    const auto uidWith = [&](const char* book, const std::string& text) {
        for (const auto& [uid, lines] : server.stored(book)) {
            for (const auto& line : lines) {
                if (line.find(text) != std::string::npos) {
                    return uid;
                }
            }
        }
        return std::string();
    };
    // Someone edits Bob's card in their phone.
    const auto changeBob = [&](const char* book) {
        const std::string uid = uidWith(book, "bob@x.org");
        const std::string url = books[book] + uid + ".vcf";
        const auto answer =
            carddav::HttpClient({"ann", kPassword, {}, true})
                .request("PUT", url, {"Content-Type: text/vcard"},
                         "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid +
                             "\r\nFN:Bob in the phone\r\nN:;Bob;;;\r\nEND:VCARD\r\n");
        EXPECT_TRUE(answer.ok()) << answer.describe();
    };
    const auto counts = [](int uploaded, int there, int replaced, int removed, int kept) {
        return "Uploaded:                    " + std::to_string(uploaded) +
               "\nAlready in the address book: " + std::to_string(there) +
               "\nReplaced:                    " + std::to_string(replaced) +
               "\nRemoved:                     " + std::to_string(removed) +
               "\nChanged on the server, kept: " + std::to_string(kept) + "\n";
    };
    for (const auto& [book, options] :
         {std::pair{"a", std::vector<std::string>{"--replace-previous"}},
          {"c", std::vector<std::string>{"--id-column", "Id"}}}) {
        writeFile(csv, people("ann@x.org", "bob@x.org"));
        std::vector<std::string> more = options;
        more.insert(more.end(), {"--address-book", book});
        const Outcome first = this->upload(server.root(), csv, more);
        EXPECT_NE(first.out.find(counts(4, 0, 0, 0, 0)), std::string::npos) << first.out;
        const auto before = server.stored(book);
        changeBob(book);
        writeFile(csv, people("ann@y.org", "bob@y.org"));
        const Outcome second = this->upload(server.root(), csv, more);
        EXPECT_EQ(second.exit, 0) << second.err;
        const bool byId = options.size() == 2;
        // By id: Ann's card replaced, Bob's kept as the phone left it. Else:
        // both new cards, Ann's old one removed, Bob's old one kept.
        EXPECT_NE(second.out.find(byId ? counts(0, 2, 1, 0, 1) : counts(2, 2, 0, 1, 1)),
                  std::string::npos)
            << book << second.out;
        const auto after = server.stored(book);
        EXPECT_EQ(after.size(), byId ? 4u : 5u) << book;
        EXPECT_EQ(uidWith(book, "ann@x.org"), "") << book;
        EXPECT_NE(uidWith(book, "ann@y.org"), "") << book;
        EXPECT_NE(uidWith(book, "Bob in the phone"), "") << book;
        // A third upload finds nothing to do: the card the phone changed is left for good.
        const Outcome third = this->upload(server.root(), csv, more);
        EXPECT_NE(third.out.find(counts(0, 4, 0, 0, 0)), std::string::npos) << book << third.out;
        if (byId) { // the edited contacts keep their UIDs
            const auto uids = [](const auto& cards) {
                std::set<std::string> found;
                for (const auto& card : cards) {
                    found.insert(card.first);
                }
                return found;
            };
            EXPECT_EQ(uids(after), uids(before));
        }
    }
    // The edited file into book b: what the uploads into a and c remembered is not used.
    const Outcome elsewhere =
        this->upload(server.root(), csv, {"--replace-previous", "--address-book", "b"});
    EXPECT_NE(elsewhere.out.find(counts(4, 0, 0, 0, 0)), std::string::npos) << elsewhere.out;
    EXPECT_EQ(server.stored("a").size(), 5u);
}

TEST_F(Upload, SelfSignedServerNeedsItsCertificate) {
    Radicale server(selfSignedTls(dir.path()));
    const fs::path cert = dir.path() / "cert.pem";
    server.makeBook("contacts", "Contacts", cert.string(), "https");
    const std::string csv = (dir.path() / "c.csv").string();
    writeFile(csv, manyContacts(3));
    const Outcome refused = upload(server.root("https"), csv);
    EXPECT_EQ(refused.exit, 2);
    EXPECT_NE(refused.err.find("certificate is not trusted"), std::string::npos) << refused.err;
    EXPECT_EQ(upload(server.root("https"), csv, {"--ca-file", cert.string()}).exit, 0);
    EXPECT_EQ(server.stored("contacts").size(), 3u);
}

// A server that takes cards and keeps none, answers in escape sequences and the
// credentials, or drops the connection: each card counts as the address book
// holds it, and what the server says reaches the terminal and the log printable,
// without the credentials in any form.
TEST_F(Upload, HostileServerCountsWhatItHoldsAndIsShownPrintable) {
    LocalServer server;
    const std::string root = hostile(server);
    const std::string csv = (dir.path() / "c.csv").string();
    // One card more than a check takes: the address book is asked twice.
    const int many = carddav::AddressBookDestination::kCheckBatch + 1;
    std::string shown;
    for (const auto& [path, contacts, more, exit, first] :
         std::vector<std::tuple<std::string, int, std::string, int, std::string>>{
             {"/lost/", many, "", 1, "Contacts:                    501\n"},
             {"/rude/", 2, "", 1, "Contacts:                    2\n"},
             {"/drop/", 2, "", 1, "Upload stopped at contact 1: the server went away: "},
             {"/book/", 2, "--address-book=Other", 2, ""}}) {
        writeFile(csv, manyContacts(contacts));
        const Outcome o =
            upload(root + path, csv,
                   more.empty() ? std::vector<std::string>{} : std::vector<std::string>{more});
        EXPECT_EQ(o.exit, exit) << path << o.err;
        EXPECT_EQ(o.out.find(first), 0u) << path << o.out;
        EXPECT_EQ(o.out.find("Uploaded:                    0\n") == std::string::npos, exit == 2);
        shown += o.out + o.err;
    }
    const std::string requests = readFile(dir.path() / "server.log");
    std::size_t reports = 0;
    for (auto at = requests.find("REPORT /lost/"); at != std::string::npos;
         at = requests.find("REPORT /lost/", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 2u);
    const std::string log = readFile(home.logFile());
    EXPECT_NE(log.find("does not hold the vCard of row [3]"), std::string::npos) << log;
    EXPECT_NE(log.find(R"(403 No\x1b]0;owned\x07\x1b[31m\x0dBasic [hidden] [hidden]xx)"),
              std::string::npos);
    EXPECT_NE(shown.find(R"(Book \xc2\x9b2J\xc2\x9b31m[hidden] (book))"), std::string::npos)
        << shown;
    for (const std::string raw : {"\x1b", "\r", "\xc2\x9b", kPassword, "YW5uOnMzY3JldC1QYTU1"}) {
        EXPECT_EQ((shown + log).find(raw), std::string::npos) << raw;
    }
}

// A card the server redirects to another computer does not go there: it counts
// as not uploaded and the log names where the server wanted it.
TEST_F(Upload, CardRedirectedToAnotherComputerStaysHere) {
    OtherComputer other;
    if (!other.ready() || !other.start({"python3", OLVENMARK_HOSTILE_SERVER, "{port}", "{address}"},
                                       (dir.path() / "other.log").string())) {
        GTEST_SKIP() << "another computer cannot be made here: a network namespace with a veth "
                        "pair needs root and iproute2";
    }
    LocalServer server;
    const std::string root = hostile(server, other.url());
    const std::string csv = (dir.path() / "c.csv").string();
    writeFile(csv, manyContacts(2));
    const Outcome o = upload(root + "/moved/", csv);
    EXPECT_EQ(o.exit, 1);
    EXPECT_NE(o.out.find("Not uploaded:                2\n"), std::string::npos) << o.out;
    EXPECT_EQ(readFile(dir.path() / "other.log"), "");
    EXPECT_NE(
        readFile(home.logFile()).find("the server sends you to " + other.url() + "/elsewhere/"),
        std::string::npos);
}
