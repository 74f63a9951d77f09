#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace rs {

/// A preference file that cannot be opened, created or written.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
class SqliteConnection;
struct SqliteFault;
}  // namespace detail

/// Key-value preferences: int, float and string values under case-sensitive string keys. A set
/// is taken in memory at once; Commit writes every set since the last commit to the file in one
/// transaction, so a set costs a hash-map write and a commit costs one transaction per frame.
class PreferenceStore {
 public:
  /// The schema's version, kept in the file's user_version.
  static constexpr int kSchemaVersion = 1;
  /// How many frame ends apart a failing file is tried again.
  static constexpr int kRetryFrames = 30;

  /// A store kept in memory only: commits write nothing.
  PreferenceStore();
  /// Opens the store file at `path`, creating it when missing, and reads every value it holds.
  /// Only a file that SQLite finds is not a database or corrupt, that fails its integrity check
  /// or whose preference table has another shape is damaged: it is moved aside (renamed with a
  /// time stamp, see MovedAside), an error is logged and the store starts empty. Any other
  /// fault (another instance holding the file, a full disk, a read-only file or folder, a file
  /// that cannot be opened) keeps the file: the values that could be read are served, changes
  /// are held in memory and later commits try again (see Failing). Throws StorageError only
  /// when a damaged file cannot be moved aside.
  explicit PreferenceStore(const std::filesystem::path& path);
  /// Commits what is pending (waiting a little longer for another instance than a frame's commit
  /// does), then closes the file; changes that still cannot be written are logged as lost.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The value under `key`, or `defaultValue` when the key is missing or holds another type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  /// True when the key holds a value of any type.
  bool HasKey(std::string_view key) const;

  /// Replaces the key's value (of whatever type) at once in memory; the file follows at Commit.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  /// Removes the key; reads give their default from now on.
  void DeleteKey(std::string_view key);

  /// Writes every set and delete since the last commit in one transaction, first opening the
  /// file again when an earlier fault closed it (reading the values other writers stored, while
  /// the keys changed here keep their new values). It waits at most a few milliseconds for
  /// another instance. On failure nothing is lost: the changes stay pending for the next
  /// commit, and an error is logged once until a commit succeeds again, which is logged too.
  /// Returns true when nothing is left pending.
  bool Commit();
  /// The commit at a frame's end: Commit, except that while the file is failing it tries only
  /// at every kRetryFrames-th frame, so a lasting fault costs a frame nothing.
  bool CommitAtFrameEnd();
  /// Forgets the changes since the last commit without writing them: the file keeps what it
  /// held (the values in memory stay as set). For a run that must leave stored data untouched.
  void DiscardPending();
  /// Keys changed since the last successful commit.
  size_t PendingCount() const { return pending_.size(); }

  /// The file, empty for a memory-only store.
  const std::filesystem::path& Path() const { return path_; }
  /// Where a damaged file found at open was moved; empty when none was.
  const std::filesystem::path& MovedAside() const { return movedAside_; }
  /// True from a failed open or commit until a commit succeeds: changes are held in memory.
  bool Failing() const { return failing_; }
  /// Commits that wrote changes to the file since the store was made, so that a host keeping
  /// the file elsewhere as well (the browser's IndexedDB) knows when to copy it again.
  uint64_t Writes() const { return writes_; }

 private:
  /// A value read from the file with a type that is none of the three (a blob, a null, an
  /// integer outside int's range): the key exists, every typed read gives the default.
  struct Foreign {};
  /// A key deleted since the last commit.
  struct Deleted {};
  using Value = std::variant<Deleted, int, float, std::string, Foreign>;
  struct Entry {
    Value value;
    bool pending = false;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  const Value* Find(std::string_view key) const;
  Entry& Slot(std::string_view key);
  void MarkPending(Map::value_type& slot);
  void MarkAllPending();
  void DropDeleted();
  using Attempt = std::optional<detail::SqliteFault> (PreferenceStore::*)(int busyTimeoutMs);
  std::optional<detail::SqliteFault> Patiently(Attempt attempt, int busyTimeoutMs);
  std::optional<detail::SqliteFault> AttachOrReplace(int busyTimeoutMs);
  std::optional<detail::SqliteFault> Attach(int busyTimeoutMs);
  std::optional<detail::SqliteFault> ReplaceDamaged(const detail::SqliteFault& fault,
                                                    int busyTimeoutMs);
  std::optional<detail::SqliteFault> Load(detail::SqliteConnection& db);
  void ReadSnapshot();
  bool CommitWithin(int busyTimeoutMs);
  std::optional<detail::SqliteFault> TryCommit(int busyTimeoutMs);
  std::optional<detail::SqliteFault> WritePending(int busyTimeoutMs);
  void ReportFault(const std::string& message);
  void ReportRecovery();

  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  uint64_t writes_ = 0;
  /// The device and inode of the file last opened, to tell whether another instance replaced it.
  std::optional<std::pair<uint64_t, uint64_t>> examined_;
  std::unique_ptr<detail::SqliteConnection> db_;
  Map values_;
  std::vector<Map::value_type*> pending_;
  bool failing_ = false;
  int framesSinceTry_ = 0;
};

}  // namespace rs
