// The six exported operations, through the library as the desktop program
// uses it: records on disk before Log returns, reopening appends, a torn tail
// from a crash, errors and their texts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "LogScan.h"
#include "RecordFormat.h"
#include "TempDir.h"
#include "tallylog.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace tallylog;

namespace {

// Uses wall-clock milliseconds since the epoch, the scale on which the tests compare the stored
// timeMs values.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Reads the file afresh on each call, so the scan shows only what has actually reached the file.
LogScan ScanFile(const std::string& path) {
    const std::vector<unsigned char> bytes = ReadBytes(path);
    return ScanLog(bytes.data(), bytes.size());
}

// Each test gets its own TempDir, so no test sees another test's log files.
class TallyLogApi : public ::testing::Test {
  protected:
    TempDir dir;
};

}  // namespace

TEST_F(TallyLogApi, ReportsVersionOne) {
    EXPECT_EQ(1, GetDllVersion());
}

TEST_F(TallyLogApi, RecordsRoundTripInOrder) {
    // None of the directories on this path exist yet, so the test passes only if Open creates
    // them.
    const std::string path = dir.Sub("user/tradelog/20240131.qhl");
    TallyLogHandle log = nullptr;
    // before and after bracket every Log call, so each stored time must fall between them.
    const std::int64_t before = NowMs();
    ASSERT_EQ(TALLYLOG_OK, Open(path.c_str(), TALLYLOG_MODE_FLUSHED, &log));
    ASSERT_NE(nullptr, log);

    EXPECT_EQ(0, Log(log, 3002, "0|1.4.20", 0, 0));
    EXPECT_EQ(0, Log(log, 3011, "IF2401|0|0|1|3500.000|1|\xca\xd6\xb6\xaf", 0, 0));  // 手动
    // The second text holds a two-byte character whose trail byte is '|', so the separator byte
    // inside a character must come back unchanged.
    const char* refused[2] = {"1||", "\xd6\xd0\xce\xc4|\x81\x7c|"};  // 中文, 亅 (trail '|')
    EXPECT_EQ(0, Logs(log, 3012, refused, 2, 0, 0));
    // A null text is stored as one empty text, as the fourth expected record shows.
    EXPECT_EQ(0, Log(log, 3016, nullptr, 0, 0));
    const char* one[1] = {"0|"};
    EXPECT_EQ(0, Logs(log, 3016, one, 1, 0, 0));
    Close(log);
    const std::int64_t after = NowMs();

    const LogScan scan = ScanFile(path);
    ASSERT_TRUE(scan.isLog);
    ASSERT_EQ(5u, scan.records.size());
    const std::vector<std::pair<int, std::vector<std::string>>> expected = {
        {3002, {"0|1.4.20"}},
        {3011, {"IF2401|0|0|1|3500.000|1|\xca\xd6\xb6\xaf"}},
        {3012, {"1||", "\xd6\xd0\xce\xc4|\x81\x7c|"}},
        {3016, {""}},
        {3016, {"0|"}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, scan.records[i].code);
        EXPECT_EQ(expected[i].second, scan.records[i].texts);
        EXPECT_GE(scan.records[i].timeMs, before);
        EXPECT_LE(scan.records[i].timeMs, after);
    }
    EXPECT_TRUE(scan.damaged.empty());
    EXPECT_EQ(0u, scan.tornTail.length);
}

TEST_F(TallyLogApi, EachRecordIsInTheFileBeforeLogReturns) {
    const std::string path = dir.Sub("20240131.qhl");
    // Runs the same checks in both modes, starting each from a missing file.
    for (int mode : {TALLYLOG_MODE_WRITTEN, TALLYLOG_MODE_FLUSHED}) {
        std::filesystem::remove(path);
        TallyLogHandle log = nullptr;
        ASSERT_EQ(TALLYLOG_OK, Open(path.c_str(), mode, &log));
        for (int i = 1; i <= 3; ++i) {
            ASSERT_EQ(TALLYLOG_OK, Log(log, i, "x", 0, 0));
            // Read through another handle while the log stays open.
            EXPECT_EQ(static_cast<std::size_t>(i), ScanFile(path).records.size()) << mode;
        }
        Close(log);
    }
}

#ifndef _WIN32
TEST_F(TallyLogApi, NothingLoggedIsLostWhenTheProgramCrashes) {
    const std::string path = dir.Sub("20240131.qhl");
    // The child logs two records and then aborts without Close. The parent then checks that both
    // records are already in the file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TallyLogHandle log = nullptr;
        if (Open(path.c_str(), TALLYLOG_MODE_WRITTEN, &log) != 0) {
            // _exit leaves the child without running the test framework's shutdown. Because the
            // parent requires death by a signal, a failed Open also fails the test.
            _exit(3);
        }
        Log(log, 3011, "before the crash", 0, 0);
        const char* texts[2] = {"0|", "12"};
        Logs(log, 3012, texts, 2, 0, 0);
        abort();  // no Close
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status));
    const LogScan scan = ScanFile(path);
    ASSERT_EQ(2u, scan.records.size());
    EXPECT_EQ("before the crash", scan.records[0].texts[0]);
    EXPECT_EQ((std::vector<std::string>{"0|", "12"}), scan.records[1].texts);
}
#endif

TEST_F(TallyLogApi, ReopeningTheSameDaysFileAppends) {
    const std::string path = dir.Sub("tradelog/20240131.qhl");
    // Each pass opens and closes the same file, as one login after another would.
    for (int login = 1; login <= 3; ++login) {
        TallyLogHandle log = nullptr;
        ASSERT_EQ(TALLYLOG_OK, Open(path.c_str(), TALLYLOG_MODE_FLUSHED, &log));
        EXPECT_EQ(0, Log(log, 3002, ("login " + std::to_string(login)).c_str(), 0, 0));
        Close(log);
    }
    const LogScan scan = ScanFile(path);
    ASSERT_EQ(3u, scan.records.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ("login " + std::to_string(i + 1), scan.records[i].texts[0]);
    }
    EXPECT_TRUE(scan.damaged.empty());
}

TEST_F(TallyLogApi, GoesOnAfterATornRecordLeftByACrash) {
    const std::string path = dir.Sub("20240131.qhl");
    TallyLogHandle log = nullptr;
    ASSERT_EQ(TALLYLOG_OK, Open(path.c_str(), TALLYLOG_MODE_FLUSHED, &log));
    ASSERT_EQ(0, Log(log, 1, "kept", 0, 0));
    Close(log);
    // The crash: a record only partly written.
    Record lost;
    lost.code = 2;
    lost.texts = {"never finished"};
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(EncodeRecord(lost, &bytes));
    // Keeping only the first half of an encoded record imitates a write cut off by a crash.
    bytes.resize(bytes.size() / 2);
    WriteBytes(path, bytes, true);
    // Before the reopen, the half record is the last thing in the file, so the scan reports it as
    // the torn tail.
    EXPECT_EQ(bytes.size(), ScanFile(path).tornTail.length);

    // Open appends after the torn bytes rather than removing them. Once a new record follows, the
    // same bytes count as damage in the middle, with the same length.
    ASSERT_EQ(TALLYLOG_OK, Open(path.c_str(), TALLYLOG_MODE_FLUSHED, &log));
    ASSERT_EQ(0, Log(log, 3, "after restart", 0, 0));
    Close(log);
    const LogScan scan = ScanFile(path);
    ASSERT_EQ(2u, scan.records.size());
    EXPECT_EQ("kept", scan.records[0].texts[0]);
    EXPECT_EQ("after restart", scan.records[1].texts[0]);
    ASSERT_EQ(1u, scan.damaged.size());
    EXPECT_EQ(bytes.size(), scan.damaged[0].length);
}

TEST_F(TallyLogApi, CompletesAHeaderCutShortByACrash) {
    const std::string path = dir.Sub("20240131.qhl");
    // Only the first six header bytes are present. Open must complete the header, since the scan
    // afterwards finds no damage.
    WriteBytes(path, std::vector<unsigned char>(FileHeader(), FileHeader() + 6), false);
    TallyLogHandle log = nullptr;
    ASSERT_EQ(TALLYLOG_OK, Open(path.c_str(), TALLYLOG_MODE_FLUSHED, &log));
    ASSERT_EQ(0, Log(log, 9, "first", 0, 0));
    Close(log);
    const LogScan scan = ScanFile(path);
    ASSERT_EQ(1u, scan.records.size());
    EXPECT_TRUE(scan.damaged.empty());
}

TEST_F(TallyLogApi, LeavesAFileThatIsNotALogUntouched) {
    const std::string path = dir.Sub("20240131.qhl");
    const std::string text = "some other program's data\n";
    WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()), false);
    // Starts non-null to show that Open sets the handle to nullptr when it fails.
    TallyLogHandle log = reinterpret_cast<TallyLogHandle>(1);
    EXPECT_EQ(TALLYLOG_E_NOT_LOG, Open(path.c_str(), TALLYLOG_MODE_FLUSHED, &log));
    EXPECT_EQ(nullptr, log);
    const std::vector<unsigned char> after = ReadBytes(path);
    // The refused file still holds exactly its original bytes.
    EXPECT_EQ(text, std::string(after.begin(), after.end()));
}

TEST_F(TallyLogApi, ReportsADirectoryThatCannotBeCreated) {
    // A plain file stands where a directory of the path should be.
    WriteBytes(dir.Sub("user"), {'x'}, false);
    TallyLogHandle log = nullptr;
    const std::string path = dir.Sub("user/tradelog/20240131.qhl");
    const int error = Open(path.c_str(), TALLYLOG_MODE_FLUSHED, &log);
    EXPECT_EQ(TALLYLOG_E_DIRECTORY, error);
    EXPECT_EQ(nullptr, log);
    EXPECT_STREQ("\xc4\xbf\xc2\xbc\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8",
                 GetErrorMsg(error));  // 目录无法创建
}

TEST_F(TallyLogApi, ReportsAPathThatIsADirectory) {
    std::filesystem::create_directories(dir.path() / "20240131.qhl");
    TallyLogHandle log = nullptr;
    // A directory at the file's own path gives the open error, not the directory error.
    EXPECT_EQ(TALLYLOG_E_OPEN, Open(dir.Sub("20240131.qhl").c_str(), 1, &log));
    EXPECT_EQ(nullptr, log);
}

TEST_F(TallyLogApi, RefusesBadArguments) {
    const std::string path = dir.Sub("20240131.qhl");
    TallyLogHandle log = nullptr;
    // Mode 1 is accepted further down and mode 0 in another test, while 2 and -1 are refused here.
    EXPECT_EQ(TALLYLOG_E_ARGUMENT, Open(nullptr, 1, &log));
    EXPECT_EQ(TALLYLOG_E_ARGUMENT, Open("", 1, &log));
    EXPECT_EQ(TALLYLOG_E_ARGUMENT, Open(path.c_str(), 1, nullptr));
    EXPECT_EQ(TALLYLOG_E_ARGUMENT, Open(path.c_str(), 2, &log));
    EXPECT_EQ(TALLYLOG_E_ARGUMENT, Open(path.c_str(), -1, &log));
    // None of the refused calls may create the file.
    EXPECT_FALSE(std::filesystem::exists(path));

    ASSERT_EQ(TALLYLOG_OK, Open(path.c_str(), 1, &log));
    const char* texts[3] = {"a", "b", "c"};
    // Counts 0 and 3 are refused even though texts holds three entries, so these tests accept only
    // one or two texts per call.
    EXPECT_EQ(TALLYLOG_E_ARGUMENT, Logs(log, 1, texts, 0, 0, 0));
    EXPECT_EQ(TALLYLOG_E_ARGUMENT, Logs(log, 1, texts, 3, 0, 0));
    EXPECT_EQ(TALLYLOG_E_ARGUMENT, Logs(log, 1, nullptr, 2, 0, 0));
    Close(log);
    // The refused Logs calls leave no record behind.
    EXPECT_TRUE(ScanFile(path).records.empty());
}

TEST_F(TallyLogApi, RefusesHandlesThatAreNotOpen) {
    const std::string path = dir.Sub("20240131.qhl");
    TallyLogHandle log = nullptr;
    ASSERT_EQ(TALLYLOG_OK, Open(path.c_str(), 1, &log));
    Close(log);
    // A null handle, a handle that has already been closed, and an address that never came from
    // Open.
    const TallyLogHandle bogus[] = {nullptr, log, reinterpret_cast<TallyLogHandle>(0x12345)};
    for (TallyLogHandle handle : bogus) {
        EXPECT_EQ(TALLYLOG_E_HANDLE, Log(handle, 1, "x", 0, 0));
        const char* texts[2] = {"a", "b"};
        EXPECT_EQ(TALLYLOG_E_HANDLE, Logs(handle, 1, texts, 2, 0, 0));
        Close(handle);  // harmless
    }
    // A new log in the same slot does not revive the old handle.
    TallyLogHandle again = nullptr;
    ASSERT_EQ(TALLYLOG_OK, Open(path.c_str(), 1, &again));
    // Even when the new log may reuse the old one's place, the closed handle stays refused while
    // the new one works.
    EXPECT_NE(log, again);
    EXPECT_EQ(TALLYLOG_E_HANDLE, Log(log, 1, "stale", 0, 0));
    EXPECT_EQ(TALLYLOG_OK, Log(again, 1, "fresh", 0, 0));
    Close(again);
    const LogScan scan = ScanFile(path);
    ASSERT_EQ(1u, scan.records.size());
    EXPECT_EQ("fresh", scan.records[0].texts[0]);
}

TEST_F(TallyLogApi, KeepsSeveralLogsApartAndLimitsHowManyAreOpen) {
    std::vector<TallyLogHandle> logs;
    int result = TALLYLOG_OK;
    // Opens logs until Open refuses one or 100 succeed. The test then needs the limit to have been
    // hit, and at least 16 logs open.
    for (int i = 0; i < 100 && result == TALLYLOG_OK; ++i) {
        TallyLogHandle log = nullptr;
        result = Open(dir.Sub(std::to_string(i) + ".qhl").c_str(), 0, &log);
        if (result == TALLYLOG_OK) {
            logs.push_back(log);
        }
    }
    EXPECT_EQ(TALLYLOG_E_TOO_MANY, result);
    ASSERT_GE(logs.size(), 16u);
    for (std::size_t i = 0; i < logs.size(); ++i) {
        // The code equals the index, so each file can be checked for holding only its own record.
        EXPECT_EQ(0, Log(logs[i], static_cast<int>(i), "n", 0, 0));
    }
    for (TallyLogHandle log : logs) {
        Close(log);
    }
    for (std::size_t i = 0; i < logs.size(); ++i) {
        const LogScan scan = ScanFile(dir.Sub(std::to_string(i) + ".qhl"));
        ASSERT_EQ(1u, scan.records.size());
        EXPECT_EQ(static_cast<int>(i), scan.records[0].code);
    }
}

// The two numbers outside the range, -1 and 10, get the same fallback text.
TEST(TallyLogErrorText, EveryNumberHasAGbkText) {
    const std::vector<std::pair<int, const char*>> cases = {
        {TALLYLOG_OK, "\xb3\xc9\xb9\xa6"},                                           // 成功
        {TALLYLOG_E_ARGUMENT, "\xb2\xce\xca\xfd\xce\xde\xd0\xa7"},                   // 参数无效
        {TALLYLOG_E_DIRECTORY, "\xc4\xbf\xc2\xbc\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8"},  // 目录无法创建
        {TALLYLOG_E_OPEN, "\xce\xc4\xbc\xfe\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa"},  // 文件无法打开
        {TALLYLOG_E_NOT_LOG,
         "\xce\xc4\xbc\xfe\xb2\xbb\xca\xc7\xbd\xbb\xd2\xd7\xc8\xd5\xd6\xbe"},  // 文件不是交易日志
        {TALLYLOG_E_TOO_MANY,
         "\xb4\xf2\xbf\xaa\xb5\xc4\xc8\xd5\xd6\xbe\xb9\xfd\xb6\xe0"},  // 打开的日志过多
        {TALLYLOG_E_WRITE, "\xce\xc4\xbc\xfe\xd0\xb4\xc8\xeb\xca\xa7\xb0\xdc"},  // 文件写入失败
        {TALLYLOG_E_HANDLE, "\xc8\xd5\xd6\xbe\xbe\xe4\xb1\xfa\xce\xde\xd0\xa7"},  // 日志句柄无效
        {TALLYLOG_E_TOO_LONG, "\xc8\xd5\xd6\xbe\xce\xc4\xb1\xbe\xb9\xfd\xb3\xa4"},  // 日志文本过长
        {TALLYLOG_E_MEMORY, "\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3"},                    // 内存不足
        {-1, "\xce\xb4\xd6\xaa\xb4\xed\xce\xf3"},                                   // 未知错误
        {10, "\xce\xb4\xd6\xaa\xb4\xed\xce\xf3"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.second, GetErrorMsg(c.first)) << c.first;
    }
}
