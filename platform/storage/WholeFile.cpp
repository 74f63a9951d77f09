/*
 * Reads files whole and replaces them by renaming a finished partial file over the target. Write
 * and WriteBelow both drive a Writer: its constructor opens the folder and creates the partial
 * file, Append fills it, and Commit syncs, renames and syncs the folder. The Writer keeps the
 * folder's descriptor and creates, renames and unlinks through it, so these steps act on one
 * folder even if its path changes meanwhile. A non-empty error_ stops Append and Commit.
 * RemovePartialFiles uses the process id in a partial file's name to find leftovers.
 */
#include "platform/storage/WholeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/core/StreamBytes.h"

namespace rs {

namespace fs = std::filesystem;

namespace {

// Takes the errno as a value because callers save it first: building strings or closing a
// descriptor could change errno before it is read.
std::string Failure(const std::string& what, const fs::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

/// A partial-file name no other write of this process or of another one picks.
std::string PartialName(const std::string& targetName) {
  // The process id separates processes and the counter separates writes within one: the first
  // write of process 812 to a.bin gives "a.bin..partial-812-0".
  static std::atomic<uint64_t> counter{0};
  return targetName + std::string(WholeFile::kPartialMarker) + std::to_string(::getpid()) + "-" +
         std::to_string(counter.fetch_add(1));
}

/// Writes all of `bytes` to `fd`; 0 or the errno of the failure.
int WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than offered, so each round continues at `done`: if 6 of 10
    // bytes went out, the next call offers the 4 from offset 6.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal interrupted the call before it wrote anything, so the same range is offered
      // again.
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Flushes the file to the disk, trying again when a signal interrupts; 0 or the errno of the
// failure.
int Sync(int fd) {
  while (::fsync(fd) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

/// Flushes the folder's entries to the disk, so a rename into it survives a power cut; 0 or the
/// errno of the failure. A file system that cannot sync a folder (EINVAL) keeps its entries by
/// other means, so that is no failure.
int SyncFolder(int folderFd) {
  while (::fsync(folderFd) != 0) {
    if (errno == EINTR) continue;
    return errno == EINVAL ? 0 : errno;
  }
  return 0;
}

/// The folder `relative` below `root`, opened; each step is created when missing and entered
/// without following a symbolic link (the root itself, the caller's own choice, is made as
/// given when missing). -1 with `failure` set when a step cannot be.
int OpenFolderBelow(const fs::path& root, const fs::path& relative, std::string& failure) {
  std::error_code made;
  // The error code is not examined here: when the root could not be made, the open below fails and
  // reports it.
  if (!fs::exists(root, made)) fs::create_directories(root, made);
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int openError = errno;
    failure = Failure("cannot open the folder", root, openError);
    return -1;
  }
  fs::path reached = root;
  for (const fs::path& step : relative) {
    const std::string name = step.string();
    // Iterating a path yields "/" for a leading slash and an empty step for a trailing one;
    // neither names a folder to enter.
    if (name.empty() || name == "." || name == "/") continue;
    reached /= step;
    // Folders made for earlier steps stay: "a/../b" creates "a" and then fails here.
    if (name == "..") {
      failure = "cannot write below " + root.string() + ": " + relative.string() + " climbs out";
      ::close(fd);
      return -1;
    }
    // EEXIST only says that something has this name; the openat below decides whether it is a real
    // folder.
    if (::mkdirat(fd, name.c_str(), 0755) != 0 && errno != EEXIST) {
      const int makeError = errno;
      failure = Failure("cannot create the folder", reached, makeError);
      ::close(fd);
      return -1;
    }
    // O_NOFOLLOW guards only the last component of a path, which is why the walk opens a single
    // name at a time, relative to the folder just entered.
    const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int openError = errno;
    ::close(fd);
    if (next < 0) {
      failure = openError == ELOOP || openError == ENOTDIR
                    ? "cannot write below " + reached.string() +
                          ": it is a symbolic link or a file, not a folder"
                    : Failure("cannot open the folder", reached, openError);
      return -1;
    }
    // One descriptor is held at a time; the last one is returned and is the caller's to close.
    fd = next;
  }
  return fd;
}

/// The process id in an exact partial-file name, or 0 when the name is not one.
pid_t PartialOwner(std::string_view fileName) {
  // The last marker counts, so a target whose own name holds the marker still parses.
  // "a.bin..partial-812-0" leaves the tail "812-0", with the dash at 3 and the process id 812.
  const size_t marker = fileName.rfind(WholeFile::kPartialMarker);
  if (marker == std::string_view::npos || marker == 0) return 0;
  const std::string_view tail = fileName.substr(marker + WholeFile::kPartialMarker.size());
  const size_t dash = tail.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == tail.size()) return 0;
  const auto allDigits = [](std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!allDigits(tail.substr(0, dash)) || !allDigits(tail.substr(dash + 1))) return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(tail.data(), tail.data() + dash, pid);
  // Digits alone are not enough: a number too large for pid_t fails in from_chars, and 0 is
  // refused because it is this function's "not a partial file" answer.
  if (error != std::errc() || end != tail.data() + dash || pid <= 0) return 0;
  return pid;
}

/// True when no process of that id runs; a process of another user still counts as running.
bool ProcessGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::optional<std::vector<uint8_t>> WholeFile::ReadBytes(const fs::path& path) {
  std::error_code error;
  // Checked before opening, so a folder or a pipe is turned away without being read.
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes = ReadStreamBytes<std::vector<uint8_t>>(in);
  // The bad state marks a real read error, unlike reaching the end of the file, so bytes that may
  // be incomplete are not returned.
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::string> WholeFile::ReadText(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text = ReadStreamBytes<std::string>(in);
  if (in.bad()) return std::nullopt;
  return text;
}

std::string WholeFile::Write(const fs::path& path, std::span<const uint8_t> bytes) {
  Writer writer(path);
  // Covers a failed constructor too: error_ is then set already and Append returns false at once.
  if (writer.Append(bytes)) return writer.Commit();
  return writer.Error();
}

std::string WholeFile::WriteText(const fs::path& path, std::string_view text) {
  return Write(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string WholeFile::WriteBelow(const fs::path& root, const fs::path& relative,
                                  std::span<const uint8_t> bytes) {
  Writer writer(root, relative);
  if (writer.Append(bytes)) return writer.Commit();
  return writer.Error();
}

std::string WholeFile::CreateFoldersBelow(const fs::path& root, const fs::path& relative) {
  std::string failure;
  const int fd = OpenFolderBelow(root, relative, failure);
  if (fd >= 0) ::close(fd);
  return failure;
}

bool WholeFile::IsPartialName(std::string_view fileName) { return PartialOwner(fileName) != 0; }

int WholeFile::RemovePartialFiles(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return 0;
  // Paths are gathered first and removed after the walk, because changing a folder while iterating
  // over it leaves unspecified what the iterator sees.
  std::vector<fs::path> partials;
  for (fs::recursive_directory_iterator
           it(folder, fs::directory_options::skip_permission_denied, error),
       end;
       !error && it != end; it.increment(error)) {
    // symlink_status does not follow links, so a link is skipped even when it points to a regular
    // file.
    if (!fs::is_regular_file(it->symlink_status(error))) continue;
    const pid_t owner = PartialOwner(it->path().filename().string());
    if (owner != 0 && ProcessGone(owner)) partials.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& partial : partials)
    if (fs::remove(partial, error)) ++removed;
  return removed;
}

WholeFile::Writer::Writer() : error_("the writer has no file") {}

WholeFile::Writer::Writer(const fs::path& path) : shown_(path) {
  // A path such as "data/" has an empty file name and is refused before any folder is created.
  if (path.filename().empty()) {
    error_ = "cannot write " + path.string() + ": it names no file";
    return;
  }
  std::error_code error;
  const fs::path folder = path.parent_path();
  if (!folder.empty() && !fs::is_directory(folder, error)) {
    fs::create_directories(folder, error);
    if (error) {
      error_ = "cannot create the folder " + folder.string() + ": " + error.message();
      return;
    }
  }
  // A bare name such as "a.bin" has no parent path, so the current folder is opened.
  const fs::path opened = folder.empty() ? fs::path(".") : folder;
  const int folderFd = ::open(opened.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) {
    const int openError = errno;
    error_ = Failure("cannot open the folder", opened, openError);
    return;
  }
  Open(folderFd, path.filename());
}

WholeFile::Writer::Writer(const fs::path& root, const fs::path& relative)
    : shown_(root / relative) {
  // Only the parent path goes through OpenFolderBelow, so a final "." or ".." has to be refused
  // here.
  if (relative.filename().empty() || relative.filename() == "." || relative.filename() == "..") {
    error_ = "cannot write " + shown_.string() + ": it names no file";
    return;
  }
  // On failure the reason lands directly in error_, which leaves the writer refusing further work.
  const int folderFd = OpenFolderBelow(root, relative.parent_path(), error_);
  if (folderFd >= 0) Open(folderFd, relative.filename());
}

// Takes ownership of `folderFd`, storing it first so that Close releases it even when the partial
// file cannot be created.
void WholeFile::Writer::Open(int folderFd, const fs::path& target) {
  folderFd_ = folderFd;
  name_ = target.string();
  partialName_ = PartialName(name_);
  // O_EXCL makes an existing file of this name an error instead of writing into it.
  fd_ = ::openat(folderFd_, partialName_.c_str(),
                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const int createError = errno;
    error_ = Failure("cannot create", shown_.parent_path() / partialName_, createError);
    // Cleared so that Close does not unlink a file this writer did not create.
    partialName_.clear();
  }
}

WholeFile::Writer::~Writer() { Close(); }

// The source is left with -1 descriptors and an empty partial name, so its destructor closes and
// unlinks nothing. The exchange empties that name for certain, which a plain string move does not
// promise.
WholeFile::Writer::Writer(Writer&& other) noexcept
    : folderFd_(std::exchange(other.folderFd_, -1)),
      fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      partialName_(std::exchange(other.partialName_, {})),
      shown_(std::move(other.shown_)),
      error_(std::move(other.error_)),
      size_(other.size_) {}

WholeFile::Writer& WholeFile::Writer::operator=(Writer&& other) noexcept {
  if (this != &other) {
    // Drops this writer's own uncommitted partial file before taking over the other's.
    Close();
    folderFd_ = std::exchange(other.folderFd_, -1);
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    partialName_ = std::exchange(other.partialName_, {});
    shown_ = std::move(other.shown_);
    error_ = std::move(other.error_);
    size_ = other.size_;
  }
  return *this;
}

// Can be called repeatedly, since each member is reset once released. The folder is closed last
// because the unlink needs it; after a successful rename partialName_ is empty, so the new target
// is not removed.
void WholeFile::Writer::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!partialName_.empty() && folderFd_ >= 0) ::unlinkat(folderFd_, partialName_.c_str(), 0);
  partialName_.clear();
  if (folderFd_ >= 0) ::close(folderFd_);
  folderFd_ = -1;
}

bool WholeFile::Writer::Append(std::span<const uint8_t> bytes) {
  if (!error_.empty()) return false;
  if (const int failure = WriteAll(fd_, bytes); failure != 0) {
    // The message is built before Close, which clears partialName_.
    error_ = Failure("cannot write", shown_.parent_path() / partialName_, failure);
    Close();
    return false;
  }
  size_ += bytes.size();
  return true;
}

std::optional<std::vector<uint8_t>> WholeFile::Writer::ReadBack() const {
  if (fd_ < 0) return std::nullopt;
  // fd_ is write-only, so a second descriptor reads; it has its own offset, and later appends
  // continue where they were.
  const int reader = ::openat(folderFd_, partialName_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (reader < 0) return std::nullopt;
  std::vector<uint8_t> bytes(size_);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(reader, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // An end of file before size_ bytes also stops the loop, and the short count then gives
    // nothing.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(reader);
  if (done != bytes.size()) return std::nullopt;
  return bytes;
}

std::string WholeFile::Writer::Commit() {
  if (!error_.empty()) return error_;
  // The contents must reach the disk before the rename; otherwise a power cut could leave the
  // target's name on incomplete data.
  const int syncError = Sync(fd_);
  // Some file systems report a delayed write error only at close, so its result counts as well.
  const int closeError = ::close(fd_) == 0 ? 0 : errno;
  // Keeps Close from closing the same number again, which by then may belong to another file.
  fd_ = -1;
  if (syncError != 0 || closeError != 0) {
    error_ = Failure("cannot write", shown_.parent_path() / partialName_,
                     syncError != 0 ? syncError : closeError);
    Close();
    return error_;
  }
  // Both names lie in the same folder, so the rename replaces the target in one step.
  if (::renameat(folderFd_, partialName_.c_str(), folderFd_, name_.c_str()) != 0) {
    const int renameError = errno;
    error_ = Failure("cannot replace", shown_, renameError);
    Close();
    return error_;
  }
  partialName_.clear();  // it is the target now
  const int folderError = SyncFolder(folderFd_);
  Close();
  if (folderError != 0) {
    error_ = Failure("cannot sync the folder of", shown_, folderError);
    return error_;
  }
  // A later Append or Commit meets this text and stops before using the closed descriptors.
  error_ = "the file was written already";
  return {};
}

}  // namespace rs
