#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

/// Whole-file reads and writes for files that must never be seen half written (cached downloads).
/// A write goes to a partial file beside the target, is flushed to the disk and then renamed over
/// the target, so a reader finds the old file, the new one or none, never a part of either; the
/// folder is flushed last, so the rename itself survives a power cut.
class WholeFile {
 public:
  class Writer;

  WholeFile() = delete;

  /// What every partial file's name holds: "<target name>" + kPartialMarker + "<pid>-<n>". Two
  /// dots cannot occur in a cache name that passed DataManager's check, so a partial file never
  /// takes the place of a cache file.
  static constexpr std::string_view kPartialMarker = "..partial-";

  /// The file's bytes, or nothing when it is not a regular file or cannot be read whole.
  static std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path);
  /// The file's bytes as text (no conversion), or nothing as for ReadBytes.
  static std::optional<std::string> ReadText(const std::filesystem::path& path);

  /// Replaces the file at `path` by `bytes` whole or not at all, creating its folder (with missing
  /// parents) first. Returns an empty string on success, else what failed, naming the path; on
  /// failure the file that was there is untouched and no partial file is left, except when only
  /// the folder's final flush failed: the new file is then in place but may not outlive a power
  /// cut.
  static std::string Write(const std::filesystem::path& path, std::span<const uint8_t> bytes);
  /// Write for text, stored as its bytes.
  static std::string WriteText(const std::filesystem::path& path, std::string_view text);
  /// Write of the file `relative` below the folder `root` that never leaves `root`: folders are
  /// created and entered one by one without following a symbolic link, so a link (or a file)
  /// where a folder should be, or a ".." step, is a failure, not a way out. A missing `root` is
  /// created first.
  static std::string WriteBelow(const std::filesystem::path& root,
                                const std::filesystem::path& relative,
                                std::span<const uint8_t> bytes);
  /// Creates the folder `relative` below `root` (with its missing parents) the same way; an
  /// empty string on success, else what failed.
  static std::string CreateFoldersBelow(const std::filesystem::path& root,
                                        const std::filesystem::path& relative);

  /// True for the exact name of a partial file that Write makes: a target name, kPartialMarker,
  /// a process id, "-" and a number (not for a finished file, nor a name that merely holds the
  /// marker).
  static bool IsPartialName(std::string_view fileName);
  /// Removes the partial files below `folder` whose writing process has gone (left when a write
  /// was cut off by a crash or a power loss); returns how many went. Partial files of a process
  /// still running (another instance downloading), files whose names only look alike and
  /// symbolic links' targets are left alone. A missing folder has none.
  static int RemovePartialFiles(const std::filesystem::path& folder);
};

/// A whole-file write fed in pieces, so a large download goes to the disk rather than memory:
/// Append adds bytes to a partial file, Commit flushes it and renames it over the target. A
/// writer destroyed without a successful Commit removes its partial file. Move-only.
class WholeFile::Writer {
 public:
  /// A writer that writes nothing: Error() says so.
  Writer();
  /// Opens a partial file beside `path`, creating its folder with missing parents.
  explicit Writer(const std::filesystem::path& path);
  /// Opens a partial file for `relative` below `root`, as WriteBelow does.
  Writer(const std::filesystem::path& root, const std::filesystem::path& relative);
  ~Writer();
  Writer(Writer&& other) noexcept;
  Writer& operator=(Writer&& other) noexcept;
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  /// Empty while the writer is good, else what failed, naming the file.
  const std::string& Error() const { return error_; }
  /// Adds `bytes` to the partial file; false (see Error) once a write failed.
  bool Append(std::span<const uint8_t> bytes);
  /// Bytes appended so far.
  uint64_t Size() const { return size_; }
  /// The bytes appended so far, read back from the partial file; nothing when they cannot be.
  std::optional<std::vector<uint8_t>> ReadBack() const;
  /// Flushes the partial file to the disk and renames it over the target: an empty string on
  /// success, else what failed (the target is then untouched and the partial file removed;
  /// when only the folder's final flush failed, the new file is in place).
  /// Either way the writer is done: Error() then says why it writes no more.
  std::string Commit();

 private:
  void Open(int folderFd, const std::filesystem::path& target);
  void Close();

  int folderFd_ = -1;
  int fd_ = -1;
  std::string name_;
  std::string partialName_;
  std::filesystem::path shown_;
  std::string error_;
  uint64_t size_ = 0;
};

}  // namespace rs
