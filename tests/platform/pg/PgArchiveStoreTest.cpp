// The site archive on a real PostgreSQL server that the tests start themselves: the local
// archive's promises (read back as written, tampering of each kind found), one chain under
// many writers on several hosts, a database that refuses changes, and nothing lost or doubled
// when the server goes away or a send is killed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/archive/ArchiveSession.h"
#include "core/archive/ArchiveSpool.h"
#include "platform/ArchiveSetup.h"
#include "platform/SiteArchive.h"
#include "platform/pg/PgCluster.h"
#include "support/DataFiles.h"
#ifdef SAROKO_HAVE_POSTGRESQL
#include "platform/PgArchiveStore.h"
#endif

namespace saroko {
namespace {

using namespace archive;
using test::CPgCluster;

#ifdef SAROKO_HAVE_POSTGRESQL

SessionContext Context(const std::string& user = "lab", const std::string& host = "bench") {
    SessionContext c;
    c.user = user;
    c.host = host;
    c.version = "1.22";
    c.nowUtc = [] { return int64_t{1796630400}; };
    c.offsetMinutes = [](int64_t) { return -210; };
    return c;
}

Recording Rec(const std::string& name) {
    Recording r;
    r.sha256 = Sha256Hex(&Sha256, name);
    r.size = name.size();
    r.path = "/kept/" + name;
    r.source = "download";
    r.channels.push_back({1, "室温", 1204708020, "2008/ 3/ 5(Wed) 9: 7' 0", 60, 1440});
    r.channels.push_back({2, "冷蔵庫", 1204708020, "2008/ 3/ 5(Wed) 9: 7' 0", 60, 1440});
    return r;
}

// The code block that follows `marker` in docs/ARCHIVE.md.
std::string DocBlock(const std::string& marker) {
    const std::string doc = test::ReadDataFile("../../docs/ARCHIVE.md");
    const std::size_t at = doc.find("<!-- " + marker);
    if (at == std::string::npos)
        return {};
    const std::size_t open = doc.find('\n', doc.find("```", at)) + 1;
    return doc.substr(open, doc.find("\n```", open) + 1 - open);
}

template <class F> int InChild(F body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 99;
        try {
            rc = body();
        } catch (...) {
        }
        ::_exit(rc);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class PgArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        cluster = CPgCluster::Get();
        if (!cluster)
            GTEST_SKIP() << CPgCluster::Reason();
        // One database per test: each starts empty.
        db = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : db)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        db = "t_" + db.substr(0, 24);
        cluster->CreateDatabase(db);
    }
    std::string Sql(const std::string& sql, const std::string& user = CPgCluster::kAdmin) {
        std::string out = cluster->Psql(db, sql, nullptr, user);
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
    std::vector<Event> Events() {
        CPgArchiveStore s(cluster->Conninfo(db));
        std::vector<Event> ev;
        EXPECT_EQ(s.Events(ev), StoreStatus::kOk) << s.LastError();
        return ev;
    }

#ifdef SAROKO_CLI
    // saroko-cli with its folders under `home`, on the archive at `where`: stdout and stderr.
    std::string Cli(const QTemporaryDir& home, const std::string& where, const std::string& args,
                    int* status) {
        const std::string h = home.path().toStdString();
        return cluster->Shell(db,
                              "env XDG_CONFIG_HOME='" + h + "/config' XDG_DATA_HOME='" + h +
                                  "/data' '" SAROKO_CLI "' --archive '" + where + "' " + args,
                              status);
    }
#endif

    CPgCluster* cluster = nullptr;
    std::string db;
};

TEST_F(PgArchiveTest, MadeOnFirstUseReadBackAsWrittenAndLikeTheScriptInTheTree) {
    {
        CPgArchiveStore store(cluster->Conninfo(db));
        ASSERT_EQ(store.OpenStatus(), StoreStatus::kOk) << store.LastError();
        EXPECT_EQ(store.SchemaVersion(), CPgArchiveStore::kSiteSchemaVersion);
        CArchiveSession s(&store, &Sha256, Context());
        Recording a = Rec("a");
        a.utcOffsetMinutes = -210;
        a.transcriptPath = "/kept/a.exchange.txt";
        KeptFile k;
        k.path = "/kept/a";
        EXPECT_EQ(s.Keep(a, "downloaded", k).id, 1);
        s.RecordAbout(EventKind::Changed, a.sha256, "name", "室温", "冷蔵庫\nB\\", "誤記");
        Recording f = Rec("f");
        f.source = "file";
        f.utcOffsetMinutes.reset();
        s.Record(EventKind::Opened, f); // a file seen the first time: created, then opened
        EXPECT_EQ(s.Waiting(), 0u);
        ASSERT_EQ(store.SaveChecks({{"/kept/a", 1, "changed", "t1"}}), StoreStatus::kOk);
        ASSERT_EQ(store.SaveChecks({{"/kept/a", 1, "verified", "t2"}}), StoreStatus::kOk);
    }
    CPgArchiveStore store(cluster->Conninfo(db)); // a second open finds the schema made
    std::optional<Recording> r;
    ASSERT_EQ(store.FindRecording(Rec("a").sha256, r), StoreStatus::kOk);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->utcOffsetMinutes, -210);
    EXPECT_EQ(r->transcriptPath, "/kept/a.exchange.txt");
    EXPECT_EQ(r->channels, Rec("a").channels);
    std::vector<Recording> all;
    ASSERT_EQ(store.Recordings(all), StoreStatus::kOk);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].channels, Rec("f").channels);
    EXPECT_FALSE(all[1].utcOffsetMinutes);
    bool kept = false;
    ASSERT_EQ(store.FindByPath("/kept/a", r, kept), StoreStatus::kOk);
    EXPECT_TRUE(r && r->id == 1 && kept);
    ASSERT_EQ(store.FindByPath("/kept/f", r, kept), StoreStatus::kOk);
    EXPECT_TRUE(r && r->id == 2 && !kept);
    ASSERT_EQ(store.FindByPath("/kept/none", r, kept), StoreStatus::kOk);
    EXPECT_FALSE(r);
    std::vector<FileCheck> checks;
    ASSERT_EQ(store.Checks(checks), StoreStatus::kOk);
    EXPECT_EQ(checks, (std::vector<FileCheck>{{"/kept/a", 1, "verified", "t2"}}));
    const std::vector<Event> ev = Events();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[1].newValue, "冷蔵庫\nB\\");
    EXPECT_EQ(ev[3].kind, EventKind::Opened);
    EXPECT_FALSE(CheckChain(&Sha256, ev));
    EXPECT_EQ(ev[0].hash, Sha256Hex(&Sha256, kGenesisHash + CanonicalText(ev[0])));

    // The script an administrator runs makes the same tables, column for column.
    const std::string scripted = db + "_script";
    cluster->CreateDatabase(scripted);
    std::ofstream(cluster->Folder() + "/schema.sql") << PgSchemaScript();
    int status = -1;
    cluster->Shell(scripted,
                   "psql -X -q -1 -v ON_ERROR_STOP=1 -f " + cluster->Folder() + "/schema.sql",
                   &status);
    EXPECT_EQ(status, 0);
    const std::string columns =
        "SELECT string_agg(table_name || '.' || column_name || ' ' || data_type || ' ' ||"
        " is_nullable, ',' ORDER BY table_name, ordinal_position) FROM"
        " information_schema.columns WHERE table_schema = 'public'";
    EXPECT_EQ(cluster->Psql(scripted, columns), cluster->Psql(db, columns));
    EXPECT_NE(cluster->Psql(db, columns).find("events.user text NO"), std::string::npos);
    CPgArchiveStore onScript(cluster->Conninfo(scripted));
    EXPECT_EQ(onScript.OpenStatus(), StoreStatus::kOk) << onScript.LastError();
    // A version 3 archive is brought up to date by the first program that may make tables.
    const std::string older = db + "_v3";
    cluster->CreateDatabase(older);
    const std::string whole = PgSchemaScript();
    std::ofstream(cluster->Folder() + "/v3.sql") << whole.substr(0, whole.find("-- version 4"));
    cluster->Shell(older, "psql -X -q -1 -v ON_ERROR_STOP=1 -f " + cluster->Folder() + "/v3.sql",
                   &status);
    EXPECT_EQ(CPgArchiveStore(cluster->Conninfo(older)).SchemaVersion(),
              CPgArchiveStore::kSiteSchemaVersion);
    EXPECT_EQ(cluster->Psql(older, columns), cluster->Psql(db, columns));
    // A schema of a newer program is read by no older one.
    Sql("INSERT INTO schema_version VALUES (" +
        std::to_string(CPgArchiveStore::kSiteSchemaVersion + 1) + ")");
    CPgArchiveStore newer(cluster->Conninfo(db));
    EXPECT_EQ(newer.OpenStatus(), StoreStatus::kNewerSchema);
}

// Each kind of tampering an administrator could do past the triggers is found by the chain
// check, at the event where it happened.
TEST_F(PgArchiveTest, TamperingOfEachKindIsFound) {
    struct Row {
        const char* name;
        const char* sql;
        ChainBreak expected;
    };
    const Row rows[] = {
        {"changed", "UPDATE events SET new_value = 'x' WHERE seq = 3", {3, "changed"}},
        {"removed", "DELETE FROM events WHERE seq = 3", {3, "removed"}},
        {"inserted",
         "UPDATE events SET seq = -seq WHERE seq >= 3; UPDATE events SET seq = 1 - seq WHERE"
         " seq < 0; INSERT INTO events SELECT 3, time_utc, utc_offset_minutes, \"user\", host,"
         " version, event, detail, recording_id, sha256, old_value, 'forged', reason,"
         " prev_hash, hash, NULL FROM events WHERE seq = 2",
         {0, "inserted"}},
        {"reordered",
         "UPDATE events SET seq = -1 WHERE seq = 3; UPDATE events SET seq = 3 WHERE seq = 4;"
         " UPDATE events SET seq = 4 WHERE seq = -1",
         {3, "reordered"}},
        {"changed, a name", "UPDATE events SET \"user\" = 'mallory' WHERE seq = 5", {5, "changed"}},
    };
    for (const Row& row : rows) {
        const std::string one = db + "_" + std::to_string(&row - rows);
        cluster->CreateDatabase(one);
        {
            CPgArchiveStore store(cluster->Conninfo(one));
            CArchiveSession s(&store, &Sha256, Context());
            for (int i = 0; i < 6; ++i)
                s.Record(EventKind::Opened, Rec("t" + std::to_string(i % 2)));
        }
        // Past the triggers, as only the database's superuser can go.
        int status = -1;
        const std::string out = cluster->Psql(
            one, std::string("SET session_replication_role = replica; ") + row.sql, &status);
        ASSERT_EQ(status, 0) << out;
        CPgArchiveStore store(cluster->Conninfo(one));
        std::vector<Event> ev;
        ASSERT_EQ(store.Events(ev), StoreStatus::kOk);
        const std::optional<ChainBreak> b = CheckChain(&Sha256, ev);
        ASSERT_TRUE(b) << row.name;
        EXPECT_EQ(b->what, row.expected.what) << row.name;
        // An inserted copy is found at itself or at the event it copies.
        if (row.expected.seq > 0)
            EXPECT_EQ(b->seq, row.expected.seq) << row.name;
        else
            EXPECT_TRUE(b->seq == 2 || b->seq == 3) << b->seq;
    }
}

// The roles of docs/ARCHIVE.md: a writer appends and reads and cannot change or remove an
// event; a reviewer reads and cannot write; the triggers refuse the owner too.
TEST_F(PgArchiveTest, TheDatabaseRefusesChangesToTheTrail) {
    {
        CPgArchiveStore owner(cluster->Conninfo(db));
        ASSERT_EQ(owner.OpenStatus(), StoreStatus::kOk) << owner.LastError();
    }
    int status = -1;
    const std::string roles = DocBlock("roles.sql");
    ASSERT_FALSE(roles.empty());
    const std::string out = cluster->Psql(db, roles, &status);
    ASSERT_EQ(status, 0) << out;
    {
        CPgArchiveStore writer(cluster->Conninfo(db, "station1"));
        ASSERT_EQ(writer.OpenStatus(), StoreStatus::kOk) << writer.LastError();
        CArchiveSession s(&writer, &Sha256, Context());
        KeptFile k;
        k.path = "/kept/a";
        s.Keep(Rec("a"), "downloaded", k);
        s.Keep(Rec("b"), "downloaded", k); // a path kept again
        s.RecordAbout(EventKind::Reported, Rec("a").sha256, {}, {}, "/r.pdf sha256:00");
        EXPECT_EQ(s.Waiting(), 0u) << s.TakeMessage();
        EXPECT_EQ(writer.SaveChecks({{"/kept/a", 2, "verified", "t"}}), StoreStatus::kOk);
        EXPECT_EQ(writer.SaveChecks({{"/kept/a", 2, "changed", "t2"}}), StoreStatus::kOk);
    }
    for (const char* sql :
         {"UPDATE events SET reason = 'x'", "DELETE FROM events", "TRUNCATE events"}) {
        EXPECT_NE(Sql(sql, "station1").find("permission denied"), std::string::npos) << sql;
        EXPECT_NE(Sql(sql).find("append-only"), std::string::npos) << sql;
    }
    EXPECT_NE(Sql("INSERT INTO file_checks VALUES ('p', 1, 'verified', 't')", "quality")
                  .find("permission denied"),
              std::string::npos);
    CPgArchiveStore reviewer(cluster->Conninfo(db, "quality"));
    CArchiveSession s(&reviewer, &Sha256, Context());
    EXPECT_TRUE(s.Find(Rec("a").sha256));
    s.RecordAbout(EventKind::Opened, Rec("a").sha256, {});
    EXPECT_EQ(s.LastStatus(), StoreStatus::kReadOnly);
    EXPECT_NE(s.TakeMessage().find("読み取り専用"), std::string::npos);
    const std::vector<Event> ev = Events(); // the writer's three, not the reviewer's
    EXPECT_EQ(ev.size(), 3u);
    EXPECT_FALSE(CheckChain(&Sha256, ev));
}

// Eight programs on two hosts append a thousand events each at once: one chain of all.
TEST_F(PgArchiveTest, EightWritersOnTwoHostsMakeOneWholeChain) {
    constexpr int kWriters = 8, kEach = 1000;
    { CPgArchiveStore create(cluster->Conninfo(db)); }
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<pid_t> pids;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            CPgArchiveStore store(cluster->Conninfo(db));
            CArchiveSession s(&store, &Sha256,
                              Context("w" + std::to_string(w), w % 2 ? "host-b" : "host-a"));
            const std::string sha = Rec("shared").sha256;
            for (int i = 0; i < kEach; ++i) {
                s.RecordAbout(EventKind::Opened, sha, std::to_string(i));
                if (s.Waiting() != 0)
                    ::_exit(1);
            }
            ::_exit(0);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::vector<Event> ev = Events();
    ASSERT_EQ(ev.size(), std::size_t{kWriters * kEach});
    EXPECT_FALSE(CheckChain(&Sha256, ev));
    std::map<std::string, std::vector<int>> by;
    for (const Event& e : ev)
        by[e.host + "/" + e.user].push_back(std::stoi(e.detail));
    ASSERT_EQ(by.size(), std::size_t{kWriters});
    for (const auto& [who, order] : by) { // each writer's events whole and in its own order
        ASSERT_EQ(order.size(), std::size_t{kEach}) << who;
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(order[static_cast<std::size_t>(i)], i) << who;
    }
    std::cout << "[ figures  ] " << kWriters * kEach << " appends by " << kWriters << " writers in "
              << seconds << " s\n";
}

// The server stopped mid-run: one message, the events wait on disk and go, in order and once,
// when it answers again, in the same run or the next.
TEST_F(PgArchiveTest, TheServerAwayLosesNothingAndDoublesNothing) {
    { CPgArchiveStore create(cluster->Conninfo(db)); }
    QTemporaryDir dir;
    const std::string spool = dir.filePath("site.spool").toStdString();
    int64_t now = 1000;
    int ids = 0;
    auto open = [&] {
        return std::make_unique<CSpooledArchiveStore>(
            std::make_unique<CPgArchiveStore>(cluster->Conninfo(db)),
            std::make_unique<CFileSpool>(spool), &Sha256,
            [&ids] { return "id-" + std::to_string(++ids); }, [&now] { return now; });
    };
    {
        std::unique_ptr<CSpooledArchiveStore> store = open();
        CArchiveSession s(store.get(), &Sha256, Context());
        store->OnSiteFailure([&s](StoreStatus st) { s.NoteFailure(st); });
        s.Record(EventKind::Opened, Rec("a"));
        EXPECT_EQ(store->Waiting(), 0u);
        ASSERT_TRUE(cluster->Stop());
        for (int i = 0; i < 5; ++i) {
            now += 30; // the second try waits for the retry interval
            s.RecordAbout(EventKind::Exported, Rec("a").sha256, std::to_string(i));
        }
        EXPECT_EQ(s.Waiting(), 0u); // on disk, not in memory
        EXPECT_EQ(store->Waiting(), 5u);
        EXPECT_NE(s.TakeMessage().find("作業はそのまま続けられます"), std::string::npos);
        EXPECT_EQ(s.TakeMessage(), ""); // once
        ASSERT_TRUE(cluster->Start());
        now += CSpooledArchiveStore::kRetrySeconds - 1;
        s.RecordAbout(EventKind::Exported, Rec("a").sha256, "5");
        EXPECT_EQ(store->Waiting(), 6u); // just inside the retry interval: not tried yet
        now += 1;
        s.RecordAbout(EventKind::Exported, Rec("a").sha256, "6");
        EXPECT_EQ(store->Waiting(), 0u);
        ASSERT_TRUE(cluster->Stop());
        s.RecordAbout(EventKind::Exported, Rec("a").sha256, "7");
        EXPECT_EQ(store->Waiting(), 1u);
    }
    ASSERT_TRUE(cluster->Start());
    open()->Send(); // the next run sends what the last one left
    EXPECT_FALSE(std::filesystem::exists(spool));
    const std::vector<Event> ev = Events();
    std::vector<std::string> details;
    for (const Event& e : ev)
        details.push_back(e.detail);
    EXPECT_EQ(details,
              (std::vector<std::string>{"imported", "", "0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_FALSE(CheckChain(&Sha256, ev));
    EXPECT_EQ(Sql("SELECT count(DISTINCT event_id) FROM events"), "10");
}

// kill -9 at any moment of a send: what the spool held is in the chain exactly once.
TEST_F(PgArchiveTest, AKilledSendLosesNothingAndDoublesNothing) {
    constexpr int kEvents = 5000;
    { CPgArchiveStore create(cluster->Conninfo(db)); }
    QTemporaryDir dir;
    const std::string spool = dir.filePath("site.spool").toStdString();
    {
        std::string text;
        for (int i = 0; i < kEvents; ++i) {
            SpooledEntry e;
            e.id = "k" + std::to_string(i);
            e.entry.event.kind = EventKind::Opened;
            e.entry.event.detail = std::to_string(i);
            e.entry.event.recordingSha256 = Rec("k").sha256;
            if (i == 0)
                e.entry.recording = Rec("k");
            text += SpoolLine(e);
        }
        std::ofstream(spool) << text;
    }
    // The file spool, killing its program where `killAt` says: never, or as the spool is to
    // be emptied, right after the server committed.
    class CKillingSpool final : public ISpoolFile {
    public:
        CKillingSpool(const std::string& path, bool kill) : m_file(path), m_bKill(kill) {}
        bool Lock() override { return m_file.Lock(); }
        void Unlock() override { m_file.Unlock(); }
        bool Read(std::string& out) override { return m_file.Read(out); }
        bool Append(const std::string& t) override { return m_file.Append(t); }
        bool Replace(const std::string& t) override {
            if (m_bKill)
                ::raise(SIGKILL);
            return m_file.Replace(t);
        }

    private:
        CFileSpool m_file;
        bool m_bKill;
    };
    auto send = [&](bool killAfterCommit) {
        return [&, killAfterCommit] {
            CSpooledArchiveStore store(
                std::make_unique<CPgArchiveStore>(cluster->Conninfo(db)),
                std::make_unique<CKillingSpool>(spool, killAfterCommit), &Sha256,
                [] { return std::string("unused"); }, [] { return int64_t{0}; });
            return store.Send() == StoreStatus::kOk ? 0 : 1;
        };
    };
    // Killed in the middle of the send, before its commit.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(send(false)());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(Sql("SELECT count(*) FROM events"), "0");
    // Killed after the commit, before the spool was emptied: all is sent again.
    EXPECT_EQ(InChild(send(true)), -SIGKILL);
    EXPECT_EQ(Sql("SELECT count(*) FROM events"), std::to_string(kEvents));
    EXPECT_TRUE(std::filesystem::exists(spool));
    EXPECT_EQ(InChild(send(false)), 0);
    EXPECT_FALSE(std::filesystem::exists(spool));
    EXPECT_EQ(Sql("SELECT count(*) || ' ' || count(DISTINCT event_id) FROM events"),
              std::to_string(kEvents) + " " + std::to_string(kEvents));
    const std::vector<Event> ev = Events();
    EXPECT_FALSE(CheckChain(&Sha256, ev));
    for (int i = 0; i < kEvents; ++i)
        ASSERT_EQ(ev.at(static_cast<std::size_t>(i)).detail, std::to_string(i));
}

// docs/ARCHIVE.md's check, run as written: silent on a whole chain, naming the event that was
// changed.
TEST_F(PgArchiveTest, TheChainChecksWithPsqlAndSha256sumAsTheGuideShows) {
    QTemporaryDir dir;
    const std::string kept = dir.filePath("a.klg").toStdString();
    std::ofstream(kept) << "bytes";
    {
        CPgArchiveStore store(cluster->Conninfo(db));
        CArchiveSession s(&store, &Sha256, Context());
        Recording a = Rec("a");
        a.sha256 = Sha256Hex(&Sha256, "bytes");
        KeptFile k;
        k.path = kept;
        s.Keep(a, "downloaded", k);
        s.RecordAbout(EventKind::Changed, a.sha256, "name", "a\\b", "c\nd\re", "理由");
        s.RecordAbout(EventKind::Printed, a.sha256, {}, {}, "/p sha256:00");
    }
    const std::string sql = DocBlock("event.sql"), sh = DocBlock("check.sh");
    ASSERT_FALSE(sql.empty());
    ASSERT_FALSE(sh.empty());
    std::ofstream(dir.filePath("event.sql").toStdString()) << sql;
    const std::string run = "cd " + dir.path().toStdString() + " && " + sh;
    int status = -1;
    EXPECT_EQ(cluster->Shell(db, run, &status), "");
    EXPECT_EQ(status, 0);
    Sql("SET session_replication_role = replica; UPDATE events SET reason = '理由!' WHERE seq = 2");
    std::ofstream(kept) << "other bytes";
    const std::string out = cluster->Shell(db, run, &status);
    EXPECT_NE(out.find("event 2: changed"), std::string::npos) << out;
    EXPECT_EQ(out.find("event 3"), std::string::npos) << out;
    EXPECT_NE(out.find("FAILED"), std::string::npos) << out;
}

#ifdef SAROKO_CLI
// saroko-cli on the site archive: the work goes on while the server is away, status says so,
// and the next run sends what waited. A password on the command line is refused unshown.
TEST_F(PgArchiveTest, TheCommandLineWorksOnWhileTheServerIsAway) {
    QTemporaryDir home;
    const std::string where = cluster->Conninfo(db);
    auto cli = [&](const std::string& args, int* status) {
        const std::string cmd = "env XDG_CONFIG_HOME='" + home.path().toStdString() +
                                "/config' XDG_DATA_HOME='" + home.path().toStdString() +
                                "/data' '" SAROKO_CLI "' --archive '" + where + "' " + args;
        return cluster->Shell(db, cmd, status);
    };
    int status = -1;
    std::string out = cli("archive status", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("answers: yes\nwaiting: 0 events"), std::string::npos) << out;
    ASSERT_TRUE(cluster->Stop());
    out = cli("info " + test::DataFilePath("files/sound.klg"), &status);
    EXPECT_EQ(status, 0) << out;
    const std::size_t said = out.find("作業はそのまま続けられます");
    EXPECT_NE(said, std::string::npos) << out;
    EXPECT_EQ(out.find("作業はそのまま続けられます", said + 1), std::string::npos) << out;
    out = cli("archive status --json", &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("\"answers\": false"), std::string::npos) << out;
    EXPECT_NE(out.find("\"waiting\": 2"), std::string::npos) << out; // created, opened
    ASSERT_TRUE(cluster->Start());
    out = cli("archive status", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("waiting: 0 events"), std::string::npos) << out;
    EXPECT_EQ(Sql("SELECT string_agg(event || ' ' || detail, ',' ORDER BY seq) FROM events"),
              "created imported,opened ");
    const std::string secret = "postgresql://u:s3cr3t@localhost/" + db;
    out = cluster->Shell(db, "'" SAROKO_CLI "' --archive '" + secret + "' archive status", &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out.find("s3cr3t"), std::string::npos) << out;
}

// The downloads kept here are taken in by archive import alone, once (status names them until
// then); while the server is away, the log shows what waits here.
TEST_F(PgArchiveTest, KeptDownloadsAreTakenInOnceAndWhatWaitsIsShown) {
    QTemporaryDir home;
    const std::string kept = home.path().toStdString() + "/data/saroko/downloads";
    std::filesystem::create_directories(kept);
    std::filesystem::copy_file(test::DataFilePath("files/sound.klg"), kept + "/a.klg");
    auto cli = [&](const std::string& args, int* status) {
        return Cli(home, cluster->Conninfo(db), args, status);
    };
    int status = -1;
    EXPECT_NE(cli("archive status", &status).find("not taken in: 1 download kept"),
              std::string::npos);
    EXPECT_EQ(Sql("SELECT count(*) FROM events"), "0");
    for (const char* said : {"taken in: 1 download kept", "taken in: 0 downloads kept"}) {
        const std::string out = cli("archive import", &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find(said), std::string::npos) << out;
    }
    EXPECT_EQ(cli("archive status", &status).find("not taken in"), std::string::npos);
    EXPECT_EQ(Sql("SELECT string_agg(event || ' ' || detail, ',') FROM events"),
              "created imported");
    ASSERT_TRUE(cluster->Stop());
    cli("info " + test::DataFilePath("files/sound.klg"), &status);
    const std::string out = cli("archive log", &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("waiting  "), std::string::npos) << out;
    ASSERT_TRUE(cluster->Start());
    cli("archive status", &status);
    EXPECT_EQ(Sql("SELECT string_agg(event || ' ' || detail, ',' ORDER BY seq) FROM events"),
              "created imported,opened ");
}

// archive push: twice adds nothing, later events go alone, and a pushed chain changed at the
// site is found there by verify and by the guide's script.
TEST_F(PgArchiveTest, APushedLocalArchiveStaysCheckableAtTheSite) {
    QTemporaryDir home;
    const std::string local = home.filePath("local.sqlite").toStdString();
    auto cli = [&](const std::string& where, const std::string& args, int* status) {
        return Cli(home, where, args, status);
    };
    const std::string site = cluster->Conninfo(db), file = test::DataFilePath("files/sound.klg");
    int status = -1;
    cli(local, "info " + file, &status); // created (imported), opened
    ASSERT_EQ(status, 0);
    std::string out = cli(site, "archive push " + local, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("pushed 2 events"), std::string::npos) << out;
    out = cli(site, "archive push " + local, &status);
    EXPECT_NE(out.find("pushed 0 events"), std::string::npos) << out;
    cli(local, "info " + file, &status);
    // --json: what went (the local chain's numbers), what was there, the site's newest hash.
    const auto pushJson = [&](const std::string& from) {
        const nlohmann::json j = nlohmann::json::parse(
            cli(site, "archive push --json " + from + " 2>/dev/null", &status));
        return j["sent"].dump() + " " + j["already"].dump() + " " + j["first_sent"].dump() + "-" +
               j["last_sent"].dump() + " " + j["chain_head"].dump() + " " + j["error"].dump();
    };
    const std::string sent = pushJson(local);
    const std::string head = "\"" + Sql("SELECT hash FROM events WHERE seq = 3") + "\"";
    EXPECT_EQ(sent, "1 2 3-3 " + head + " null");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pushJson(local), "0 3 null-null " + head + " null");
    EXPECT_EQ(pushJson("/none.sqlite"), "0 0 null-null null \"/none.sqlite: no such archive\"");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Sql("SELECT count(*) || ' ' || count(DISTINCT origin) FROM pushed_events"), "3 1");
    EXPECT_EQ(Sql("SELECT string_agg(event || ' ' || detail, ',' ORDER BY seq) FROM events"),
              "created imported,opened ,opened ");
    out = cli(site, "archive verify", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find(": holds: 3 events"), std::string::npos) << out;
    QTemporaryDir dir;
    std::ofstream(dir.filePath("event.sql").toStdString()) << DocBlock("event.sql");
    const std::string script = "cd " + dir.path().toStdString() + " && " + DocBlock("origins.sh");
    EXPECT_EQ(cluster->Shell(db, script, &status), "");
    // Its local recording number changed: the site chain still holds, the pushed one does not.
    Sql("SET session_replication_role = replica;"
        " UPDATE pushed_events SET origin_recording_id = 7 WHERE origin_seq = 2");
    out = cli(site, "archive verify", &status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("chain holds: 3 events"), std::string::npos) << out;
    EXPECT_NE(out.find("broken at its event 2: changed"), std::string::npos) << out;
    out = cluster->Shell(db, script, &status);
    EXPECT_NE(out.find("event 2: changed"), std::string::npos) << out;
    EXPECT_EQ(out.find("event 3"), std::string::npos) << out;
}
#endif

#else

TEST(PgArchiveTest, SkippedInABuildWithoutLibpq) {
    GTEST_SKIP() << "built without libpq: the site archive's tests are skipped";
}

#endif

} // namespace
} // namespace saroko
