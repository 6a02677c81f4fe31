// The achievement post cache: its file format, its limit, the sender's states with a backend
// that records what it is given, and the checks of the post script functions.
#include "ServicesCall.h"
#include "platform/FileLayer.h"

#include "services/AchievementCache.h"
#include "support/Values.h"

#include <cstring>
#include <thread>

namespace {

// The tests read and write this file directly in the save folder, so the name has to match the one
// the cache itself uses.
const char* const CACHE_FILE = "playerachievementcache.dat";

// An online backend that logs every post it is given.
class RecordingBackend : public CAchievementBackend {
public:
    bool Available() override { return true; }
    // The post methods log the call and return without reporting an outcome. The sender therefore
    // keeps waiting until a test passes a state to Threaded_UpdateComsState.
    int PostHiScore(int type, const char* name, int32_t score) override
    {
        log.push_back("score " + std::to_string(type) + " " + name + " " + std::to_string(score));
        return 0;
    }
    int PostAchievement(int type, const char* name, float value) override
    {
        log.push_back("achievement " + std::to_string(type) + " " + name + " " + std::to_string(value));
        return 0;
    }
    // Logged under a word of its own, so that the script path can be told from a post made by the
    // sender. Nothing is added to the cache list here. Floats are written with six decimals, as in
    // "cache a 0.250000".
    void CacheAchievement(const char* name, float value) override
    {
        log.push_back("cache " + std::string(name) + " " + std::to_string(value));
    }
    void ScoreAchievement(const char* name, int32_t score) override
    {
        log.push_back("post score " + std::string(name) + " " + std::to_string(score));
    }
    // The log joined with "; ", then cleared.
    std::string Take()
    {
        std::string all;
        for (const std::string& line : log)
            all += (all.empty() ? "" : "; ") + line;
        // Clearing makes each call report just what came since the last one, so an empty text
        // means that nothing was posted in between.
        log.clear();
        return all;
    }
    std::vector<std::string> log;
};

// The list, its count and the sender's state are globals shared by the tests, so the fixture
// empties the cache both before and after each test.
class AchievementCache : public FileLayer {
protected:
    void SetUp() override
    {
        FileLayer::SetUp();
        FreeAchievementCache();
    }
    void TearDown() override
    {
        FreeAchievementCache();
        // The backend is a member of this fixture, so the global pointer to it must be dropped
        // before the fixture is destroyed.
        SetAchievementBackend(nullptr);
        Set_AchievementSystem(false);
        FINALIZE_Code_Function();
        FileLayer::TearDown();
    }
    void GoOnline()
    {
        // The backend goes in first, because the next line asks whether achievements are available
        // and switches the system on with the answer.
        SetAchievementBackend(&m_backend);
        Set_AchievementSystem(AreOnlineAchievementsAvailable());
    }
    static void AddScore(const char* name, int32_t score) { AddAchievementCacheBlock(eCacheType_Score, name, &score); }
    // The type is left open, so a test can also queue a kind that the sender does not know.
    static void AddPost(int type, const char* name, float value) { AddAchievementCacheBlock(type, name, &value); }
    // The list as "type name" words in order.
    static std::string List()
    {
        std::string all;
        for (const SAchivementCache* e = g_pAchievementCache_First; e; e = e->next)
            all += (all.empty() ? "" : " ") + std::to_string(e->type) + e->name;
        return all;
    }
    std::string CacheFile() const { return Get(m_save + CACHE_FILE); }
    // One record as the file holds it: a 4-byte type, the name with its closing zero, and a 4-byte
    // value. A float is passed as the integer with the same bits, so 2.0f is 0x40000000.
    static std::string Record(int32_t type, const std::string& name, int32_t value)
    {
        std::string r((const char*)&type, 4);
        r += name;
        r.push_back('\0');
        return r + std::string((const char*)&value, 4);
    }

    RecordingBackend m_backend;
};

std::string Hex(const std::string& bytes)
{
    std::string out;
    char b[3];
    // Unsigned, since a signed byte above 0x7f would be widened to a negative int and print more
    // than two digits.
    for (unsigned char c : bytes) {
        snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}

} // namespace

// Adding an entry saves the file at once, which is why it can be read straight after. The first
// record takes 4 + 2 + 4 = 10 bytes and the second 4 + 3 + 4 = 11, together 21. The numbers lie
// low byte first, so 0.5f (0x3f000000) appears as 0000003f.
TEST_F(AchievementCache, FileHoldsTheEntriesBackToBackAndLoadsBackEqual)
{
    AddScore("a", 5);
    AddPost(eCacheType_Achievement, "bb", 0.5f);
    const std::string file = CacheFile();
    EXPECT_EQ(file.size(), 21u);
    EXPECT_EQ(Hex(file), "01000000" "6100" "05000000" "02000000" "626200" "0000003f");
    EXPECT_FALSE(g_CacheDirty);

    // Freeing drops the entries in memory and leaves the file alone, so the update that follows
    // has something to load.
    FreeAchievementCache();
    UpdateCache();
    // Stops the test here on a failed load, because the checks below follow the first and last
    // pointers.
    ASSERT_EQ(g_CacheCount, 2);
    EXPECT_EQ(List(), "1a 2bb");
    EXPECT_EQ(g_pAchievementCache_First->score, 5);
    EXPECT_EQ(g_pAchievementCache_Last->value, 0.5f);
    EXPECT_FALSE(g_CacheDirty);
    EXPECT_EQ(CacheFile(), file) << "loading writes nothing";

    // A record cut short ends the load at that point; the whole records before it stay.
    const std::string kept = Record(1, "k", 3);
    // The three tails break off inside the type, inside a name with no closing zero, and inside
    // the value: the record for "v" has 10 bytes, and 8 of them leave half its value. The lengths
    // are given because the bytes contain zeros.
    const std::string tails[] = {std::string("\x01\x00\x00", 3), std::string("\x01\x00\x00\x00zz", 6),
                                 Record(2, "v", 0).substr(0, 8)};
    for (const std::string& tail : tails) {
        // The list is emptied each round, so the entry seen afterwards comes from the file just
        // written and not from the round before.
        FreeAchievementCache();
        Put(m_save + CACHE_FILE, kept + tail);
        UpdateCache();
        EXPECT_EQ(List(), "1k") << Hex(tail);
    }
    // A missing file is an empty cache.
    FreeAchievementCache();
    std::filesystem::remove(m_save + CACHE_FILE);
    UpdateCache();
    EXPECT_EQ(g_CacheCount, 0);
}

// Entries are named by their number from 0, so the 2049th is "2048". An add is accepted while 2048
// entries are held, and that makes 2049 the real limit. The next add changes neither the list nor
// the file.
TEST_F(AchievementCache, The2049thEntryIsKeptAndThe2050thDropped)
{
    auto file = [](int n) {
        std::string all;
        for (int i = 0; i < n; ++i)
            all += Record(1, std::to_string(i), i);
        return all;
    };
    Put(m_save + CACHE_FILE, file(2048));
    UpdateCache();
    ASSERT_EQ(g_CacheCount, 2048);
    AddScore("2048", 2048);
    EXPECT_EQ(g_CacheCount, 2049);
    EXPECT_STREQ(g_pAchievementCache_Last->name, "2048");
    EXPECT_EQ(CacheFile(), file(2049));
    AddScore("2049", 2049);
    EXPECT_EQ(g_CacheCount, 2049);
    EXPECT_EQ(CacheFile(), file(2049));

    // Loading keeps the same limit and reads on through the records it drops.
    FreeAchievementCache();
    // Two records more than the limit: "2049" and "2050" are dropped, and "2048" stays last.
    Put(m_save + CACHE_FILE, file(2051));
    UpdateCache();
    EXPECT_EQ(g_CacheCount, 2049);
    EXPECT_STREQ(g_pAchievementCache_Last->name, "2048");
}

// Walks the sender through its states. A step posts the head, later steps wait, and the step after
// a reported outcome removes or moves that entry and saves the file. That step posts nothing
// itself; the next post takes another call.
TEST_F(AchievementCache, SenderPostsTheHeadAndActsOnTheOutcome)
{
    // Entries are queued while offline, and the sender takes them up after GoOnline.
    AddPost(eCacheType_Achievement, "a", 1.5f);
    AddScore("b", 7);
    AddPost(eCacheType_AchievementIncrement, "c", 2.0f);

    // Offline, nothing is sent.
    UpdateAchievementCache();
    EXPECT_EQ(g_ComsState.load(), eComsState_Idle);
    GoOnline();

    UpdateAchievementCache();
    EXPECT_EQ(m_backend.Take(), "achievement 2 a 1.500000");
    UpdateAchievementCache();
    EXPECT_EQ(m_backend.Take(), "") << "waits for the outcome";
    // The outcome arrives from another thread here, and the join makes sure that it is set before
    // the next step looks at it.
    std::thread([] { Threaded_UpdateComsState(eComsState_Succeeded); }).join();
    UpdateAchievementCache();
    EXPECT_EQ(List(), "1b 3c");
    EXPECT_EQ(g_CacheCount, 2) << "the count drops once";
    EXPECT_EQ(CacheFile(), Record(1, "b", 7) + Record(3, "c", 0x40000000));

    // A failure backs off 600 steps and puts the post behind the others.
    UpdateAchievementCache();
    EXPECT_EQ(m_backend.Take(), "score 1 b 7");
    Threaded_UpdateComsState(eComsState_Failed);
    UpdateAchievementCache();
    EXPECT_EQ(List(), "3c 1b");
    EXPECT_EQ(g_CacheCount, 2);
    EXPECT_EQ(CacheFile(), Record(3, "c", 0x40000000) + Record(1, "b", 7));
    // The wait and one step more must pass without a post; the step after them sends "c", now at
    // the head. Its kind, the increment, goes through the same backend method as a plain
    // achievement.
    for (int step = 0; step < ACHIEVEMENT_BACKOFF_STEPS + 1; ++step)
        UpdateAchievementCache();
    EXPECT_EQ(m_backend.Take(), "");
    UpdateAchievementCache();
    EXPECT_EQ(m_backend.Take(), "achievement 3 c 2.000000");

    // An unknown kind at the head is discarded with the same back-off.
    Threaded_UpdateComsState(eComsState_Succeeded);
    UpdateAchievementCache();
    // An unknown kind is accepted into the list and is recognised when it reaches the head. "b"
    // stands before it and must be sent first.
    AddPost(9, "x", 0.0f);
    UpdateAchievementCache();
    EXPECT_EQ(m_backend.Take(), "score 1 b 7");
    Threaded_UpdateComsState(eComsState_Succeeded);
    UpdateAchievementCache();
    EXPECT_EQ(List(), "9x");
    UpdateAchievementCache();
    EXPECT_EQ(List(), "");
    EXPECT_EQ(g_ComsState.load(), eComsState_BackingOff);
    EXPECT_EQ(g_SleepCount, ACHIEVEMENT_BACKOFF_STEPS);
    EXPECT_EQ(m_backend.Take(), "");
    // The emptied list leaves an empty file, so nothing is sent again next run.
    EXPECT_TRUE(std::filesystem::exists(m_save + CACHE_FILE));
    EXPECT_EQ(CacheFile(), "");
}

// The argument checks come before the test for the online system, so the errors appear although
// the system is off. The backend is already set at that point, which shows that the switch decides
// and not the presence of a backend.
TEST_F(AchievementCache, PostFunctionsCheckTheirArgumentsThenNeedTheOnlineSystem)
{
    RegisterServiceFamilies();
    SetAchievementBackend(&m_backend);
    const struct {
        const char* name;
        std::vector<KZRValue> args;
        const char* error;
    } cases[] = {
        {"achievement_post", {Str("a")}, "Illegal argument count"},
        {"achievement_post", {Num(1), Num(2)}, "Illegal argument type"},
        {"achievement_post_score", {Str("a"), Str("5")}, "Illegal argument type"},
        {"achievement_increment", {Str("a"), Num(1), Num(2)}, "Illegal argument count"},
        {"Zumo_PostScore", {Str("a"), Num(1)}, nullptr}, // offline: silently nothing
    };
    for (const auto& c : cases)
        ExpectZeroWithError(c.name, c.args, c.error);
    EXPECT_EQ(NumberOf(CallBuiltin("achievement_available", {})), 0.0);
    EXPECT_EQ(m_backend.Take(), "");

    Set_AchievementSystem(true);
    EXPECT_EQ(NumberOf(CallBuiltin("achievement_available", {})), 1.0);
    CallBuiltin("achievement_post", {Str("a"), Num(0.25)});
    CallBuiltin("achievement_post_score", {Str("s"), Num(42.9)});
    // With the system on, both calls go straight to the backend's own methods. The score 42.9
    // loses its fraction and arrives as 42.
    EXPECT_EQ(m_backend.Take(), "cache a 0.250000; post score s 42");
    EXPECT_EQ(TextResult(CallBuiltin("openfeint_accept_challenge", {})), "");
    EXPECT_EQ(Output([] { CallBuiltin("achievement_event", {Str("e")}); }), "Calling F_Zumo_AchievementEvent\n");
}
