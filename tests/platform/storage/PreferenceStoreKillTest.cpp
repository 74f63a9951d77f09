// A child process sets preferences frame after frame and is killed with SIGKILL at random
// moments; after every kill the store must open cleanly, pass its integrity check and hold
// every frame the child had finished.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "platform/core/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/support/TempDir.h"

namespace rs {
namespace {

constexpr int kKills = 50;
/// Keys the child cycles through, so a frame's transaction touches more than one row.
constexpr int kSlots = 64;
constexpr unsigned kSeed = 20270102;

std::string SlotKey(int slot) { return "Slot" + std::to_string(slot); }

/// The child: continues from the stored frame, sets a frame's keys, ends the frame (which
/// commits) and reports the frame's number on `report`. Never returns.
[[noreturn]] void SetInALoop(const std::filesystem::path& dir, int report) {
  {
    Engine engine;
    PlayerPrefs::Open(engine, dir);
    for (int frame = PlayerPrefs::GetInt("Frame") + 1;; ++frame) {
      PlayerPrefs::SetInt("Frame", frame);
      PlayerPrefs::SetInt(SlotKey(frame % kSlots), frame);
      PlayerPrefs::SetFloat("Half", static_cast<float>(frame) / 2);
      PlayerPrefs::SetString("Text", "frame " + std::to_string(frame));
      engine.Step(1.0f / 60.0f);
      if (write(report, &frame, sizeof frame) != sizeof frame) break;
    }
  }
  _exit(3);
}

/// Reads every frame number the child reported; returns the last one (or `last` unchanged).
int Drain(int fd, int last) {
  int frame;
  while (read(fd, &frame, sizeof frame) == sizeof frame) last = frame;
  return last;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  if (result.empty()) result = std::string("<cannot check: ") + sqlite3_errmsg(db) + ">";
  sqlite3_close(db);
  return result;
}

TEST(PreferenceStoreKillTest, EveryFinishedFrameSurvivesFiftySigkills) {
  test::TempDir dir;
  const auto file = dir / PlayerPrefs::kFileName;
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> delayUs(0, 30'000);
  int reported = 0;  // the last frame any child finished
  long unreportedButKept = 0;
  int killedMidFrame = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      fcntl(fds[1], F_SETFL, 0);  // the child's reports block rather than get lost
      SetInALoop(dir.Path(), fds[1]);
    }
    close(fds[1]);
    // Wait the random moment out while reading reports, so the child never blocks on the pipe.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(random));
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{fds[0], POLLIN, 0};
      poll(&p, 1, 1);
      reported = Drain(fds[0], reported);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;
    reported = Drain(fds[0], reported);
    close(fds[0]);

    if (!std::filesystem::exists(file)) {  // killed before it made the file
      ASSERT_EQ(reported, 0) << "after kill " << kill;
      continue;
    }
    ASSERT_EQ(IntegrityCheck(file), "ok") << "after kill " << kill;
    PreferenceStore store(file);
    ASSERT_TRUE(store.MovedAside().empty()) << "after kill " << kill;
    const int stored = store.GetInt("Frame");
    ASSERT_GE(stored, reported) << "a finished frame was lost at kill " << kill;
    if (stored > reported) ++killedMidFrame;
    unreportedButKept += stored - reported;
    // One frame's sets land together: the stored frame's own slot, half and text match it.
    if (stored > 0) {
      EXPECT_EQ(store.GetInt(SlotKey(stored % kSlots)), stored);
      EXPECT_EQ(store.GetFloat("Half"), static_cast<float>(stored) / 2);
      EXPECT_EQ(store.GetString("Text"), "frame " + std::to_string(stored));
    }
    for (int back = 0; back < std::min(stored, kSlots); ++back)
      ASSERT_EQ(store.GetInt(SlotKey((stored - back) % kSlots)), stored - back);
    reported = stored;  // the next child continues from here
  }
  RecordProperty("frames", reported);
  RecordProperty("killed_between_commit_and_report", killedMidFrame);
  std::printf(
      "%d kills, %d frames committed in all, none lost; %d kills fell between a commit "
      "and its report (%ld frames kept that the child had not reported yet)\n",
      kKills, reported, killedMidFrame, unreportedButKept);
}

}  // namespace
}  // namespace rs
